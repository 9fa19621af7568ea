#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "app/ApritoriProgramma.h"
#include "auditor/ui/DatiVerbale.h"
#include "auditor/ui/RevSele.h"
#include "auditor/ui/RichiestaRevisore.h"
#include "auditor/ui/Riconosciuto.h"
#include "auditor/ui/RiconosciutoQQPP.h"
#include "auditor/ui/frmPWDrevisore.h"
#include "basedata/CaricamentoAvvio.h"
#include "basedata/InstallaAggiorna.h"
#include "checklists/ui/CheckList.h"
#include "exchange/ui/Esporta.h"
#include "exchange/ui/Importa.h"
#include "exchange/ui/ImportaEsporta.h"
#include "exchange/ui/VisualizzatoreLogQt.h"
#include "finalreport/ui/FrmRendiconti.h"
#include "finalreport/ui/StRendiconti_P.h"
#include "finalreport/ui/Sez4.h"
#include "frame/SelezioneCorrente.h"
#include "frame/SequenzaAvvio.h"
#include "frame/ui/frmImpExp_Avvio.h"
#include "home/ui/Main.h"
#include "platform/CicloProgramma.h"
#include "platform/Convenzioni.h"
#include "platform/Database.h"
#include "platform/TestoAnsi.h"
#include "section1/ui/CaselleParametri.h"
#include "section1/ui/ModelloSezione1.h"
#include "section1/ui/Sez1_Consuntivo.h"
#include "server/ui/FrmListPrat.h"
#include "server/ui/FrmPwd.h"
#include "support/DemoDiProva.h"
#include "support/FinestreDiProva.h"
#include "support/LocaleTemporaneo.h"
#include "support/ServiziDiProva.h"
#include "support/TestoStampato.h"
#include "StatiHub.h"
#include "transmission/ui/StTrasm.h"
#include "transmission/ui/Trasmis.h"
#include "transmission/ui/frmInet.h"

// Readable failures for texts.
inline void PrintTo(const QString& testo, std::ostream* os)
{
    *os << '"' << testo.toStdString() << '"';
}

// A project's whole life on a copy of the demo database, walked through the program's own windows
// as a user clicks them, against the stand-in of the region's services on 127.0.0.1: the operator's
// section 1 and section 4, the request for an auditor, the auditor's password, recognised amounts,
// balance-release record and check list, the definitive R/1 and its transmission; then the
// project's exchange file imported into a second installation made from the template. Every
// message the program shows must be one the step expects, and nothing may be logged as an error.

namespace {

using platform::Risposta;
using supporto::ScegliRiga;

// The walk ends at its first unexpected question or window: every step after it would only wait
// for windows and answers that cannot come. From then on no step clicks or checks its messages,
// every window the program still holds open is closed as it shows, and the stand-in stops, so that
// a wait the program is still in ends at once.
bool g_interrotto = false;
std::function<void()> g_fermaServizi;

void Interrompi()
{
    if (!g_interrotto) {
        g_interrotto = true;
        if (g_fermaServizi) {
            g_fermaServizi();
        }
    }
}

// Clicks as the user does, while the walk goes on.
void Clicca(QWidget& finestra, const char* nome)
{
    if (!g_interrotto) {
        supporto::Clicca(finestra, nome);
    }
}

// The windows the walk waits for: a class is expected from the step that opens its window until the
// step's action on it is over. Any other modal window is one the walk did not foresee (a question of
// the program, a fallback, a refusal): it fails the walk at once with its texts and is closed, so
// that the walk ends instead of waiting for a click nobody makes.
std::vector<const QMetaObject*> g_finestreAttese;

bool FinestraAttesa(const QWidget& finestra)
{
    return std::any_of(
        g_finestreAttese.begin(), g_finestreAttese.end(),
        [&finestra](const QMetaObject* classe) { return finestra.metaObject()->inherits(classe); });
}

// What a window says: its title and the texts of its labels.
std::string TestiFinestra(const QWidget& finestra)
{
    QStringList testi{QLatin1Char('"') + finestra.windowTitle() + QLatin1Char('"')};
    for (const QLabel* etichetta : finestra.findChildren<QLabel*>()) {
        if (etichetta->isVisible() && !etichetta->text().trimmed().isEmpty()) {
            testi << etichetta->text().trimmed();
        }
    }
    return testi.join(QStringLiteral(" | ")).toStdString();
}

// Watches the modal windows while the walk runs, in every event loop the program opens; once the
// walk has ended, closes every one.
class SentinellaFinestre
{
public:
    SentinellaFinestre()
    {
        QObject::connect(&m_orologio, &QTimer::timeout, [] {
            QWidget* finestra = QApplication::activeModalWidget();
            if (finestra == nullptr || !finestra->isVisible()) {
                return;
            }
            if (!g_interrotto) {
                if (FinestraAttesa(*finestra)) {
                    return;
                }
                ADD_FAILURE() << "finestra inattesa: " << finestra->metaObject()->className() << " "
                              << TestiFinestra(*finestra);
                Interrompi();
            }
            if (auto* dialogo = qobject_cast<QDialog*>(finestra)) {
                dialogo->done(QDialog::Rejected);
            } else {
                finestra->hide();
            }
        });
        m_orologio.start(20);
    }

private:
    QTimer m_orologio;
};

// A step's wait for the modal window of one class that the step's click (or call) opens: from the
// moment the step sets it up until the action has run on the window. The step's click returns once
// the window has closed; a wait still open then means that the window never opened.
class Attesa
{
public:
    struct Stato
    {
        const QMetaObject* classe = nullptr;
        bool finita = false;
    };

    explicit Attesa(const QMetaObject& classe) : m_stato(std::make_shared<Stato>())
    {
        m_stato->classe = &classe;
        g_finestreAttese.push_back(&classe);
    }
    ~Attesa()
    {
        if (m_stato && !m_stato->finita) {
            if (!g_interrotto) {
                ADD_FAILURE() << "finestra non aperta: " << m_stato->classe->className();
            }
            Finisci(*m_stato);
        }
    }
    Attesa(Attesa&&) = default;
    Attesa(const Attesa&) = delete;
    Attesa& operator=(const Attesa&) = delete;
    Attesa& operator=(Attesa&&) = delete;

    std::shared_ptr<Stato> Condiviso() const { return m_stato; }

