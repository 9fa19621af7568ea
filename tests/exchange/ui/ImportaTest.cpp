#include "exchange/ui/Importa.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "../ImportazioneDiProva.h"
#include "documents/ui/ElencoGiustificativi.h"
#include "exchange/ControlloFileImport.h"
#include "exchange/RegistroImportazione.h"
#include "exchange/ui/Esporta.h"
#include "exchange/ui/ImportaEsporta.h"
#include "section1/Sezione1.h"
#include "frame/Formattazione.h"
#include "frame/SelezioneCorrente.h"
#include "server/ui/PannelloAttesa.h"
#include "shares/ui/Rendicon.h"
#include "support/ControlloImpaginazione.h"
#include "support/DatabaseDiProva.h"
#include "support/DemoDiProva.h"
#include "support/FileDiProva.h"
#include "support/FinestreDiProva.h"

namespace {

using exchange::Importa;
using platform::Icona;
using platform::Risposta;

// While it lives, every showing of the import's dialog is counted and answered as a user who wants
// nothing changed would ("No tutti" to an overwrite, "No" to an error), so that a run that should
// ask nothing is told by the count instead of waiting on the dialog.
class DomandeDellImportazione
{
public:
    DomandeDellImportazione()
    {
        m_attesa.setInterval(5);
        QObject::connect(&m_attesa, &QTimer::timeout, [this] {
            for (QWidget* finestra : QApplication::topLevelWidgets()) {
                auto* faccia = qobject_cast<exchange::frmOpzioniImport*>(finestra);
                if (faccia == nullptr || !faccia->isVisible()) {
                    continue;
                }
                ++domande;
                testi << (faccia->lblPeTesto->isVisible() ? faccia->lblPeTesto->text()
                                                          : faccia->lblChiaveGiustif->text());
                supporto::Clicca(*faccia, faccia->CmdNOtutti->isVisible() ? "CmdNOtutti" : "cmdPeNo");
                return;
            }
        });
        m_attesa.start();
    }

    int domande = 0;
    QStringList testi;

private:
    QTimer m_attesa;
};

// Opens the import window from the exchange menu, as the home window's menu does, chooses the file
// with its button and runs the action. The file choice that the window's first activation opens by
// itself is cancelled.
void ImportaDalMenu(supporto::ContestoDiProva& c, const QString& percorso,
                    const std::function<void(Importa&)>& azione)
{
    exchange::ImportaEsporta menu(*c);
    menu.show();
    QApplication::processEvents();
    bool aperta = false;
    supporto::QuandoAperta<Importa>([&](Importa& finestra) {
        aperta = true;
        c.selettori.RispondiFile(percorso);
        supporto::Clicca(finestra, "cmdSelezFile");
        EXPECT_EQ(finestra.lblSelezFile->text(), percorso);
        azione(finestra);
        supporto::Clicca(finestra, "cmdEsci");
    });
    supporto::Clicca(menu, "cmdImporta");
    EXPECT_TRUE(aperta);
    supporto::Clicca(menu, "CmdEsci");
}

// The file imported back from the menu into the installation that wrote it, going on past every
// refusal ("chkErrMsg" cleared): the copy's two boxes, then the summary, whose log the user does not
// open. The run ends complete and asks nothing; its counters.
exchange::ContatoriImportazione ReimportaDalMenu(supporto::ContestoDiProva& c, const QString& percorso)
{
    DomandeDellImportazione domande;
    c.messaggi.Rispondi(platform::Risposta::Ok);
    c.messaggi.Rispondi(platform::Risposta::Ok);
    c.messaggi.Rispondi(platform::Risposta::Annulla);
    exchange::ContatoriImportazione contatori;
    ImportaDalMenu(c, percorso, [&contatori](Importa& finestra) {
        supporto::Clicca(finestra, "chkErrMsg");
        supporto::Clicca(finestra, "cmdImport");
        EXPECT_EQ(finestra.UltimoEsito(), exchange::EsitoImportazione::Completata);
        contatori = finestra.Stato().contatori;
    });
    EXPECT_EQ(domande.domande, 0) << domande.testi.join('\n').toStdString();
    return contatori;
}

class FinestraImporta : public prova::ImportazioneDiProva
{
protected:
    // The program's steps, the share merge replaced by one step run while the window works.
    exchange::FasiImportazione Fasi(std::function<bool(exchange::CorsaImportazione&)> durante = {})
    {
        exchange::FasiImportazione fasi = exchange::FasiProgramma();
        fasi.importaQuoteParte.esegui = durante ? durante : [](exchange::CorsaImportazione&) { return true; };
        return fasi;
    }
    // The window shown; its first activation asks for the file, answered with scelto.
    std::unique_ptr<Importa> Apri(const QString& scelto, exchange::FasiImportazione fasi)
    {
        c.selettori.RispondiFile(scelto);
        auto finestra = std::make_unique<Importa>(*c, std::move(fasi), nullptr, &opzioni, &visualizzatore);
        finestra->show();
        QApplication::processEvents();
        return finestra;
    }
};

TEST_F(FinestraImporta, CaricamentoEPrimaAttivazione)
{
    const QString percorso = ScriviFile({prova::RigaZ()});
    auto finestra = Apri(percorso, Fasi());
    EXPECT_EQ(finestra->windowTitle(), "Importa Dati Esterni");
    EXPECT_EQ(c.selettori.TitoliMostrati(),
              std::vector<QString>{"Seleziona il file contenente i dati da importare..."});
    EXPECT_EQ(c.selettori.FiltriMostrati(),
              std::vector<QString>{"File di importazione TORVEXIN ([Tt][Oo][Rr][Vv][Ee][Xx][Ii][Nn]*);;"
                                   "Tutti i files (*)"});
    EXPECT_EQ(finestra->lblSelezFile->text(), percorso);
    EXPECT_EQ(finestra->lblFileSelezionato->text(), "File selezionato:");
    EXPECT_EQ(finestra->cmdImport->text(), "Importa il file selezionato");
    EXPECT_EQ(finestra->cmdAiuto->text(), "Aiuto");
    EXPECT_EQ(finestra->cmdEsci->text(), "Torna alla schermata principale");
    EXPECT_TRUE(finestra->chkErrMsg->isChecked());
    EXPECT_EQ(finestra->chkErrMsg->text(), "Arresta ad ogni messaggio di errore");
    EXPECT_TRUE(finestra->chkSovrascrittura->isChecked());
    EXPECT_FALSE(finestra->chkSovrascrittura->isEnabled());
    EXPECT_EQ(finestra->chkSovrascrittura->text(), "Arresta in caso di sovrascrittura.");
    EXPECT_FALSE(finestra->Panel_Attesa->isVisible());
    supporto::VerificaImpaginazione(*finestra, "file scelto");

    // A cancelled choice keeps the one before; the activation asks only once.
    supporto::Clicca(*finestra, "cmdSelezFile");
    EXPECT_EQ(finestra->lblSelezFile->text(), percorso);
    finestra->hide();
    finestra->show();
    QApplication::processEvents();
    EXPECT_EQ(c.selettori.TitoliMostrati().size(), 2u);

    // Help from its button and from F1.
    supporto::Clicca(*finestra, "cmdAiuto");
    QTest::keyClick(finestra.get(), Qt::Key_F1);
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella " +
                  supporto::Nativo(c->CartellaProgramma()));

