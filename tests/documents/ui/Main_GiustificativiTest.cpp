/*
 * Drives the menu window for expense documents: its labels, logo, commands, highlighting and
 * printer checks. The tests fill the session held by c and the openers in m_apritori, build the
 * window and then click its buttons and labels. The openers are lambdas in place of child windows,
 * so a test records which command ran and what the session held at that moment. The register is
 * the one child opened for real, and it is answered through QuandoAperta. Messages are collected
 * in c.messaggi and read back from there.
 */
#include "documents/ui/Main_Giustificativi.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "../../rules/ProgettoDiProva.h"
#include "documents/ui/ElencoGiustificativi.h"
#include "home/ui/Main.h"
#include "platform/Errore.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"

using namespace documents;

namespace {

class MenuGiustificativi : public prova::ProgettoDiProva
{
protected:
    MenuGiustificativi()
    {
        // These codes feed the action label. Nothing is set here for the part between B and D, and
        // the label test expects its place to stay empty, as in "A.B..D".
        c->DenominazioneOperatore = QStringLiteral("ENTE");
        c->CodAsse = QStringLiteral("A");
        c->CodMisura = QStringLiteral("B");
        c->CodSubAzione = QStringLiteral("D");
        // One printer is reported, so the print command raises no message. The tests about a
        // missing or failing printer replace this before building the window.
        m_apritori.Stampanti.Conta = [] { return 1; };
    }
    // Adds an activity to project P1. The tests insert progr 2 before progr 1 and expect the menu
    // to name the one with progr 1, so the order of the calls matters to what they prove.
    void Corso(long id, int progr, const char* titolo)
    {
        db().Esegui(QStringLiteral("INSERT INTO Corsi (IdAttivita, NumPratica, ProgrAttivita, DenCorso) "
                                   "VALUES (?, 'P1', ?, ?)"),
                    {static_cast<qlonglong>(id), progr, QString::fromLatin1(titolo)});
    }

    ApritoriGiustificativi m_apritori;
};

} // namespace

TEST_F(MenuGiustificativi, Impaginazione)
{
    // At 81 characters the name is one over the length shown whole, so the layout is checked with
    // the shortened form.
    c->DenominazioneOperatore = QString(81, QLatin1Char('E'));
    Corso(10, 1, "CORSO DI FORMAZIONE PER OPERATORI DELLA RISTORAZIONE E DEL TURISMO");
    // With the province's logo in its band.
    QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/province/ZZ.gif"),
                QDir(c->CartellaProgramma()).filePath(QStringLiteral("ZZ.gif")));
    c->Prov_Pratica = QStringLiteral("ZZ");
    for (const bool grandi : {false, true}) {
        // The optional keeps the enlarged characters in force until the end of the pass. It is
        // declared before the window, so the window is destroyed first and never outlives them.
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        Main_Giustificativi finestra(*c, m_apritori);
        finestra.show();
        support::VerificaImpaginazione(finestra, QStringLiteral("menu"));
        EXPECT_TRUE(finestra.imgProv->isVisible());
    }
}

// A name of 80 characters is shown whole with no tooltip. One of 81 is cut to its first 42 plus
// "...", and the tooltip carries the whole name.
TEST_F(MenuGiustificativi, NomiDi80E81CaratteriEProgetto)
{
    struct Caso
    {
        QString nome;
        QString testo;
        QString suggerimento;
    };
    const QString ottanta(80, QLatin1Char('A'));
    // The letter changes right after position 42, so a cut one character late would show a C and
    // one too early would lose a B.
    const QString ottantuno = QString(42, QLatin1Char('B')) + QString(39, QLatin1Char('C'));
    const Caso casi[] = {{ottanta, ottanta, ""},
                         {ottantuno, QString(42, QLatin1Char('B')) + "...", ottantuno}};
    // Inserted in reverse, so the label can show PRIMO only by going by the activity's order and
    // not by the order of insertion.
    Corso(12, 2, "SECONDO");
    Corso(11, 1, "PRIMO");
    c->Operatore = QStringLiteral("9001");
    for (const Caso& caso : casi) {
        c->DenominazioneOperatore = caso.nome;
        Main_Giustificativi finestra(*c, m_apritori);
        finestra.show();
        EXPECT_EQ(finestra.lblDenOpe->text(), caso.testo);
        EXPECT_EQ(finestra.lblDenOpe->toolTip(), caso.suggerimento);
        EXPECT_EQ(finestra.lblGrOpe->text(), "Z");
        EXPECT_EQ(finestra.lblOpe->text(), "9001");
        EXPECT_EQ(finestra.lblNumPrat->text(), "P1");
        EXPECT_EQ(finestra.lblAzione->text(), "A.B..D");
        EXPECT_EQ(finestra.lblDenProg->text(), " PRIMO");
        EXPECT_FALSE(finestra.imgProv->isVisible());
    }
}

