#include "exchange/ui/Importa.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "../ImportazioneDiProva.h"
#include "support/DemoDiProva.h"
#include "exchange/ControlloFileImport.h"
#include "exchange/RegistroImportazione.h"
#include "frame/Formattazione.h"
#include "frame/SelezioneCorrente.h"
#include "server/ui/PannelloAttesa.h"
#include "support/ControlloImpaginazione.h"
#include "support/FileDiProva.h"
#include "support/FinestreDiProva.h"

namespace {

using exchange::Importa;
using platform::Icona;
using platform::Risposta;

// Runs the action on the modal window of that class once it shows, however many event rounds the
// run lets through before opening it.
template <typename T> void QuandoApertaDurante(std::function<void(T&)> azione)
{
    auto* attesa = new QTimer;
    attesa->setInterval(5);
    QObject::connect(attesa, &QTimer::timeout, [attesa, azione] {
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            if (auto* trovata = qobject_cast<T*>(finestra); trovata != nullptr && trovata->isVisible()) {
                attesa->stop();
                attesa->deleteLater();
                azione(*trovata);
                return;
            }
        }
    });
    attesa->start();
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
    // flat-rate document "000000", which the closed project's section 1 made, has no number and is
    // refused by the import's field checks).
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

    // The program's own windows and steps: every line passes its checks, the overwrite question is
    // answered for all, and the run goes to its end with nothing changed.
    c.selettori.RispondiFile(percorso);
    Importa finestra(*c);
    finestra.show();
    QApplication::processEvents();
    supporto::VerificaImpaginazione(finestra, "progetto dimostrativo");
    int sovrascritture = 0;
    QuandoApertaDurante<exchange::frmOpzioniImport>([&](exchange::frmOpzioniImport& faccia) {
        ++sovrascritture;
        // Every line passes the field checks; each document is the operator's own, already stored:
        // the first asks whether to overwrite, and "No tutti" keeps them all as they are.
        EXPECT_EQ(faccia.lblsovrascrivi1->text(), "Il giustificativo con chiave ");
        supporto::VerificaImpaginazione(faccia, "sovrascrittura del progetto dimostrativo");
        supporto::Clicca(faccia, "CmdNOtutti");
    });
    // The log's announcement, the copy's two boxes, then the summary without the log.
    for (const platform::Risposta risposta :
         {platform::Risposta::Ok, platform::Risposta::Ok, platform::Risposta::Ok, platform::Risposta::Annulla}) {
        c.messaggi.Rispondi(risposta);
    }
    supporto::Clicca(finestra, "cmdImport");
    EXPECT_EQ(finestra.UltimoEsito(), exchange::EsitoImportazione::Completata);
    EXPECT_EQ(sovrascritture, 1);
    EXPECT_EQ(finestra.Stato().contatori.NumRecordA, righe.size() - 2);
    EXPECT_EQ(finestra.Stato().contatori.NumRigheElaborate, righe.size() - 2);
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "importazione terminata.");
    EXPECT_EQ(supporto::ContenutoDatabase(*c->DatabaseAperto), prima);
    // A complete run keeps its copy until the next import.
    EXPECT_TRUE(QFile::exists(c->PercorsoDatabase + "_IMPORT"));
    const QString log = QDir(cartella.path()).filePath(exchange::SostPunto(nome) + ".log");
    EXPECT_TRUE(QFile::exists(log));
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
