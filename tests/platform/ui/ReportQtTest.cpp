#include "platform/ui/ReportQt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>

#include "../GiustificativiLunghi.h"
#include "rules/GiustificativiCIF.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/DatabaseDiProva.h"
#include "support/DemoDiProva.h"
#include "support/FileDiProva.h"
#include "support/ReportDaStampare.h"
#include "support/TestoStampato.h"

namespace {

// The print's pages opened since it was made: windows of their own, closed when it goes.
class PagineNuove
{
public:
    PagineNuove() : m_prima(Aperte()) {}
    ~PagineNuove()
    {
        for (QPrintPreviewDialog* pagina : Tutte()) {
            delete pagina;
        }
    }
    PagineNuove(const PagineNuove&) = delete;
    PagineNuove& operator=(const PagineNuove&) = delete;

    QList<QPrintPreviewDialog*> Tutte() const
    {
        QList<QPrintPreviewDialog*> nuove;
        for (QPrintPreviewDialog* pagina : Aperte()) {
            if (!m_prima.contains(pagina)) {
                nuove << pagina;
            }
        }
        return nuove;
    }
    QPrintPreviewDialog* Prima() const
    {
        const QList<QPrintPreviewDialog*> nuove = Tutte();
        return nuove.isEmpty() ? nullptr : nuove.first();
    }

private:
    static QList<QPrintPreviewDialog*> Aperte()
    {
        QList<QPrintPreviewDialog*> aperte;
        for (QWidget* finestra : QApplication::topLevelWidgets()) {
            if (auto* pagina = qobject_cast<QPrintPreviewDialog*>(finestra)) {
                aperte << pagina;
            }
        }
        return aperte;
    }

    QList<QPrintPreviewDialog*> m_prima;
};

TEST(ReportQt, LAnteprimaApreUnaFinestraDiAnteprimaDiStampaPerOgniStampa)
{
    supporto::ContestoDiProva c;
    supporto::DatabaseDiProva db;
    db->EseguiScript("CREATE TABLE Righe (Numero INTEGER);");
    for (int numero = 0; numero < 150; ++numero) {
        db->Esegui("INSERT INTO Righe VALUES (?)", {numero});
    }
    c->DatabaseAperto = db.Cedi();
    supporto::ScriviByte(c.cartella.File("Righe.rpt"),
                         "-- query: Righe\n<html><head><title>Righe</title></head><body>"
                         "{{#righe}}<p>Riga {{Numero}}</p>{{/righe}}</body></html>");
    const PagineNuove aperte;
    QWidget finestra;
    platform::ReportQt report(*c, &finestra);
    report.nomeFileReport = c.cartella.File("Righe.rpt");
    report.Esegui();
    report.Esegui();

    const auto anteprime = aperte.Tutte();
    ASSERT_EQ(anteprime.size(), 2);
    QPrintPreviewDialog* anteprima = anteprime.first();
    EXPECT_TRUE(anteprima->isVisible());
    EXPECT_FALSE(anteprima->isModal());
    EXPECT_EQ(anteprima->windowTitle(), "Righe");
    auto* pagine = anteprima->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pagine, nullptr);
    pagine->updatePreview();
    EXPECT_GE(pagine->pageCount(), 2);
    anteprima->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(aperte.Tutte().size(), 1);
}

// A database of one row and the report "Righe.rpt" that lists it, in the case's program folder.
void ScriviReportDiUnaRiga(supporto::ContestoDiProva& c)
{
    supporto::DatabaseDiProva db;
    db->EseguiScript("CREATE TABLE Righe (Numero INTEGER); INSERT INTO Righe VALUES (1);");
    c->DatabaseAperto = db.Cedi();
    supporto::ScriviByte(c.cartella.File("Righe.rpt"),
                         "-- query: Righe\n<html><head><title>Righe</title></head><body>"
                         "{{#righe}}<p>Riga {{Numero}}</p>{{/righe}}</body></html>");
}