    // The window's action is over (or the window never came): its class is expected no more.
    static void Finisci(Stato& stato)
    {
        if (!stato.finita) {
            stato.finita = true;
            const auto voce = std::find(g_finestreAttese.begin(), g_finestreAttese.end(), stato.classe);
            if (voce != g_finestreAttese.end()) {
                g_finestreAttese.erase(voce);
            }
        }
    }

private:
    std::shared_ptr<Stato> m_stato;
};

// A window the program opens and closes by itself while a step runs (a print's progress), which the
// walk lets be while the object lives.
class FinestraAmmessa
{
public:
    explicit FinestraAmmessa(const QMetaObject& classe) : m_stato{&classe}
    {
        g_finestreAttese.push_back(&classe);
    }
    ~FinestraAmmessa() { Attesa::Finisci(m_stato); }
    FinestraAmmessa(const FinestraAmmessa&) = delete;
    FinestraAmmessa& operator=(const FinestraAmmessa&) = delete;

private:
    Attesa::Stato m_stato;
};

// A window settles once it is the active modal window and its own event loop runs: not while its
// activation waits for an answer of the server in a loop of its own, which the program's own wait
// bounds. livello is the depth of the window's loop: one more than where the click that opens it
// was made.
template <typename T>
void CercaPronta(std::function<void(T&)> azione, int livello, std::shared_ptr<Attesa::Stato> stato)
{
    QTimer::singleShot(20, [azione, livello, stato] {
        if (stato->finita) {
            return;
        }
        if (g_interrotto) {
            Attesa::Finisci(*stato);
            return;
        }
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            if (auto* trovata = qobject_cast<T*>(finestra); trovata != nullptr && trovata->isVisible() &&
                                                            QApplication::activeModalWidget() == trovata &&
                                                            QThread::currentThread()->loopLevel() == livello) {
                azione(*trovata);
                Attesa::Finisci(*stato);
                return;
            }
        }
        CercaPronta<T>(azione, livello, stato);
    });
}

// Runs the action on the modal window of class T as soon as it settles; the wait lasts as long as
// the object returned, which the step keeps over the click that opens the window.
template <typename T> [[nodiscard]] Attesa QuandoPronta(std::function<void(T&)> azione, int livello)
{
    Attesa attesa(T::staticMetaObject);
    CercaPronta<T>(std::move(azione), livello, attesa.Condiviso());
    return attesa;
}

template <typename T> [[nodiscard]] Attesa QuandoPronta(std::function<void(T&)> azione)
{
    return QuandoPronta<T>(std::move(azione), QThread::currentThread()->loopLevel() + 1);
}

// Clicks the button and runs the action on the modal window of that class that it opens; the
// action must close it.
template <typename T> void Apri(QWidget& finestra, const char* pulsante, std::function<void(T&)> azione)
{
    if (g_interrotto) {
        return;
    }
    const Attesa attesa = QuandoPronta<T>([pulsante, azione](T& f) {
        azione(f);
        // A window the step should have closed fails the walk instead of stopping it.
        if (f.isVisible()) {
            if (!g_interrotto) {
                ADD_FAILURE() << pulsante << ": finestra rimasta aperta: " << TestiFinestra(f);
            }
            f.done(QDialog::Rejected);
        }
    });
    Clicca(finestra, pulsante);
}

// A message a step expects: its title and the beginning of its text (its first line at least).
struct Atteso
{
    QString titolo;
    QString inizio;
};

// The columns of a grid of section 1, row by row, as shown.
QStringList Righe(const section1::ModelloSezione1& modello, int colonne)
{
    QStringList righe;
    for (int riga = 0; riga < modello.rowCount(); ++riga) {
        QStringList celle;
        for (int colonna = 1; colonna <= colonne; ++colonna) {
            celle << modello.Cella(riga, colonna).trimmed();
        }
        righe << celle.join(QLatin1Char('|'));
    }
    return righe;
}

QVariant Valore(platform::Contesto& ctx, const QString& sql, const QVariantList& parametri = {})
{
    return ctx.DatabaseAperto->ValoreScalare(sql, parametri);
}

// Rows of a query joined as text, in the query's order.
QStringList Elenco(platform::Database& db, const QString& sql)
{
    platform::Istruzione query(db, sql);
    QStringList righe;
    while (query.Avanza()) {
        QStringList campi;
        for (int i = 0; i < query.NumeroColonne(); ++i) {
            campi << query.Testo(i);
        }
        righe << campi.join(QLatin1Char('|'));
    }
    return righe;
}

// A section-1 grid as shown: the text of one column for each macro cost item's code.
std::map<QString, QString> ColonnaPerVoce(const section1::ModelloSezione1& modello, int colonna)
{
    std::map<QString, QString> valori;
    for (int riga = 0; riga < modello.rowCount(); ++riga) {
        const QString codice = modello.Cella(riga, 1).trimmed();
        if (!codice.isEmpty()) {
            valori[codice] = modello.Cella(riga, colonna).trimmed();
        }
    }
    return valori;
}

// Whole cents of an amount as the windows show it ("1.136,01") or as the attachment writes it
// ("1136.01").
qint64 Centesimi(const QString& importo)
{
    QString testo = importo.trimmed();
    if (testo.contains(QLatin1Char(','))) {
        testo.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double valore = testo.toDouble(&ok);
    EXPECT_TRUE(ok) << "importo: " << importo.toStdString();
    return qRound64(valore * 100);
}

// The amounts per macro cost item in cents.
std::map<QString, qint64> InCentesimi(const std::map<QString, QString>& importi)
{
    std::map<QString, qint64> centesimi;
    for (const auto& [codice, importo] : importi) {
        centesimi[codice] = Centesimi(importo);
    }
    return centesimi;
}

// The records of an uploaded attachment, each split into its fields ("#I#,#...#"): the body is the
// file's name on a line, then the file's lines.
QList<QStringList> RecordCaricati(const std::string& corpo)
{
    QList<QStringList> record;
    const QStringList righe = platform::TestoAnsi::Decodifica(QByteArray::fromStdString(corpo))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& riga : righe.mid(1)) {
        record << riga.mid(1, riga.size() - 2).split(QStringLiteral("#,#"));
    }
    return record;
}

