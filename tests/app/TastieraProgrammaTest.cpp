#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "app/ApritoriProgramma.h"
#include "auditor/ui/DatiVerbale.h"
#include "auditor/ui/RevSele.h"
#include "auditor/ui/RiconosciutoQQPP.h"
#include "support/ContenutoDatabase.h"
#include "checklists/ui/AperturaCheckList.h"
#include "declaration/ui/DichiarazioneCosti.h"
#include "declaration/ui/SelezionaProgetto.h"
#include "documents/ui/ElencoGiustificativi.h"
#include "finalreport/ui/AllAnagrafe.h"
#include "finalreport/ui/AllegatiDestinatari.h"
#include "finalreport/ui/FinestraSede.h"
#include "frame/SelezioneCorrente.h"
#include "frame/ui/frmBackup.h"
#include "home/ServizioHome.h"
#include "home/ui/Main.h"
#include "platform/CicloProgramma.h"
#include "platform/Database.h"
#include "platform/ui/MessaggiQt.h"
#include "section1/ui/SelezioneSezione1.h"
#include "section1/ui/Sez1_Consuntivo.h"
#include "shares/ui/RiepilogoCosti.h"
#include "support/AiutoDiProva.h"
#include "support/DemoDiProva.h"
#include "support/FinestreDiProva.h"
#include "transmission/ui/TrasmissioneSpese.h"

// Readable failures for texts.
inline void PrintTo(const QString& testo, std::ostream* os)
{
    *os << '"' << testo.toStdString() << '"';
}

// The keys every window of the program shares, tried on a copy of the demo database in the windows
// the program opens, each reached through its own opener and the buttons a user presses on the way:
// Tab and Shift+Tab leave every grid, and Return presses the button that has the focus.

namespace {

// A control as the focus names it: its name, or its kind when it has none (the page tabs).
QString Nome(const QWidget* controllo)
{
    if (controllo == nullptr) {
        return QStringLiteral("(nessuno)");
    }
    return controllo->objectName().isEmpty() ? QString::fromLatin1(controllo->metaObject()->className())
                                             : controllo->objectName();
}

// Closes a window the test reached, without the questions its own ways of closing may ask.
void Chiudi(QWidget& finestra)
{
    if (auto* dialogo = qobject_cast<QDialog*>(&finestra)) {
        dialogo->done(QDialog::Rejected);
    } else {
        finestra.close();
    }
}

// The road to a window: its opener, then in each window the button the user presses to open the
// next; each window on the road is named as it must show (a box, which has no name, by its kind).
struct Strada
{
    std::function<void(platform::Contesto&)> apri;
    std::vector<const char*> finestre;
    std::vector<const char*> pulsanti;
};

// Walks the road and runs the action on its last window once it shows, with its opening focus; then
// every window of the road is closed, the last first. A window that does not show, or another
// window in its place, fails the test and the road ends there.
void Percorri(platform::Contesto& ctx, const Strada& strada, const std::function<void(QWidget&)>& azione)
{
    bool eseguita = false;
    // A step left waiting (its window never opened) dies with the road.
    QObject inCorso;
    // The window the next one opens over: a window that lets events through while it is being shown
    // (the final-report hub) is not yet the modal one then, and the step waits for it.
    QPointer<QWidget> sotto = QApplication::activeModalWidget();
    std::function<void(std::size_t)> passo = [&](std::size_t i) {
        QTimer::singleShot(0, &inCorso, [&, i] {
            QPointer<QWidget> finestra = QApplication::activeModalWidget();
            if (finestra == sotto) {
                passo(i);
                return;
            }
            if (finestra == nullptr || Nome(finestra) != QLatin1String(strada.finestre[i])) {
                ADD_FAILURE() << "attesa " << strada.finestre[i] << ", aperta "
                              << Nome(finestra).toStdString();
                return;
            }
            // What the window does once shown (its first activation) is over.
            QCoreApplication::processEvents();
            if (i + 1 < strada.finestre.size()) {
                sotto = finestra;
                passo(i + 1);
                supporto::Clicca(*finestra, strada.pulsanti[i]);
            } else {
                azione(*finestra);
                eseguita = true;
            }
            if (finestra != nullptr && finestra->isVisible()) {
                Chiudi(*finestra);
            }
        });
    };
    passo(0);
    strada.apri(ctx);
    EXPECT_TRUE(eseguita) << strada.finestre.back();
}

// The controls Tab (Shift+Tab backwards) gives the focus to, from the window's focus until it comes
// back there (or reaches the control named fino), that one first; a control that keeps the focus
// ends the walk after a hundred keys.
QStringList Giro(QWidget& finestra, bool avanti, const QString& fino = {})
{
    QWidget* inizio = finestra.focusWidget();
    QStringList giro{Nome(inizio)};
    for (QWidget* corrente = inizio; corrente != nullptr && giro.size() <= 100 && giro.last() != fino;) {
        QTest::keyClick(corrente, avanti ? Qt::Key_Tab : Qt::Key_Backtab,
                        avanti ? Qt::NoModifier : Qt::ShiftModifier);
        corrente = finestra.focusWidget();
        if (corrente == inizio) {
            break;
        }
        giro << Nome(corrente);
    }
    return giro;
}

class TastieraSulDemo : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(supporto::ApriDemo(c, cartella)); }

    long long Conta(const QString& sql) { return c->DatabaseAperto->ValoreScalare(sql).toLongLong(); }

    // The dated copies a save makes go to the test's folder.
    void CopieNellaCartellaDellaProva()
    {
        c->FileINI.SetSezione(QStringLiteral("BaseDati"));
        c->FileINI.Scrivi(QStringLiteral("CartellaCopie"),
                          QDir(cartella.path()).filePath(QStringLiteral("copie")));
    }

    QTemporaryDir cartella;
    supporto::ContestoDiProva c;
};