// The preview's tool bar, dragged by its handle out of the page as a user's mouse drags it, stays in
// the page: torn off, it became a window of its own, which KWin gave the keyboard.
TEST(ReportQt, LaBarraDellAnteprimaRestaNellaPagina)
{
    supporto::ContestoDiProva c;
    ScriviReportDiUnaRiga(c);
    const PagineNuove aperte;
    QWidget finestra;
    platform::ReportQt report(*c, &finestra);
    report.nomeFileReport = c.cartella.File("Righe.rpt");
    report.Esegui();
    QPrintPreviewDialog* anteprima = aperte.Prima();
    ASSERT_NE(anteprima, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(anteprima));
    const QList<QToolBar*> barre = anteprima->findChildren<QToolBar*>();
    ASSERT_FALSE(barre.isEmpty());
    for (QToolBar* barra : barre) {
        // The mouse's events as the bar gets them: pressed on its handle (where the style draws it on
        // a bar that can be moved), moved with the button held out of the page (to the window beside
        // it) and released there.
        QStyleOptionToolBar opzioni;
        opzioni.initFrom(barra);
        opzioni.features = QStyleOptionToolBar::Movable;
        opzioni.toolBarArea = Qt::TopToolBarArea;
        opzioni.state |= QStyle::State_Horizontal;
        const QPoint maniglia =
            barra->style()->subElementRect(QStyle::SE_ToolBarHandle, &opzioni, barra).center();
        const QPoint fuori(anteprima->width() + 200, anteprima->height() + 200);
        const auto invia = [barra](QEvent::Type tipo, const QPoint& punto, Qt::MouseButton pulsante,
                                   Qt::MouseButtons premuti) {
            QMouseEvent evento(tipo, QPointF(punto), QPointF(barra->mapToGlobal(punto)), pulsante, premuti,
                               Qt::NoModifier);
            QApplication::sendEvent(barra, &evento);
        };
        invia(QEvent::MouseButtonPress, maniglia, Qt::LeftButton, Qt::LeftButton);
        for (int passo = 1; passo <= 10; ++passo) {
            invia(QEvent::MouseMove, maniglia + (fuori - maniglia) * passo / 10, Qt::NoButton,
                  Qt::LeftButton);
        }
        invia(QEvent::MouseButtonRelease, fuori, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(barra->isFloating());
        EXPECT_EQ(barra->window(), anteprima);
    }
    anteprima->close();
}

} // namespace

namespace {

// The preview window (Qt's own, with the Italian texts of its tool bar) keeps its controls whole
// and apart, at the normal and at a large font.
TEST(ReportQt, Impaginazione)
{
    supporto::ContestoDiProva c;
    ScriviReportDiUnaRiga(c);
    for (const bool grandi : {false, true}) {
        std::optional<support::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        const PagineNuove aperte;
        QWidget finestra;
        platform::ReportQt report(*c, &finestra);
        report.nomeFileReport = c.cartella.File("Righe.rpt");
        report.Esegui();
        auto* anteprima = aperte.Prima();
        ASSERT_NE(anteprima, nullptr);
        support::VerificaImpaginazione(*anteprima, QStringLiteral("anteprima"));
    }
}

} // namespace

namespace {

// The register of documents (the list printed from the home window with no dates) printed from its
// preview as the user prints it: its print button writes the pages with the preview's own printer
// (96 dpi) into a PDF file, as "Stampa su file (PDF)" does; then the same preview prints at a
// printer's 1200 dpi. The register is long (each type's list printed as consecutive tables) and its
// descriptions and references wrap: every date, amount, code and word prints whole, both times.
TEST(ReportQt, LaStampaDallAnteprimaTieneIntereDateEImporti)
{
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, dati));
    prova::AllungaGiustificativi(*c->DatabaseAperto);
    const PagineNuove aperte;
    QWidget finestra;
    platform::ReportQt report(*c, &finestra);
    report.nomeFileReport =
        QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/RPT_ANAGRAFICA_GIUSTIFICATIVI.rpt");
    report.Esegui();
    auto* anteprima = aperte.Prima();
    ASSERT_NE(anteprima, nullptr);
    auto* pagine = anteprima->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pagine, nullptr);
    QPrinter* stampante = anteprima->printer();
    ASSERT_EQ(stampante->resolution(), 96);
    QTextDocument documento;
    documento.setHtml(report.UltimoHtml());
    for (const int risoluzione : {96, 1200}) {
        SCOPED_TRACE(risoluzione);
        const QString pdf = QDir(dati.path()).filePath(QStringLiteral("registro-%1.pdf").arg(risoluzione));
        stampante->setOutputFormat(QPrinter::PdfFormat);
        stampante->setOutputFileName(pdf);
        stampante->setResolution(risoluzione);
        pagine->print();
        const supporto::StampaLetta stampa = supporto::LeggiStampa(pdf);
        const QString stampato = stampa.Testo();
        ASSERT_TRUE(stampato.contains(QStringLiteral("900001 FT-A-1 03/10/2019")))
            << stampato.left(2000).toStdString();
        EXPECT_EQ(stampa.OltreIlBordo(), QList<int>{});
        EXPECT_EQ(
            supporto::ParoleSpezzate(documento.toPlainText(), stampato).join(QLatin1Char(' ')).toStdString(),
            "");
    }
    anteprima->close();
}

} // namespace