// The user prints a page's preview into a PDF file: "Print" on the preview, in Qt's print dialog the
// file printer, the file's name, "Print". The preview closes once it has printed.
void StampaAnteprimaInPdf(QPrintPreviewDialog& anteprima, const QString& file)
{
    QAction* stampa = nullptr;
    for (QAction* azione : anteprima.findChildren<QAction*>()) {
        if (azione->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print")) {
            stampa = azione;
        }
    }
    ASSERT_NE(stampa, nullptr);
    bool stampata = false;
    const Attesa attesa = QuandoPronta<QPrintDialog>([&](QPrintDialog& dialogo) {
        auto* stampanti = dialogo.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* nome = dialogo.findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* pulsanti = dialogo.findChild<QDialogButtonBox*>();
        if (stampanti == nullptr || nome == nullptr || pulsanti == nullptr) {
            ADD_FAILURE() << "finestra di stampa senza la stampa su file";
            dialogo.reject();
            return;
        }
        // The file printer is the list's last entry.
        stampanti->setCurrentIndex(stampanti->count() - 1);
        nome->clear();
        QTest::keyClicks(nome, file);
        pulsanti->button(QDialogButtonBox::Ok)->click();
        stampata = true;
    });
    stampa->trigger();
    EXPECT_TRUE(stampata);
    EXPECT_FALSE(anteprima.isVisible());
}

// The project's documents, their identity and amounts, as both installations must hold them.
const QString DocumentiProgetto = QStringLiteral(
    "SELECT G.TipoGiustif, coalesce(G.NumFattura, ''), coalesce(G.MeseRiferimento, ''), G.Riferimento, "
    "G.Riferimento_CodFisc, G.Data, G.DataQuietanza, printf('%.2f', G.ImponibileTotEuro), "
    "printf('%.2f', coalesce(G.IVATotEuro, 0)), printf('%.2f', G.ImportoTotaleEuro), G.OperatorePartner, "
    "G.CodComSede FROM Giustificativi G WHERE G.ProgrGiustificativo <> '000000' AND (EXISTS (SELECT 1 FROM "
    "QuoteParte Q JOIN Corsi C ON C.IdAttivita = Q.IdAttivita WHERE C.NumPratica = 'DEMO-55-2018-001' AND "
    "Q.GrupOpe = G.GrupOpe AND Q.Operatore = G.Operatore AND Q.ProgrGiustificativo = G.ProgrGiustificativo) "
    "OR G.TipoGiustif = 4 AND G.NumFattura LIKE 'NC-A-%') ORDER BY 1, 2, 3, 4");
// The project's shares per document and cost item, to the cent (the exchange file names no
// activity: the import charges them to the project's first activity).
const QString QuoteProgetto = QStringLiteral(
    "SELECT G.TipoGiustif, coalesce(G.NumFattura, ''), coalesce(G.MeseRiferimento, ''), G.Riferimento, "
    "Q.Cod_MacroVoce, Q.Cod_VoceCosto, printf('%.2f', sum(Q.QuotaParteEuro)) FROM QuoteParte Q JOIN "
    "Giustificativi G ON G.GrupOpe = Q.GrupOpe AND G.Operatore = Q.Operatore AND G.ProgrGiustificativo = "
    "Q.ProgrGiustificativo JOIN Corsi C ON C.IdAttivita = Q.IdAttivita WHERE C.NumPratica = "
    "'DEMO-55-2018-001' GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY 1, 2, 3, 4, 5, 6");

// How long the program waits for a service or the identity page. The stand-in on this computer
// answers at once, but the identity page is read by the browser's engine, whose processes take
// seconds to start on a busy machine: the walk gives them the time a slow connection has, so that it
// never meets the program's fallback for a page that did not answer.
const QString SecondiAttesaServizi = QStringLiteral("60");

// What the program reports to Qt's log as an error while the walk runs: a step that went wrong
// without a message box.
QStringList g_erroriQt;
QtMessageHandler g_gestorePrecedente = nullptr;

void RegistraErroreQt(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg) {
        g_erroriQt << testo;
    }
    if (g_gestorePrecedente != nullptr) {
        g_gestorePrecedente(tipo, contesto, testo);
    }
}

class CicloDemo : public ::testing::Test
{
protected:
    void TearDown() override
    {
        g_fermaServizi = nullptr;
        qInstallMessageHandler(g_gestorePrecedente);
        EXPECT_TRUE(g_erroriQt.isEmpty()) << g_erroriQt.join(QLatin1Char('\n')).toStdString();
    }

    void SetUp() override
    {
        g_interrotto = false;
        g_fermaServizi = [this] { s.servizi.Ferma(); };
        s.c->messaggi.AllaDomandaSenzaRisposta(Interrompi);
        g_erroriQt.clear();
        g_gestorePrecedente = qInstallMessageHandler(RegistraErroreQt);
        ASSERT_TRUE(supporto::ApriDemo(*s.c, dati));
        ctx().CartellaDati = dati.path();
        // What the start-up sets before the home window: the program's version and separators.
        ctx().VersioneProgramma = frame::VersioneProgramma();
        ctx().SeparatoreDecimale = platform::LocaleProgramma().decimalPoint();
        // The program folder as the run command lays it out: the report files and the templates.
        const QDir risorse(QStringLiteral(ORVALDA_CARTELLA_RISORSE));
        const QDir report(risorse.filePath(QStringLiteral("report")));
        for (const QString& nome : report.entryList({QStringLiteral("*.rpt")})) {
            ASSERT_TRUE(QFile::copy(report.filePath(nome), s.c->cartella.File(nome)));
        }
        for (const QString& nome :
             risorse.entryList({QStringLiteral("_*.docx"), QStringLiteral("_*.dat"), QStringLiteral("*.xlsx")})) {
            ASSERT_TRUE(QFile::copy(risorse.filePath(nome), s.c->cartella.File(nome)));
        }
        ctx().FileINI.SetSezione(QStringLiteral("CONNESSIONE"));
        ctx().FileINI.Scrivi(QStringLiteral("AttesaServizi"), SecondiAttesaServizi);
        // The dated copies the steps make go beside the database.
        ctx().FileINI.SetSezione(QStringLiteral("BaseDati"));
        ctx().FileINI.Scrivi(QStringLiteral("CartellaCopie"), QDir(dati.path()).filePath(QStringLiteral("copie")));
    }

    platform::Contesto& ctx() { return s.ctx(); }
    supporto::MessaggiScriptati& messaggi() { return s.c->messaggi; }