    supporto::Clicca(*finestra, "cmdEsci");
    EXPECT_FALSE(finestra->isVisible());
}

TEST_F(FinestraImporta, NessunFileEOpzioni)
{
    auto finestra = Apri(QString(), Fasi());
    EXPECT_EQ(finestra->lblSelezFile->text(), "nessuno");
    supporto::VerificaImpaginazione(*finestra, "nessun file");
    {
        supporto::CaratteriIngranditi grandi;
        c.selettori.RispondiFile(QString());
        Importa grande(*c, Fasi(), nullptr, &opzioni, &visualizzatore);
        supporto::VerificaImpaginazione(grande, "nessun file 150%");
    }

    supporto::Clicca(*finestra, "cmdImport");
    supporto::ExpectMessaggio(c.messaggi, "Selezionare il file con i dati da importare.",
                              "Importa Dati Esterni", Icona::Critico);
    EXPECT_EQ(QApplication::focusWidget(), finestra->cmdSelezFile);
    EXPECT_TRUE(QDir(file.path()).entryList({"*.log"}).isEmpty());

    // Stopping at errors implies asking before overwrites; unticked, the second box is free again.
    supporto::Clicca(*finestra, "chkErrMsg");
    EXPECT_FALSE(finestra->chkErrMsg->isChecked());
    EXPECT_TRUE(finestra->chkSovrascrittura->isEnabled());
    EXPECT_TRUE(finestra->chkSovrascrittura->isChecked());
    supporto::Clicca(*finestra, "chkSovrascrittura");
    EXPECT_FALSE(finestra->chkSovrascrittura->isChecked());
    supporto::Clicca(*finestra, "chkErrMsg");
    EXPECT_TRUE(finestra->chkSovrascrittura->isChecked());
    EXPECT_FALSE(finestra->chkSovrascrittura->isEnabled());
}

TEST_F(FinestraImporta, ImportazioneDallaFinestra)
{
    const QString percorso =
        ScriviFile({prova::RigaZ(), prova::RigaA(), prova::RigaA({{4, "E"}, {8, "000002"}}), prova::RigaZ()});
    bool durante = false;
    Importa* aperta = nullptr;
    auto finestra =
        Apri(percorso, Fasi([&](exchange::CorsaImportazione&) {
                 // While the run works the wait panel shows and the commands wait.
                 durante = true;
                 EXPECT_TRUE(aperta->Panel_Attesa->isVisible());
                 EXPECT_EQ(aperta->Panel_Attesa->LblInf->text(), "Importazione in corso, attendere...");
                 EXPECT_EQ(aperta->Panel_Attesa->PrgBar->objectName(), "ProgressBar1");
                 // The bar stands past the five steps of the two document lines.
                 EXPECT_EQ(aperta->Panel_Attesa->PrgBar->minimum(), 0);
                 EXPECT_EQ(aperta->Panel_Attesa->PrgBar->maximum(), 10);
                 EXPECT_EQ(aperta->Panel_Attesa->PrgBar->value(), 10);
                 EXPECT_TRUE(aperta->cmdBlocca->isVisible());
                 EXPECT_EQ(aperta->cmdBlocca->text(), "blocca importazione");
                 EXPECT_FALSE(aperta->cmdImport->isEnabled());
                 supporto::VerificaImpaginazione(*aperta, "importazione in corso");
                 supporto::CaratteriIngranditi grandi;
                 supporto::VerificaImpaginazione(*aperta, "importazione in corso 150%");
                 return true;
             }));
    aperta = finestra.get();
    // The bar shown at every look.
    finestra->IntervalloAvanzamento(0);
    supporto::Clicca(*finestra, "chkErrMsg");
    Risposte({Risposta::Ok, Risposta::Ok, Risposta::Ok}); // the copy's boxes; the summary: show the log
    supporto::Clicca(*finestra, "cmdImport");
    EXPECT_TRUE(durante);
    EXPECT_EQ(finestra->UltimoEsito(), exchange::EsitoImportazione::Completata);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "importazione terminata.");
    EXPECT_EQ(visualizzatore.mostrati, std::vector<QString>{PercorsoLog()});
    EXPECT_FALSE(finestra->Panel_Attesa->isVisible());
    EXPECT_TRUE(finestra->cmdImport->isEnabled());
    EXPECT_TRUE(RigheLog().contains("Num Riga:3/ - 4- Gruppo operatore non corretto"));
    // The options keep their state; a new run can start at once with the same file.
    EXPECT_FALSE(finestra->chkErrMsg->isChecked());
    EXPECT_EQ(finestra->lblSelezFile->text(), percorso);
}