// A grid and what Tab and Shift+Tab meet around it.
struct Griglia
{
    Strada strada;
    // Done by the user before the grid shows (a course chosen, a page turned).
    std::function<void(QWidget&)> prima;
    const char* griglia;
    // Where Shift+Tab from the grid goes.
    const char* precedente;
    // What Tab meets after the grid, in the order they are drawn.
    QStringList seguenti;
};

} // namespace

// From each window's opening focus Tab goes round the whole window and back, meeting after the grid
// the controls below it and every button, in the order they are drawn; Shift+Tab leaves the grid for
// the control before it. Qt's tables walked their cells instead and kept the focus.
TEST_F(TastieraSulDemo, TabEShiftTabEsconoDaOgniGriglia)
{
    const auto documenti = [](platform::Contesto& ctx) {
        documents::ApriCercaDaMain(ctx, nullptr, app::ApritoriGiustificativi(ctx));
    };
    const auto scelta = [](platform::Contesto& ctx) {
        documents::ScegliGiustificativoQP(ctx, nullptr, app::ApritoriGiustificativi(ctx));
    };
    const auto sezione1 = [](section1::Modalita modo) {
        return [modo](platform::Contesto& ctx) {
            section1::ApriSez1_Consuntivo(ctx, modo, app::ApritoriSezione1(ctx));
        };
    };
    const auto sede = [](finalreport::TipoSede tipo) {
        return [tipo](platform::Contesto& ctx) {
            finalreport::FinestraSede finestra(ctx, tipo);
            finestra.exec();
        };
    };
    const auto pagina = [](int indice) {
        return [indice](QWidget& finestra) { finestra.findChild<QTabWidget*>()->setCurrentIndex(indice); };
    };
    const std::vector<Griglia> casi = {
        {{documenti, {"CercaDaMain"}, {}},
         {},
         "GrdElencoGiustif",
         "cmdCercaSucc",
         {"cmd_Nuovo", "cmd_Modifica", "Cmd_Cancella", "cmdAiuto", "CmdEsci2", "cmb_Fattura"}},
        {{scelta, {"Cerca"}, {}},
         {},
         "GrdElencoGiustif",
         "cmdCercaSucc",
         {"cmd_Nuovo", "cmd_Modifica", "Cmd_Cancella", "cmdAiuto", "CmdSele2", "CmdEsci2"}},
        {{sezione1(section1::Modalita::Consuntivo), {"Sez1_Consuntivo"}, {}},
         {},
         "SpesaConsuntivoFlexGr",
         "qt_tabwidget_tabbar",
         {"txtF1M40", "txtF1F40", "txtS1Ore40", "cmdRiepilogoCosti", "CmdEsci", "CmdConfer", "cmdAiuto"}},
        {{sezione1(section1::Modalita::Riconosciuto), {"Sez1_Consuntivo"}, {}},
         {},
         "SpesaRiconosciutoFlexGr",
         "qt_tabwidget_tabbar",
         {"txtF1M60", "txtF1F60", "cmdRiconVoce", "cmdQQPP", "CmdEsci", "CmdConfer", "cmdAiuto"}},
        {{[](platform::Contesto& ctx) { auditor::ApriRevSele(ctx); }, {"RevSele"}, {}},
         [](QWidget& f) { supporto::Clicca(f, "CmdSele2"); },
         "GridRevisori",
         "txtNPubbl",
         {"cmdAiuto", "CmdSele2", "CmdEsci2"}},
        {{[](platform::Contesto& ctx) { auditor::ApriRiconosciutoQQPP(ctx); }, {"RiconosciutoQQPP"}, {}},
         {},
         "FlexGrQQPP",
         "cmdOrdina",
         {"FlexGrQQPPRiconosciuto", "cmdModifica", "cmdVerifica", "Command1", "SSCommandHelp",
          "SSCommandEsci"}},
        {{[](platform::Contesto& ctx) { auditor::ApriDatiVerbale(ctx, nullptr); }, {"DatiVerbale"}, {}},
         pagina(1),
         "FlexGrRateErogate",
         "TxtRataSaldo",
         {"cmdAiuto", "CmdConfer", "CmdAnnul"}},
        {{[](platform::Contesto& ctx) { finalreport::ApriAllegatiDestinatari(ctx); },
          {"AllegatiDestinatari"},
          {}},
         {},
         "FlexGrDestinatari",
         "SSCommandHelp",
         {"SSCommandEsci", "SSCommandHelp"}},
        {{[](platform::Contesto& ctx) { declaration::ApriSelezionaProgetto(ctx); },
          {"SelezionaProgetto"},
          {}},
         {},
         "FlexGrTotalidellaPratica",
         "CmbSelezioneProgetto",
         {"SSCommandHelp", "SSCommandConferma", "SSCommandEsci"}},
        {{[](platform::Contesto& ctx) {
              ctx.IdAttivitaRiepilogo = ctx.IdAttivita;
              declaration::ApriDichiarazioneCosti(ctx,
                                                  declaration::ApritoriCostiSostenuti::DelProgramma(ctx));
          },
          {"DichiarazioneCosti"},
          {}},
         {},
         "SpesaIstruttoriaFlexGr",
         "SSCommandEsci",
         {"cmdRiepilogo", "cmdConferma", "SSCommandHelp", "SSCommandEsci"}},
        {{[](platform::Contesto& ctx) {
              shares::ApriRiepilogoCosti(ctx, shares::AperturaRiepilogo::DaSezione1(), nullptr);
          },
          {"RiepilogoCosti"},
          {}},
         {},
         "FlexGrCostisostenuti",
         "cmbProgetto",
         {"FlexGrGiustificativi", "SSCommandHelp", "SSCommandEsci"}},
        // The pickers other windows open.
        {{sede(finalreport::TipoSede::Legale), {"SedeLegale", "TabComu"}, {"cmdComune"}},
         {},
         "GrdComu",
         "cmdCerca2",
         {"CmdSele2", "CmdEsci2", "txtRicComu"}},
        {{sede(finalreport::TipoSede::Amministrativa),
          {"SedeAmministrativa", "SelezionaComponente"},
          {"cmdComponenti"}},
         {},
         "FlexComponenti",
         "cmdAnnulla",
         {"cmdAiuto", "cmdConferma", "cmdAnnulla"}},
        {{[](platform::Contesto& ctx) { finalreport::ApriAllAnagrafe(ctx); },
          {"AllAnagrafe", "frmElePartners"},
          {"cmdPartners"}},
         {},
         "GrdDet",
         "CmdEsci",
         {"cmdAiuto", "CmdEsci"}},
        {{documenti, {"CercaDaMain", "Fatture", "ElencoRiferimenti"}, {"cmd_Nuovo", "cmdCercaRif"}},
         {},
         "GrdElenco",
         "CmdAnnulla",
         {"txt_cerca0", "txt_cerca1", "cmdAiuto", "CmdConferma", "CmdAnnulla"}},
        {{documenti,
          {"CercaDaMain", "Fatture", "SedeGiust", "ElencoPartners"},
          {"cmd_Modifica", "cmdIntest", "cmdPartners"}},
         {},
         "GrdLista",
         "CmdEsci2",
         {"cmdAiuto", "CmdSele2", "CmdEsci2"}},
        {{documenti,
          {"CercaDaMain", "Fatture", "SedeGiust", "ElencoSediGiust"},
          {"cmd_Modifica", "cmdIntest", "cmdRicerca"}},
         {},
         "GrdLista",
         "CmdEsci2",
         {"cmdHelp", "CmdSele2", "CmdEsci2"}},
        {{[](platform::Contesto& ctx) { transmission::ApriTrasmissioneSpese(ctx); },
          {"TrasmissioneSpese", "DiarioTrasmDichiaraz"},
          {"SSCommandDiario"}},
         {},
         "FlexGrTrasmissioni",
         "CmdEsci",
         {"CmdEsci"}},
        // The closed project's check list, its items downloaded.
        {{[](platform::Contesto& ctx) {
              home::SalvaImpostazioni(ctx, QStringLiteral("2021"), 3, QStringLiteral("DEMO-03-2021-001"));
              frame::CaricaImpostazioni(ctx);
              checklists::ApriCheckList(ctx, nullptr);
          },
          {"CheckList"},
          {}},
         {},
         "GrdLIstaCheck",
         "cmdListaCorsiOperaz",
         {"txtNumCheckList", "cmdStOneCheckList", "cmdStAllCheckList", "cmdAiuto", "CmdEsci"}},
    };
    for (const Griglia& caso : casi) {
        SCOPED_TRACE(caso.griglia);
        Percorri(*c, caso.strada, [&caso](QWidget& finestra) {
            if (caso.prima) {
                caso.prima(finestra);
            }
            const QStringList giro = Giro(finestra, true);
            ASSERT_LE(giro.size(), 100)
                << "Tab non torna al punto di partenza: " << giro.mid(0, 20).join(' ').toStdString();
            const qsizetype posizione = giro.indexOf(QLatin1String(caso.griglia));
            ASSERT_GE(posizione, 0) << giro.join(' ').toStdString();
            QStringList incontrati;
            for (const QString& nome : giro.mid(posizione + 1) + giro.mid(0, posizione)) {
                if (caso.seguenti.contains(nome)) {
                    incontrati << nome;
                }
            }
            EXPECT_EQ(incontrati, caso.seguenti) << giro.join(' ').toStdString();

            auto* griglia = finestra.findChild<QAbstractItemView*>(QLatin1String(caso.griglia));
            griglia->setFocus(Qt::TabFocusReason);
            QTest::keyClick(griglia, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(Nome(finestra.focusWidget()), caso.precedente);
        });
    }
    for (const supporto::MessaggioMostrato& messaggio : c.messaggi.Mostrati()) {
        ADD_FAILURE() << "messaggio: " << messaggio.titolo.toStdString() << " - "
                      << messaggio.testo.toStdString();
    }
}

namespace {

// Gives the button the focus, as Tab does, and presses Return on it.
void InvioSu(QWidget& finestra, const char* nome)
{
    auto* pulsante = finestra.findChild<QPushButton*>(QLatin1String(nome));
    ASSERT_NE(pulsante, nullptr) << nome;
    ASSERT_TRUE(pulsante->isVisible() && pulsante->isEnabled()) << nome;
    pulsante->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(pulsante->hasFocus() || finestra.focusWidget() == pulsante) << nome;
    QTest::keyClick(pulsante, Qt::Key_Return);
}

// Replaces the box's text as the user does: all of it chosen, then typed over.
void Digita(QWidget& finestra, const char* nome, const char* testo)
{
    auto* casella = finestra.findChild<QLineEdit*>(QLatin1String(nome));
    ASSERT_NE(casella, nullptr) << nome;
    casella->setFocus(Qt::TabFocusReason);
    casella->selectAll();
    QTest::keyClicks(casella, QString::fromUtf8(testo));
}

// The modal window that shows while the action runs: its name, and it is closed at once.
QString FinestraAperta(const std::function<void()>& azione)
{
    QString nome;
    QObject inCorso;
    QTimer::singleShot(0, &inCorso, [&nome] {
        if (QWidget* finestra = QApplication::activeModalWidget()) {
            nome = Nome(finestra);
            Chiudi(*finestra);
        }
    });
    azione();
    return nome;
}

} // namespace

// Return on a focused button does what Space and the mouse do, also on the buttons built not to be
// their window's default: the row is saved, the window opens. Return in a box stays as it was.
TEST_F(TastieraSulDemo, InvioPremeIlPulsanteColFuoco)
{
    CopieNellaCartellaDellaProva();
    const QString attivita = QString::number(c->IdAttivita);

    // Section 1: Return in a box is dropped, Return on "Conferma" saves; on "Riepilogo Costi" the
    // summary opens.
    Percorri(
        *c,
        {[](platform::Contesto& ctx) {
             section1::ApriSez1_Consuntivo(ctx, section1::Modalita::Consuntivo, app::ApritoriSezione1(ctx));
         },
         {"Sez1_Consuntivo"},
         {}},
        [&](QWidget& finestra) {
            Digita(finestra, "txtF1M40", "7");
            Digita(finestra, "txtF1F40", "5");
            QTest::keyClick(finestra.focusWidget(), Qt::Key_Return);
            EXPECT_EQ(Conta("SELECT count(*) FROM SpeseIter WHERE StatoAvanzamento = 40 AND IdAttivita = " +
                            attivita),
                      0);
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
            InvioSu(finestra, "CmdConfer");
            EXPECT_EQ(Conta("SELECT count(*) FROM SpeseIter WHERE StatoAvanzamento = 40 AND IdAttivita = " +
                            attivita),
                      1);
            ASSERT_FALSE(c.messaggi.Mostrati().empty());
            EXPECT_EQ(c.messaggi.Ultimo().testo, "Salvataggio dati effettuato.");
            EXPECT_EQ(FinestraAperta([&] { InvioSu(finestra, "cmdRiepilogoCosti"); }), "RiepilogoCosti");
        });
    c.messaggi.Azzera();

    // The document editor's "Conferma" writes the document.
    QString progr;
    Percorri(*c,
             {[](platform::Contesto& ctx) {
                  documents::ApriCercaDaMain(ctx, nullptr, app::ApritoriGiustificativi(ctx));
              },
              {"CercaDaMain", "Fatture"},
              {"cmd_Modifica"}},
             [&](QWidget& finestra) {
                 progr = finestra.findChild<QLineEdit*>(QStringLiteral("txtProgrGiustificativo"))->text();
                 Digita(finestra, "txtNumFattura", "TASTIERA-1");
                 InvioSu(finestra, "Cmd_Salva");
             });
    EXPECT_EQ(c->DatabaseAperto
                  ->ValoreScalare(
                      QStringLiteral("SELECT NumFattura FROM Giustificativi WHERE ProgrGiustificativo = ?"),
                      {progr})
                  .toString(),
              "TASTIERA-1");

    // The shares window: Return on "Nuova Quota Parte", in the picker a document and Return on
    // "Conferma", the amount typed, Return on "Salva". The documents have an amount still to share.
    c->DatabaseAperto->Esegui(QStringLiteral("UPDATE Giustificativi SET ImportoRimanenteEuro = 10"));
    const long long quote = Conta(QStringLiteral("SELECT count(*) FROM QuoteParte"));
    Percorri(
        *c,
        {[](platform::Contesto& ctx) { app::ApritoriGiustificativi(ctx).Rendicon(nullptr); },
         {"Rendicon"},
         {}},
        [&](QWidget& finestra) {
            Percorri(
                *c,
                {[&finestra](platform::Contesto&) { InvioSu(finestra, "Cmd_Inserzione"); }, {"Cerca"}, {}},
                [](QWidget& scelta) {
                    auto* griglia = scelta.findChild<QAbstractItemView*>(QStringLiteral("GrdElencoGiustif"));
                    griglia->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(griglia, Qt::Key_Down);
                    InvioSu(scelta, "CmdSele2");
                });
            Digita(finestra, "txt_importoEuro", "1,23");
            InvioSu(finestra, "Cmd_Salva");
        });
    EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM QuoteParte")), quote + 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM QuoteParte WHERE QuotaParteEuro = 1.23")), 1);

    // The document picker's "Conferma" hands the document over.
    std::optional<documents::GiustificativoScelto> scelto;
    Percorri(*c,
             {[&scelto](platform::Contesto& ctx) {
                  scelto = documents::ScegliGiustificativoQP(ctx, nullptr, app::ApritoriGiustificativi(ctx));
              },
              {"Cerca"},
              {}},
             [](QWidget& finestra) {
                 auto* griglia = finestra.findChild<QAbstractItemView*>(QStringLiteral("GrdElencoGiustif"));
                 griglia->setFocus(Qt::TabFocusReason);
                 QTest::keyClick(griglia, Qt::Key_Down);
                 InvioSu(finestra, "CmdSele2");
             });
    EXPECT_TRUE(scelto.has_value());

    // The backup window's "Conferma" writes the archive.
    {
        QWidget principale;
        principale.show();
        frame::frmBackup* finestra = frame::frmBackup::Apri(*c, &principale);
        ASSERT_NE(finestra, nullptr);
        const QString archivio = QDir(cartella.path()).filePath(QStringLiteral("copia.bak"));
        Digita(*finestra, "txtFileBak", QDir::toNativeSeparators(archivio).toUtf8().constData());
        InvioSu(*finestra, "cmdConfermaBak");
        EXPECT_TRUE(QFile::exists(QDir(cartella.path()).filePath(QStringLiteral("copia.zip"))));
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1U);
        EXPECT_EQ(c.messaggi.Ultimo().testo, "Backup eseguito con successo.");
        finestra->close();
    }
}

