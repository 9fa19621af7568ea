#include "exchange/StagingGiustificativi.h"

#include <array>
#include <optional>

#include <QVariant>

#include "exchange/ControlloFileImport.h"
#include "exchange/DialogoImportazione.h"
#include "exchange/TrappolaErrori.h"
#include "exchange/ValidatoriImport.h"
#include "frame/Formattazione.h"
#include "platform/LettoreRighe.h"
#include "platform/Percorsi.h"

namespace exchange {

namespace {

// The document columns of a staged row, in the order of the insert after NUM_RIGA, IMPORTABILE and
// ERRORE.
enum Colonna
{
    GrupOpe,
    Operatore,
    ProgrGiustificativo,
    TipoGiustif,
    NumFattura,
    Data,
    Descrizione,
    MeseRiferimento,
    Riferimento,
    Riferimento_CodFisc,
    DataQuietanza,
    ImponibileTotEuro,
    IVATotEuro,
    AltriOneriEuro,
    CodPag,
    AltroPag,
    GrupOpePartner,
    OperatorePartner,
    CodComSede,
    CAPSede,
    IndirSede,
    PrefSede,
    TelSede,
    FaxSede,
    PrefFaxSede,
    RiferimentoSede,
    EmailSede,
    NumeroColonne
};

constexpr std::array<const char*, NumeroColonne> NomiColonne = {"GrupOpe",
                                                                "Operatore",
                                                                "ProgrGiustificativo",
                                                                "TipoGiustif",
                                                                "NumFattura",
                                                                "Data",
                                                                "Descrizione",
                                                                "MeseRiferimento",
                                                                "Riferimento",
                                                                "Riferimento_CodFisc",
                                                                "DataQuietanza",
                                                                "ImponibileTotEuro",
                                                                "IVATotEuro",
                                                                "AltriOneriEuro",
                                                                "CodPag",
                                                                "AltroPag",
                                                                "GrupOpePartner",
                                                                "OperatorePartner",
                                                                "CodComSede",
                                                                "CAPSede",
                                                                "IndirSede",
                                                                "PrefSede",
                                                                "TelSede",
                                                                "FaxSede",
                                                                "PrefFaxSede",
                                                                "RiferimentoSede",
                                                                "EmailSede"};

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
    std::array<QVariant, NumeroColonne> valori{};