// A file the intake checks refuse, chosen and imported from the exchange menu: the closing box says
// why, in the log's words, the line named where the refusal names one.
TEST_F(FinestraImporta, FileRifiutatoIlRiepilogoDiceIlMotivo)
{
    QStringList senzaUnCampo = prova::CampiA();
    senzaUnCampo.removeLast();
    struct Caso
    {
        QString nome;
        QStringList righe;
        QString motivo;
    };
    const std::vector<Caso> casi = {
        {"TORVEXIN_71_2016_12-2016_2.A123",
         {prova::RigaZ(), prova::RigaA(), prova::Riga(senzaUnCampo), prova::RigaZ()},
         "Il numero dei campi non è corretto. (riga 3)"},
        {"TORVEXIN_71_2016_12-2016_2.A123",
         {prova::RigaZ(), prova::RigaA()},
         "Il file non termina con il record di chiusura (#Z#): il file potrebbe essere incompleto. (riga 2)"},
        {"TORVEXIN_71_2016_99-2016_2.A123",
         {prova::RigaZ(), prova::RigaZ()},
         "Numero di pratica non valido - 99-2016"},
        {"TORVEXIN_71_2016_12-2016_2.B9",
         {prova::RigaZ(), prova::RigaZ()},
         "L'operatore indicato nel nome del file NON\r\ncorrisponde a quello presente nella base dati."},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.motivo.toStdString());
        const QString percorso = ScriviFile(caso.righe, caso.nome);
        const QString log = QDir(file.path()).filePath(exchange::SostPunto(caso.nome) + ".log");
        QFile::remove(log);
        const auto prima = Contenuto();
        c.messaggi.Azzera();
        // The log's announcement, then the summary, whose log the user does not open.
        Risposte({Risposta::Ok, Risposta::Annulla});
        ImportaDalMenu(c, percorso, [&](Importa& finestra) {
            supporto::Clicca(finestra, "cmdImport");
            EXPECT_EQ(finestra.UltimoEsito(), exchange::EsitoImportazione::FileRifiutato);
        });
        ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
        const auto& sintesi = c.messaggi.Ultimo();
        EXPECT_EQ(sintesi.titolo, "Importazione fallita");
        EXPECT_TRUE(sintesi.testo.startsWith("Fine Elaborazione.\r\nIl file non è stato importato:\r\n" +
                                             caso.motivo +
                                             "\r\n \r\nSintesi dell'esito dell'elaborazione:\r\n"))
            << sintesi.testo.toStdString();
        QFile registro(log);
        ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
        EXPECT_TRUE(platform::TestoAnsi::Decodifica(registro.readAll()).contains(caso.motivo + "\r\n"));
        EXPECT_EQ(Contenuto(), prima);
    }
}