namespace {

// While it lives, the windows that show once the key is pressed: each is closed at once, so that a
// command the key should not have run never waits on a window. Until the checks are done one not
// expected fails the test then and there; later, while the road closes, a window the road's closing
// opens (the home window opens the declaration after the period window when a period is held) is
// only closed. The help window is left to the test.
class FinestreAperte : public QObject
{
public:
    FinestreAperte() { QCoreApplication::instance()->installEventFilter(this); }

    // From the key on, expecting those windows.
    void Attendi(const QStringList& attese)
    {
        m_attese = attese;
        m_fase = Fase::Verifica;
    }
    void VerificaFinita() { m_fase = Fase::Chiusura; }
    const QStringList& Viste() const { return m_viste; }

    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (m_fase == Fase::Apertura || evento->type() != QEvent::Show || !oggetto->isWidgetType()) {
            return false;
        }
        auto* finestra = static_cast<QWidget*>(oggetto);
        if (!finestra->isWindow() ||
            (finestra->windowType() != Qt::Dialog && finestra->windowType() != Qt::Window) ||
            qobject_cast<frame::FinestraAiuto*>(finestra) != nullptr) {
            return false;
        }
        if (m_fase == Fase::Verifica) {
            m_viste << Nome(finestra);
            if (!m_attese.contains(Nome(finestra))) {
                ADD_FAILURE() << "finestra inattesa: " << Nome(finestra).toStdString() << " - "
                              << finestra->windowTitle().toStdString();
            }
        }
        QTimer::singleShot(0, finestra, [finestra] { Chiudi(*finestra); });
        return false;
    }

private:
    enum class Fase
    {
        Apertura,
        Verifica,
        Chiusura
    };
    Fase m_fase = Fase::Apertura;
    QStringList m_attese;
    QStringList m_viste;
};

