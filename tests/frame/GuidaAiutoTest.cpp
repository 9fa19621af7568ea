#include <set>

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QPdfDocument>
#include <QRegularExpression>

namespace {

QString Leggi(const QString& percorso)
{
    QFile file(percorso);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << percorso.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Every help topic number the windows use: a number handed to MostraAiuto, or given to a name of a
// help topic ("ContestoAiuto", "m_contestoAiuto", "ArgomentoAiuto", ...).
std::set<int> ArgomentiNeiSorgenti()
{
    const QRegularExpression chiamata(QStringLiteral(R"(MostraAiuto\s*\([^,()]+,\s*(\d+)\s*\))"));
    const QRegularExpression nome(QStringLiteral(R"((?:contesto|argomento)aiuto\w*\s*(?:=|\{)\s*(\d+))"),
                                  QRegularExpression::CaseInsensitiveOption);
    std::set<int> numeri;
    QDirIterator file(QStringLiteral(ORVALDA_SORGENTI), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                      QDir::Files, QDirIterator::Subdirectories);
    while (file.hasNext()) {
        const QString testo = Leggi(file.next());
        for (const QRegularExpression* espressione : {&chiamata, &nome}) {
            QRegularExpressionMatchIterator trovati = espressione->globalMatch(testo);
            while (trovati.hasNext()) {
                // 0 is a window's "no topic", as a name's starting value.
                if (const int numero = trovati.next().captured(1).toInt(); numero != 0) {
                    numeri.insert(numero);
                }
            }
        }
    }
    return numeri;
}

} // namespace

// F1 and the help buttons open the index at the window's topic: each topic a window uses has its
// anchor, with a text saying what the window does.
TEST(GuidaAiuto, OgniArgomentoUsatoNeiSorgentiHaLaSuaAncora)
{
    const std::set<int> argomenti = ArgomentiNeiSorgenti();
    // The scan finds the topics it must: the start window's, a constant's, a literal's, an assignment's.
    for (const int noto : {20001, 30700, 30001, 21400}) {
        EXPECT_TRUE(argomenti.count(noto) == 1) << noto;
    }
    const QString indice = Leggi(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/HTML/index.html"));
    for (const int argomento : argomenti) {
        const QRegularExpression ancora(
            QStringLiteral(R"(<dt id="%1">[^<]+</dt>\s*<dd>([^<]{20,}))").arg(argomento));
        EXPECT_TRUE(ancora.match(indice).hasMatch()) << "argomento " << argomento;
    }
}

// The guide the F1 message names is laid out at build time from the same pages.
TEST(GuidaAiuto, LaGuidaInPdfRaccoglieLePagine)
{
    QPdfDocument guida;
    ASSERT_EQ(guida.load(QStringLiteral(ORVALDA_GUIDA_PDF)), QPdfDocument::Error::None);
    ASSERT_GE(guida.pageCount(), 3);
    QString testo;
    for (int pagina = 0; pagina < guida.pageCount(); ++pagina) {
        testo += guida.getAllText(pagina).text() + QLatin1Char('\n');
    }
    testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (const char* atteso : {"NOTE PER LA COMPILAZIONE DEL RENDICONTO", "Argomenti per finestra",
                               "Elenco con ricerca", "Rilevazione Spese - Quote Parte"}) {
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso;
    }
}