// A long import advances its bar by record and keeps the window alive: "blocca importazione" is
// taken mid-way, and the run is then undone whole.
TEST_F(FinestraImporta, AvanzamentoEBloccoDuranteLImportazione)
{
    constexpr int Righe = 400;
    QStringList righe{prova::RigaZ()};
    for (int i = 1; i <= Righe; ++i) {
        righe << prova::RigaA({{8, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))}, {10, QString("F-%1").arg(i)}});
    }
    righe << prova::RigaZ();
    const QString percorso = ScriviFile(righe);

    // First a whole run: the bar only moves forward, by many steps, up to the documents' merge.
    std::vector<int> valori;
    auto finestra = Apri(percorso, exchange::FasiProgramma());
    finestra->IntervalloAvanzamento(0);
    QObject::connect(finestra->Panel_Attesa->PrgBar, &QProgressBar::valueChanged,
                     [&valori](int valore) { valori.push_back(valore); });
    supporto::Clicca(*finestra, "chkErrMsg");
    Risposte({Risposta::Ok, Risposta::Ok, Risposta::Annulla});
    supporto::Clicca(*finestra, "cmdImport");
    ASSERT_EQ(finestra->UltimoEsito(), exchange::EsitoImportazione::Completata);
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Giustificativi").toInt(), Righe);
    EXPECT_TRUE(std::is_sorted(valori.begin(), valori.end()));
    EXPECT_GT(valori.size(), 40u);
    EXPECT_GE(valori.back(), 4 * Righe);
    EXPECT_EQ(finestra->Panel_Attesa->PrgBar->maximum(), 5 * Righe);

    // Then the stop, pressed as a user would while the bar moves: a click that the window takes from
    // its events during the run.
    Esegui("DELETE FROM Giustificativi");
    const auto prima = Contenuto();
    bool premuto = false;
    int alBlocco = 0;
    QObject::connect(finestra->Panel_Attesa->PrgBar, &QProgressBar::valueChanged, finestra.get(),
                     [&, aperta = finestra.get()](int valore) {
                         if (!premuto && valore > Righe) {
                             premuto = true;
                             alBlocco = valore;
                             QTimer::singleShot(0, aperta, [aperta] {
                                 QTest::mouseClick(aperta->cmdBlocca, Qt::LeftButton);
                             });
                         }
                     });
    valori.clear();
    c.messaggi.Azzera();
    supporto::Clicca(*finestra, "cmdImport");
    EXPECT_TRUE(premuto);
    EXPECT_EQ(finestra->UltimoEsito(), exchange::EsitoImportazione::Annullata);
    // Stopped soon after the click, far from the end.
    EXPECT_LT(valori.back(), alBlocco + 2 * Righe);
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_FALSE(QFile::exists(CopiaImport()));
    QStringList testi;
    for (const auto& messaggio : c.messaggi.Mostrati()) {
        testi << messaggio.testo;
    }
    EXPECT_EQ(testi.mid(2), (QStringList{"L'importazione è stata annullata.",
                                        "L'operazione di importazione è stata annullata, verrà ripristinata la "
                                        "base dati iniziale."}));
    // The log: the cancellation block of a stop by the user, and the database put back.
    EXPECT_EQ(RigheLog().mid(RigheLog().size() - 7),
              (QStringList{"", QString(35, '*'), "Elaborazione annullata dall'utente,", "Nessun record importato.",
                           QString(35, '*'), "",
                           "La base dati è stata ripristinata dalla copia di sicurezza fatta prima "
                           "dell'importazione: nessun dato del file è stato acquisito."}));
    EXPECT_FALSE(finestra->Panel_Attesa->isVisible());
    EXPECT_TRUE(finestra->cmdImport->isEnabled());
}

// The demo database the build writes: an exchange file of its project, of the documents the
// operator keeps, is read as the program reads it, each document line staged with its verdict.
TEST(ImportaDemo, FileDelProgettoDimostrativo)
{
    QTemporaryDir cartella;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, cartella));
    platform::Database& db = *c->DatabaseAperto;
    const QString installazione = db.ValoreScalare("SELECT NumInstall FROM Installazione").toString();

    // The lines the other installation's export writes for the project's documents (the operator's
    // flat-rate document "000000", which the closed project's section 1 made, is left out: the import
    // sets it aside).
    const QStringList testa{"Z",          c->CodDiret,   c->AnnGest,   c->GrupOpe,
                            c->Operatore, c->NumPratica, installazione};
    QStringList righe{prova::Riga(testa)};
    platform::Istruzione documenti(
        db,
        "SELECT GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, NumFattura, Data, Descrizione, "
        "MeseRiferimento, Riferimento, Riferimento_CodFisc, DataQuietanza, ImponibileTotEuro, IVATotEuro, "
        "AltriOneriEuro, CodPag, AltroPag, GrupOpePartner, OperatorePartner, CodComSede, CAPSede, IndirSede, "
        "PrefSede, TelSede, FaxSede, RiferimentoSede, EmailSede FROM Giustificativi "
        "WHERE TipoGiustif IN (1, 2, 3) AND ProgrGiustificativo <> '000000' "
        "ORDER BY GrupOpe, Operatore, ProgrGiustificativo");
    const auto data = [](const QVariant& v) { return v.toDate().toString("dd/MM/yyyy"); };
    const auto importo = [](const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); };
    while (documenti.Avanza()) {
        QStringList campi{"A",           c->CodDiret,  c->AnnGest, documenti.Testo(0), documenti.Testo(1),
                          c->NumPratica, installazione};
        for (int i = 2; i < 26; ++i) {
            const QVariant v = documenti.Valore(i);
            campi << (i == 5 || i == 10 ? data(v) : i >= 11 && i <= 13 ? importo(v) : documenti.Testo(i));
        }
        righe << prova::Riga(campi);
    }
    ASSERT_GT(righe.size(), 10);
    righe << prova::Riga(testa);
    const QString nome = "TORVEXIN_" + c->CodDiret + "_" + c->AnnGest + "_" +
                         exchange::NumPraticaPerFile(c->NumPratica) + "_" + installazione + "." + c->GrupOpe +
                         c->Operatore;
    const QString percorso = QDir(cartella.path()).filePath(nome);
    platform::TestoAnsi::ScriviRighe(percorso, righe);
    const auto prima = supporto::ContenutoDatabase(db);

    // The program's own windows and steps: every line passes its checks, and each document is the
    // operator's own as stored (its empty fields written empty, its empty amounts "0.00"): nothing to
    // overwrite, nothing asked, and the run goes to its end with nothing changed.
    c.selettori.RispondiFile(percorso);
    Importa finestra(*c);
    finestra.show();
    QApplication::processEvents();
    supporto::VerificaImpaginazione(finestra, "progetto dimostrativo");
    DomandeDellImportazione domande;
    // The log's announcement, the copy's two boxes, then the summary without the log.
    for (const platform::Risposta risposta :
         {platform::Risposta::Ok, platform::Risposta::Ok, platform::Risposta::Ok, platform::Risposta::Annulla}) {
        c.messaggi.Rispondi(risposta);
    }
    supporto::Clicca(finestra, "cmdImport");
    EXPECT_EQ(finestra.UltimoEsito(), exchange::EsitoImportazione::Completata);
    EXPECT_EQ(domande.domande, 0) << domande.testi.join('\n').toStdString();
    EXPECT_EQ(finestra.Stato().contatori.NumInvariatiA, righe.size() - 2);
    EXPECT_EQ(finestra.Stato().contatori.NumImportatiA, 0);
    EXPECT_EQ(finestra.Stato().contatori.NumRecordA, righe.size() - 2);
    EXPECT_EQ(finestra.Stato().contatori.NumRigheElaborate, righe.size() - 2);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "importazione terminata.");
    EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), prima);
    // A complete run keeps its copy until the next import.
    EXPECT_TRUE(QFile::exists(c->PercorsoDatabase + "_IMPORT"));
    const QString log = QDir(cartella.path()).filePath(exchange::SostPunto(nome) + ".log");
    EXPECT_TRUE(QFile::exists(log));
}

