#include "exchange/StagingQuoteParte.h"

#include <optional>
#include <utility>
#include <vector>

#include <QHash>
#include <QVariant>

#include "exchange/FusioneGiustificativi.h"
#include "exchange/LetturaRecord.h"
#include "exchange/RigheQuoteParte.h"
#include "exchange/ValidatoriImport.h"
#include "frame/Formattazione.h"

namespace exchange {

namespace {

using C = ColonnaQQPP;
constexpr int PrimaColonna = static_cast<int>(C::GrupOpe);

const QString Gruppi = QStringLiteral("ABCDF");

// One share line under the rules.
class RigaQuota
{
public:
    explicit RigaQuota(CorsaImportazione& corsa)
        : m_corsa(corsa), m_campi(corsa.stato.CampiImport),
          m_direttiva(LeggiNumeroFile(corsa.ctx.CodDiret.trimmed(), nullptr))
    {
        for (const QChar lettera : Gruppi) {
            m_lettere.push_back(QString(lettera));
        }
    }

    // The first field refused, the record type counting as field 1; the fields before it are kept.
    std::optional<Rifiuto> Valuta()
    {
        m_valori = {};
        const StatoImportazione& stato = m_corsa.stato;
        const platform::Contesto& ctx = m_corsa.ctx;
        if (Numero(m_letturaDirettiva, Grezzo(2)) != m_direttiva) {
            return Rifiuto{2, QStringLiteral("Direttiva non corretta")};
        }
        if (Grezzo(3) != ctx.AnnGest) {
            return Rifiuto{3, QStringLiteral("AnnoGestione non corretto")};
        }
        std::optional<QString> gruppo = Gruppo(Rifilato(4));
        if (!gruppo) {
            return Rifiuto{4, QStringLiteral("Gruppo operatore non corretto")};
        }
        m_valori.gruppo = std::move(gruppo);
        const QStringView operatore = Rifilato(5);
        if (!ControllaTipoNumerico(operatore, TipoNumerico::Long) || operatore.size() > 5) {
            return Rifiuto{5, QStringLiteral("Operatore non corretto.")};
        }
        // Five characters at most: the whole number fits an int.
        m_valori.operatore = ValoreIntero(operatore);
        if (Grezzo(6) != stato.NumPraticaImport) {
            return Rifiuto{6, QStringLiteral("Numero pratica non corretto")};
        }
        if (Numero(m_letturaProgressivo, Grezzo(7)) != stato.NumProgrImport) {
            return Rifiuto{7, QStringLiteral("Progressivo file non corretto")};
        }
        // The field's own text when it has no blanks to trim.
        const QString progr = frame::TogliSpazi(Grezzo(8));
        if (progr.size() != 6 || !SoloCifre(progr)) {
            return Rifiuto{8, QStringLiteral("Progressivo giustificativo non corretto.")};
        }
        const QString locale = ProgressivoLocale(progr);
        if (locale.isEmpty()) {
            m_valori.progr = progr;
            return Rifiuto{8, QStringLiteral("Giustificativo non acquisibile.")};
        }
        m_valori.progr = locale;
        if (!Voce(9, m_valori.macroVoce)) {
            return Rifiuto{9, QStringLiteral("Chiave voce di spesa errata.")};
        }
        if (!Voce(10, m_valori.voce)) {
            return Rifiuto{10, QStringLiteral("Chiave sotto voce di spesa errata.")};
        }
        // Only the exporter's form: "12,50" is refused, not read as 12.
        bool importo = false;
        const double valore = LeggiNumeroFile(Rifilato(11), &importo);
        if (!importo) {
            return Rifiuto{11, QStringLiteral("Importo quota parte non corretto.")};
        }
        m_valori.importo = valore;
        return std::nullopt;
    }

