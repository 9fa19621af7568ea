#include "exchange/StagingGiustificativi.h"

#include <array>
#include <optional>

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

struct ValoriRiga
{
    std::array<QVariant, static_cast<std::size_t>(FineColonne)> valori{};
    QVariant& operator[](Colonna colonna) { return valori[static_cast<std::size_t>(colonna)]; }
    const QVariant& operator[](Colonna colonna) const { return valori[static_cast<std::size_t>(colonna)]; }
};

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

    // Position p of the line (the record type being 1), as the line has it, and trimmed.
    const QString& Grezzo(int posizione) const { return campi[static_cast<std::size_t>(posizione - 1)]; }
    QString Rifilato(int posizione) const { return frame::TogliSpazi(Grezzo(posizione)); }
};

// A rule answers "" when its position passes, else that position's message. p is the position it
// is applied to, the record type being 1.
using Regola = QString (*)(RigaInEsame&, int p);

struct RegolaPosizione
{
    int posizione;
    Regola verifica;
};

bool UgualeNumero(const QString& testo, double atteso)
{
    bool ok = false;
    const double valore = LeggiNumeroFile(frame::TogliSpazi(testo), &ok);
    return ok && valore == atteso;
}

// Group letters of operators and partners; E is no group.
QString Gruppo(RigaInEsame& r, int posizione, Colonna colonna, const char* messaggio)
{
    const QString gruppo = r.Rifilato(posizione).toUpper();
    if (gruppo.size() != 1 || !QStringLiteral("ABCDF").contains(gruppo)) {
        return QString::fromUtf8(messaggio);
    }
    r.valori[colonna] = gruppo;
    return {};
}

QString NumeroOperatore(RigaInEsame& r, int posizione, Colonna colonna, const char* messaggio)
{
    const QString numero = r.Rifilato(posizione);
    if (!ControllaTipoNumerico(numero, QStringLiteral("long")) || numero.size() > 5) {
        return QString::fromUtf8(messaggio);
    }
    r.valori[colonna] = numero.toLongLong();
    return {};
}

QString DataFacoltativa(RigaInEsame& r, int posizione, Colonna colonna)
{
    const QString testo = r.Rifilato(posizione);
    if (testo.isEmpty()) {
        return {};
    }
    const QDate data = LeggiDataFile(testo);
    if (!data.isValid()) {
        return QStringLiteral("Formato data errato.");
    }
    r.valori[colonna] = data;
    return {};
}

// A text of a length between minimo and massimo, digits only when soloCifre.
QString Testo(RigaInEsame& r, int posizione, Colonna colonna, qsizetype minimo, qsizetype massimo,
              bool soloCifre, const char* messaggio)
{
    const QString testo = r.Rifilato(posizione);
    if (testo.size() < minimo || testo.size() > massimo || (soloCifre && !SoloCifre(testo))) {
        return QString::fromUtf8(messaggio);
    }
    r.valori[colonna] = testo;
    return {};
}