    // The messages shown since the last step must be exactly those expected; then they are forgotten.
    static void Messaggi(supporto::MessaggiScriptati& mostrati, const char* passo, const std::vector<Atteso>& attesi)
    {
        if (g_interrotto) {
            mostrati.Azzera();
            return;
        }
        const auto& visti = mostrati.Mostrati();
        for (std::size_t i = 0; i < std::max(visti.size(), attesi.size()); ++i) {
            if (i >= visti.size()) {
                ADD_FAILURE() << passo << ": messaggio non mostrato: " << attesi[i].inizio.toStdString();
            } else if (i >= attesi.size()) {
                ADD_FAILURE() << passo << ": messaggio inatteso: [" << visti[i].titolo.toStdString() << "] "
                              << visti[i].testo.toStdString();
            } else {
                EXPECT_EQ(visti[i].titolo, attesi[i].titolo) << passo;
                EXPECT_TRUE(visti[i].testo.startsWith(attesi[i].inizio))
                    << passo << ": " << visti[i].testo.toStdString();
            }
        }
        EXPECT_TRUE(mostrati.RisposteEsaurite()) << passo << ": risposte previste e non chieste";
        mostrati.Azzera();
    }
    void Passo(const char* passo, const std::vector<Atteso>& attesi) { Messaggi(messaggi(), passo, attesi); }

    QTemporaryDir dati;
    supporto::ServiziDiProva s;
    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
    SentinellaFinestre sentinella;
};

const QString Tor = QStringLiteral("TORVEXIN");

