#include "frame/ui/Avvio.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QTemporaryDir>

#include "../ArchiviDiProva.h"
#include "frame/Manutenzione.h"
#include "frame/ui/AvanzamentoAvvio.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"

using archivi::Modello;

namespace {

class FormAvvio : public ::testing::Test
{
protected:
    platform::Contesto& ctx() { return m_ctx.ctx(); }

    // The database of the program, open, as the daily maintenance finds it.
    void ApriBaseDati()
    {
        ctx().PercorsoDatabase = QDir::toNativeSeparators(m_dati.filePath(QStringLiteral("TORVEXIN.mdb")));
        ASSERT_TRUE(QFile::copy(Modello(), ctx().PercorsoDatabase));
        frame::RiapriBaseDati(ctx());
    }

    supporto::ContestoDiProva m_ctx;
    QTemporaryDir m_dati;
};

struct StatoAttesa
{
    QString didascalia, titolo, attendere, pannello;
    bool finestraVisibile = false, pannelloVisibile = false;
};

StatoAttesa Stato(const frame::Avvio& avvio)
{
    return {avvio.windowTitle(),  avvio.lblTitolo->text(),
            avvio.Label4->text(), avvio.findChild<QLabel*>(QStringLiteral("lblAttesa"))->text(),
            avvio.isVisible(),    avvio.Panel_Attesa->isVisible()};
}

// While the compaction runs, the form shows the maintenance texts and its wait panel says what
// is going on; at the end the panel and the form are hidden.
TEST_F(FormAvvio, LaManutenzioneMostraIlSuoTestoMentreCompatta)
{
    ApriBaseDati();
    frame::Avvio avvio(ctx());
    frame::AvanzamentoAvvio avanzamento(avvio);
    frame::AttesaManutenzione attesa =
        frame::AttesaManutenzioneAvvio([&avanzamento]() -> frame::AvanzamentoAvvio& { return avanzamento; });
    std::optional<StatoAttesa> durante;
    const auto mostra = attesa.Mostra;
    attesa.Mostra = [&] {
        mostra();
        durante = Stato(avvio);
        supporto::VerificaImpaginazione(avvio, QStringLiteral("manutenzione"));
    };

    frame::Compattazione(ctx(), attesa);

    ASSERT_TRUE(durante.has_value());
    EXPECT_EQ(durante->didascalia, "ORVALDA LAVORO - Compatt./Ripristino DB");
    EXPECT_EQ(durante->titolo, "MANUTENZIONE FILE DATABASE");
    EXPECT_EQ(durante->attendere, "Attendere...");
    EXPECT_EQ(durante->pannello, "Compattazione/Ripristino DB in corso...");
    EXPECT_TRUE(durante->finestraVisibile);
    EXPECT_TRUE(durante->pannelloVisibile);
    EXPECT_TRUE(m_ctx.messaggi.Mostrati().empty());
    EXPECT_FALSE(avvio.Panel_Attesa->isVisible());
    EXPECT_FALSE(avvio.isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

std::string Misura(const QSize& misura)
{
    return std::to_string(misura.width()) + "x" + std::to_string(misura.height());
}

// The window's size each time it is shown, and each change of it while it is on the screen.
class MisureMostrate : public QObject
{
public:
    explicit MisureMostrate(QWidget& finestra) : m_finestra(finestra) { finestra.installEventFilter(this); }
    ~MisureMostrate() override { m_finestra.removeEventFilter(this); }

    std::vector<QSize> mostrate;
    std::vector<QSize> cambi;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show) {
            mostrate.push_back(m_finestra.size());
            m_visibile = true;
        } else if (evento->type() == QEvent::Hide) {
            m_visibile = false;
        } else if (evento->type() == QEvent::Resize && m_visibile) {
            cambi.push_back(static_cast<QResizeEvent*>(evento)->size());
        }
        return QObject::eventFilter(oggetto, evento);
    }

private:
    QWidget& m_finestra;
    bool m_visibile = false;
};

// The maintenance's window is shown at its size with the wait panel, and never grows on the screen
// (a window manager gave the new rows after the window's one paint, and the work let no event
// through): from a hidden form, and from the form a load left on the screen without its panel.
TEST_F(FormAvvio, LaManutenzioneMostraLaFinestraAllaSuaMisura)
{
    for (const bool dopoCaricamento : {false, true}) {
        SCOPED_TRACE(dopoCaricamento ? "dopo un caricamento" : "finestra nascosta");
        frame::Avvio avvio(ctx());
        frame::AvanzamentoAvvio avanzamento(avvio);
        if (dopoCaricamento) {
            avanzamento.MostraFinestra(QStringLiteral("Orvalda - Caricamento Base Dati"), QString(),
                                       QStringLiteral("Attendere..."));
            ASSERT_TRUE(avvio.isVisible());
        }
        const frame::AttesaManutenzione attesa = frame::AttesaManutenzioneAvvio(
            [&avanzamento]() -> frame::AvanzamentoAvvio& { return avanzamento; });
        MisureMostrate misure(avvio);
        attesa.Mostra();
        EXPECT_TRUE(avvio.Panel_Attesa->isVisible());
        ASSERT_EQ(misure.mostrate.size(), 1u) << "mostrata di nuovo";
        EXPECT_EQ(Misura(misure.mostrate.front()), Misura(avvio.size())) << "misura alla comparsa";
        std::string cambi;
        for (const QSize& cambio : misure.cambi) {
            cambi += Misura(cambio) + " ";
        }
        EXPECT_EQ(cambi, "") << "cambi di misura sullo schermo";
        attesa.Nascondi();
    }
}

// The loads' panel keeps its own caption, also after the maintenance changed it.
TEST_F(FormAvvio, IlPannelloDeiCaricamentiDiceControlloDati)
{
    frame::Avvio avvio(ctx());
    frame::AvanzamentoAvvio avanzamento(avvio);
    EXPECT_EQ(avvio.TestoAttesa(), "Controllo dati in corso...");
    EXPECT_FALSE(avvio.Panel_Attesa->isVisibleTo(&avvio));
    avanzamento.MostraFinestraConAttesa(frame::TitoloFinestraManutenzione, frame::TitoloManutenzione,
                                        frame::AttendereManutenzione, frame::PannelloManutenzione);
    avanzamento.MostraAttesa(true);
    EXPECT_EQ(avvio.TestoAttesa(), "Controllo dati in corso...");
    EXPECT_TRUE(avvio.Panel_Attesa->isVisibleTo(&avvio));
}

// The form in each of its uses: as built, as the progress window of a load with long names, and
// as the maintenance's wait window, at the normal and at a large font.
TEST_F(FormAvvio, Impaginazione)
{
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        {
            frame::Avvio avvio(ctx());
            support::VerificaImpaginazione(avvio, QStringLiteral("iniziale"));
        }
        {
            frame::Avvio avvio(ctx());
            frame::AvanzamentoAvvio avanzamento(avvio);
            avanzamento.MostraFinestra(QStringLiteral("Orvalda - Caricamento Base Dati"),
                                       QStringLiteral("CARICAMENTO BASE DATI"),
                                       QStringLiteral("Attendere...."));
            avanzamento.File(
                QDir::toNativeSeparators(m_dati.filePath(QStringLiteral("Corsi_Spese_Approvate.Tx1"))));
            avanzamento.Tabella(QStringLiteral("Corsi_Spese_Approvate"));
            avanzamento.Record(123456);
            avanzamento.Barra(0, 10, 4);
            avanzamento.MostraAttesa(true);
            support::VerificaImpaginazione(avvio, QStringLiteral("caricamento"));
        }
        {
            frame::Avvio avvio(ctx());
            frame::AvanzamentoAvvio avanzamento(avvio);
            frame::AttesaManutenzioneAvvio([&avanzamento]() -> frame::AvanzamentoAvvio& {
                return avanzamento;
            }).Mostra();
            support::VerificaImpaginazione(avvio, QStringLiteral("manutenzione"));
            avanzamento.CursoreAttesa(false);
        }
    }
}

} // namespace