    // The key shown in the errors face: the file's own document number for the fields compared and
    // not stored, else the values staged so far (the activity is written only with the row).
    QString Chiave(int campo) const
    {
        if (Confrontato(campo)) {
            return Grezzo(8);
        }
        const auto num = [this](C colonna) { return frame::FormattaCampo(Valore(colonna), QStringLiteral("num")); };
        const auto str = [this](C colonna) { return frame::FormattaCampo(Valore(colonna), QStringLiteral("str")); };
        const bool importo = campo == 11;
        return ChiaveQuotaParte(importo ? m_corsa.ctx.GrupOpe : str(C::GrupOpe),
                                importo ? m_corsa.ctx.Operatore : str(C::Operatore), str(C::ProgrGiustificativo),
                                num(C::IdAttivita), num(C::Cod_MacroVoce), num(C::Cod_VoceCosto));
    }

    // A column's value as staged so far: a text, a whole number (the operator a long one, the cost
    // items an int), a real, or NULL (invalid) for a column not reached and for the activity.
    QVariant Valore(C colonna) const
    {
        const auto valore = [](const auto& campo) { return campo ? QVariant(*campo) : QVariant(); };
        switch (colonna) {
        case C::GrupOpe:
            return valore(m_valori.gruppo);
        case C::Operatore:
            return m_valori.operatore ? QVariant(static_cast<qlonglong>(*m_valori.operatore)) : QVariant();
        case C::ProgrGiustificativo:
            return valore(m_valori.progr);
        case C::Cod_MacroVoce:
            return valore(m_valori.macroVoce);
        case C::Cod_VoceCosto:
            return valore(m_valori.voce);
        case C::QuotaParteEuro:
            return valore(m_valori.importo);
        default:
            return {};
        }
    }

    // Binds the staged values from GrupOpe on, from the parameter primo, NULL for a column not
    // reached; the activity is the one given.
    void Lega(platform::Istruzione& istruzione, int primo, qint64 idAttivita) const
    {
        const auto parametro = [primo](C colonna) {
            return primo + static_cast<int>(colonna) - PrimaColonna;
        };
        const auto lega = [&](C colonna, const auto& campo) {
            if (campo) {
                istruzione.Lega(parametro(colonna), *campo);
            } else {
                istruzione.LegaNull(parametro(colonna));
            }
        };
        lega(C::GrupOpe, m_valori.gruppo);
        lega(C::Operatore, m_valori.operatore);
        lega(C::ProgrGiustificativo, m_valori.progr);
        istruzione.Lega(parametro(C::IdAttivita), idAttivita);
        lega(C::Cod_MacroVoce, m_valori.macroVoce);
        lega(C::Cod_VoceCosto, m_valori.voce);
        lega(C::QuotaParteEuro, m_valori.importo);
    }

    // The fields compared with the run's values and not stored.
    static bool Confrontato(int campo) { return campo == 2 || campo == 3 || campo == 6 || campo == 7; }

private:
    // Field n of the line (the record type being 1), as the line has it, and trimmed of its blanks.
    const QString& Grezzo(int campo) const { return m_campi[static_cast<std::size_t>(campo - 1)]; }
    QStringView Rifilato(int campo) const
    {
        QStringView testo = Grezzo(campo);
        while (!testo.isEmpty() && testo.front() == QLatin1Char(' ')) {
            testo = testo.sliced(1);
        }
        while (!testo.isEmpty() && testo.back() == QLatin1Char(' ')) {
            testo.chop(1);
        }
        return testo;
    }

    // The group letter in capitals, when it is one of Gruppi.
    std::optional<QString> Gruppo(QStringView testo) const
    {
        // An ASCII character has one capital of its own; the letters are kept made.
        if (testo.size() == 1 && testo.front().unicode() < 0x80) {
            const qsizetype posto = Gruppi.indexOf(testo.front().toUpper());
            if (posto < 0) {
                return std::nullopt;
            }
            return m_lettere[static_cast<std::size_t>(posto)];
        }
        // Any other text in capitals as Unicode writes them, which may change its length.
        QString gruppo = testo.toString().toUpper();
        if (gruppo.size() != 1 || !Gruppi.contains(gruppo)) {
            return std::nullopt;
        }
        return gruppo;
    }

    bool Voce(int campo, std::optional<int>& valore) const
    {
        const QStringView codice = Rifilato(campo);
        if (!ControllaTipoNumerico(codice, TipoNumerico::Byte)) {
            return false;
        }
        valore = ValoreIntero(codice);
        return true;
    }

