#include "exchange/StagingGiustificativi.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include <QHash>
#include <QVariant>

#include "exchange/LetturaRecord.h"
#include "exchange/RigheProvvisorie.h"
#include "exchange/ValidatoriImport.h"
#include "frame/Formattazione.h"

namespace exchange {

namespace {

// A staged row's columns by their place in the table; a staging writes those from GrupOpe on, after
// NUM_RIGA, IMPORTABILE and ERRORE.
using Colonna = ColonnaProvv;
using enum ColonnaProvv;
constexpr int PrimaColonna = static_cast<int>(GrupOpe);
constexpr int FineColonne = static_cast<int>(FineColonneProvv);

// One column's value, held as the insert binds it: the staging fills some twenty of them on every
// line of large files, and typed they are compared and bound without a QVariant's conversions.
class Valore
{
public:
    // NULL again. A text held stays until the next one replaces it: at most one line's worth.
    void Svuota() { m_tipo = Tipo::Nullo; }
    // Equal to no value, not even itself: what a binding holds after a failed attempt.
    void Dimentica() { m_tipo = Tipo::Ignoto; }
    void ImpostaTesto(QString testo)
    {
        m_tipo = Tipo::Testo;
        m_testo = std::move(testo);
    }
    void ImpostaIntero(std::int64_t intero)
    {
        m_tipo = Tipo::Intero;
        m_intero = intero;
    }
    void ImpostaReale(double reale)
    {
        m_tipo = Tipo::Reale;
        m_reale = reale;
    }
    // A date of the file, a "dd/mm/yyyy" that passed vista::FormatoData: kept as the file has it,
    // bound as the text a QDate binds.
    void ImpostaData(QString data)
    {
        m_tipo = Tipo::Data;
        m_testo = std::move(data);
    }

    // The same binding: the same kind and the same value (a real to the bit, so that -0 is not 0).
    bool operator==(const Valore& altro) const
    {
        if (m_tipo != altro.m_tipo) {
            return false;
        }
        switch (m_tipo) {
        case Tipo::Nullo:
            return true;
        case Tipo::Testo:
        case Tipo::Data:
            return m_testo == altro.m_testo;
        case Tipo::Intero:
            return m_intero == altro.m_intero;
        case Tipo::Reale:
            return std::bit_cast<std::uint64_t>(m_reale) == std::bit_cast<std::uint64_t>(altro.m_reale);
        case Tipo::Ignoto:
            break;
        }
        return false;
    }

    // NULL, a text, a 64-bit integer, a real, or a date as its ISO text, as QVariants of those bind.
    // A date is written in appoggio, which the engine does not keep (the text is copied).
    void Lega(platform::Istruzione& istruzione, int indice, QString& appoggio) const
    {
        switch (m_tipo) {
        case Tipo::Nullo:
        case Tipo::Ignoto:
            istruzione.LegaNull(indice);
            return;
        case Tipo::Testo:
            istruzione.Lega(indice, m_testo);
            return;
        case Tipo::Data:
            // "%04d-%02d-%02d" of the year, month and day of a valid date: the same digits, the
            // year first.
            appoggio.resize(10);
            std::copy_n(m_testo.constData() + 6, 4, appoggio.data());
            appoggio[4] = u'-';
            std::copy_n(m_testo.constData() + 3, 2, appoggio.data() + 5);
            appoggio[7] = u'-';
            std::copy_n(m_testo.constData(), 2, appoggio.data() + 8);
            istruzione.Lega(indice, appoggio);
            return;
        case Tipo::Intero:
            istruzione.Lega(indice, m_intero);
            return;
        case Tipo::Reale:
            istruzione.Lega(indice, m_reale);
            return;
        }
    }