TEST_F(CicloDemo, DallaSezione1AllImportazioneInUnaSecondaInstallazione)
{
    platform::CicloProgramma ciclo;
    const home::ApritoriMain apritoriHome = app::ApritoriHome(ctx(), ciclo);
    home::Main principale(ctx(), apritoriHome);
    principale.show();
    QApplication::processEvents();
    Passo("avvio", {});
    ASSERT_EQ(ctx().NumPratica, QStringLiteral("DEMO-55-2018-001"));
    // What section 1 shows per macro cost item, read during the walk: the R/1 and the attachment
    // must give the same figures. Descriptions, approved ("Istruttoria"), declared ("Consuntivo"),
    // recognised (the auditor's grid), and the totals of each.
    std::map<QString, QString> descrizioni;
    std::map<QString, QString> approvato;
    std::map<QString, QString> dichiarato;
    std::map<QString, QString> riconosciuto;
    QString totaleApprovato;
    QString totaleDichiarato;
    QString totaleRiconosciuto;

    // The operator: section 1, section 4 and the request for an auditor.
    Apri<finalreport::FrmRendiconti>(principale, "CmdRendiconto", [&](finalreport::FrmRendiconti& hub) {
        EXPECT_EQ(statihub::Stato(hub), statihub::NonCompilato);
        Apri<section1::Sez1_Consuntivo>(hub, "cmdSez1", [&](section1::Sez1_Consuntivo& sez1) {
            EXPECT_EQ(
                Righe(*sez1.modelloConsuntivo, 3),
                QStringList({"17|COFINANZIAMENTO PRIVATO (FITTIZIO)|1.136,01",
                             "20|PREPARAZIONE (FITTIZIA)|846,27", "21|REALIZZAZIONE (FITTIZIA)|6.251,39",
                             "29|DIFFUSIONE DEI RISULTATI (FITTIZIA)|801,63",
                             "62|COSTI INDIRETTI (FITTIZI)|0,00"}));
            EXPECT_EQ(sez1.txtTotCons40->text(), QStringLiteral("9.035,30"));
            EXPECT_EQ(sez1.txtTotIstrutt18->text(), QStringLiteral("9.750,50"));
            descrizioni = ColonnaPerVoce(*sez1.modelloConsuntivo, 2);
            approvato = ColonnaPerVoce(*sez1.modelloIstruttoria, 3);
            dichiarato = ColonnaPerVoce(*sez1.modelloConsuntivo, 3);
            totaleApprovato = sez1.txtTotIstrutt18->text();
            totaleDichiarato = sez1.txtTotCons40->text();
            // The recipients of the final statement.
            QTest::keyClicks(sez1.parametri40->txtF1M, QStringLiteral("7"));
            QTest::keyClicks(sez1.parametri40->txtF1F, QStringLiteral("5"));
            EXPECT_EQ(sez1.parametri40->txtF1MF->text(), QStringLiteral("12"));
            Clicca(sez1, "CmdConfer");
            Passo("sezione 1", {{Tor, "Salvataggio dati effettuato."}});
            Clicca(sez1, "CmdEsci");
        });
        EXPECT_EQ(statihub::Stato(hub), statihub::Compilato);
        Apri<finalreport::Sez4>(hub, "cmdSez4", [&](finalreport::Sez4& sez4) {
            // The demonstrable expenses are the section-1 total just saved.
            EXPECT_EQ(sez4.lblTotaleE->text().trimmed(), QStringLiteral("9.035,30"));
            QTest::keyClicks(sez4.TxtAnticipiE, QStringLiteral("4000,00"));
            Clicca(sez4, "CmdConf");
        });
        Passo("sezione 4", {});
        Apri<auditor::RichiestaRevisore>(hub, "cmdRichiediRev", [&](auditor::RichiestaRevisore& richiesta) {
            messaggi().Rispondi(Risposta::Si);
            Clicca(richiesta, "CmdDataSistema");
            EXPECT_EQ(richiesta.maskDataRichiesta->text(), QStringLiteral("15/03/2024"));
            messaggi().Rispondi(Risposta::Ok);
            Clicca(richiesta, "cmdSend");
            Passo("richiesta del revisore",
                  {{"Richiesta Revisore", "Confermando l'operazione verrà eseguito lo scarico della data"},
                   {"Trasmissione dati", "Attivazione collegamento con Internet."},
                   {Tor, "La richiesta del revisore è stata inviata ed acquisita correttamente."}});
            Clicca(richiesta, "CmdEsci");
        });
        EXPECT_EQ(hub.maskDataRichiesta->text(), QStringLiteral("15/03/2024"));

        // The auditor, with the password the stand-in gives the demo operator.
        const Attesa password = QuandoPronta<auditor::frmPWDrevisore>([](auditor::frmPWDrevisore& prompt) {
            QTest::keyClicks(prompt.txtPWD, QString::fromLatin1(strumenti::PasswordRevisoreProva::PasswordDemo));
            Clicca(prompt, "CmdSele2");
        });
        bool riservata = false;
        const Attesa menuRiservato = QuandoPronta<auditor::Riconosciuto>([&](auditor::Riconosciuto& menu) {
            riservata = true;
            Apri<auditor::RevSele>(menu, "cmdSeleRev", [&](auditor::RevSele& scelta) {
                Clicca(scelta, "CmdSele2");
                ScegliRiga(scelta.GridRevisori, 0);
                Clicca(scelta, "CmdSele2");
                EXPECT_EQ(scelta.txtCognome->text(), QStringLiteral("REVISORE DIMOSTRATIVA"));
                Clicca(scelta, "CmdEsci2");
            });
            Passo("scelta del revisore", {});

            Apri<section1::Sez1_Consuntivo>(menu, "cmdRiconosciuto", [&](section1::Sez1_Consuntivo& sez1) {
                Apri<auditor::RiconosciutoQQPP>(sez1, "cmdQQPP", [&](auditor::RiconosciutoQQPP& quote) {
                    EXPECT_EQ(quote.FlexGrQQPP->model()->rowCount(), 60);
                    messaggi().Rispondi(Risposta::Si);
                    Clicca(quote, "CmdVidimaTutti");
                    Clicca(quote, "cmdVerifica");
                    Passo("quote riconosciute",
                          {{"Vidimazione", "Confermando l'operazione verra' vidimato"},
                           {"Compilazione Completa", "La compilazione dei dati dell'importo riconosciuto è completa."}});
                    Clicca(quote, "SSCommandEsci");
                });
                // Each macro cost item recognised for what its shares were.
                for (int riga = 0; riga < sez1.modelloRiconosciuto->rowCount(); ++riga) {
                    ScegliRiga(sez1.SpesaRiconosciutoFlexGr, riga);
                    Clicca(sez1, "cmdRiconVoce");
                    Clicca(sez1, "cmdCopia");
                    Clicca(sez1, "cmdConferma");
                }
                EXPECT_EQ(Righe(*sez1.modelloRiconosciuto, 4),
                          QStringList({"17|COFINANZIAMENTO PRIVATO (FITTIZIO)|1.136,01|1.136,01",
                                       "20|PREPARAZIONE (FITTIZIA)|846,27|846,27",
                                       "21|REALIZZAZIONE (FITTIZIA)|6.251,39|6.251,39",
                                       "29|DIFFUSIONE DEI RISULTATI (FITTIZIA)|801,63|801,63",
                                       "62|COSTI INDIRETTI (FITTIZI)|0,00|0,00"}));
                EXPECT_EQ(sez1.txtTotRicon60->text(), QStringLiteral("9.035,30"));
                EXPECT_EQ(sez1.txtTotQQPP60->text(), QStringLiteral("9.035,30"));
                // The recipients the auditor recognises.
                QTest::keyClicks(sez1.parametri60->txtF1M, QStringLiteral("7"));
                QTest::keyClicks(sez1.parametri60->txtF1F, QStringLiteral("5"));
                Clicca(sez1, "CmdConfer");
                Passo("riconosciuto",
                      {{Tor, "Salvataggio effettuato. La compilazione dei dati Riconosciuto Certificato è completa."}});
                riconosciuto = ColonnaPerVoce(*sez1.modelloRiconosciuto, 4);
                totaleRiconosciuto = sez1.txtTotRicon60->text();
                Clicca(sez1, "CmdEsci");
            });

            Apri<auditor::DatiVerbale>(menu, "cmdDatiVerbale", [&](auditor::DatiVerbale& verbale) {
                messaggi().Rispondi(Risposta::Ok);
                Clicca(verbale, "cmdNumVerbale");
                Passo("numero del verbale", {{"Numero Verbale", "Attivazione collegamento con Internet."},
                                             {"Numero verbale", "Numero verbale scaricato correttamente."}});
                EXPECT_EQ(verbale.txtNumVerbale->text(), QStringLiteral("1234"));
                EXPECT_EQ(verbale.txtTotRiconosciuto->text(), QStringLiteral("7.899,29"));
                EXPECT_EQ(verbale.TxtRataSaldo->text(), QStringLiteral("3.899,29"));
                QTest::keyClicks(verbale.txtDataVerbaleGG, QStringLiteral("15"));
                QTest::keyClicks(verbale.txtDataVerbaleMM, QStringLiteral("03"));
                QTest::keyClicks(verbale.txtDataVerbaleAA, QStringLiteral("2024"));
                QTest::keyClicks(verbale.txtNote, QStringLiteral("VERIFICA DIMOSTRATIVA SENZA RILIEVI"));
                verbale.CmbEsito->setCurrentIndex(verbale.CmbEsito->findText(QStringLiteral("P")));
                Clicca(verbale, "CmdConfer");
            });
            Passo("dati del verbale", {});
            messaggi().Rispondi(Risposta::Si);
            messaggi().Rispondi(Risposta::Ok);
            Clicca(menu, "cmdStampaVerbale");
            Passo("stampa del verbale",
                  {{"Conferma Stampa Verbale Svincolo Saldo", "La stampa del Verbale di Svincolo Saldo deve"},
                   {"Stampa verbale di svincolo saldo", "E' necessario effettuare l'aggiornamento delle Rate"}});
            EXPECT_EQ(Valore(ctx(), QStringLiteral("SELECT count(*) FROM VerbaleSvincoloSaldo WHERE NumPratica = ?"),
                             {ctx().NumPratica})
                          .toInt(),
                      1);

            for (int i = 0; i < 3; ++i) {
                messaggi().Rispondi(Risposta::Si);
            }
            const QString esitiVoci = QStringLiteral("SELECT IdOperazione, Verifica, Esito, count(*) FROM "
                                                     "OperazioneCheckList GROUP BY 1, 2, 3 ORDER BY 1, 2, 3");
            QStringList esitiPrima;
            Apri<checklists::CheckList>(menu, "cmdCompilaCheckCList", [&](checklists::CheckList& lista) {
                Passo("scarico della check list",
                      {{"Dati Operazioni", "E' necessario procedere allo scarico del numero di check list"},
                       {"Scarico Elenco Controlli", "Per l'operazione selezionata è necessario procedere"},
                       {"Scarico Voci Check List.", "E' necessario procedere allo scarico della scheda"}});
                // The downloads over, the window shows the first activity's operation with its items:
                // the user chooses nothing.
                EXPECT_EQ(lista.cmbCorsi->currentText(),
                          QStringLiteral("7003 - OPERAZIONE DIMOSTRATIVA 7003 (FITTIZIA)"));
                EXPECT_EQ(lista.GrdLIstaCheck->model()->rowCount(), 4);
                esitiPrima = Elenco(*ctx().DatabaseAperto, esitiVoci);
                messaggi().Rispondi(Risposta::Si);
                Clicca(lista, "cmdCompilaAll");
                Passo("compilazione della check list",
                      {{"Compilazione Positiva Automatica", "Confermando l'operazione per tutte le voci"}});
                Clicca(lista, "CmdEsci");
            });
            // The four items of the operation shown are checked "SI" with a positive outcome; no
            // other operation's item changed (7001, of another project, was compiled before).
            EXPECT_EQ(esitiPrima, QStringList({"7001|SI|PO|4", "7002|||4", "7003|||4", "7004|||4"}));
            EXPECT_EQ(Elenco(*ctx().DatabaseAperto, esitiVoci),
                      QStringList({"7001|SI|PO|4", "7002|||4", "7003|SI|PO|4", "7004|||4"}));
            Clicca(menu, "CmdEsci");
        });
        // The reserved section closes the hub; the menu opens over the home window.
        Clicca(hub, "cmdAutocertificato");
        EXPECT_TRUE(riservata);
    });
    Passo("sezione riservata", {});
    if (g_interrotto) {
        return;
    }
    // The record print's preview, which the user closes.
    for (QWidget* finestra : QApplication::topLevelWidgets()) {
        if (qobject_cast<QPrintPreviewDialog*>(finestra) != nullptr && finestra->isVisible()) {
            finestra->close();
        }
    }

    // The definitive R/1 and its transmission.
    Apri<finalreport::FrmRendiconti>(principale, "CmdRendiconto", [&](finalreport::FrmRendiconti& hub) {
        EXPECT_EQ(statihub::Stato(hub), statihub::Riconosciuto);
        const QString blocco =
            QStringLiteral("SELECT group_concat(DISTINCT coalesce(RendicontoTrasmesso, 0) || ' ' || "
                           "coalesce(DataStampa, '')) FROM Corsi WHERE NumPratica = ?");
        EXPECT_EQ(Valore(ctx(), blocco, {ctx().NumPratica}).toString(), QStringLiteral("0 "));
        QStringList anteprime;
        QString dataStampa;
        const QString sezione1 = QDir(dati.path()).filePath(QStringLiteral("R1_sezione1.pdf"));
        Apri<transmission::StTrasm>(hub, "cmdStampaInvia", [&](transmission::StTrasm& dialogo) {
            dataStampa = dialogo.maskDataStampa->text();
            messaggi().Rispondi(Risposta::Si);
            messaggi().Rispondi(Risposta::Ok);
            messaggi().Rispondi(Risposta::No);
            messaggi().Rispondi(Risposta::Si);
            {
                // The print's progress window, which closes once the pages are printed.
                const FinestraAmmessa avanzamento(finalreport::StRendiconti_P::staticMetaObject);
                Clicca(dialogo, "cmdStDefinitiva");
            }
            Passo("stampa definitiva", {{"CONFERMA STAMPA DEFINITIVA", "Effettuando la stampa 'DEFINITIVA'"},
                                        {Tor, "Stampa completata."},
                                        {"Stampa Mod.R1 COPIA", "Stampare una COPIA del Mod.R1"},
                                        {Tor, "La stampa è avvenuta correttamente?"}});
            // The print window has closed; its pages stay in their previews. The user prints
            // section 1's into a PDF file and closes the others.
            QList<QPointer<QPrintPreviewDialog>> aperte;
            for (QWidget* finestra : QApplication::topLevelWidgets()) {
                if (auto* anteprima = qobject_cast<QPrintPreviewDialog*>(finestra);
                    anteprima != nullptr && anteprima->isVisible()) {
                    aperte << anteprima;
                }
            }
            for (const QPointer<QPrintPreviewDialog>& anteprima : aperte) {
                anteprime << anteprima->windowTitle();
                if (anteprima->windowTitle() == QLatin1String("Mod. R/1 - Sezione 1")) {
                    StampaAnteprimaInPdf(*anteprima, sezione1);
                } else {
                    anteprima->close();
                }
            }
            Clicca(dialogo, "cmdRitorna");
        });
        anteprime.sort();
        EXPECT_EQ(anteprime, QStringList({"Check List", "Mod. R/1 - Frontespizio", "Mod. R/1 - Sezione 1",
                                          "Mod. R/1 - Sezione 4", "Mod. R/1 - Sezione 5-C",
                                          "Mod. R/1 - Sezioni 2 e 3"}));
        // The lock the definitive print wrote, with the print's date; the hub reads it again.
        EXPECT_EQ(Valore(ctx(), blocco, {ctx().NumPratica}).toString(), QStringLiteral("1 ") + dataStampa);
        EXPECT_EQ(statihub::Stato(hub), statihub::Stampato);

        // Section 1 as printed: each macro cost item's approved, declared and recognised amounts,
        // and their totals, as the windows showed them.
        const QString testoSezione1 = supporto::TestoPdf(sezione1);
        const QString stampato = testoSezione1.simplified();
        for (const auto& [codice, descrizione] : descrizioni) {
            // An item the approval does not list has nothing approved.
            const QString approvatoVoce =
                approvato.contains(codice) ? approvato[codice] : QStringLiteral("0,00");
            EXPECT_TRUE(stampato.contains(
                QStringList({codice, descrizione, approvatoVoce, dichiarato[codice], riconosciuto[codice]})
                    .join(QLatin1Char(' '))))
                << codice.toStdString() << ": " << stampato.toStdString();
        }
        EXPECT_TRUE(
            stampato.contains(QStringList({"Totale", totaleApprovato, totaleDichiarato, totaleRiconosciuto})
                                  .join(QLatin1Char(' '))))
            << stampato.toStdString();
        // The rows of the recipients and hours of the first phase: the approved ones, and those the
        // operator and the auditor typed (section 1 has no box for a phase's hours). The recipients are
        // the men and the women together (7 + 5), as section 1 showed them.
        QStringList righe;
        for (const QString& riga : testoSezione1.split(QLatin1Char('\n'))) {
            righe << riga.simplified();
        }
        for (const char* riga : {"Approvato (18) 12 5 200", "Consuntivo (40) 12 5", "Riconosciuto (60) 12 5"}) {
            EXPECT_TRUE(righe.contains(QString::fromUtf8(riga)))
                << riga << ": " << testoSezione1.toStdString();
        }

        Apri<transmission::Trasmis>(hub, "cmdInvia", [&](transmission::Trasmis& trasmis) {
            Apri<transmission::frmInet>(trasmis, "cmdSend", [&](transmission::frmInet& invio) {
                QTest::keyClicks(invio.txFrom, QStringLiteral("segreteria@ente-fittizio.example"));
                Clicca(invio, "Cmd_Send");
            });
            Passo("trasmissione", {{"Trasmissione dati alla Regione", "Operazione ultimata con successo."}});
            Clicca(trasmis, "CmdEsci");
        });
        const auto caricamenti = s.servizi.Trasmissioni.Caricamenti();
        ASSERT_EQ(caricamenti.size(), 1u);
        EXPECT_EQ(caricamenti[0].corpo.substr(0, 42), "TORVEXIN_R1_DEMO-55-2018-001_11.A9001\n#Z#,");
        // The amounts sent, to the cent: recognised per macro cost item (I), declared and recognised
        // per share (E), summed per item (an item without shares has none), and the report's
        // totals (B).
        std::map<QString, qint64> riconosciutoI;
        std::map<QString, qint64> dichiaratoE;
        std::map<QString, qint64> riconosciutoE;
        for (const auto& voce : descrizioni) {
            dichiaratoE[voce.first] = 0;
            riconosciutoE[voce.first] = 0;
        }
        QStringList totaliB;
        for (const QStringList& campi : RecordCaricati(caricamenti[0].corpo)) {
            if (campi.value(0) == QLatin1String("I")) {
                riconosciutoI[campi.value(8)] = Centesimi(campi.value(9));
            } else if (campi.value(0) == QLatin1String("E")) {
                dichiaratoE[campi.value(9)] += Centesimi(campi.value(12));
                riconosciutoE[campi.value(9)] += Centesimi(campi.value(15));
            } else if (campi.value(0) == QLatin1String("B")) {
                totaliB << campi.mid(52, 2);
            }
        }
        EXPECT_EQ(riconosciutoI, InCentesimi(riconosciuto));
        EXPECT_EQ(dichiaratoE, InCentesimi(dichiarato));
        EXPECT_EQ(riconosciutoE, InCentesimi(riconosciuto));
        ASSERT_EQ(totaliB.size(), 2);
        EXPECT_EQ(Centesimi(totaliB[0]), Centesimi(totaleDichiarato));
        EXPECT_EQ(Centesimi(totaliB[1]), Centesimi(totaleRiconosciuto));
        EXPECT_EQ(Valore(ctx(), QStringLiteral("SELECT NumTrasm FROM Rendiconti_Trasmessi WHERE NumPratica = ?"),
                         {ctx().NumPratica})
                      .toInt(),
                  1);
        EXPECT_EQ(statihub::Stato(hub), statihub::Trasmesso);
        Clicca(hub, "CmdEsci");
    });
    Passo("rendiconto trasmesso", {});
    if (g_interrotto) {
        return;
    }

    // The exchange file of the project, into a folder the user picks (the home window's exchange
    // menu, whose button the home window keeps hidden).
    QTemporaryDir scambio;
    s.c->selettori.RispondiCartella(scambio.path());
    {
        const Attesa attesa = QuandoPronta<exchange::ImportaEsporta>([&](exchange::ImportaEsporta& menu) {
            Apri<exchange::Esporta>(menu, "CmdEsporta", [&](exchange::Esporta& esporta) {
                Clicca(esporta, "cmdSalva");
                Clicca(esporta, "CmdEsci");
            });
            Clicca(menu, "CmdEsci");
        });
        apritoriHome.ImportaEsporta();
    }
    Passo("esportazione", {{"Esportazione", "Esportazione effettuata."}});
    if (g_interrotto) {
        return;
    }
    const QString nomeFile = QStringLiteral("TORVEXIN_55_2018_DEMO-55-2018-001_1.A9001");
    ASSERT_TRUE(QFile::exists(QDir(scambio.path()).filePath(nomeFile)));

    // A second installation from the template: a new installation downloads the project from the
    // stand-in and loads it, then imports the file.
    supporto::ContestoDiProva altra(
        {}, QStringLiteral("[BaseDati]\nDatabase=\n[CONNESSIONE]\n") + s.servizi.SezioneConnessione() +
                QStringLiteral("AttesaServizi=") + SecondiAttesaServizi + QLatin1Char('\n'));
    altra.messaggi.AllaDomandaSenzaRisposta(Interrompi);
    altra->PercorsoDatabase = altra.cartella.File(QStringLiteral("TORVEXIN.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVALDA_MODELLO), altra->PercorsoDatabase));
    QFile::setPermissions(altra->PercorsoDatabase, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    altra->CartellaDati = altra.cartella.Percorso() + QLatin1Char('/');
    frame::RiapriBaseDati(*altra);
    basedata::FinestreCaricamento caricamento;
    caricamento.Passi = basedata::PassiCaricamento(basedata::CaricatoriBaseDati());
    caricamento.MostraAttesa = [](const QString&) {};
    caricamento.ApriModalitaAvvio = [&altra] {
        const Attesa modalita = QuandoPronta<frame::frmImpExp_Avvio>([](frame::frmImpExp_Avvio& modo) {
            Clicca(modo, "optProcedi");
            Clicca(modo, "cmdConferma");
        });
        frame::frmImpExp_Avvio::Apri(*altra);
    };
    caricamento.ApriScaricoProgetti = [&altra] {
        // The identification opens while the list window is being activated.
        const Attesa identificazione = QuandoPronta<server::FrmPwd>(
            [](server::FrmPwd& identita) {
                QTest::keyClicks(identita.txtGRupo, QStringLiteral("A"));
                QTest::keyClicks(identita.TxtOper, QStringLiteral("9001"));
                QTest::keyClicks(identita.txtEMail, QStringLiteral("segreteria@ente-fittizio.example"));
                Clicca(identita, "cmdConferma");
            },
            QThread::currentThread()->loopLevel() + 2);
        const Attesa elencoPratiche = QuandoPronta<server::FrmListPrat>([](server::FrmListPrat& elenco) {
            const auto trovate =
                elenco.lstPratiche->findItems(QStringLiteral("55-2018 - DEMO-55-2018-001"), Qt::MatchExactly);
            ASSERT_EQ(trovate.size(), 1);
            elenco.lstPratiche->setCurrentItem(trovate.first());
            Clicca(elenco, "CmdScar");
        });
        app::ScaricaProgetti(*altra);
    };
    basedata::CaricaBaseDati(*altra, caricamento);
    Messaggi(altra.messaggi, "nuova installazione", {});
    if (g_interrotto) {
        return;
    }
    frame::CaricaOperatore(*altra);
    frame::CaricaImpostazioni(*altra);
    ASSERT_EQ(altra->GrupOpe + altra->Operatore + QLatin1Char(' ') + altra->NumPratica,
              QStringLiteral("A9001 DEMO-55-2018-001"));

    altra.selettori.RispondiFile(QDir(scambio.path()).filePath(nomeFile));
    // The log's announcement, the copy's two boxes, the summary (the user looks at the log).
    for (int i = 0; i < 4; ++i) {
        altra.messaggi.Rispondi(Risposta::Ok);
    }
    QString registro;
    {
        const Attesa attesa = QuandoPronta<exchange::ImportaEsporta>([&](exchange::ImportaEsporta& menu) {
            Apri<exchange::Importa>(menu, "cmdImporta", [&](exchange::Importa& importa) {
                Clicca(importa, "cmdSelezFile");
                const Attesa visualizzatore =
                    QuandoPronta<exchange::frmVisLog>([&registro](exchange::frmVisLog& log) {
                        registro = log.txtLog->toPlainText();
                        Clicca(log, "cmdChiudi");
                    });
                Clicca(importa, "cmdImport");
                Clicca(importa, "cmdEsci");
            });
            Clicca(menu, "CmdEsci");
        });
        exchange::ApriImportaEsporta(*altra, nullptr);
    }
    Messaggi(altra.messaggi, "importazione",
             {{"File di log.", "Verrà ora creato il file: "},
              {Tor, "Creazione della copia di backup della base dati."},
              {Tor, "Copia base dati effettuata"},
              {"importazione terminata.", "Fine Elaborazione."}});
    EXPECT_TRUE(registro.contains(QStringLiteral("Numero record acquisiti: 128"))) << registro.toStdString();
    EXPECT_TRUE(registro.contains(QStringLiteral("Numero righe scartate  : 0"))) << registro.toStdString();

    // Documents and shares equal to the cent; every share on the project's first activity.
    const QStringList documenti = Elenco(*ctx().DatabaseAperto, DocumentiProgetto);
    EXPECT_EQ(documenti.size(), 68);
    EXPECT_EQ(Elenco(*altra->DatabaseAperto, DocumentiProgetto), documenti);
    const QStringList quote = Elenco(*altra->DatabaseAperto, QuoteProgetto);
    EXPECT_EQ(quote.size(), 60);
    EXPECT_EQ(quote, Elenco(*ctx().DatabaseAperto, QuoteProgetto));
    // The shares exchanged are those section 1 declared and the auditor recognised.
    double totale = 0;
    for (const QString& riga : quote) {
        totale += riga.section(QLatin1Char('|'), -1).toDouble();
    }
    EXPECT_EQ(QString::number(totale, 'f', 2), QStringLiteral("9035.30"));
    EXPECT_EQ(Elenco(*altra->DatabaseAperto, QStringLiteral("SELECT DISTINCT IdAttivita FROM QuoteParte")),
              QStringList({QStringLiteral("1001")}));
}

// The walk ends at its first unexpected question also where every later step could go on: once
// section 1 is saved, its "Cancella" asks whether to clear it, the step scripts no answer, and a "No"
// would leave it as it was. The question fails the walk, and from it on no step clicks or opens a
// window: section 4 never opens, the windows are closed and the stand-in has stopped.
TEST_F(CicloDemo, LaPrimaDomandaInattesaFermaIlCammino)
{
    platform::CicloProgramma ciclo;
    const home::ApritoriMain apritoriHome = app::ApritoriHome(ctx(), ciclo);
    home::Main principale(ctx(), apritoriHome);
    principale.show();
    QApplication::processEvents();
    bool sezione4 = false;
    testing::TestPartResultArray fallimenti;
    {
        const testing::ScopedFakeTestPartResultReporter intercetta(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &fallimenti);
        Apri<finalreport::FrmRendiconti>(principale, "CmdRendiconto", [&](finalreport::FrmRendiconti& hub) {
            Apri<section1::Sez1_Consuntivo>(hub, "cmdSez1", [&](section1::Sez1_Consuntivo& sez1) {
                QTest::keyClicks(sez1.parametri40->txtF1M, QStringLiteral("7"));
                QTest::keyClicks(sez1.parametri40->txtF1F, QStringLiteral("5"));
                Clicca(sez1, "CmdConfer");
                Passo("sezione 1", {{Tor, "Salvataggio dati effettuato."}});
                Clicca(sez1, "cmdCancella");
                Clicca(sez1, "CmdEsci");
            });
            Apri<finalreport::Sez4>(hub, "cmdSez4", [&](finalreport::Sez4& sez4) {
                sezione4 = true;
                Clicca(sez4, "CmdConf");
            });
            Clicca(hub, "CmdEsci");
        });
        Passo("sezione 4", {});
    }
    // The question's failure alone: no step after it waited for a window in vain.
    std::string testi;
    for (int i = 0; i < fallimenti.size(); ++i) {
        testi += fallimenti.GetTestPartResult(i).message() + std::string("\n");
    }
    EXPECT_EQ(fallimenti.size(), 1) << testi;
    EXPECT_NE(testi.find("domanda senza risposta prevista: [Conferma cancellazione dati consuntivo]"),
              std::string::npos)
        << testi;
    EXPECT_FALSE(sezione4);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTcpSocket servizi;
    servizi.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(s.servizi.Porta()));
    EXPECT_FALSE(servizi.waitForConnected(5000));
}

} // namespace