namespace {

// The preview's "Verticale", as the user clicks it.
void GiraInVerticale(QPrintPreviewDialog& anteprima)
{
    for (QAction* azione : anteprima.findChildren<QAction*>()) {
        if (azione->text() == QStringLiteral("Verticale")) {
            azione->trigger();
            return;
        }
    }
    ADD_FAILURE() << "Verticale non trovato";
}

// The preview's pages printed by its print button on its printer, set to that resolution and to a PDF file.
void StampaDallAnteprima(QPrintPreviewDialog& anteprima, int risoluzione, const QString& pdf)
{
    QPrinter* stampante = anteprima.printer();
    stampante->setOutputFormat(QPrinter::PdfFormat);
    stampante->setOutputFileName(pdf);
    stampante->setResolution(risoluzione);
    anteprima.findChild<QPrintPreviewWidget*>()->print();
}

// The lists the program prints across the page (their report files say "orientamento: orizzontale"), each
// on the demo and on a long register but the check list, which reads no document: a list and its data.
std::vector<std::tuple<bool, std::string>> ListeOrizzontali()
{
    const QDir cartella(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report"));
    std::vector<std::tuple<bool, std::string>> liste;
    for (const bool lungo : {false, true}) {
        for (const QString& nome : cartella.entryList({QStringLiteral("*.rpt")})) {
            if (platform::Report::LeggiDefinizione(cartella.filePath(nome)).orizzontale &&
                !(lungo && nome == QLatin1String("R1_CheckList.rpt"))) {
                liste.emplace_back(lungo, nome.toStdString());
            }
        }
    }
    return liste;
}

// Every list the program prints across the page, turned upright in its preview ("Verticale") and
// printed through the preview's own printer at its 96 dpi and at a printer's 1200, from the demo and
// from a long register: no date, amount or other word breaks inside itself, and no text lies outside
// the area the printer prints (a group's heading moves whole with its table to the next page). A case for
// each list on each data set; the program prints six lists or more across.
class ListaGirataInVerticale : public ::testing::TestWithParam<std::tuple<bool, std::string>>
{};

TEST_P(ListaGirataInVerticale, TieneIntereDateEImporti)
{
    const auto liste = ListeOrizzontali();
    ASSERT_GE(std::count_if(liste.begin(), liste.end(), [](const auto& voce) { return !std::get<0>(voce); }),
              6);
    const auto& [lungo, lista] = GetParam();
    const QString nome = QString::fromStdString(lista);
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, dati));
    if (lungo) {
        prova::AllungaGiustificativi(*c->DatabaseAperto);
    }
    const PagineNuove aperte;
    QWidget finestra;
    platform::ReportQt report(*c, &finestra);
    report.nomeFileReport = QDir(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report")).filePath(nome);
    report.Esegui();
    auto* anteprima = aperte.Prima();
    ASSERT_NE(anteprima, nullptr);
    GiraInVerticale(*anteprima);
    ASSERT_EQ(anteprima->printer()->pageLayout().orientation(), QPageLayout::Portrait);
    QTextDocument documento;
    documento.setHtml(report.UltimoHtml());
    for (const int risoluzione : {96, 1200}) {
        SCOPED_TRACE(risoluzione);
        const QString pdf = QDir(dati.path()).filePath(QStringLiteral("verticale.pdf"));
        StampaDallAnteprima(*anteprima, risoluzione, pdf);
        const supporto::StampaLetta stampa = supporto::LeggiStampa(pdf);
        const QString stampato = stampa.Testo();
        ASSERT_FALSE(stampato.isEmpty());
        EXPECT_EQ(stampa.FuoriDallArea(15), QList<int>{});
        const QStringList spezzate = supporto::ParoleSpezzate(documento.toPlainText(), stampato);
        static const QRegularExpression cifra(QStringLiteral("\\d"));
        EXPECT_EQ(spezzate.filter(cifra).join(QLatin1Char(' ')).toStdString(), "");
    }
    anteprima->close();
}

// A gtest name of the list's file: its letters and digits, the rest made "_".
std::string NomeDelCaso(const std::string& testo)
{
    std::string nome = testo;
    std::replace_if(
        nome.begin(), nome.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return nome;
}

INSTANTIATE_TEST_SUITE_P(ReportQt, ListaGirataInVerticale, ::testing::ValuesIn(ListeOrizzontali()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, std::string>>& info) {
                             return std::string(std::get<0>(info.param) ? "RegistroLungo_" : "Demo_") +
                                    NomeDelCaso(std::get<1>(info.param));
                         });

} // namespace

namespace {

// Every print lays out its own copy of the document: the register's list turned upright in its preview
// and printed at the preview's 96 dpi, then at a printer's 1200, then at 96 again, prints each time what
// a fresh run of the report prints upright at that resolution (a print that fitted the document itself
// left the next one its smaller text, its break points and its columns).
TEST(ReportQt, OgniStampaDallAnteprimaImpaginaLaSuaCopia)
{
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, dati));
    const QString nome = QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/RPT_ANAGRAFICA_GIUSTIFICATIVI.rpt");
    const QString pdf = QDir(dati.path()).filePath(QStringLiteral("stampa.pdf"));
    std::map<int, QStringList> nuove;
    for (const int risoluzione : {96, 1200}) {
        supporto::ReportDaStampare report(*c);
        report.nomeFileReport = nome;
        report.Esegui();
        ASSERT_NE(report.documento, nullptr);
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(pdf);
        stampante.setResolution(risoluzione);
        stampante.setPageLayout(platform::Report::Impaginazione(false));
        platform::Report::DisegnaPagine(*report.documento, stampante);
        nuove[risoluzione] = supporto::ImprontaPdf(pdf);
        ASSERT_GT(nuove[risoluzione].size(), 1);
    }