// A list as a failure shows it.
std::string Elenco(const QStringList& voci)
{
    return voci.join(QStringLiteral(" | ")).toStdString();
}

// The tables whose rows differ between two readings of the database.
QStringList TabelleCambiate(const std::map<QString, QStringList>& prima,
                            const std::map<QString, QStringList>& dopo)
{
    QStringList cambiate;
    for (const auto& [tabella, righe] : dopo) {
        const auto trovata = prima.find(tabella);
        if (trovata == prima.end() || trovata->second != righe) {
            cambiate << tabella;
        }
    }
    return cambiate;
}

// A window with a tool button (the "?", mostly) beside the button Return presses in it, and what the
// tool button's own command does.
struct PulsanteStrumento
{
    Strada strada;
    // Done by the user before going to the button: a project chosen, a box typed over.
    std::function<void(QWidget&)> prima = {};
    // The button Tab goes to; none: Return where the window puts the focus.
    const char* pulsante = nullptr;
    // The messages its command shows, the help topic it opens (0: none), the windows it opens.
    QStringList messaggi = {};
    int aiuto = 0;
    QStringList finestre = {};
    bool restaAperta = true;
};

} // namespace

// Return on a tool button with the focus presses that button, as Space does, and never the window's
// default button: the help shows, the window stays and nothing is saved. Qt passed the key to the
// window, which pressed "Conferma": the criteria window switched project, section 4 saved the
// advances typed, the seat windows saved and closed. In a box Return still answers with the box's
// default.
TEST_F(TastieraSulDemo, InvioSulPulsanteStrumentoNonPremeIlPredefinito)
{
    supporto::PreparaAiuto(c);
    const QString testoGuida = QStringLiteral(
        "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella ");
    const QString guida = testoGuida + supporto::Nativo(c->CartellaProgramma());
    // Three windows write the folder as Qt holds it.
    const QString guidaQt = testoGuida + c->CartellaProgramma();

    // The home window the user opens the criteria, the period and the final report from.
    platform::CicloProgramma ciclo;
    home::Main principale(*c, app::ApritoriHome(*c, ciclo));
    principale.show();
    QCoreApplication::processEvents();
    const auto dallaHome = [&principale](const char* pulsante) {
        return [&principale, pulsante](platform::Contesto&) { supporto::Clicca(principale, pulsante); };
    };
    const auto documenti = [](platform::Contesto& ctx) {
        documents::ApriCercaDaMain(ctx, nullptr, app::ApritoriGiustificativi(ctx));
    };
    const auto digita = [](const char* casella, const char* testo) {
        return [casella, testo](QWidget& finestra) { Digita(finestra, casella, testo); };
    };

    const std::vector<PulsanteStrumento> casi = {
        {.strada = {dallaHome("cmdDichiar"), {"frmPeriodo"}, {}},
         .pulsante = "cmdAiuto",
         .messaggi = {guida}},
        {.strada = {dallaHome("CmdRendiconto"), {"FrmRendiconti", "Sezione3"}, {"cmdSez3"}},
         .prima = digita("TxtContIntCC", "INTESTATARIO NUOVO"),
         .pulsante = "cmdAiuto",
         .messaggi = {guida}},
        {.strada = {dallaHome("CmdRendiconto"), {"FrmRendiconti", "Sez4"}, {"cmdSez4"}},
         .prima = digita("TxtAnticipiE", "1234"),
         .pulsante = "cmdAiuto",
         .messaggi = {guida}},
        {.strada = {dallaHome("CmdRendiconto"), {"FrmRendiconti", "Sez1_Consuntivo"}, {"cmdSez1"}},
         .pulsante = "cmdAiuto",
         .messaggi = {guidaQt}},
        // The R/1 print, its draft's sections shown with "Prosegui": the printer is chosen.
        {.strada = {dallaHome("CmdRendiconto"), {"FrmRendiconti", "StTrasm"}, {"cmdStampaInvia"}},
         .prima = [](QWidget& finestra) { supporto::Clicca(finestra, "cmdStBozza"); },
         .pulsante = "cmdImpostaPrinter",
         .finestre = {"QPrintDialog"}},
        {.strada = {[](platform::Contesto& ctx) { finalreport::ApriSedeLegale(ctx); }, {"SedeLegale"}, {}},
         .prima = digita("TxtIndir", "VIA NUOVA 1"),
         .pulsante = "cmdAiuto",
         .messaggi = {guida}},
        {.strada = {[](platform::Contesto& ctx) { finalreport::ApriSedeAmministrativa(ctx); },
                    {"SedeAmministrativa"},
                    {}},
         .prima = digita("TxtIndir", "VIA NUOVA 1"),
         .pulsante = "cmdAiuto",
         .messaggi = {guida}},
        {.strada = {[](platform::Contesto& ctx) { finalreport::ApriSedeAmministrativa(ctx); },
                    {"SedeAmministrativa", "SelezionaComponente"},
                    {"cmdComponenti"}},
         .pulsante = "cmdAiuto",
         .messaggi = {guida}},
        {.strada = {[](platform::Contesto& ctx) { auditor::ApriRevSele(ctx); }, {"RevSele"}, {}},
         .pulsante = "cmdAiuto",
         .messaggi = {guida}},
        {.strada = {[](platform::Contesto& ctx) { finalreport::ApriAllegatiDestinatari(ctx); },
                    {"AllegatiDestinatari"},
                    {}},
         .pulsante = "SSCommandHelp",
         .messaggi = {guida}},
        {.strada = {[](platform::Contesto& ctx) { finalreport::ApriAllAnagrafe(ctx); }, {"AllAnagrafe"}, {}},
         .pulsante = "cmdAiuto",
         .aiuto = 30000},
        // A "?" with no command of its own: nothing happens.
        {.strada = {[](platform::Contesto& ctx) { finalreport::ApriAllAnagrafe(ctx); },
                    {"AllAnagrafe", "frmElePartners"},
                    {"cmdPartners"}},
         .pulsante = "cmdAiuto"},
        {.strada = {[](platform::Contesto& ctx) {
                        section1::ApriSelezioneSezione1(ctx, app::ApritoriSezione1(ctx), nullptr);
                    },
                    {"Sez1_SelCorso"},
                    {}},
         .pulsante = "cmdAiuto",
         .aiuto = 20700},
        // A new credit note, whose invoice "Ricerca" looks for.
        {.strada = {documenti, {"CercaDaMain", "Fatture"}, {"cmd_Nuovo"}},
         .prima =
             [](QWidget& finestra) {
                 auto* tipo = finestra.findChild<QComboBox*>(QStringLiteral("cmb_Fattura"));
                 tipo->setCurrentIndex(tipo->findText(QStringLiteral("4 - "), Qt::MatchStartsWith));
             },
         .pulsante = "cmdAiuto",
         .messaggi = {guidaQt}},
        {.strada = {documenti, {"CercaDaMain", "Fatture", "ElencoRiferimenti"}, {"cmd_Nuovo", "cmdCercaRif"}},
         .pulsante = "cmdAiuto",
         .aiuto = 20000},
        {.strada = {documenti, {"CercaDaMain", "Fatture", "SedeGiust"}, {"cmd_Modifica", "cmdIntest"}},
         .pulsante = "cmdAiuto",
         .messaggi = {guidaQt}},
        {.strada = {documenti,
                    {"CercaDaMain", "Fatture", "SedeGiust", "ElencoPartners"},
                    {"cmd_Modifica", "cmdIntest", "cmdPartners"}},
         .pulsante = "cmdAiuto"},
        {.strada = {documenti,
                    {"CercaDaMain", "Fatture", "SedeGiust", "ElencoSediGiust"},
                    {"cmd_Modifica", "cmdIntest", "cmdRicerca"}},
         .pulsante = "cmdHelp"},
        // The criteria window, on the next year's project; the last but one, as "Conferma" there would
        // leave the rows after it on that project.
        {.strada = {dallaHome("cmdSelezion"), {"Selezion"}, {}},
         .prima = [](QWidget& finestra) { QTest::keyClick(finestra.focusWidget(), Qt::Key_Down); },
         .pulsante = "cmdAiuto",
         .messaggi = {guida}},
        // The closed project's check list.
        {.strada = {[](platform::Contesto& ctx) {
                        home::SalvaImpostazioni(ctx, QStringLiteral("2021"), 3,
                                                QStringLiteral("DEMO-03-2021-001"));
                        frame::CaricaImpostazioni(ctx);
                        checklists::ApriCheckList(ctx, nullptr);
                    },
                    {"CheckList"},
                    {}},
         .pulsante = "cmdAiuto",
         .aiuto = 8765},
        // A box the program asks: Return answers with its default button.
        {.strada = {[](platform::Contesto&) {
                        EXPECT_EQ(platform::MessaggiQt().Mostra(
                                      QStringLiteral("Confermi?"), QStringLiteral("Prova"),
                                      platform::Icona::Domanda, platform::Pulsanti::SiNo),
                                  platform::Risposta::Si);
                    },
                    {"QMessageBox"},
                    {}},
         .restaAperta = false},
    };
    for (const PulsanteStrumento& caso : casi) {
        SCOPED_TRACE(caso.strada.finestre.back());
        FinestreAperte finestre;
        Percorri(*c, caso.strada, [&](QWidget& finestra) {
            if (caso.prima) {
                caso.prima(finestra);
            }
            if (caso.pulsante != nullptr) {
                const QStringList giro = Giro(finestra, true, QLatin1String(caso.pulsante));
                ASSERT_EQ(giro.last(), QLatin1String(caso.pulsante)) << giro.join(' ').toStdString();
            }
            const auto contenuto = supporto::ContenutoDatabase(*c->DatabaseAperto);
            c.messaggi.Azzera();
            finestre.Attendi(caso.finestre);
            QTest::keyClick(finestra.focusWidget(), Qt::Key_Return);

            QStringList messaggi;
            for (const supporto::MessaggioMostrato& messaggio : c.messaggi.Mostrati()) {
                messaggi << messaggio.testo;
            }
            EXPECT_EQ(Elenco(messaggi), Elenco(caso.messaggi));
            const QList<frame::FinestraAiuto*> aiuto = supporto::FinestreAiutoAperte();
            EXPECT_EQ(aiuto.size(), caso.aiuto != 0 ? 1 : 0);
            for (frame::FinestraAiuto* pagina : aiuto) {
                EXPECT_EQ(pagina->txtGuida->source().fileName(), "index.html");
                EXPECT_EQ(pagina->txtGuida->source().fragment(), QString::number(caso.aiuto));
                delete pagina;
            }
            EXPECT_EQ(Elenco(finestre.Viste()), Elenco(caso.finestre));
            EXPECT_EQ(finestra.isVisible(), caso.restaAperta);
            EXPECT_EQ(Elenco(TabelleCambiate(contenuto, supporto::ContenutoDatabase(*c->DatabaseAperto))),
                      "");
            finestre.VerificaFinita();
        });
    }
}