TEST_F(MenuGiustificativi, LogoDellaProvinciaDellaPratica)
{
    QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/province/ZZ.gif"),
                QDir(c->CartellaProgramma()).filePath(QStringLiteral("ZZ.gif")));
    // The code is compared as it is: another case or an empty code has no logo.
    for (const auto& [provincia, visibile] :
         {std::pair{QStringLiteral("ZZ"), true}, {QStringLiteral("zz"), false}, {QString(), false}}) {
        c->Prov_Pratica = provincia;
        Main_Giustificativi finestra(*c, m_apritori);
        finestra.show();
        EXPECT_EQ(finestra.imgProv->isVisible(), visibile) << provincia.toStdString();
        if (visibile) {
            // A visible label could still be empty, so the picture itself is checked too.
            EXPECT_FALSE(finestra.imgProv->pixmap().isNull());
        }
    }
}

TEST_F(MenuGiustificativi, ComandiEAreaDiLavoro)
{
    QStringList aperti;
    // The opener leaves another working area behind, as a child window may. The menu has to write
    // its own back after the opener returns.
    m_apritori.Rendicon = [&](QWidget*) {
        aperti << "Rendicon";
        c->AreaLavoro = "ALTRO";
    };
    // The id is read inside the opener, which proves that the menu sets it before opening the
    // child and not after.
    m_apritori.RiepilogoCosti = [&](QWidget*) {
        aperti << "RiepilogoCosti " + QString::number(c->IdAttivitaRiepilogo);
    };
    m_apritori.StQuoteParte = [&](QWidget*) { aperti << "StQuoteParte"; };
    Main_Giustificativi finestra(*c, m_apritori);
    finestra.show();
    EXPECT_EQ(c->AreaLavoro, "GIUSTIFICATIVI");
    EXPECT_EQ(finestra.lblDenProg->text(), "");
    // A twin label does what its button does; the child's working area does not survive.
    QTest::mouseClick(finestra.xlblQP, Qt::LeftButton);
    EXPECT_EQ(c->AreaLavoro, "GIUSTIFICATIVI");
    // A project without activities sends 0; then its first activity.
    supporto::Clicca(finestra, "cmdRiepilogoCosti");
    Corso(21, 2, "SECONDO");
    // Both activities arrive while the window is already open. The next command must read them
    // again: it sends 20, the id of progr 1, and the label changes from empty to " PRIMO".
    Corso(20, 1, "PRIMO");
    QTest::mouseClick(finestra.xlblRiepilogoCosti, Qt::LeftButton);
    EXPECT_EQ(finestra.lblDenProg->text(), " PRIMO");
    supporto::Clicca(finestra, "cmdStampa");
    // The names do not pair up by sight: xlblQP leads to the Rendicon opener, and cmdStampa to the
    // StQuoteParte one.
    EXPECT_EQ(aperti, (QStringList{"Rendicon", "RiepilogoCosti 0", "RiepilogoCosti 20", "StQuoteParte"}));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());

    // The register opens modally over the menu.
    supporto::QuandoAperta<ElencoGiustificativi>([this](ElencoGiustificativi& registro) {
        EXPECT_EQ(registro.objectName(), "CercaDaMain");
        EXPECT_EQ(registro.windowTitle(), "Giustificativi di spesa");
        c->AreaLavoro = "ALTRO";
        supporto::Clicca(registro, "CmdEsci2");
    });
    // This click does not return until the modal register is closed, so the handler that closes it
    // with CmdEsci2 has to be queued beforehand.
    QTest::mouseClick(finestra.xlblGiustificativi, Qt::LeftButton);
    EXPECT_EQ(c->AreaLavoro, "GIUSTIFICATIVI");

    supporto::Clicca(finestra, "cmdHelp");
    EXPECT_TRUE(c.messaggi.Ultimo().testo.startsWith(
        "Il file della guida, 'NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf', si trova nella cartella "));
    supporto::Clicca(finestra, "CmdEsci");
    EXPECT_FALSE(finestra.isVisible());
}