// The demo's project with its section 1 saved at that flat-rate amount (the operator's flat-rate
// document "000000", without VAT, other charges or number, holds a share on 62/99 of the project's
// first activity), exported from the exchange menu into the folder: the file's path. A number given
// is written on the flat-rate document before the export.
QString EsportaDemoConSezione1(supporto::ContestoDiProva& c, const QTemporaryDir& scelta, double forfait,
                               const QString& numero = {})
{
    platform::Database& db = *c->DatabaseAperto;
    c->IdAttivita = frame::PrimaAttivitaPratica(db, c->NumPratica);
    section1::CreaQuotaCIF(*c, forfait);
    if (!numero.isEmpty()) {
        db.Esegui("UPDATE Giustificativi SET NumFattura = ? WHERE ProgrGiustificativo = '000000'", {numero});
    }
    exchange::ImportaEsporta menu(*c);
    menu.show();
    QApplication::processEvents();
    c.selettori.RispondiCartella(scelta.path());
    supporto::QuandoAperta<exchange::Esporta>([](exchange::Esporta& finestra) {
        supporto::Clicca(finestra, "cmdSalva");
        supporto::Clicca(finestra, "CmdEsci");
    });
    supporto::Clicca(menu, "CmdEsporta");
    supporto::Clicca(menu, "CmdEsci");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Esportazione");
    c.messaggi.Azzera();
    return QDir(scelta.path()).filePath(c->FileTrasmissione);
}

// The lines of an exchange file, each split into its fields.
std::vector<QStringList> CampiFile(const QString& percorso)
{
    std::vector<QStringList> campi;
    for (const QString& riga : platform::TestoAnsi::LeggiRighe(percorso)) {
        campi.push_back(riga.mid(1, riga.size() - 2).split("#,#"));
    }
    return campi;
}

// The file's line numbers (counted from 1) of the flat-rate document "000000" and of its shares.
QStringList RigheForfait(const std::vector<QStringList>& campi)
{
    QStringList righe;
    for (std::size_t i = 0; i < campi.size(); ++i) {
        if (campi[i].value(7) == "000000") {
            righe << QString::number(i + 1);
        }
    }
    return righe;
}

// The note of the log on the lines set aside.
QString NotaForfait(const QStringList& righe)
{
    return "Giustificativo 000000 (costi indiretti forfettari della sezione 1) e le sue quote parte non importati "
           "(righe " +
           righe.join(", ") + "): ogni installazione li crea compilando la propria sezione 1.";
}

// The operator's flat-rate document and its shares as the database holds them.
QStringList ForfaitNelDatabase(platform::Database& db)
{
    return supporto::RigheQuery(db, "SELECT * FROM Giustificativi WHERE ProgrGiustificativo = '000000'") +
           supporto::RigheQuery(db, "SELECT * FROM QuoteParte WHERE ProgrGiustificativo = '000000' OR "
                                    "Cod_MacroVoce = 62 ORDER BY rowid");
}

