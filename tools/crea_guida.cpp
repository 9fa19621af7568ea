// Builds the guide "NOTE PER LA COMPILAZIONE DEL RENDICONTO.pdf" from the help pages: the index
// first, then the other pages by name, each from a new page, laid out by the report runner's PDF
// writer. The windows' F1 names this file, so it is made from the same pages the help buttons open.

#include <cstdio>

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>

#include "ContestoSenzaFinestre.h"
#include "platform/Errore.h"
#include "platform/Report.h"

namespace {

const QString TitoloGuida = QStringLiteral("NOTE PER LA COMPILAZIONE DEL RENDICONTO");

QString LeggiPagina(const QString& percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        throw platform::Errore(platform::Errore::FileNonTrovato,
                               QStringLiteral("Impossibile leggere ") + percorso);
    }
    return QString::fromUtf8(file.readAll());
}

// The part of a page between two tags, without them; empty when the page lacks them.
QString Parte(const QString& pagina, const QString& tag)
{
    const QRegularExpression espressione(QStringLiteral("<%1[^>]*>(.*)</%1>").arg(tag),
                                         QRegularExpression::DotMatchesEverythingOption |
                                             QRegularExpression::CaseInsensitiveOption);
    return espressione.match(pagina).captured(1);
}

// One HTML page of every help page: the index's style, a title page, then each page's body.
QString ComponiGuida(const QString& cartella)
{
    const QDir dir(cartella);
    QStringList nomi = dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    if (!nomi.removeOne(QStringLiteral("index.html"))) {
        throw platform::Errore(platform::Errore::FileNonTrovato,
                               QStringLiteral("Pagina index.html mancante in ") + cartella);
    }
    nomi.prepend(QStringLiteral("index.html"));
    const QString indice = LeggiPagina(dir.filePath(nomi.first()));
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>") + TitoloGuida +
                   QStringLiteral("</title><style>") + Parte(indice, QStringLiteral("style")) +
                   QStringLiteral("</style></head><body><h1>") + TitoloGuida + QStringLiteral("</h1>");
    for (const QString& nome : nomi) {
        html += QStringLiteral("<div style=\"page-break-before: always\">") +
                Parte(LeggiPagina(dir.filePath(nome)), QStringLiteral("body")) + QStringLiteral("</div>");
    }
    return html + QStringLiteral("</body></html>");
}

} // namespace

int main(int argc, char* argv[])
{
    strumenti::SenzaSchermo();
    QGuiApplication applicazione(argc, argv);
    QCommandLineParser parametri;
    parametri.setApplicationDescription(QStringLiteral("Scrive la guida in PDF dalle pagine di aiuto."));
    parametri.addHelpOption();
    parametri.addPositionalArgument(QStringLiteral("cartella"), QStringLiteral("La cartella delle pagine."));
    parametri.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Il file PDF da scrivere."));
    parametri.process(applicazione);
    if (parametri.positionalArguments().size() != 2) {
        parametri.showHelp(2);
    }
    try {
        QTextDocument documento;
        documento.setHtml(ComponiGuida(parametri.positionalArguments().at(0)));
        documento.setMetaInformation(QTextDocument::DocumentTitle, TitoloGuida);
        platform::Report::ScriviPdf(documento, parametri.positionalArguments().at(1), false);
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "crea_guida: %ld - %s\n", errore.Numero(), qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