TEST_F(MenuGiustificativi, SenzaStampanteIlDialogoSiApreComunque)
{
    bool stampe = false;
    m_apritori.StQuoteParte = [&](QWidget*) {
        // The message comes first.
        EXPECT_FALSE(c.messaggi.Mostrati().empty());
        // Without this flag, an opener that never ran would also skip the check inside it and the
        // test would pass unnoticed.
        stampe = true;
    };
    m_apritori.Stampanti.Conta = [] { return 0; };
    Main_Giustificativi finestra(*c, m_apritori);
    finestra.show();
    QTest::mouseClick(finestra.xlblStampa, Qt::LeftButton);
    supporto::ExpectMessaggio(
        c.messaggi,
        "Non è stata individuata alcuna stampante predefinita.\r\nUtilizzare il pulsante "
        "'imposta Stampante' presente nella schermata successiva.",
        "Errore sulla stampante", platform::Icona::Nessuna);
    EXPECT_TRUE(stampe);
    // Without an opener the command says that it is not available yet.
    m_apritori.StQuoteParte = nullptr;
    Main_Giustificativi senza(*c, m_apritori);
    senza.show();
    supporto::Clicca(senza, "cmdQP");
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              "La funzione \"Rilevazione della spesa (assegnazione quote parte)\" non è "
              "ancora disponibile in questa versione del programma.");
}

TEST_F(MenuGiustificativi, EvidenziazioneDelleVoci)
{
    c->OptCambia = true;
    c->OptAumenta = 0;
    c->OptSottolinea = 0;
    Main_Giustificativi finestra(*c, m_apritori);
    finestra.show();
    // With only OptCambia on, the chosen entry turns red and the others stay blue, without bold.
    // OptAumenta adds bold and OptSottolinea the underline, as the next call shows.
    finestra.EvidenziaVoceMenu("xlblQP");
    EXPECT_EQ(finestra.xlblQP->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(finestra.xlblEsci->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_FALSE(finestra.xlblQP->font().bold());
    c->OptAumenta = 1;
    c->OptSottolinea = 1;
    finestra.EvidenziaVoceMenu("xlblEsci");
    EXPECT_EQ(finestra.xlblQP->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(finestra.xlblEsci->font().bold());
    EXPECT_TRUE(finestra.xlblEsci->font().underline());
    // A name that matches no entry highlights nothing, but still takes the highlight off the entry
    // that had it.
    finestra.EvidenziaVoceMenu("XX");
    EXPECT_FALSE(finestra.xlblEsci->font().bold());
    // All options off: nothing changes.
    c->OptCambia = false;
    c->OptAumenta = 0;
    c->OptSottolinea = 0;
    finestra.EvidenziaVoceMenu("xlblQP");
    EXPECT_EQ(finestra.xlblQP->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(MenuGiustificativi, ContaLavoriDellaStampante)
{
    m_apritori.Stampanti.TitoliLavori = [](const QString& stampante) -> std::optional<QStringList> {
        // An empty optional means that the queue could not be read, which differs from a list
        // without jobs.
        return stampante == "Ufficio" ? std::optional<QStringList>(QStringList{"R1.pdf"}) : std::nullopt;
    };
    // The printer count fails with an exception, which VerificaStampante must turn into a text for
    // the user and not let through.
    m_apritori.Stampanti.Conta = []() -> int { throw platform::Errore(482, "spenta"); };
    Main_Giustificativi finestra(*c, m_apritori);
    EXPECT_TRUE(finestra.ContaLavoriStampante("Ufficio", "R1.pdf"));
    // Job titles are compared with their case, so "r1.pdf" does not match "R1.pdf".
    EXPECT_FALSE(finestra.ContaLavoriStampante("Ufficio", "r1.pdf"));
    EXPECT_EQ(finestra.VerificaStampante(),
              "La stampante selezionata non è disponibile.\r\nVerificate che sia accesa e che sia connessa.");
}