// The demo's project exported and imported back into the same installation from the same menu.
// Every document, credit note and share of the file is the stored one, the shares of the printed
// declaration's period included: counted unchanged, nothing rewritten, nothing asked, nothing
// refused. The flat-rate document's line carries its empty amounts as "0.00"; it and its share are
// set aside, neither refused nor imported.
TEST(ImportaDemo, EsportazioneReimportataNellaStessaInstallazione)
{
    QTemporaryDir cartella;
    QTemporaryDir scelta;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, cartella));
    platform::Database& db = *c->DatabaseAperto;
    const QString percorso = EsportaDemoConSezione1(c, scelta, 321.45);
    ASSERT_EQ(db.ValoreScalare("SELECT IVATotEuro IS NULL AND AltriOneriEuro IS NULL AND NumFattura IS NULL "
                               "FROM Giustificativi WHERE ProgrGiustificativo = '000000'")
                  .toInt(),
              1);
    const auto prima = supporto::ContenutoDatabase(db);

    const std::vector<QStringList> campi = CampiFile(percorso);
    std::vector<QStringList> forfait;
    qsizetype documenti = 0;
    qsizetype note = 0;
    qsizetype quote = 0;
    for (const QStringList& valori : campi) {
        documenti += valori[0] == "A";
        note += valori[0] == "B";
        quote += valori[0] == "C";
        if (valori.value(7) == "000000") {
            forfait.push_back(valori.mid(0, 1) + valori.mid(7));
        }
    }
    ASSERT_EQ(forfait.size(), 2u);
    // Its amounts (taxable 0, VAT and other charges empty) all "0.00", the only form an amount is read in.
    EXPECT_EQ(forfait[0].mid(0, 3), (QStringList{"A", "000000", "3"}));
    EXPECT_EQ(forfait[0].mid(10, 3), (QStringList{"0.00", "0.00", "0.00"}));
    EXPECT_EQ(forfait[1], (QStringList{"C", "000000", "62", "99", "321.45"}));

    ReimportaDalMenu(c, percorso);

    const qsizetype record = static_cast<qsizetype>(campi.size()) - 2;
    const QString invariati = QString::number(documenti - 1 + note + quote - 1);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "importazione terminata.");
    EXPECT_EQ(c.messaggi.Ultimo().testo.section("\r\n", 3, 10),
              "Numero righe presenti nel file: " + QString::number(campi.size()) +
                  "\r\nNumero Record presenti nel file: " + QString::number(record) +
                  "\r\nNumero righe elaborate: " + QString::number(record - 2) +
                  "\r\nNumero Record esclusi (giustificativo 000000 della sezione 1): 2"
                  "\r\nNumero Record importati: 0\r\nNumero Record invariati (già presenti nella base dati): " +
                  invariati + "\r\nNumero righe scartate: 0\r\n ");
    const QStringList log = platform::TestoAnsi::LeggiRighe(
        QDir(scelta.path()).filePath(exchange::SostPunto(c->FileTrasmissione) + ".log"));
    // The flat-rate document is the file's first document, on its second line; no line of it is
    // listed, and one note names them.
    const QStringList righeForfait = RigheForfait(campi);
    ASSERT_EQ(righeForfait.size(), 2);
    EXPECT_EQ(righeForfait[0], "2");
    EXPECT_TRUE(log.filter(QRegularExpression("^Num Riga:(" + righeForfait.join('|') + ")/")).isEmpty())
        << log.join('\n').toStdString();
    EXPECT_EQ(log.filter("Giustificativo 000000").join('\n'), NotaForfait(righeForfait));
    EXPECT_TRUE(log.filter("Errori relativi ai Giustificativi").isEmpty()) << log.join('\n').toStdString();
    EXPECT_TRUE(log.filter("IVA").isEmpty()) << log.join('\n').toStdString();
    for (const QString& totale :
         QStringList{"Numero record Giustificativi Importati : 0",
                     "Numero record Giustificativi Invariati : " + QString::number(documenti - 1),
                     "Numero record Giustificativi Scartati  : 0",
                     "Numero record Note Accredito Importati : 0",
                     "Numero record Note Accredito Invariati : " + QString::number(note),
                     "Numero record Quote Parte (Tipo #C#): " + QString::number(quote - 1),
                     "Numero record Quote Parte Importati : 0",
                     "Numero record Quote Parte Invariati : " + QString::number(quote - 1),
                     "Numero record Quote Parte Scartati  : 0",
                     "Numero righe elaborate : " + QString::number(record - 2), "Numero record acquisiti: 0",
                     "Numero record invariati: " + invariati}) {
        EXPECT_TRUE(log.contains(totale)) << totale.toStdString();
    }
    // Nothing rewritten, no staged row left.
    EXPECT_EQ(supporto::ContenutoDatabase(db), prima);
    EXPECT_EQ(db.ValoreScalare("SELECT COUNT(*) FROM GIUSTIFICATIVI_PROVV").toInt(), 0);
}