    QVariant Variante() const
    {
        switch (m_tipo) {
        case Tipo::Testo:
            return m_testo;
        case Tipo::Intero:
            return QVariant(static_cast<qlonglong>(m_intero));
        case Tipo::Reale:
            return m_reale;
        case Tipo::Data:
            return QDate::fromString(m_testo, QStringLiteral("dd/MM/yyyy"));
        case Tipo::Nullo:
        case Tipo::Ignoto:
            break;
        }
        return {};
    }

private:
    enum class Tipo : std::uint8_t
    {
        Nullo,
        Testo,
        Intero,
        Reale,
        Data, // in m_testo, as the file has it
        Ignoto,
    };
    Tipo m_tipo = Tipo::Nullo;
    QString m_testo;
    std::int64_t m_intero = 0;
    double m_reale = 0;
};

struct ValoriRiga
{
    std::array<Valore, static_cast<std::size_t>(FineColonne)> valori{};
    Valore& operator[](Colonna colonna) { return valori[static_cast<std::size_t>(colonna)]; }
    const Valore& operator[](Colonna colonna) const { return valori[static_cast<std::size_t>(colonna)]; }
    void Svuota()
    {
        for (Valore& valore : valori) {
            valore.Svuota();
        }
    }
    void Dimentica()
    {
        for (Valore& valore : valori) {
            valore.Dimentica();
        }
    }
};

// A text without its leading and trailing blanks, as frame::TogliSpazi trims it.
QStringView SenzaSpazi(QStringView testo)
{
    while (!testo.isEmpty() && testo.front() == u' ') {
        testo = testo.sliced(1);
    }
    while (!testo.isEmpty() && testo.back() == u' ') {
        testo.chop(1);
    }
    return testo;
}

// What the rules compare the line with.
struct Riferimenti
{
    double codDiret = 0;
    QString annGest;
    QString numPratica;
    int numProgr = 0;
    QDate oggi;
};

// One line under the rules: its fields, and the values of the positions that passed.
struct RigaInEsame
{
    const server::Campi& campi;
    const Riferimenti& rif;
    ValoriRiga valori{};