    const PagineNuove aperte;

    QWidget finestra;
    platform::ReportQt report(*c, &finestra);
    report.nomeFileReport = nome;
    report.Esegui();
    auto* anteprima = aperte.Prima();
    ASSERT_NE(anteprima, nullptr);
    GiraInVerticale(*anteprima);
    for (const int risoluzione : {96, 1200, 96}) {
        SCOPED_TRACE(risoluzione);
        StampaDallAnteprima(*anteprima, risoluzione, pdf);
        EXPECT_EQ(supporto::DifferenzaStampe(supporto::ImprontaPdf(pdf), nuove[risoluzione]), "");
    }
}

} // namespace

namespace {

// Where a code (letters and digits: a reference, an invoice number) prints broken over lines: a line's end
// may follow each of its separators ("FT-A-4/" "2019-PROT-000013"), and nothing else breaks it. The reader
// gives a hyphen that ends a line as U+FFFE.
QRegularExpression CodiceAiSeparatori(const QString& codice)
{
    QString modello;
    for (const QChar carattere : codice) {
        if (carattere == QLatin1Char('-')) {
            modello += QStringLiteral("[-\\x{FFFE}]\\s*");
        } else if (carattere == QLatin1Char('/') || carattere == QLatin1Char('_') ||
                   carattere == QLatin1Char('.')) {
            modello += QRegularExpression::escape(QString(carattere)) + QStringLiteral("\\s*");
        } else {
            modello += QRegularExpression::escape(QString(carattere));
        }
    }
    return QRegularExpression(modello);
}

// The data of a print of the long codes: its name, what writes it on the demo, a word its print holds, and
// up to which resolution, turned upright, the counterparts' tax codes print whole (0: at none).
struct DatiCodiciLunghi
{
    const char* nome;
    void (*scrivi)(platform::Database&);
    const char* stampato;
    int codiciFiscaliInteriFino;
};

// The counterparts' tax codes the documents print, but those that number a document too.
QStringList CodiciFiscali(platform::Database& db)
{
    platform::Istruzione lettura(db,
                                 QStringLiteral("SELECT DISTINCT Riferimento_CodFisc FROM Giustificativi "
                                                "WHERE Riferimento_CodFisc NOT IN (SELECT NumFattura FROM "
                                                "Giustificativi WHERE NumFattura IS NOT NULL)"));
    QStringList codici;
    while (lettura.Avanza()) {
        codici << lettura.Valore(0).toString();
    }
    return codici;
}

void ScriveImportiDiSetteCifre(platform::Database& db)
{
    prova::ScriveImportiNelleDescrizioni(db, false);
}

void ScriveImportiDiTrediciCifre(platform::Database& db)
{
    prova::ScriveImportiNelleDescrizioni(db, true);
}

constexpr DatiCodiciLunghi CodiciLunghi[] = {
    {"CodiciConSeparatori", prova::AllungaCodiciEImporti, "PROT", 1200},
    {"CodiciSenzaSeparatori", prova::NumeraConCodiciSenzaSeparatori, "IBAN", 96},
    {"IbanComeNumeriDiFattura", prova::NumeraConIban, "IBAN", 0},
    {"IbanNelPagamento", prova::ScriveIbanNelPagamento, "IBAN", 96},
    {"ImportiNelleDescrizioni", ScriveImportiDiSetteCifre, "SALDO", 0},
    {"ImportiDiTrediciCifre", ScriveImportiDiTrediciCifre, "SALDO", 0},
    {"ParoleLargheInTesta", prova::ScriveParoleLargheInTesta, "IBAN", 0},
    {"CodiciFiscaliLarghi", prova::ScriveCodiciFiscaliLarghi, "IBAN", 0},
};

// The register and the project's list printed through their preview's printer at its 96 dpi and at a
// printer's 300 and 1200 (the layout rounds the columns otherwise at each), across and turned upright, with
// long codes: invoice numbers with separators ("FT-A-4/2019-PROT-000013") and amounts over a million; or a
// few codes without a separator together (an IBAN, two tax codes and a 29-character number as invoice
// numbers) beside the IBAN in the payment text of most documents; the same with every invoice numbered with
// an IBAN; the demo with only the IBAN in the payment text; the codes without a separator with descriptions
// and references holding amounts and dates beside brackets, signs and stops ("ACCONTO (1.234.567,89) DEL
// 15/03/2023"), of seven digits or of thirteen; such codes in every document, amounts of tens of millions
// and text of words whose first letters are wide ("CONSULENZA FORMAZIONE NOLEGGIO"), which the page holds
// only with the text columns at their readable room; or the same with tax codes of wide letters
// ("WWWWWW80A01H501U"), which the page holds only with the codes kept to nothing; each beside the flat-rate
// documents the program's start writes again ("1001_A9001_CIF", the operator's VAT number as tax code). No
// number breaks, in either orientation, wherever it stands (a VAT number, an amount in a description), and
// upright the counterparts' tax codes print whole, beside the codes too wide for the page that break, where
// the page holds them with the other codes on two lines.
// Upright, every column of text keeps room for a readable word: a word of up to six letters prints whole,
// and a longer one that breaks puts six letters or more on each line but its last; a code with separators
// breaks only after them, nothing lies outside the area the printer prints, and the list takes at most
// twice the pages it takes across. A case for each list on each data set.
class ListaConCodiciLunghi : public ::testing::TestWithParam<std::tuple<std::size_t, std::string>>
{};

TEST_P(ListaConCodiciLunghi, GirataInVerticaleRestaLeggibile)
{
    static const QRegularExpression corta(QStringLiteral("^\\D{1,6}$"));
    static const QRegularExpression dataOImporto(
        QStringLiteral("^((\\d{2}/)?\\d{2}/\\d{4}|[\\d.]+,\\d{2})$"));
    static const QRegularExpression codice(QStringLiteral("^(?=.*\\d)(?=.*[A-Za-z])"));
    static const QRegularExpression separatore(QStringLiteral("[-/_.]"));
    static const QRegularExpression cifra(QStringLiteral("\\d"));
    const auto [indice, nome] = GetParam();
    const DatiCodiciLunghi& caso = CodiciLunghi[indice];
    QTemporaryDir dati;
    supporto::ContestoDiProva c;
    ASSERT_TRUE(supporto::ApriDemo(c, dati));
    caso.scrivi(*c->DatabaseAperto);
    // The program's start writes again the flat-rate documents the update overwrote.
    rules::CreaGiustificativiCIF(*c);
    const QStringList codiciFiscali = CodiciFiscali(*c->DatabaseAperto);
    const QString pdf = QDir(dati.path()).filePath(QStringLiteral("lista.pdf"));
    const PagineNuove aperte;
    QWidget finestra;
    platform::ReportQt report(*c, &finestra);
    report.nomeFileReport =
        QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/") + QString::fromStdString(nome);
    report.Esegui();
    auto* anteprima = aperte.Prima();
    ASSERT_NE(anteprima, nullptr);
    QTextDocument documento;
    documento.setHtml(report.UltimoHtml());
    const QString testo = documento.toPlainText();
    std::map<int, qsizetype> orizzontali;
    for (const int risoluzione : {96, 300, 1200}) {
        SCOPED_TRACE("orizzontale, " + std::to_string(risoluzione));
        StampaDallAnteprima(*anteprima, risoluzione, pdf);
        const supporto::StampaLetta stampa = supporto::LeggiStampa(pdf);
        orizzontali[risoluzione] = stampa.pagine.size();
        EXPECT_EQ(supporto::NumeriSpezzati(testo, stampa.Testo()).toStdString(), "");
    }
    GiraInVerticale(*anteprima);
    for (const int risoluzione : {96, 300, 1200}) {
        SCOPED_TRACE("verticale, " + std::to_string(risoluzione));
        StampaDallAnteprima(*anteprima, risoluzione, pdf);
        const supporto::StampaLetta stampa = supporto::LeggiStampa(pdf);
        const QString stampato = stampa.Testo();
        ASSERT_TRUE(stampato.contains(QLatin1String(caso.stampato))) << stampato.left(2000).toStdString();
        const QStringList spezzate = supporto::ParoleSpezzate(testo, stampato);
        EXPECT_EQ(spezzate.filter(corta).join(QLatin1Char(' ')).toStdString(), "");
        QStringList strette;
        for (const auto& [parola, lettere] : supporto::RigheCorteDelleParoleSpezzate(testo, stampato)) {
            if (lettere < 6 && !parola.contains(cifra)) {
                strette << QStringLiteral("%1 (%2)").arg(parola).arg(lettere);
            }
        }
        EXPECT_EQ(strette.join(QLatin1Char(' ')).toStdString(), "");
        EXPECT_EQ(spezzate.filter(dataOImporto).join(QLatin1Char(' ')).toStdString(), "");
        EXPECT_EQ(supporto::NumeriSpezzati(testo, stampato).toStdString(), "");
        if (risoluzione <= caso.codiciFiscaliInteriFino) {
            QStringList fiscaliSpezzati;
            for (const QString& parola : spezzate) {
                if (codiciFiscali.contains(parola)) {
                    fiscaliSpezzati << parola;
                }
            }
            EXPECT_EQ(fiscaliSpezzati.join(QLatin1Char(' ')).toStdString(), "");
        }
        QStringList codiciSpezzati;
        for (const QString& parola : spezzate.filter(codice).filter(separatore)) {
            if (!CodiceAiSeparatori(parola).match(stampato).hasMatch()) {
                codiciSpezzati << parola;
            }
        }
        EXPECT_EQ(codiciSpezzati.join(QLatin1Char(' ')).toStdString(), "");
        EXPECT_EQ(stampa.FuoriDallArea(15), QList<int>{});
        EXPECT_LE(stampa.pagine.size(), 2 * orizzontali[risoluzione]);
    }
    anteprima->close();
}

INSTANTIATE_TEST_SUITE_P(
    ReportQt, ListaConCodiciLunghi,
    ::testing::Combine(::testing::Range(std::size_t{0}, std::size(CodiciLunghi)),
                       ::testing::Values(std::string("RPT_ANAGRAFICA_GIUSTIFICATIVI.rpt"),
                                         std::string("RPT_GIUSTIFICATIVI.rpt"))),
    [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::string>>& info) {
        return std::string(CodiciLunghi[std::get<0>(info.param)].nome) + "_" +
               NomeDelCaso(std::get<1>(info.param));
    });

} // namespace