// The same file imported by another installation of the operator, which holds the project but none
// of its documents, and has saved its own section 1 at another flat-rate amount. The import asks
// nothing and refuses no line; the other installation's flat-rate document and its share on 62/99
// stay as its section 1 made them, and nothing of the file lands on 62/99: also when the sender's
// flat-rate document has a number, so that its line would pass every check of a document.
TEST(ImportaDemo, EsportazioneImportataInUnAltraInstallazione)
{
    for (const QString& numero : {QString(), QStringLiteral("CIF 1")}) {
        SCOPED_TRACE(numero.toStdString());
        QTemporaryDir cartella;
        QTemporaryDir scelta;
        supporto::ContestoDiProva c;
        ASSERT_TRUE(supporto::ApriDemo(c, cartella));
        const QString percorso = EsportaDemoConSezione1(c, scelta, 321.45, numero);
        const std::vector<QStringList> campi = CampiFile(percorso);
        const QStringList righeForfait = RigheForfait(campi);
        ASSERT_EQ(righeForfait.size(), 2);

        QTemporaryDir cartellaAltra;
        supporto::ContestoDiProva altra;
        ASSERT_TRUE(supporto::ApriDemo(altra, cartellaAltra));
        platform::Database& db = *altra->DatabaseAperto;
        db.Esegui("DELETE FROM QuoteParte");
        db.Esegui("DELETE FROM Giustificativi");
        db.Esegui("UPDATE Installazione SET NumInstall = '7'");
        altra->IdAttivita = frame::PrimaAttivitaPratica(db, altra->NumPratica);
        section1::CreaQuotaCIF(*altra, 12.34);
        const QStringList forfaitProprio = ForfaitNelDatabase(db);
        ASSERT_EQ(forfaitProprio.size(), 2);

        DomandeDellImportazione domande;
        // The log's announcement, the copy's two boxes, then the summary, whose log the user does
        // not open. The run stops at every refusal, as the window starts: none is to come.
        for (int i = 0; i < 3; ++i) {
            altra.messaggi.Rispondi(platform::Risposta::Ok);
        }
        altra.messaggi.Rispondi(platform::Risposta::Annulla);
        exchange::ContatoriImportazione contatori;
        ImportaDalMenu(altra, percorso, [&contatori](Importa& finestra) {
            supporto::Clicca(finestra, "cmdImport");
            EXPECT_EQ(finestra.UltimoEsito(), exchange::EsitoImportazione::Completata);
            contatori = finestra.Stato().contatori;
        });
        EXPECT_EQ(domande.domande, 0) << domande.testi.join('\n').toStdString();

        const qint64 record = static_cast<qint64>(campi.size()) - 2;
        const auto conta = [&campi](const char* tipo) {
            return static_cast<qint64>(std::count_if(
                campi.begin(), campi.end(), [tipo](const QStringList& valori) { return valori[0] == tipo; }));
        };
        // Every document but the flat-rate one, every credit note, as new documents.
        EXPECT_EQ(contatori.NumImportatiA, conta("A") - 1);
        EXPECT_EQ(contatori.NumImportatiB, conta("B"));
        EXPECT_EQ(contatori.NumRigheScartate, 0);
        EXPECT_EQ(contatori.NumRigheElaborate, record - 2);
        EXPECT_EQ(contatori.NumRecordAcquisiti, record - 2);
        const QString sintesi = altra.messaggi.Ultimo().testo;
        EXPECT_EQ(altra.messaggi.Ultimo().titolo, "importazione terminata.");
        EXPECT_TRUE(sintesi.contains("\r\nNumero Record esclusi (giustificativo 000000 della sezione 1): 2\r\n"))
            << sintesi.toStdString();
        EXPECT_TRUE(sintesi.contains("\r\nNumero righe scartate: 0\r\n")) << sintesi.toStdString();
        const QStringList log = platform::TestoAnsi::LeggiRighe(
            QDir(scelta.path()).filePath(exchange::SostPunto(QFileInfo(percorso).fileName()) + ".log"));
        const std::string testoLog = log.join('\n').toStdString();
        EXPECT_TRUE(log.filter("Num Riga:").isEmpty()) << testoLog;
        EXPECT_TRUE(log.filter("Errori relativi").isEmpty()) << testoLog;
        EXPECT_EQ(log.filter("Giustificativo 000000").join('\n'), NotaForfait(righeForfait)) << testoLog;
        EXPECT_TRUE(log.contains("Numero righe scartate  : 0")) << testoLog;

        // The installation's own flat-rate document and share as its section 1 left them, the only
        // share on 62.
        EXPECT_EQ(ForfaitNelDatabase(db).join('\n'), forfaitProprio.join('\n'));
    }
}

// Picks the item of the combo at that place, as the user does.
void ScegliPosto(QComboBox* combo, int indice)
{
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
}

// Picks the item whose data is the code; false, failing the test, when the combo has none.
bool ScegliCodice(QComboBox* combo, int codice)
{
    const int indice = combo->findData(codice);
    if (indice < 0) {
        ADD_FAILURE() << "voce " << codice << " non elencata";
        return false;
    }
    ScegliPosto(combo, indice);
    return true;
}

// A share of 5,00 that the user puts through the shares window on document 000011, macro item 21 and
// cost item 3 of the demo project's second activity (1002): "Nuova Quota Parte", the document chosen
// in the program's picker, the amount, "Salva". A window that a failed step leaves open is closed.
void QuotaSullaSecondaAttivita(supporto::ContestoDiProva& c)
{
    shares::ApritoriRendicon apritori;
    apritori.Cerca = [](platform::Contesto& ctx, QWidget* padre) {
        return documents::ScegliGiustificativoQP(ctx, padre);
    };
    supporto::QuandoAperta<shares::Rendicon>([&c](shares::Rendicon& finestra) {
        const auto inserisci = [&] {
            ASSERT_GE(finestra.cmbCorsi->count(), 2);
            ScegliPosto(finestra.cmbCorsi, 1);
            ASSERT_TRUE(finestra.cmbCorsi->currentText().startsWith("2 - 2019 - LINGUA INGLESE"));
            ASSERT_TRUE(ScegliCodice(finestra.CmbVocediSpesa, 21));
            ASSERT_TRUE(ScegliCodice(finestra.cmbSottoVocediSpesa, 3));
            supporto::QuandoAperta<documents::ElencoGiustificativi>(
                [](documents::ElencoGiustificativi& elenco) {
                    // The document's type first, then its row.
                    for (int tipo = 0; tipo < elenco.cmb_Fattura->count(); ++tipo) {
                        ScegliPosto(elenco.cmb_Fattura, tipo);
                        const auto& righe = elenco.Righe();
                        const auto trovata = std::find_if(righe.begin(), righe.end(), [](const auto& riga) {
                            return riga.ProgrGiustificativo == QLatin1String("000011");
                        });
                        if (trovata != righe.end()) {
                            supporto::ScegliRiga(elenco.GrdElencoGiustif,
                                                 static_cast<int>(trovata - righe.begin()));
                            supporto::Clicca(elenco, "CmdSele2");
                            return;
                        }
                    }
                    ADD_FAILURE() << "giustificativo 000011 non elencato";
                    elenco.done(QDialog::Rejected);
                });
            supporto::Clicca(finestra, "Cmd_Inserzione");
            ASSERT_EQ(finestra.txtProgrGiustificativo->text(), "000011");
            QTest::keyClicks(finestra.txt_importoEuro, QStringLiteral("5"));
            supporto::Clicca(finestra, "Cmd_Salva");
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
            supporto::Clicca(finestra, "CmdEsci");
        };
        inserisci();
        if (finestra.isVisible()) {
            ADD_FAILURE() << "finestra delle quote rimasta aperta";
            finestra.done(QDialog::Rejected);
        }
    });
    shares::ApriRendicon(*c, apritori, nullptr);
}