    // Position p of the line (the record type being 1), as the line has it, and trimmed: as a view
    // for the checks, as a text (sharing the field's characters when no blank is trimmed) to stage.
    const QString& Grezzo(int posizione) const { return campi[static_cast<std::size_t>(posizione - 1)]; }
    QStringView Rifilato(int posizione) const { return SenzaSpazi(Grezzo(posizione)); }
    QString TestoRifilato(int posizione) const { return frame::TogliSpazi(Grezzo(posizione)); }
};

// A rule answers "" when its position passes, else that position's message. p is the position it
// is applied to, the record type being 1.
using Regola = QString (*)(RigaInEsame&, int p);

struct RegolaPosizione
{
    int posizione;
    Regola verifica;
};

bool UgualeNumero(QStringView testo, double atteso)
{
    bool ok = false;
    const double valore = LeggiNumeroFile(SenzaSpazi(testo), &ok);
    return ok && valore == atteso;
}

// Group letters of operators and partners; E is no group.
QString Gruppo(RigaInEsame& r, int posizione, Colonna colonna, const char* messaggio)
{
    const QStringView lettera = r.Rifilato(posizione);
    if (lettera.size() == 1 && lettera.front().unicode() < 0x80) {
        // One ASCII character, the usual case, without the Unicode case mapping.
        const char16_t maiuscola = QChar::toUpper(lettera.front().unicode());
        if (!QStringView(u"ABCDF").contains(QChar(maiuscola))) {
            return QString::fromUtf8(messaggio);
        }
        r.valori[colonna].ImpostaTesto(maiuscola == lettera.front() ? r.TestoRifilato(posizione)
                                                                    : QString(QChar(maiuscola)));
        return {};
    }
    const QString gruppo = r.TestoRifilato(posizione).toUpper();
    if (gruppo.size() != 1 || !QStringLiteral("ABCDF").contains(gruppo)) {
        return QString::fromUtf8(messaggio);
    }
    r.valori[colonna].ImpostaTesto(gruppo);
    return {};
}

QString NumeroOperatore(RigaInEsame& r, int posizione, Colonna colonna, const char* messaggio)
{
    const QStringView numero = r.Rifilato(posizione);
    if (!vista::InteroFile(numero) || numero.size() > 5) {
        return QString::fromUtf8(messaggio);
    }
    r.valori[colonna].ImpostaIntero(vista::ValoreIntero(numero));
    return {};
}

QString DataFacoltativa(RigaInEsame& r, int posizione, Colonna colonna)
{
    const QStringView testo = r.Rifilato(posizione);
    if (testo.isEmpty()) {
        return {};
    }
    if (!vista::FormatoData(testo)) {
        return QStringLiteral("Formato data errato.");
    }
    r.valori[colonna].ImpostaData(r.TestoRifilato(posizione));
    return {};
}

// A text of a length between minimo and massimo, digits only when soloCifre.
QString Testo(RigaInEsame& r, int posizione, Colonna colonna, qsizetype minimo, qsizetype massimo,
              bool soloCifre, const char* messaggio)
{
    const QStringView testo = r.Rifilato(posizione);
    if (testo.size() < minimo || testo.size() > massimo || (soloCifre && !vista::SoloCifre(testo))) {
        return QString::fromUtf8(messaggio);
    }
    r.valori[colonna].ImpostaTesto(r.TestoRifilato(posizione));
    return {};
}

// An amount in the file's fixed form, staged; none when the field is not one.
std::optional<double> Importo(RigaInEsame& r, int p, Colonna colonna)
{
    bool ok = false;
    const double importo = LeggiNumeroFile(r.Rifilato(p), &ok);
    if (!ok) {
        return std::nullopt;
    }
    r.valori[colonna].ImpostaReale(importo);
    return importo;
}

// --- the rules both record types share, by the field they check ---

QString AnnoGestione(RigaInEsame& r, int p)
{
    return r.Grezzo(p) == r.rif.annGest ? QString() : QStringLiteral("AnnoGestione non corretto");
}
QString GruppoOperatore(RigaInEsame& r, int p)
{
    return Gruppo(r, p, GrupOpe, "Gruppo operatore non corretto");
}
QString Operatore_(RigaInEsame& r, int p)
{
    return NumeroOperatore(r, p, Operatore, "Operatore non corretto.");
}
QString Pratica(RigaInEsame& r, int p)
{
    return r.Grezzo(p) == r.rif.numPratica ? QString() : QStringLiteral("Numero pratica non corretto");
}
QString Progressivo(RigaInEsame& r, int p)
{
    return Testo(r, p, ProgrGiustificativo, 6, 6, true, "Progressivo giustificativo non corretto.");
}
QString NumeroDocumento(RigaInEsame& r, int p)
{
    return Testo(r, p, NumFattura, 0, 20, false, "Descrizione (obbligatria) assente.");
}
QString DataDocumento(RigaInEsame& r, int p)
{
    return DataFacoltativa(r, p, Data);
}
QString Descrizione_(RigaInEsame& r, int p)
{
    return Testo(r, p, Descrizione, 0, 200, false, "Descrizione troppo lunga.");
}
QString Mese(RigaInEsame& r, int p)
{
    const QStringView mese = r.Rifilato(p);
    if (!mese.isEmpty() && !vista::formatoMeseCedolino(mese, r.rif.oggi)) {
        return QStringLiteral("Formato Mese Riferimento errato.");
    }
    r.valori[MeseRiferimento].ImpostaTesto(r.TestoRifilato(p));
    return {};
}
QString Riferimento_(RigaInEsame& r, int p)
{
    if (r.Rifilato(p).isEmpty()) {
        return QStringLiteral("Riferimento (obbligatrio) assente.");
    }
    // A longer issuer is cut, not refused.
    r.valori[Riferimento].ImpostaTesto(r.TestoRifilato(p).left(200));
    return {};
}
QString CodiceFiscale(RigaInEsame& r, int p)
{
    QString codice = r.TestoRifilato(p);
    if (codice.isEmpty()) {
        return QStringLiteral("Riferimento cod. fisc. assente.");
    }
    if (codice.size() == 11) {
        if (!SoloCifre(codice)) {
            return QStringLiteral("Riferimento cod. fisc. errato.");
        }
    } else if (codice.size() != 16 || !FormatoCodiceFiscale(codice)) {
        return QStringLiteral("Cod. fiscale/p. iva del Riferimento non corretto.");
    }
    r.valori[Riferimento_CodFisc].ImpostaTesto(std::move(codice));
    return {};
}
QString Quietanza(RigaInEsame& r, int p)
{
    return DataFacoltativa(r, p, DataQuietanza);
}
QString Imponibile(RigaInEsame& r, int p)
{
    const std::optional<double> importo = Importo(r, p, ImponibileTotEuro);
    if (!importo) {
        return QStringLiteral("Importo Imp.Tot assente o non corretto.");
    }
    // The negative amount stays in the row.
    return *importo < 0 ? QStringLiteral("Importo Imponibile Tot Euro minore di 0.") : QString();
}
QString Iva(RigaInEsame& r, int p)
{
    return Importo(r, p, IVATotEuro) ? QString()
                                     : QStringLiteral("L'importo IVA Tot. Euro non è nel formato corretto.");
}
QString AltriOneri(RigaInEsame& r, int p)
{
    if (r.Rifilato(p).isEmpty()) {
        return {};
    }
    const std::optional<double> importo = Importo(r, p, AltriOneriEuro);
    if (!importo) {
        return QStringLiteral("ImportoAltriOneri formato scorretto.");
    }
    if (*importo < 0) {
        r.valori[AltriOneriEuro].Svuota();
        return QStringLiteral("ImportoAltriOneri non puo' essere negativo.");
    }
    return {};
}
QString GruppoPartner(RigaInEsame& r, int p)
{
    return Gruppo(r, p, GrupOpePartner, "Gruppo operatore partner errato");
}
QString OperatorePartner_(RigaInEsame& r, int p)
{
    return NumeroOperatore(r, p, OperatorePartner, "Operatore partner non corretto.");
}
QString Comune(RigaInEsame& r, int p)
{
    return Testo(r, p, CodComSede, 6, 6, true, "Codice comune Sede non corretto.");
}
QString Cap(RigaInEsame& r, int p)
{
    if (r.Rifilato(p).isEmpty()) {
        return {};
    }
    return Testo(r, p, CAPSede, 5, 5, true, "CAP Sede non corretto.");
}
QString Indirizzo(RigaInEsame& r, int p)
{
    return Testo(r, p, IndirSede, 1, 50, false, "Indirizzo Sede non corretto.");
}
// The line has no fax prefix: a fax takes the telephone's, two positions before.
QString Fax(RigaInEsame& r, int p)
{
    const QString fax = r.TestoRifilato(p);
    if (fax.size() > 12 || !SoloCifreTelefono(fax)) {
        return QStringLiteral("Numero Fax Sede non corretto.");
    }
    r.valori[FaxSede].ImpostaTesto(fax);
    if (!fax.isEmpty()) {
        r.valori[PrefFaxSede].ImpostaTesto(r.TestoRifilato(p - 2));
    }
    return {};
}
QString Contatto(RigaInEsame& r, int p)
{
    return Testo(r, p, RiferimentoSede, 1, 80, false, "Riferimento Sede non corretto.");
}
QString Email(RigaInEsame& r, int p)
{
    if (!vista::ControllaIndirizzoImport(r.Rifilato(p))) {
        return QStringLiteral("E-mail Sede non corretto.");
    }
    r.valori[EmailSede].ImpostaTesto(r.TestoRifilato(p));
    return {};
}
QString Prefisso(RigaInEsame& r, int p)
{
    return Testo(r, p, PrefSede, 0, 4, true, "Prefisso Sede non corretto.");
}
QString Telefono(RigaInEsame& r, int p)
{
    return Testo(r, p, TelSede, 1, 20, true, "Telefono Sede non corretto.");
}

// --- document lines ---

bool Cedolino(const RigaInEsame& r)
{
    return r.Rifilato(9) == u"2";
}

const std::vector<RegolaPosizione>& RegoleA()
{
    static const std::vector<RegolaPosizione> regole = {
        {2,
         [](RigaInEsame& r, int p) {
             return UgualeNumero(r.Grezzo(p), r.rif.codDiret) ? QString() : QStringLiteral("Direttiva non corretta");
         }},
        {3, &AnnoGestione},
        {4, &GruppoOperatore},
        {5, &Operatore_},
        {6, &Pratica},
        {7,
         [](RigaInEsame& r, int p) {
             return UgualeNumero(r.Grezzo(p), r.rif.numProgr) ? QString()
                                                              : QStringLiteral("Progressivo file non corretto");
         }},
        {8, &Progressivo},
        {9,
         [](RigaInEsame& r, int p) {
             const QStringView tipo = r.Rifilato(p);
             if (UgualeNumero(tipo, 4)) {
                 return QStringLiteral("Nota di Accredito non ammessa in un tipo #A#");
             }
             if (tipo.size() != 1) {
                 return QStringLiteral("Tipo giustificativo non corretto o assente.");
             }
             if (!vista::SoloCifre(tipo)) {
                 return QStringLiteral("Tipo giustificativo non corretto.");
             }
             r.valori[TipoGiustif].ImpostaIntero(tipo.front().unicode() - u'0');
             return QString();
         }},
        {10, &NumeroDocumento},
        {11, &DataDocumento},
        {12, &Descrizione_},
        {13, &Mese},
        {14, &Riferimento_},
        {15, &CodiceFiscale},
        {16, &Quietanza},
        {17, &Imponibile},
        {18,
         [](RigaInEsame& r, int p) {
             const QStringView iva = r.Rifilato(p);
             if (Cedolino(r)) {
                 // A pay statement carries no VAT: empty or zero, and nothing is stored.
                 return iva.isEmpty() || UgualeNumero(iva, 0)
                            ? QString()
                            : QStringLiteral("Tipo Giust=2 L'importo IVA Tot. deve essere vuoto.");
             }
             return Iva(r, p);
         }},
        {19, &AltriOneri},
        {20,
         [](RigaInEsame& r, int p) {
             const QStringView codice = r.Rifilato(p);
             if (codice.isEmpty()) {
                 return QString();
             }
             if (codice.size() != 1) {
                 return QStringLiteral("Modalità di pagamento non corretta.");
             }
             if (!vista::SoloCifre(codice)) {
                 return QStringLiteral("Modalità pagamento non corretta.");
             }
             r.valori[CodPag].ImpostaTesto(r.TestoRifilato(p));
             return QString();
         }},
        {21,
         [](RigaInEsame& r, int p) {
             if (r.Grezzo(p) != QLatin1String("NON APPLICABILE") && r.Rifilato(p).size() > 10) {
                 return QStringLiteral("Modalità di pagamento alternativa scorretta");
             }
             r.valori[AltroPag].ImpostaTesto(r.TestoRifilato(p));
             return QString();
         }},
        {22, &GruppoPartner},
        {23, &OperatorePartner_},
        {24, &Comune},
        {25, &Cap},
        {26, &Indirizzo},
        {27, &Prefisso},
        {28, &Telefono},
        {29, &Fax},
        {30, &Contatto},
        {31, &Email},
    };
    return regole;
}

// --- credit-note lines ---

const std::vector<RegolaPosizione>& RegoleB()
{
    static const std::vector<RegolaPosizione> regole = {
        {2,
         [](RigaInEsame& r, int p) {
             return NumeroObbligatorio(r.Grezzo(p)) == r.rif.codDiret ? QString()
                                                                      : QStringLiteral("Direttiva non corretta");
         }},
        {3, &AnnoGestione},
        {4, &GruppoOperatore},
        {5, &Operatore_},
        {6, &Pratica},
        {7,
         [](RigaInEsame& r, int p) {
             return NumeroObbligatorio(r.Grezzo(p)) == r.rif.numProgr ? QString()
                                                                      : QStringLiteral("Progressivo file non corretto");
         }},
        {8, &Progressivo},
        {9,
         [](RigaInEsame& r, int p) {
             if (r.Rifilato(p).isEmpty()) {
                 return QStringLiteral("Progressivo giustif. accredito non presente.");
             }
             return Testo(r, p, Accredito_ProgrGiustificativo, 6, 6, true,
                          "Progressivo giustif. accredito non corretto.");
         }},
        {10,
         [](RigaInEsame& r, int p) {
             // Read as a number before any other position: TipoGiustif is already 4.
             if (NumeroObbligatorio(r.Grezzo(p)) != 4) {
                 return QStringLiteral("Il codice tipo giustificativo deve essere = 4");
             }
             if (r.Rifilato(p).size() != 1) {
                 return QStringLiteral("Tipo giustificativo non corretto o assente.");
             }
             return QString();
         }},
        {11, &NumeroDocumento},
        {12, &DataDocumento},
        {13, &Descrizione_},
        {14, &Mese},
        {15, &Riferimento_},
        {16, &CodiceFiscale},
        {17, &Quietanza},
        {18, &Imponibile},
        {19, &Iva},
        {20, &AltriOneri},
        {21,
         [](RigaInEsame& r, int p) {
             const QStringView codice = r.Rifilato(p);
             if (codice.isEmpty()) {
                 return QString();
             }
             if (codice.size() == 1 && !vista::SoloCifre(codice)) {
                 return QStringLiteral("Modalità pagamento non corretta.");
             }
             // A longer code is kept in the refused row, as the line has it.
             r.valori[CodPag].ImpostaTesto(r.TestoRifilato(p));
             return codice.size() > 1 ? QStringLiteral("Modalità di pagamento non corretta.") : QString();
         }},
        {22,
         [](RigaInEsame& r, int p) {
             return Testo(r, p, AltroPag, 0, 10, false, "Modalità di pagamento alternativa scorretta");
         }},
        {23, &GruppoPartner},
        {24, &OperatorePartner_},
        {25, &Comune},
        {26, &Cap},
        {27, &Indirizzo},
        {28,
         [](RigaInEsame& r, int p) {
             // The prefix goes inside the telephone number; the prefix column stays empty.
             const QString errore = Prefisso(r, p);
             r.valori[PrefSede].ImpostaTesto(QString());
             return errore;
         }},
        {29,
         [](RigaInEsame& r, int p) {
             const QString errore = Telefono(r, p);
             if (errore.isEmpty() && !r.Grezzo(p - 1).isEmpty()) {
                 r.valori[TelSede].ImpostaTesto(r.TestoRifilato(p - 1) + r.TestoRifilato(p));
             }
             return errore;
         }},
        {30, &Fax},
        {31, &Contatto},
        {32, &Email},
    };
    return regole;
}

// The first position that fails and its message; none when the line passes.
std::optional<Rifiuto> Valuta(RigaInEsame& riga, const std::vector<RegolaPosizione>& regole)
{
    for (const RegolaPosizione& regola : regole) {
        QString messaggio = regola.verifica(riga, regola.posizione);
        if (!messaggio.isEmpty()) {
            return Rifiuto{regola.posizione, std::move(messaggio)};
        }
    }
    return std::nullopt;
}

QString SqlInserimento()
{
    QString colonne = QStringLiteral("NUM_RIGA, IMPORTABILE, ERRORE");
    QString segnaposto = QStringLiteral("?, ?, ?");
    for (int posto = PrimaColonna; posto < FineColonne; ++posto) {
        colonne += QStringLiteral(", ") + NomeColonnaProvv(static_cast<Colonna>(posto));
        segnaposto += QStringLiteral(", ?");
    }
    return QStringLiteral("INSERT INTO GIUSTIFICATIVI_PROVV (%1) VALUES (%2)").arg(colonne, segnaposto);
}

// The document of a line that passed every rule, as one number: its group letter (one of
// "ABCDF"), its operator's number (at most five characters, so within -9999 and 99999) and its
// number in the exporting installation (six digits).
qint64 ChiaveDocumento(const RigaInEsame& r)
{
    const qint64 gruppo = QChar::toUpper(r.Rifilato(4).front().unicode()) - u'A';
    const qint64 operatore = vista::ValoreIntero(r.Rifilato(5)) + 100000;
    const qint64 numero = vista::ValoreIntero(r.Rifilato(8));
    return (gruppo * 200000 + operatore) * 1000000 + numero;
}

// What tells one record type's staging from the other's.
struct Tracciato
{
    QLatin1String inizio; // the line's first three characters
    QString procedura;    // the name the error trap shows
    const std::vector<RegolaPosizione>& regole;
    qint64 ContatoriImportazione::*record;
    qint64 ContatoriImportazione::*importati;
    qint64 ContatoriImportazione::*scartati;
    bool svuota; // the first staging of a run empties the table
    // The field of the document's number whose flat-rate document's lines are set aside; 0: none.
    int campoProgressivo;
    // Before the rules; may throw, which the error trap takes.
    void (*prima)(RigaInEsame&);
    // The row's key in the errors face, by the position that failed.
    QString (*chiave)(const RigaInEsame&, int posizione);
    // The refusal of a line whose document an earlier line of the file already gave, with "%1" for
    // that line's number.
    QString ripetuto;
};

QString ProgressivoInserito(const RigaInEsame& r)
{
    return frame::FormattaCampo(r.valori[ProgrGiustificativo].Variante(), QStringLiteral("str"));
}

const Tracciato& TracciatoA()
{
    static const Tracciato tracciato{
        QLatin1String("#A#"),
        QStringLiteral("Carica_Dati_In_Appoggio_Giustificativi"),
        RegoleA(),
        &ContatoriImportazione::NumRecordA,
        &ContatoriImportazione::NumImportatiA,
        &ContatoriImportazione::NumScartatiA,
        true,
        8,
        [](RigaInEsame&) {},
        // Up to position 8 the key is the line's own document number, after it the one staged.
        [](const RigaInEsame& r, int posizione) { return posizione <= 8 ? r.Grezzo(8) : ProgressivoInserito(r); },
        QStringLiteral("Giustificativo già presente nel file alla riga %1.")};
    return tracciato;
}

const Tracciato& TracciatoB()
{
    static const Tracciato tracciato{
        QLatin1String("#B#"),
        QStringLiteral("Carica_Dati_In_Appoggio_NoteAccredito"),
        RegoleB(),
        &ContatoriImportazione::NumRecordB,
        &ContatoriImportazione::NumImportatiB,
        &ContatoriImportazione::NumScartatiB,
        false,
        // Section 1 makes no credit note: none is set aside.
        0,
        [](RigaInEsame& r) {
            // Every B row is a credit note for the later steps and the log, whatever its type field
            // says; a type that is no number stops the stage.
            NumeroObbligatorio(r.Grezzo(10));
            r.valori[TipoGiustif].ImpostaIntero(4);
        },
        [](const RigaInEsame& r, int posizione) {
            if (posizione <= 7) {
                return r.Grezzo(8);
            }
            return posizione == 8 ? r.Grezzo(3) : ProgressivoInserito(r);
        },
        QStringLiteral("Nota di accredito già presente nel file alla riga %1.")};
    return tracciato;
}

// Stages every line of the record type through one prepared insert, each checked by its rules.
bool CaricaInAppoggio(CorsaImportazione& corsa, const Tracciato& tracciato)
{
    StatoImportazione& stato = corsa.stato;
    const Riferimenti riferimenti{LeggiNumeroFile(corsa.ctx.CodDiret.trimmed(), nullptr), corsa.ctx.AnnGest,
                                  stato.NumPraticaImport, stato.NumProgrImport, corsa.ctx.Oggi()};
    RigaInEsame esame{stato.CampiImport, riferimenti};
    std::optional<platform::Istruzione> inserisci;
    // What the insert holds bound from GrupOpe on. A binding stays from one run of the statement to
    // the next, and the lines of a file repeat most of these (the operator, the partner, the seat):
    // only a value that differs is bound again.
    ValoriRiga legati;
    QString appoggioData;
    // The line that staged each document (operator and the file's number) without refusal: a later
    // line of the same document would merge it a second time, so it is refused and listed.
    QHash<qint64, qint64> righeDocumenti;
    qint64 chiaveDocumento = 0;

    LetturaRecord lettura;
    lettura.inizio = tracciato.inizio;
    lettura.procedura = tracciato.procedura;
    lettura.ripresa = QStringLiteral("resume");
    lettura.record = tracciato.record;
    lettura.importati = tracciato.importati;
    lettura.scartati = tracciato.scartati;
    lettura.campoProgressivo = tracciato.campoProgressivo;
    lettura.prepara = [&] {
        if (tracciato.svuota) {
            corsa.db().Esegui(QStringLiteral("DELETE FROM GIUSTIFICATIVI_PROVV"));
        }
        inserisci.emplace(corsa.db(), SqlInserimento());
        legati.Dimentica();
    };
    lettura.valuta = [&]() -> std::optional<Rifiuto> {
        esame.valori.Svuota();
        tracciato.prima(esame);
        std::optional<Rifiuto> rifiuto = Valuta(esame, tracciato.regole);
        if (rifiuto) {
            return rifiuto;
        }
        chiaveDocumento = ChiaveDocumento(esame);
        if (const auto prima = righeDocumenti.constFind(chiaveDocumento); prima != righeDocumenti.constEnd()) {
            return Rifiuto{8, tracciato.ripetuto.arg(*prima)};
        }
        return std::nullopt;
    };
    lettura.chiave = [&](int posizione) { return tracciato.chiave(esame, posizione); };
    lettura.salva = [&](qint64 numeroRiga, const QString& errore) {
        platform::Istruzione& istruzione = *inserisci;
        istruzione.Lega(1, numeroRiga).Lega(2, false);
        if (errore.isEmpty()) {
            istruzione.LegaNull(3);
        } else {
            istruzione.Lega(3, errore);
        }
        for (int posto = PrimaColonna; posto < FineColonne; ++posto) {
            const Valore& valore = esame.valori[static_cast<Colonna>(posto)];
            Valore& legato = legati[static_cast<Colonna>(posto)];
            if (!(valore == legato)) {
                // Unknown until the engine took the new value.
                legato.Dimentica();
                valore.Lega(istruzione, 4 + posto - PrimaColonna, appoggioData);
                legato = valore;
            }
        }
        istruzione.Esegui();
        if (errore.isEmpty()) {
            righeDocumenti.insert(chiaveDocumento, numeroRiga);
        }
    };
    return CaricaRecord(corsa, lettura);
}

} // namespace

bool Carica_Dati_In_Appoggio_Giustificativi(CorsaImportazione& corsa)
{
    return CaricaInAppoggio(corsa, TracciatoA());
}

bool Carica_Dati_In_Appoggio_NoteAccredito(CorsaImportazione& corsa)
{
    return CaricaInAppoggio(corsa, TracciatoB());
}

} // namespace exchange
