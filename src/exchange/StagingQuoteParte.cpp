#include "exchange/StagingQuoteParte.h"

#include <array>
#include <optional>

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
constexpr int FineColonne = static_cast<int>(C::FineColonneQQPP);

const QString Gruppi = QStringLiteral("ABCDF");

// One share line under the rules.
class RigaQuota
{
public:
    explicit RigaQuota(CorsaImportazione& corsa)
        : m_corsa(corsa), m_campi(corsa.stato.CampiImport),
          m_direttiva(LeggiNumeroFile(corsa.ctx.CodDiret.trimmed(), nullptr))
    {}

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
        const QString gruppo = Rifilato(4).toUpper();
        if (gruppo.size() != 1 || !Gruppi.contains(gruppo)) {
            return Rifiuto{4, QStringLiteral("Gruppo operatore non corretto")};
        }
        Scrivi(C::GrupOpe, gruppo);
        const QString operatore = Rifilato(5);
        if (!ControllaTipoNumerico(operatore, QStringLiteral("long")) || operatore.size() > 5) {
            return Rifiuto{5, QStringLiteral("Operatore non corretto.")};
        }
        Scrivi(C::Operatore, operatore.toLongLong());
        if (Grezzo(6) != stato.NumPraticaImport) {
            return Rifiuto{6, QStringLiteral("Numero pratica non corretto")};
        }
        if (Numero(m_letturaProgressivo, Grezzo(7)) != stato.NumProgrImport) {
            return Rifiuto{7, QStringLiteral("Progressivo file non corretto")};
        }
        const QString progr = Rifilato(8);
        if (progr.size() != 6 || !SoloCifre(progr)) {
            return Rifiuto{8, QStringLiteral("Progressivo giustificativo non corretto.")};
        }
        const QString locale = ProgressivoLocale(progr);
        if (locale.isEmpty()) {
            Scrivi(C::ProgrGiustificativo, progr);
            return Rifiuto{8, QStringLiteral("Giustificativo non acquisibile.")};
        }
        Scrivi(C::ProgrGiustificativo, locale);
        if (!Voce(9, C::Cod_MacroVoce)) {
            return Rifiuto{9, QStringLiteral("Chiave voce di spesa errata.")};
        }
        if (!Voce(10, C::Cod_VoceCosto)) {
            return Rifiuto{10, QStringLiteral("Chiave sotto voce di spesa errata.")};
        }
        // Only the exporter's form: "12,50" is refused, not read as 12.
        const QString importo = Rifilato(11);
        if (!ControllaTipoNumerico(importo, QStringLiteral("double"))) {
            return Rifiuto{11, QStringLiteral("Importo quota parte non corretto.")};
        }
        Scrivi(C::QuotaParteEuro, LeggiNumeroFile(importo, nullptr));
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

    const QVariant& Valore(C colonna) const { return m_valori[static_cast<std::size_t>(colonna)]; }

    // The fields compared with the run's values and not stored.
    static bool Confrontato(int campo) { return campo == 2 || campo == 3 || campo == 6 || campo == 7; }

private:
    // Field n of the line (the record type being 1), as the line has it, and trimmed.
    const QString& Grezzo(int campo) const { return m_campi[static_cast<std::size_t>(campo - 1)]; }
    QString Rifilato(int campo) const { return frame::TogliSpazi(Grezzo(campo)); }
    void Scrivi(C colonna, const QVariant& valore) { m_valori[static_cast<std::size_t>(colonna)] = valore; }

    bool Voce(int campo, C colonna)
    {
        const QString codice = Rifilato(campo);
        if (!ControllaTipoNumerico(codice, QStringLiteral("byte"))) {
            return false;
        }
        Scrivi(colonna, codice.toInt());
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

    CorsaImportazione& m_corsa;
    const server::Campi& m_campi;
    std::array<QVariant, static_cast<std::size_t>(FineColonne)> m_valori{};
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
        for (int posto = PrimaColonna; posto < FineColonne; ++posto) {
            const auto colonna = static_cast<C>(posto);
            // Every share of the file goes to the activity the file checks chose.
            const QVariant valore =
                colonna == C::IdAttivita ? QVariant(static_cast<qlonglong>(corsa.stato.IdAttivitaImport))
                                         : riga.Valore(colonna);
            istruzione.Lega(3 + posto - PrimaColonna, valore);
        }
        istruzione.Esegui();
    };
    return CaricaRecord(corsa, lettura);
}

} // namespace exchange