    // Position p of the line (the record type being 1), as the line has it, and trimmed.
    const QString& Grezzo(int posizione) const { return campi[static_cast<std::size_t>(posizione - 1)]; }
    QString Rifilato(int posizione) const { return frame::TogliSpazi(Grezzo(posizione)); }
};

// A rule answers "" when its position passes, else that position's message.
using Regola = QString (*)(RigaInEsame&);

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

bool Cedolino(const RigaInEsame& r)
{
    return r.Rifilato(9) == QLatin1String("2");
}

// The rules of positions 2 to 31, in the order they are applied.
const std::array<RegolaPosizione, 30>& Regole()
{
    static const std::array<RegolaPosizione, 30> regole = {{
        {2,
         [](RigaInEsame& r) {
             return UgualeNumero(r.Grezzo(2), r.rif.codDiret) ? QString()
                                                              : QStringLiteral("Direttiva non corretta");
         }},
        {3,
         [](RigaInEsame& r) {
             return r.Grezzo(3) == r.rif.annGest ? QString() : QStringLiteral("AnnoGestione non corretto");
         }},
        {4, [](RigaInEsame& r) { return Gruppo(r, 4, GrupOpe, "Gruppo operatore non corretto"); }},
        {5, [](RigaInEsame& r) { return NumeroOperatore(r, 5, Operatore, "Operatore non corretto."); }},
        {6,
         [](RigaInEsame& r) {
             return r.Grezzo(6) == r.rif.numPratica ? QString()
                                                    : QStringLiteral("Numero pratica non corretto");
         }},
        {7,
         [](RigaInEsame& r) {
             return UgualeNumero(r.Grezzo(7), r.rif.numProgr)
                        ? QString()
                        : QStringLiteral("Progressivo file non corretto");
         }},
        {8,
         [](RigaInEsame& r) {
             return Testo(r, 8, ProgrGiustificativo, 6, 6, true, "Progressivo giustificativo non corretto.");
         }},
        {9,
         [](RigaInEsame& r) {
             const QString tipo = r.Rifilato(9);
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
        {10,
         [](RigaInEsame& r) {
             return Testo(r, 10, NumFattura, 0, 20, false, "Descrizione (obbligatria) assente.");
         }},
        {11, [](RigaInEsame& r) { return DataFacoltativa(r, 11, Data); }},
        {12,
         [](RigaInEsame& r) {
             return Testo(r, 12, Descrizione, 0, 200, false, "Descrizione troppo lunga.");
         }},
        {13,
         [](RigaInEsame& r) {
             const QString mese = r.Rifilato(13);
             if (!mese.isEmpty() && !formatoMeseCedolino(mese, r.rif.oggi)) {
                 return QStringLiteral("Formato Mese Riferimento errato.");
             }
             r.valori[MeseRiferimento] = mese;
             return QString();
         }},
        {14,
         [](RigaInEsame& r) {
             const QString riferimento = r.Rifilato(14);
             if (riferimento.isEmpty()) {
                 return QStringLiteral("Riferimento (obbligatrio) assente.");
             }
             // A longer issuer is cut, not refused.
             r.valori[Riferimento] = riferimento.left(200);
             return QString();
         }},
        {15,
         [](RigaInEsame& r) {
             const QString codice = r.Rifilato(15);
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
             return QString();
         }},
        {16, [](RigaInEsame& r) { return DataFacoltativa(r, 16, DataQuietanza); }},
        {17,
         [](RigaInEsame& r) {
             bool ok = false;
             const double importo = LeggiNumeroFile(r.Rifilato(17), &ok);
             if (!ok) {
                 return QStringLiteral("Importo Imp.Tot assente o non corretto.");
             }
             r.valori[ImponibileTotEuro] = importo;
             return importo < 0 ? QStringLiteral("Importo Imponibile Tot Euro minore di 0.") : QString();
         }},
        {18,
         [](RigaInEsame& r) {
             const QString iva = r.Rifilato(18);
             if (Cedolino(r)) {
                 // A pay statement carries no VAT: empty or zero, and nothing is stored.
                 return iva.isEmpty() || UgualeNumero(iva, 0)
                            ? QString()
                            : QStringLiteral("Tipo Giust=2 L'importo IVA Tot. deve essere vuoto.");
             }
             bool ok = false;
             const double importo = LeggiNumeroFile(iva, &ok);
             if (!ok) {
                 return QStringLiteral("L'importo IVA Tot. Euro non è nel formato corretto.");
             }
             r.valori[IVATotEuro] = importo;
             return QString();
         }},
        {19,
         [](RigaInEsame& r) {
             const QString oneri = r.Rifilato(19);
             if (oneri.isEmpty()) {
                 return QString();
             }
             bool ok = false;
             const double importo = LeggiNumeroFile(oneri, &ok);
             if (!ok) {
                 return QStringLiteral("ImportoAltriOneri formato scorretto.");
             }
             if (importo < 0) {
                 return QStringLiteral("ImportoAltriOneri non puo' essere negativo.");
             }
             r.valori[AltriOneriEuro] = importo;
             return QString();
         }},
        {20,
         [](RigaInEsame& r) {
             const QString codice = r.Rifilato(20);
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
         [](RigaInEsame& r) {
             const QString altro = r.Rifilato(21);
             if (r.Grezzo(21) != QLatin1String("NON APPLICABILE") && altro.size() > 10) {
                 return QStringLiteral("Modalità di pagamento alternativa scorretta");
             }
             r.valori[AltroPag] = altro;
             return QString();
         }},
        {22, [](RigaInEsame& r) { return Gruppo(r, 22, GrupOpePartner, "Gruppo operatore partner errato"); }},
        {23,
         [](RigaInEsame& r) {
             return NumeroOperatore(r, 23, OperatorePartner, "Operatore partner non corretto.");
         }},
        {24,
         [](RigaInEsame& r) {
             return Testo(r, 24, CodComSede, 6, 6, true, "Codice comune Sede non corretto.");
         }},
        {25,
         [](RigaInEsame& r) {
             const QString cap = r.Rifilato(25);
             if (cap.isEmpty()) {
                 return QString();
             }
             return Testo(r, 25, CAPSede, 5, 5, true, "CAP Sede non corretto.");
         }},
        {26,
         [](RigaInEsame& r) {
             return Testo(r, 26, IndirSede, 1, 50, false, "Indirizzo Sede non corretto.");
         }},
        {27,
         [](RigaInEsame& r) { return Testo(r, 27, PrefSede, 0, 4, true, "Prefisso Sede non corretto."); }},
        {28,
         [](RigaInEsame& r) { return Testo(r, 28, TelSede, 1, 20, true, "Telefono Sede non corretto."); }},
        {29,
         [](RigaInEsame& r) {
             const QString fax = r.Rifilato(29);
             if (fax.size() > 12 || !SoloCifreTelefono(fax)) {
                 return QStringLiteral("Numero Fax Sede non corretto.");
             }
             r.valori[FaxSede] = fax;
             // The line has no fax prefix: a fax takes the telephone's.
             if (!fax.isEmpty()) {
                 r.valori[PrefFaxSede] = r.Rifilato(27);
             }
             return QString();
         }},
        {30,
         [](RigaInEsame& r) {
             return Testo(r, 30, RiferimentoSede, 1, 80, false, "Riferimento Sede non corretto.");
         }},
        {31,
         [](RigaInEsame& r) {
             const QString email = r.Rifilato(31);
             if (!ControllaIndirizzoImport(email)) {
                 return QStringLiteral("E-mail Sede non corretto.");
             }
             r.valori[EmailSede] = email;
             return QString();
         }},
    }};
    return regole;
}

// The first position that fails and its message; none when the line passes.
struct Rifiuto
{
    int posizione = 0;
    QString messaggio;
};

std::optional<Rifiuto> Valuta(RigaInEsame& riga)
{
    for (const RegolaPosizione& regola : Regole()) {
        QString messaggio = regola.verifica(riga);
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
    for (const char* nome : NomiColonne) {
        colonne += QStringLiteral(", ") + QString::fromUtf8(nome);
        segnaposto += QStringLiteral(", ?");
    }
    return QStringLiteral("INSERT INTO GIUSTIFICATIVI_PROVV (%1) VALUES (%2)").arg(colonne, segnaposto);
}

} // namespace

bool Carica_Dati_In_Appoggio_Giustificativi(CorsaImportazione& corsa)
{
    StatoImportazione& stato = corsa.stato;
    ContatoriImportazione& contatori = stato.contatori;
    contatori.NumRecordA = 0;
    contatori.NumImportatiA = 0;
    contatori.NumScartatiA = 0;
    TrappolaErrori trappola(corsa.ctx, QStringLiteral("Carica_Dati_In_Appoggio_Giustificativi"));

    std::optional<platform::LettoreRighe> lettore;
    std::optional<platform::Istruzione> inserisci;
    const bool pronto = trappola.Esegui([&] {
        lettore.emplace(platform::PercorsoInterno(stato.PercorsoFileImport));
        corsa.db().Esegui(QStringLiteral("DELETE FROM GIUSTIFICATIVI_PROVV"));
        inserisci.emplace(corsa.db(), SqlInserimento());
    });
    if (!pronto) {
        return false;
    }

    const Riferimenti riferimenti{LeggiNumeroFile(corsa.ctx.CodDiret.trimmed(), nullptr), corsa.ctx.AnnGest,
                                  stato.NumPraticaImport, stato.NumProgrImport, corsa.ctx.Oggi()};
    qint64 numeroRiga = 0;
    qint64 staged = 0;
    QString riga;
    for (;;) {
        bool letta = false;
        if (!trappola.Esegui([&] { letta = lettore->LeggiRiga(riga); })) {
            return false;
        }
        if (!letta) {
            break;
        }
        ++numeroRiga;
        riga = frame::TogliSpazi(riga);
        if (!riga.startsWith(QLatin1String("#A#"))) {
            continue;
        }
        RigaInEsame esame{stato.CampiImport, riferimenti};
        std::optional<Rifiuto> rifiuto;
        if (!trappola.Esegui([&] {
                SeparaCampiImport(stato, riga);
                esame.valori = {};
                rifiuto = Valuta(esame);
            })) {
            return false;
        }
        ++contatori.NumRecordA;

        QString errore;
        if (rifiuto) {
            errore = QString::number(rifiuto->posizione) + QStringLiteral("- ") + rifiuto->messaggio;
            if (stato.FermaSuErrore) {
                // Up to position 8 the key is the line's own document number, after it the one staged.
                const QString chiave =
                    rifiuto->posizione <= 8
                        ? esame.Grezzo(8)
                        : frame::FormattaCampo(esame.valori[ProgrGiustificativo], QStringLiteral("str"));
                MostraErroreRiga(corsa, QString::number(numeroRiga), chiave, rifiuto->messaggio);
            }
            if (stato.ImportBloccato()) {
                return false;
            }
        }

        if (!trappola.Esegui([&] {
                platform::Istruzione& istruzione = *inserisci;
                istruzione.Lega(1, numeroRiga).Lega(2, false);
                if (errore.isEmpty()) {
                    istruzione.LegaNull(3);
                } else {
                    istruzione.Lega(3, errore);
                }
                for (int colonna = 0; colonna < NumeroColonne; ++colonna) {
                    istruzione.Lega(4 + colonna, esame.valori[static_cast<std::size_t>(colonna)]);
                }
                istruzione.Esegui();
            })) {
            return false;
        }
        ++staged;
    }
    contatori.NumRigheElaborate += staged;
    return true;
}

} // namespace exchange