// An amount in the file's fixed form.
QString Importo(RigaInEsame& r, int p, Colonna colonna, const char* messaggio)
{
    bool ok = false;
    const double importo = LeggiNumeroFile(r.Rifilato(p), &ok);
    if (!ok) {
        return QString::fromUtf8(messaggio);
    }
    r.valori[colonna] = importo;
    return {};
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
    const QString mese = r.Rifilato(p);
    if (!mese.isEmpty() && !formatoMeseCedolino(mese, r.rif.oggi)) {
        return QStringLiteral("Formato Mese Riferimento errato.");
    }
    r.valori[MeseRiferimento] = mese;
    return {};
}
QString Riferimento_(RigaInEsame& r, int p)
{
    const QString riferimento = r.Rifilato(p);
    if (riferimento.isEmpty()) {
        return QStringLiteral("Riferimento (obbligatrio) assente.");
    }
    // A longer issuer is cut, not refused.
    r.valori[Riferimento] = riferimento.left(200);
    return {};
}
QString CodiceFiscale(RigaInEsame& r, int p)
{
    const QString codice = r.Rifilato(p);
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
    r.valori[Riferimento_CodFisc] = codice;
    return {};
}
QString Quietanza(RigaInEsame& r, int p)
{
    return DataFacoltativa(r, p, DataQuietanza);
}
QString Imponibile(RigaInEsame& r, int p)
{
    const QString errore = Importo(r, p, ImponibileTotEuro, "Importo Imp.Tot assente o non corretto.");
    if (!errore.isEmpty()) {
        return errore;
    }
    // The negative amount stays in the row.
    return r.valori[ImponibileTotEuro].toDouble() < 0 ? QStringLiteral("Importo Imponibile Tot Euro minore di 0.")
                                                      : QString();
}
QString Iva(RigaInEsame& r, int p)
{
    return Importo(r, p, IVATotEuro, "L'importo IVA Tot. Euro non è nel formato corretto.");
}
QString AltriOneri(RigaInEsame& r, int p)
{
    if (r.Rifilato(p).isEmpty()) {
        return {};
    }
    const QString errore = Importo(r, p, AltriOneriEuro, "ImportoAltriOneri formato scorretto.");
    if (!errore.isEmpty()) {
        return errore;
    }
    if (r.valori[AltriOneriEuro].toDouble() < 0) {
        r.valori[AltriOneriEuro] = QVariant();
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
    const QString fax = r.Rifilato(p);
    if (fax.size() > 12 || !SoloCifreTelefono(fax)) {
        return QStringLiteral("Numero Fax Sede non corretto.");
    }
    r.valori[FaxSede] = fax;
    if (!fax.isEmpty()) {
        r.valori[PrefFaxSede] = r.Rifilato(p - 2);
    }
    return {};
}
QString Contatto(RigaInEsame& r, int p)
{
    return Testo(r, p, RiferimentoSede, 1, 80, false, "Riferimento Sede non corretto.");
}
QString Email(RigaInEsame& r, int p)
{
    const QString email = r.Rifilato(p);
    if (!ControllaIndirizzoImport(email)) {
        return QStringLiteral("E-mail Sede non corretto.");
    }
    r.valori[EmailSede] = email;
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
    return r.Rifilato(9) == QLatin1String("2");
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
             const QString tipo = r.Rifilato(p);
             if (UgualeNumero(tipo, 4)) {
                 return QStringLiteral("Nota di Accredito non ammessa in un tipo #A#");
             }
             if (tipo.size() != 1) {
                 return QStringLiteral("Tipo giustificativo non corretto o assente.");
             }
             if (!SoloCifre(tipo)) {
                 return QStringLiteral("Tipo giustificativo non corretto.");
             }
             r.valori[TipoGiustif] = tipo.toInt();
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
             const QString iva = r.Rifilato(p);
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
             const QString codice = r.Rifilato(p);
             if (codice.isEmpty()) {
                 return QString();
             }
             if (codice.size() != 1) {
                 return QStringLiteral("Modalità di pagamento non corretta.");
             }
             if (!SoloCifre(codice)) {
                 return QStringLiteral("Modalità pagamento non corretta.");
             }
             r.valori[CodPag] = codice;
             return QString();
         }},
        {21,
         [](RigaInEsame& r, int p) {
             const QString altro = r.Rifilato(p);
             if (r.Grezzo(p) != QLatin1String("NON APPLICABILE") && altro.size() > 10) {
                 return QStringLiteral("Modalità di pagamento alternativa scorretta");
             }
             r.valori[AltroPag] = altro;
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
             const QString progr = r.Rifilato(p);
             if (progr.isEmpty()) {
                 return QStringLiteral("Progressivo giustif. accredito non presente.");
             }
             return Testo(r, p, Accredito_ProgrGiustificativo, 6, 6, true,
                          "Progressivo giustif. accredito non corretto.");
         }},
        {10,
         [](RigaInEsame& r, int p) {
             // Read as a number before any other position: TipoGiustif is already 4.
             const QString tipo = r.Rifilato(p);
             if (NumeroObbligatorio(tipo) != 4) {
                 return QStringLiteral("Il codice tipo giustificativo deve essere = 4");
             }
             if (tipo.size() != 1) {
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
             const QString codice = r.Rifilato(p);
             if (codice.isEmpty()) {
                 return QString();
             }
             if (codice.size() == 1 && !SoloCifre(codice)) {
                 return QStringLiteral("Modalità pagamento non corretta.");
             }
             // A longer code is kept in the refused row, as the line has it.
             r.valori[CodPag] = codice;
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
             r.valori[PrefSede] = QString();
             return errore;
         }},
        {29,
         [](RigaInEsame& r, int p) {
             const QString errore = Telefono(r, p);
             if (errore.isEmpty() && !r.Grezzo(p - 1).isEmpty()) {
                 r.valori[TelSede] = r.Rifilato(p - 1) + r.Rifilato(p);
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
    // Before the rules; may throw, which the error trap takes.
    void (*prima)(RigaInEsame&);
    // The row's key in the errors face, by the position that failed.
    QString (*chiave)(const RigaInEsame&, int posizione);
};

QString ProgressivoInserito(const RigaInEsame& r)
{
    return frame::FormattaCampo(r.valori[ProgrGiustificativo], QStringLiteral("str"));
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
        [](RigaInEsame&) {},
        // Up to position 8 the key is the line's own document number, after it the one staged.
        [](const RigaInEsame& r, int posizione) { return posizione <= 8 ? r.Grezzo(8) : ProgressivoInserito(r); }};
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
        [](RigaInEsame& r) {
            // Every B row is a credit note for the later steps and the log, whatever its type field
            // says; a type that is no number stops the stage.
            NumeroObbligatorio(r.Rifilato(10));
            r.valori[TipoGiustif] = 4;
        },
        [](const RigaInEsame& r, int posizione) {
            if (posizione <= 7) {
                return r.Grezzo(8);
            }
            return posizione == 8 ? r.Grezzo(3) : ProgressivoInserito(r);
        }};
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

    LetturaRecord lettura;
    lettura.inizio = tracciato.inizio;
    lettura.procedura = tracciato.procedura;
    lettura.ripresa = QStringLiteral("resume");
    lettura.record = tracciato.record;
    lettura.importati = tracciato.importati;
    lettura.scartati = tracciato.scartati;
    lettura.prepara = [&] {
        if (tracciato.svuota) {
            corsa.db().Esegui(QStringLiteral("DELETE FROM GIUSTIFICATIVI_PROVV"));
        }
        inserisci.emplace(corsa.db(), SqlInserimento());
    };
    lettura.valuta = [&] {
        esame.valori = {};
        tracciato.prima(esame);
        return Valuta(esame, tracciato.regole);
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
            istruzione.Lega(4 + posto - PrimaColonna, esame.valori[static_cast<Colonna>(posto)]);
        }
        istruzione.Esegui();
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
