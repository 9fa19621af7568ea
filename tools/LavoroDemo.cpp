#include "LavoroDemo.h"

#include "ChiusuraDemo.h"

#include <algorithm>
#include <array>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "auditor/AnagraficaRevisori.h"
#include "declaration/ControlliPeriodo.h"
#include "declaration/StampaDichiarazione.h"
#include "documents/RegoleGiustificativo.h"
#include "documents/SedeGiustificativo.h"
#include "documents/ServizioGiustificativi.h"
#include "finalreport/Frontespizio.h"
#include "finalreport/RegoleFrontespizio.h"
#include "frame/SelezioneCorrente.h"
#include "home/RegoleHome.h"
#include "home/ServizioHome.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/Report.h"
#include "questionnaires/Questionari.h"
#include "questionnaires/SchedaSemestrale.h"
#include "rules/RegoleBando.h"
#include "shares/ServizioQuoteParte.h"

namespace strumenti {

namespace {

using documents::DatiEditor;

constexpr int DocumentiPerTipo = 20;

// A counterpart of the documents: name, tax code (or VAT number) and what it sells.
struct Controparte
{
    const char* nome;
    const char* codiceFiscale;
    const char* descrizione;
};

const std::array<Controparte, 5> Fornitori = {{
    {"CARTOLERIA FITTIZIA SRL", "00000000201", "MATERIALE DIDATTICO DI CONSUMO"},
    {"INFORMATICA INVENTATA SNC", "00000000202", "NOLEGGIO PERSONAL COMPUTER PER IL LABORATORIO"},
    {"TIPOGRAFIA DI ESEMPIO SAS", "00000000203", "STAMPA DISPENSE DEL CORSO"},
    {"FORNITURE DI PROVA SPA", "00000000204", "ATTREZZATURE PER IL LABORATORIO"},
    {"SERVIZI FORMATIVI FITTIZI SRL", "00000000205", "TUTORAGGIO D'AULA IN CONVENZIONE"},
}};
const std::array<Controparte, 5> Dipendenti = {{
    {"DOCENTE FITTIZIA ANNA", "DCNNNA80A41Z000A", ""},
    {"TUTOR INVENTATO MARCO", "TTRMRC75B12Z000B", ""},
    {"FORMATRICE DI PROVA ELENA", "FRMLNE82C53Z000C", ""},
    {"COORDINATORE FINTO LUCA", "CRDLCU79D14Z000D", ""},
    {"SEGRETARIA DI ESEMPIO SARA", "SGRSRA88E55Z000E", ""},
}};
const std::array<Controparte, 4> AltriEmittenti = {{
    {"ASSOCIAZIONE CULTURALE FITTIZIA", "00000000301", "RICEVUTA PER NOLEGGIO AULA"},
    {"STUDIO PROFESSIONALE INVENTATO", "00000000302", "NOTULA PER CONSULENZA DIDATTICA"},
    {"TRASPORTI DI PROVA SNC", "00000000303", "RICEVUTA PER TRASPORTO DEGLI ALLIEVI"},
    {"MENSA FITTIZIA SRL", "00000000304", "BUONI PASTO PER GLI ALLIEVI"},
}};

// One of the two demo projects, with the partner that holds some of its documents.
struct ProgettoDemo
{
    const char* numPratica;
    int codDiret;
    const char* annGest;
    const char* sigla; // in front of the document numbers
    QDate primoDocumento;
    int giorniTraDocumenti;
    const char* operatorePartner;
    const char* denominazionePartner;
    const char* comunePartner;
    const char* capPartner;
    const char* indirizzoPartner;
    int scarto; // moves the amounts, so that the two projects differ
};

const ProgettoDemo Progetto55 = {"DEMO-55-2018-001",
                                 55,
                                 "2018",
                                 "A",
                                 QDate(2019, 10, 3),
                                 12,
                                 "9101",
                                 "PARTNER FITTIZIO UNO SRL",
                                 "999002",
                                 "00002",
                                 "VIA DEL PARTNER 10",
                                 0};
const ProgettoDemo Progetto03 = {"DEMO-03-2021-001",
                                 3,
                                 "2021",
                                 "B",
                                 QDate(2021, 3, 5),
                                 14,
                                 "9102",
                                 "PARTNER FITTIZIO DUE SOC. COOP.",
                                 "999003",
                                 "00003",
                                 "VIA DEL PARTNER 20",
                                 7};

void Rifiuta(const QString& cosa, const QString& motivo)
{
    throw platform::Errore(0, cosa + QStringLiteral(": ") + motivo);
}

// An amount as typed in the windows: decimal comma, no thousands separator.
QString Importo(double valore)
{
    return QString::number(platform::ArrotondaCentesimi(valore), 'f', 2).replace(QLatin1Char('.'),
                                                                                QLatin1Char(','));
}

QString Data(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// The entry of one of the editor's lists ("code - description") with that code.
QString Voce(const QStringList& voci, int codice)
{
    for (const QString& voce : voci) {
        if (documents::CodiceTipo(voce) == codice) {
            return voce;
        }
    }
    Rifiuta(QStringLiteral("Voce di elenco"), QString::number(codice));
    return {};
}

// A document, type and index within its type give its amounts and dates.
struct DocumentoDemo
{
    int tipo = 0;
    int indice = 0;
    QDate data;
    QString progr;
};

// Some documents are not paid yet: they wait, whole, in the register.
bool Pagato(int indice, int tipo)
{
    return indice % 6 != 5 || tipo == documents::TipoNotaAccredito;
}

// The editor's texts of a new document, as a user would type them.
DatiEditor Editor(platform::Contesto& ctx, const ProgettoDemo& p, const DocumentoDemo& d,
                  const DocumentoDemo* fattura)
{
    const QStringList tipi = documents::VociTipiGiustificativo(ctx);
    const QStringList pagamenti = documents::VociModalitaPagamento(ctx);
    const int i = d.indice;
    const int k = i + p.scarto;
    DatiEditor e;
    e.tipo = Voce(tipi, d.tipo);
    e.codPag = Voce(pagamenti, i % 7 == 3 ? 2 : 1);
    if (Pagato(i, d.tipo)) {
        e.dataQuietanza = Data(d.data.addDays(20));
    }
    const QString numero = QStringLiteral("%1-%2").arg(QLatin1String(p.sigla)).arg(i + 1);
    switch (d.tipo) {
    case documents::TipoFattura: {
        const Controparte& f = Fornitori[i % Fornitori.size()];
        const double imponibile = 60 + (k * 47) % 190 + ((k * 13) % 100) / 100.0;
        e.numFattura = QStringLiteral("FT-") + numero;
        e.data = Data(d.data);
        e.descrizione = QString::fromUtf8(f.descrizione);
        e.fornitore = QString::fromUtf8(f.nome);
        e.codFisc = QString::fromUtf8(f.codiceFiscale);
        e.imponibile = Importo(imponibile);
        e.iva = Importo(imponibile * 0.22);
        break;
    }
    case documents::TipoCedolino: {
        const Controparte& f = Dipendenti[i % Dipendenti.size()];
        e.meseRif = d.data.toString(QStringLiteral("MM/yyyy"));
        e.fornitore = QString::fromUtf8(f.nome);
        e.codFisc = QString::fromUtf8(f.codiceFiscale);
        e.imponibile = Importo(180 + (k * 71) % 260 + ((k * 29) % 100) / 100.0);
        e.ivaAbilitata = false;
        break;
    }
    case documents::TipoAltroDocumento: {
        const Controparte& f = AltriEmittenti[i % AltriEmittenti.size()];
        e.numFattura = QStringLiteral("RIC-") + numero;
        e.data = Data(d.data);
        e.descrizione = QString::fromUtf8(f.descrizione);
        e.fornitore = QString::fromUtf8(f.nome);
        e.codFisc = QString::fromUtf8(f.codiceFiscale);
        e.imponibile = Importo(25 + (k * 31) % 120 + ((k * 17) % 100) / 100.0);
        break;
    }
    default: {
        // A credit note of 5, 10 or 15 per cent of its invoice, picked as the picker would.
        const std::optional<documents::Giustificativo> originale =
            documents::LeggiGiustificativo(ctx, fattura->progr);
        const double imponibile = originale->imponibile.toDouble() * (5 + (i % 3) * 5) / 100.0;
        e.numFattura = QStringLiteral("NC-") + numero;
        e.data = Data(d.data);
        e.descrizione = QStringLiteral("STORNO PARZIALE DELLA FATTURA ") + originale->numFattura;
        e.fornitore = originale->riferimento;
        e.codFisc = originale->codFisc;
        e.imponibile = Importo(imponibile);
        e.iva = Importo(imponibile * 0.22);
        e.numFatturaRif = originale->numFattura;
        e.chiaveFatturaRif = originale->progr;
        e.importoRimanenteRif = originale->rimanente;
        break;
    }
    }
    return e;
}

// Checks and writes a new document as the editor's "Conferma" does; one of every four is the
// partner's, with the partner's seat, as the seat window writes it (a credit note's holder is its
// invoice's, which has the same index).
QString RegistraDocumento(platform::Contesto& ctx, const ProgettoDemo& p, const DocumentoDemo& d,
                          const DocumentoDemo* fattura)
{
    DatiEditor e = Editor(ctx, p, d, fattura);
    const documents::ControlloGiustificativo controllo =
        documents::VerificaGiustificativo(e, documents::FontiDelRegistro(ctx));
    if (controllo.rifiuto) {
        Rifiuta(QStringLiteral("Giustificativo ") + e.fornitore, controllo.rifiuto->messaggio);
    }
    const QString progr = documents::ScriviGiustificativo(ctx, e);
    if (d.indice % 4 == 3) {
        documents::SedeDocumento sede{ctx.GrupOpe,
                                      QString::fromLatin1(p.operatorePartner),
                                      QString::fromUtf8(p.denominazionePartner),
                                      QString::fromLatin1(p.comunePartner),
                                      QString::fromLatin1(p.capPartner),
                                      QString::fromUtf8(p.indirizzoPartner),
                                      QStringLiteral("0002"),
                                      QStringLiteral("222333"),
                                      QString(),
                                      QString(),
                                      QStringLiteral("REFERENTE AMMINISTRATIVO DEL PARTNER"),
                                      QStringLiteral("amministrazione@partner-fittizio.example"),
                                      e.descrizione};
        if (const auto rifiuto = documents::VerificaDatiSede(sede)) {
            Rifiuta(QStringLiteral("Sede del giustificativo ") + progr, rifiuto->messaggio);
        }
        documents::ScriviSedeGiustificativo(ctx, progr, sede);
    }
    return progr;
}

// The project's documents in the order of their dates: invoices, pay statements and other
// documents every few days, each invoice followed by a credit note.
std::vector<DocumentoDemo> RegistraDocumenti(platform::Contesto& ctx, const ProgettoDemo& p)
{
    std::vector<DocumentoDemo> registrati;
    for (int i = 0; i < DocumentiPerTipo; ++i) {
        const QDate giorno = p.primoDocumento.addDays(i * p.giorniTraDocumenti);
        DocumentoDemo fattura{documents::TipoFattura, i, giorno, {}};
        fattura.progr = RegistraDocumento(ctx, p, fattura, nullptr);
        DocumentoDemo cedolino{documents::TipoCedolino, i, giorno.addDays(2), {}};
        cedolino.progr = RegistraDocumento(ctx, p, cedolino, nullptr);
        DocumentoDemo altro{documents::TipoAltroDocumento, i, giorno.addDays(4), {}};
        altro.progr = RegistraDocumento(ctx, p, altro, nullptr);
        registrati.insert(registrati.end(), {fattura, cedolino, altro});
        // A credit note only for a paid invoice: the exchange refuses an unpaid one that has a
        // credit note, and the demo's own export must pass another installation's import whole.
        if (!Pagato(i, documents::TipoFattura)) {
            continue;
        }
        DocumentoDemo nota{documents::TipoNotaAccredito, i, giorno.addDays(6), {}};
        nota.progr = RegistraDocumento(ctx, p, nota, &fattura);
        registrati.push_back(nota);
    }
    return registrati;
}

// A share as the quote-parte window saves it, its flags ticked only where the window enables them.
struct QuotaDemo
{
    int macroVoce;
    int voce;
    double parte; // of the document's remaining amount
    bool delegata;
    bool personale;
    bool cofinanziamento;
};

void RegistraQuota(platform::Contesto& ctx, const shares::Attivita& attivita, const QString& progr,
                   const QuotaDemo& q)
{
    shares::CaricaDatiAttivita(ctx, attivita);
    // The window reads the activity's call window before it lists the cost items.
    const std::vector<shares::VoceCosto> macroVoci = shares::CaricaMacroVoci(ctx);
    QString testoMacroVoce;
    for (const shares::VoceCosto& voce : macroVoci) {
        if (voce.codice == q.macroVoce) {
            testoMacroVoce = voce.Testo();
        }
    }
    QString testoVoce;
    for (const shares::VoceCosto& voce : shares::CaricaVoci(ctx, q.macroVoce)) {
        if (voce.codice == q.voce) {
            testoVoce = voce.Testo();
        }
    }
    if (testoMacroVoce.isEmpty() || testoVoce.isEmpty()) {
        Rifiuta(QStringLiteral("Voce di costo"), QStringLiteral("%1.%2").arg(q.macroVoce).arg(q.voce));
    }
    const double rimanente = shares::RimanenteGiustificativo(ctx, progr).value_or(0);
    shares::RichiestaQuota r;
    r.progrGiustificativo = progr;
    r.codMacroVoce = q.macroVoce;
    r.codVoceCosto = q.voce;
    r.testoImporto = Importo(rimanente * q.parte);
    r.delegata = q.delegata && rules::VerificaVoceDelegabile(ctx, q.macroVoce, q.voce);
    r.costoPersonale = q.personale && rules::AmmetteCostiPersonale(ctx, q.macroVoce, q.voce);
    r.cofinanziamento = q.cofinanziamento && rules::AmmetteCofinanziamento(ctx, q.macroVoce, q.voce);
    r.testoMacroVoce = testoMacroVoce;
    r.testoVoce = testoVoce;
    const shares::EsitoSalvataggio esito = shares::SalvaQuota(ctx, r);
    if (esito.rifiuto) {
        Rifiuta(QStringLiteral("Quota parte del giustificativo ") + progr, esito.rifiuto->testo);
    }
}

// Each paid document (credit notes aside) goes, whole or in part, to the project's first activity:
// the final report (its hub, section 1, the recognised amounts and the R/1) works on that activity,
// so shares of another activity would be costs that no section 1 declares and no auditor recognises.
// Some documents are split between two cost items.
void RegistraQuote(platform::Contesto& ctx, const std::vector<DocumentoDemo>& documenti)
{
    const long primaAttivita = frame::RecuperaIdAttivita(ctx);
    const std::vector<shares::Attivita> attivita = shares::CaricaAttivita(ctx);
    const auto prima =
        std::find_if(attivita.begin(), attivita.end(),
                     [primaAttivita](const shares::Attivita& a) { return a.IdAttivita == primaAttivita; });
    if (prima == attivita.end()) {
        Rifiuta(QStringLiteral("Attività del progetto ") + ctx.NumPratica, QStringLiteral("nessuna"));
    }
    for (const DocumentoDemo& d : documenti) {
        const std::optional<documents::Giustificativo> g = documents::LeggiGiustificativo(ctx, d.progr);
        if (d.tipo == documents::TipoNotaAccredito || !g || !g->dataQuietanza.isValid() ||
            g->dataQuietanza.isNull()) {
            continue;
        }
        const int i = d.indice;
        QuotaDemo q{};
        switch (d.tipo) {
        case documents::TipoFattura:
            q = i % 3 == 0 ? QuotaDemo{21, 2, 1.0, true, false, i % 5 == 2}
                           : QuotaDemo{21, 3, 1.0, false, false, i % 5 == 2};
            break;
        case documents::TipoCedolino:
            q = i % 3 == 2 ? QuotaDemo{29, 1, 1.0, false, true, false}
                           : QuotaDemo{21, 1, 1.0, false, i % 2 == 0, false};
            break;
        default:
            q = i % 2 == 0 ? QuotaDemo{21, 3, 1.0, false, false, i % 3 == 0}
                           : QuotaDemo{20, 1, 1.0, false, false, i % 3 == 0};
            break;
        }
        // A co-financed share goes to the private contribution's cost item, where the call has it.
        if (q.cofinanziamento) {
            q = rules::AmmetteCofinanziamento(ctx) ? QuotaDemo{17, 99, 1.0, false, false, true}
                                                   : QuotaDemo{q.macroVoce, q.voce, 1.0, q.delegata, q.personale, false};
        }
        if (i % 4 == 1) {
            // Split: six tenths on its cost item, the rest on the design item (or materials).
            QuotaDemo parte = q;
            parte.parte = 0.6;
            RegistraQuota(ctx, *prima, d.progr, parte);
            const QuotaDemo resto = q.macroVoce == 20 ? QuotaDemo{21, 3, 1.0, false, false, false}
                                                      : QuotaDemo{20, 1, 1.0, false, false, false};
            RegistraQuota(ctx, *prima, d.progr, resto);
        } else {
            // Some documents keep a part not yet assigned.
            q.parte = i % 4 == 2 ? 0.8 : 1.0;
            RegistraQuota(ctx, *prima, d.progr, q);
        }
    }
}

// The project becomes the working criteria, with the declaration period given (empty: none).
void ScegliProgetto(platform::Contesto& ctx, const ProgettoDemo& p, const QString& anno, const QString& periodo)
{
    ctx.AnnoSolare = anno;
    ctx.Periodo = periodo;
    home::SalvaImpostazioni(ctx, QString::fromLatin1(p.annGest), p.codDiret, QString::fromLatin1(p.numPratica));
    if (!periodo.isEmpty()) {
        const home::FinePeriodoCalcolata fine = home::CalcolaFinePeriodo(
            rules::CodiceBando(ctx), ctx.EtichettaPeriodo, anno, periodo, ctx.Oggi());
        ctx.FinePeriodo = fine.finePeriodo;
        ctx.DataFinePeriodo = fine.dataFinePeriodo;
    }
}


// The print of the current period's declaration, confirmed, its reports written as PDF files of a
// folder thrown away afterwards.
void StampaDichiarazione(platform::Contesto& ctx, const QString& cartellaReport, const QDate& dataStampa)
{
    if (!declaration::VerificaPeriodoStampabile(ctx)) {
        Rifiuta(QStringLiteral("Stampa della dichiarazione"), QStringLiteral("periodo non stampabile"));
    }
    QTemporaryDir uscita;
    int numero = 0;
    const declaration::EsecutoreReport esegui = [&](const declaration::ChiamataReport& chiamata) {
        platform::Report report(ctx);
        report.destinazione = platform::Report::Destinazione::FilePdf;
        report.nomeFileReport = QDir(cartellaReport).filePath(chiamata.nome + QStringLiteral(".rpt"));
        report.filePdf = uscita.filePath(QStringLiteral("%1.pdf").arg(++numero));
        report.selezione = chiamata.selezione;
        report.parametriQuery = chiamata.parametriQuery;
        for (int i = 0; i < chiamata.formule.size(); ++i) {
            report.ImpostaParametro(i, chiamata.formule.at(i));
        }
        report.Esegui();
        return true;
    };
    if (declaration::EseguiStampaDichiarazione(ctx, dataStampa, esegui) != declaration::EsitoStampa::Registrata) {
        Rifiuta(QStringLiteral("Stampa della dichiarazione"), QStringLiteral("non registrata"));
    }
}

// The semi-annual questionnaire of each activity of the project: two actions of the first
// objective and a few answers on every tab of the sheet, saved as the window's "Salva" does.
void RispondiQuestionario(platform::Contesto& ctx)
{
    // The call's compilation period: the open period that follows the printed one.
    ctx.BaseDatiAperta().Esegui(
        QStringLiteral("INSERT INTO Periodo_Compilazione_QuestAPL (CodDiret, AnnGest, AnnoSolare, Periodo) "
                       "VALUES (?, ?, '2020', '1')"),
        {ctx.CodDiret.toInt(), ctx.AnnGest});
    questionnaires::Questionari questionari(ctx.BaseDatiAperta());
    int n = 0;
    for (const questionnaires::Attivita& attivita : questionari.ElencoAttivita(ctx.NumPratica, ctx.AnnGest)) {
        questionnaires::ValoriSchermo valori = questionnaires::ValoriIniziali();
        valori.insert(QStringLiteral("txt1_2Perc"), QString::number(60 + 20 * n));
        valori.insert(QStringLiteral("ck2_1"), true);
        valori.insert(QStringLiteral("txt2_1"), QStringLiteral("1"));
        valori.insert(QStringLiteral("ck3_4i"), true);
        valori.insert(QStringLiteral("txt3_4i"), QString::number(2 + n));
        valori.insert(QStringLiteral("txt3_4di"), QStringLiteral("1"));
        valori.insert(QStringLiteral("ck5_2a"), true);
        valori.insert(QStringLiteral("txt5_2a"), QStringLiteral("INCONTRI CON LE AZIENDE DEL TERRITORIO"));
        QVariantMap colonne;
        for (const questionnaires::VoceScheda& voce : questionnaires::VociScheda()) {
            colonne.insert(voce.nome, questionnaires::ValoreDaSalvare(voce, valori.value(voce.nome)));
        }
        questionari.Salva(attivita.idAttivita,
                          {{QStringLiteral("1.1.1.01"), QString(), QStringLiteral("Completamente realizzata"), {}},
                           {QStringLiteral("1.1.1.02"), QString(),
                            n == 0 ? QStringLiteral("Completamente realizzata")
                                   : QStringLiteral("Realizzata solo in parte"),
                            {}}},
                          colonne);
        ++n;
    }
}

// The demo's auditor in the registry, as its window inserts one after the same checks; every project's
// auditor is chosen among the registry's.
void RegistraRevisore(platform::Contesto& ctx)
{
    auditor::SchedaRevisore scheda;
    scheda.codiceFiscale = QStringLiteral("RVSDMO80A41Z000R");
    scheda.cognome = QStringLiteral("REVISORE DIMOSTRATIVA");
    scheda.nome = QStringLiteral("GIOVANNA");
    scheda.indirizzo = QStringLiteral("VIA DEI CONTI 7");
    scheda.codComune = QStringLiteral("999002");
    scheda.prefissoTel = QStringLiteral("0002");
    scheda.numeroTel = QStringLiteral("445566");
    scheda.email = QStringLiteral("revisore@studio-fittizio.example");
    scheda.numDM = QStringLiteral("12345");
    scheda.giornoDM = QStringLiteral("15");
    scheda.meseDM = QStringLiteral("03");
    scheda.annoDM = QStringLiteral("2005");
    scheda.numPubbl = QStringLiteral("21");
    scheda.giornoPubbl = QStringLiteral("18");
    scheda.mesePubbl = QStringLiteral("03");
    scheda.annoPubbl = QStringLiteral("2005");
    platform::Database& db = ctx.BaseDatiAperta();
    // The window asks about a tax code already stored; the demo's is new.
    const auto doppio = [&db, &scheda] { return !auditor::EsisteCodiceFiscale(db, scheda.codiceFiscale); };
    if (const auto rifiuto = auditor::ControllaDatiRevisore(scheda, doppio)) {
        Rifiuta(QStringLiteral("Revisore dimostrativo"), rifiuto->messaggio);
    }
    auditor::Revisore revisore;
    revisore.idRevisore = auditor::ProssimoIdRevisore(db).value_or(QString());
    revisore.codiceFiscale = scheda.codiceFiscale;
    revisore.cognome = scheda.cognome;
    revisore.nome = scheda.nome;
    revisore.societa = QStringLiteral("STUDIO DI REVISIONE FITTIZIO");
    revisore.indirizzo = scheda.indirizzo;
    revisore.codComune = scheda.codComune;
    revisore.cap = QStringLiteral("00002");
    revisore.prefissoTel = scheda.prefissoTel;
    revisore.numeroTel = scheda.numeroTel;
    revisore.email = scheda.email;
    revisore.numDM = scheda.numDM;
    revisore.dataDM = auditor::DataDaCaselle(scheda.giornoDM, scheda.meseDM, scheda.annoDM);
    revisore.numPubbl = scheda.numPubbl;
    revisore.dataPubbl = auditor::DataDaCaselle(scheda.giornoPubbl, scheda.mesePubbl, scheda.annoPubbl);
    auditor::InserisciRevisore(db, revisore);
}

void LavoraProgetto(platform::Contesto& ctx, const ProgettoDemo& p, const QDateTime& adesso)
{
    ctx.Adesso = [adesso] { return adesso; };
    ScegliProgetto(ctx, p, QString(), QString());
    ConfermaFrontespizio(ctx);
    RegistraQuote(ctx, RegistraDocumenti(ctx, p));
}

} // namespace

void ConfermaFrontespizio(platform::Contesto& ctx)
{
    home::CreaRigaFrontespizio(ctx);
    const finalreport::DatiBancari banca =
        finalreport::ApplicaRegolaIban(finalreport::LeggiDatiBancari(ctx).dati).dati;
    if (const auto rifiuto = finalreport::ControllaDatiBancari(banca)) {
        Rifiuta(QStringLiteral("Dati bancari di ") + ctx.NumPratica, rifiuto->testo);
    }
    finalreport::ScriviDatiBancari(ctx, banca);
    for (const finalreport::TipoSede tipo : {finalreport::TipoSede::Legale, finalreport::TipoSede::Amministrativa}) {
        finalreport::DatiSede sede = finalreport::LeggiSede(ctx, tipo).dati;
        finalreport::UnisciPrefissoCaricamento(sede);
        if (const auto rifiuto = finalreport::VerificaDatiSede(tipo, sede)) {
            Rifiuta(QStringLiteral("Sede di ") + ctx.NumPratica, rifiuto->testo);
        }
        finalreport::ScriviSede(ctx, tipo, sede);
    }
}

void RegistraLavoroDemo(platform::Contesto& ctx, const QString& cartellaReport, const QString& cartellaDemo)
{
    frame::CaricaOperatore(ctx);
    platform::Transazione transazione(ctx.BaseDatiAperta());
    RegistraRevisore(ctx);

    // The project of call 55-2018, worked on to its end: its fourth quarter of 2019 declared and
    // printed in January.
    LavoraProgetto(ctx, Progetto55, QDateTime(QDate(2020, 7, 15), QTime(10, 0)));
    ScegliProgetto(ctx, Progetto55, QStringLiteral("2019"), QStringLiteral("4"));
    StampaDichiarazione(ctx, cartellaReport, QDate(2020, 1, 15));
    RispondiQuestionario(ctx);

    LavoraProgetto(ctx, Progetto03, QDateTime(QDate(2021, 11, 10), QTime(10, 0)));
    // Its final report closed and transmitted on the day the stand-in's server date gives.
    ctx.Adesso = [] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); };
    ScegliProgetto(ctx, Progetto03, QString(), QString());
    ChiudiRendicontoDemo(ctx, cartellaReport, cartellaDemo);

    // The newcomer starts on the project with the declaration, on the period after the printed one.
    ScegliProgetto(ctx, Progetto55, QStringLiteral("2020"), QStringLiteral("1"));
    transazione.Conferma();
    ctx.Adesso = [] { return QDateTime::currentDateTime(); };
}

} // namespace strumenti