// The demo's project with a share that the user put on the second activity of a document whose share
// of the same cost item on the first activity is frozen, as the printed declaration left it, or open:
// its own export imported back from the menu gives every line unchanged, asks nothing and refuses
// nothing, and the database stays as it was (the share on the second activity is not written again on
// the first, nor is the program's own line refused beside the open share).
TEST(ImportaDemo, QuotaSullaSecondaAttivitaReimportata)
{
    for (const bool aperta : {false, true}) {
        SCOPED_TRACE(aperta ? "quota della prima attività aperta" : "quota della prima attività congelata");
        QTemporaryDir cartella;
        QTemporaryDir scelta;
        supporto::ContestoDiProva c;
        ASSERT_TRUE(supporto::ApriDemo(c, cartella));
        platform::Database& db = *c->DatabaseAperto;
        const QString quota = "SELECT IdAttivita, QuotaParteEuro, PeriodoStampato FROM QuoteParte WHERE "
                              "ProgrGiustificativo = '000011' AND Cod_MacroVoce = 21 AND Cod_VoceCosto = 3 "
                              "ORDER BY CodGiustificativo";
        if (aperta) {
            db.Esegui(
                "UPDATE QuoteParte SET PeriodoStampato = 'VUOTO' WHERE ProgrGiustificativo = '000011' AND "
                "IdAttivita = 1001 AND Cod_MacroVoce = 21 AND Cod_VoceCosto = 3");
        }
        QuotaSullaSecondaAttivita(c);
        const QString primaQuota = aperta ? "1001|69.87|VUOTO" : "1001|69.87|20194";
        ASSERT_EQ(supporto::RigheQuery(db, quota), (QStringList{primaQuota, "1002|5.0|VUOTO"}));
        const QString percorso = EsportaDemoConSezione1(c, scelta, 321.45);
        const auto prima = supporto::ContenutoDatabase(db);

        const exchange::ContatoriImportazione contatori = ReimportaDalMenu(c, percorso);
        EXPECT_EQ(contatori.NumImportatiC, 0);
        EXPECT_EQ(contatori.NumScartatiC, 0);
        const QString sintesi = c.messaggi.Ultimo().testo;
        EXPECT_TRUE(sintesi.contains("\r\nNumero Record importati: 0\r\n")) << sintesi.toStdString();
        EXPECT_TRUE(sintesi.contains("\r\nNumero righe scartate: 0\r\n")) << sintesi.toStdString();
        EXPECT_EQ(supporto::RigheQuery(db, quota), (QStringList{primaQuota, "1002|5.0|VUOTO"}));
        EXPECT_EQ(supporto::ContenutoDatabase(db), prima);
    }
}

TEST(frmVisLog, IlLogInSolaLettura)
{
    QTemporaryDir cartella;
    const QString log = cartella.filePath("TORVEXIN_1_A1.log");
    platform::TestoAnsi::ScriviRighe(log, {"mercoledì 15 marzo - 2023", "", "Num Riga:3/ - 4- Gruppo"});
    exchange::frmVisLog finestra(log);
    finestra.show();
    EXPECT_EQ(finestra.windowTitle(), "TORVEXIN_1_A1.log");
    EXPECT_EQ(finestra.txtLog->toPlainText(), "mercoledì 15 marzo - 2023\n\nNum Riga:3/ - 4- Gruppo");
    EXPECT_TRUE(finestra.txtLog->isReadOnly());
    supporto::VerificaImpaginazione(finestra, "log");
    {
        supporto::CaratteriIngranditi grandi;
        exchange::frmVisLog grande(log);
        supporto::VerificaImpaginazione(grande, "log 150%");
    }
    supporto::Clicca(finestra, "cmdChiudi");
    EXPECT_FALSE(finestra.isVisible());

    exchange::VisualizzatoreLogQt visualizzatore(nullptr);
    EXPECT_EQ(supporto::NumeroErrore([&] { visualizzatore.Mostra(cartella.filePath("manca.log")); }),
              platform::Errore::FileNonTrovato);
}

} // namespace