    // A field compared as a number: every line of a file gives the same text, read once.
    struct LetturaNumero
    {
        QString testo;
        double valore = 0;
    };
    static double Numero(std::optional<LetturaNumero>& letta, const QString& testo)
    {
        if (!letta || letta->testo != testo) {
            letta = LetturaNumero{testo, NumeroObbligatorio(testo)};
        }
        return letta->valore;
    }

    // The local number of the file's document, looked up once per document of the file.
    QString ProgressivoLocale(const QString& progrFile)
    {
        const auto trovato = m_locali.constFind(progrFile);
        if (trovato != m_locali.constEnd()) {
            return trovato.value();
        }
        if (!m_progressivi) {
            m_progressivi.emplace(m_corsa.db(), &m_corsa.stato.nuovi);
        }
        const QString locale = m_progressivi->RecuperaProgressivoDefinitivo(progrFile);
        m_locali.insert(progrFile, locale);
        return locale;
    }

    // The values of the line's columns from GrupOpe on, each as it is bound; none while not reached.
    struct Valori
    {
        std::optional<QString> gruppo;
        std::optional<qint64> operatore;
        std::optional<QString> progr;
        std::optional<int> macroVoce;
        std::optional<int> voce;
        std::optional<double> importo;
    };

    CorsaImportazione& m_corsa;
    const server::Campi& m_campi;
    Valori m_valori;
    // The group letters as texts, made once.
    std::vector<QString> m_lettere;
    // The run's call number, read once.
    double m_direttiva;
    std::optional<LetturaNumero> m_letturaDirettiva;
    std::optional<LetturaNumero> m_letturaProgressivo;
    QHash<QString, QString> m_locali;
    std::optional<ProgressiviDefinitivi> m_progressivi;
};

} // namespace

bool Carica_Dati_In_Appoggio_QQPP(CorsaImportazione& corsa)
{
    RigaQuota riga(corsa);
    std::optional<platform::Istruzione> inserisci;

    LetturaRecord lettura;
    lettura.inizio = QStringLiteral("#C#");
    lettura.procedura = QStringLiteral("Carica_Dati_In_Appoggio_QQPP");
    lettura.ripresa = QStringLiteral("RESUME");
    lettura.record = &ContatoriImportazione::NumRecordC;
    lettura.importati = &ContatoriImportazione::NumImportatiC;
    lettura.scartati = &ContatoriImportazione::NumScartatiC;
    // The shares of section 1's flat-rate document go with it.
    lettura.campoProgressivo = 8;
    lettura.prepara = [&] {
        corsa.db().Esegui(QStringLiteral("DELETE FROM QUOTEPARTE_PROVV"));
        const QStringList colonne = ColonneValoriQQPP();
        inserisci.emplace(corsa.db(), QStringLiteral("INSERT INTO QUOTEPARTE_PROVV (NUM_RIGA, IMPORTABILE, "
                                                     "ERRORE, %1) VALUES (?, 0, ?%2)")
                                          .arg(colonne.join(QStringLiteral(", ")),
                                               QStringLiteral(", ?").repeated(colonne.size())));
    };
    lettura.valuta = [&] { return riga.Valuta(); };
    lettura.chiave = [&](int campo) {
        const QString chiave = riga.Chiave(campo);
        // The fields compared and not stored leave the share key of the run as it was.
        if (!RigaQuota::Confrontato(campo)) {
            corsa.stato.ChiaveRigaImport = chiave;
        }
        return chiave;
    };
    lettura.salva = [&](qint64 numeroRiga, const QString& errore) {
        platform::Istruzione& istruzione = *inserisci;
        istruzione.Lega(1, numeroRiga);
        if (errore.isEmpty()) {
            istruzione.LegaNull(2);
        } else {
            istruzione.Lega(2, errore);
        }
        // Every share of the file goes to the activity the file checks chose.
        riga.Lega(istruzione, 3, corsa.stato.IdAttivitaImport);
        istruzione.Esegui();
    };
    return CaricaRecord(corsa, lettura);
}

} // namespace exchange
