#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "ServiziRegioneProva.h"
#include "support/AttesaServizi.h"
#include "support/ContenutoDatabase.h"
#include "platform/Contesto.h"
#include "platform/Database.h"
#include "platform/RichiestaServizio.h"
#include "support/MessaggiScriptati.h"

namespace supporto {

// The faults of a server that every service is tried under, by the name a test's trace shows.
struct GuastoDelServer
{
    strumenti::Guasto guasto;
    const char* nome;
};

inline const std::vector<GuastoDelServer>& GuastiDelServer()
{
    static const std::vector<GuastoDelServer> guasti = {
        {strumenti::Guasto::Rifiuto, "rifiuto"},
        {strumenti::Guasto::PaginaHtml, "pagina HTML"},
        {strumenti::Guasto::Interruzione, "connessione interrotta"},
        {strumenti::Guasto::Silenzio, "tempo scaduto"},
        {strumenti::Guasto::Vuota, "risposta vuota"},
        {strumenti::Guasto::Enorme, "risposta di 10 MB"},
    };
    return guasti;
}

// The services' wait a run under a fault gets: the short one where the server never answers and the
// wait is what ends the request; for every other fault one that a busy machine does not reach before
// the answer, its size limit or its drop.
inline int AttesaPerGuasto(strumenti::Guasto guasto)
{
    return guasto == strumenti::Guasto::Silenzio ? AttesaBreve : AttesaLunga;
}

// Every file under a folder, by its path from there, to tell that a failed request left no file
// behind (the page of a server's error excepted: it is the one file the services write then).
inline QStringList FileSotto(const QString& cartella, bool anchePaginaErrore = false)
{
    QStringList file;
    QDirIterator giro(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (giro.hasNext()) {
        const QString relativo = QDir(cartella).relativeFilePath(giro.next());
        if (anchePaginaErrore || relativo != QLatin1String("ErrServer.html")) {
            file << relativo;
        }
    }
    file.sort();
    return file;
}

// A failure is told once: after the questions answered before the request (domande), exactly one
// message, with that title and the critical icon, in the program's own words (no English text of
// the network layer), its lines ended by CR LF.
inline void ExpectUnSoloMessaggio(const MessaggiScriptati& messaggi, const QString& titolo,
                                  std::size_t domande = 0)
{
    ASSERT_EQ(messaggi.Mostrati().size(), domande + 1) << messaggi.Elenco();
    const MessaggioMostrato& messaggio = messaggi.Mostrati().back();
    EXPECT_EQ(messaggio.titolo, titolo) << messaggio.testo.toStdString();
    EXPECT_EQ(messaggio.icona, platform::Icona::Critico) << messaggio.testo.toStdString();
    EXPECT_FALSE(messaggio.testo.contains(QRegularExpression(QStringLiteral("(^|[^\\r])\\n"))))
        << messaggio.testo.toStdString();
    static const QRegularExpression inglese(
        QStringLiteral("\\b(Connection|closed|refused|timed out|canceled|Host|Unknown|error)\\b"));
    EXPECT_FALSE(messaggio.testo.contains(inglese)) << messaggio.testo.toStdString();
    // A message box quotes a few lines of an answer, never a page of it.
    EXPECT_LT(messaggio.testo.size(), 2000) << messaggio.testo.left(300).toStdString();
}

// What a service must say under a fault: the title of its one message and words it holds.
struct AttesoPerGuasto
{
    QString titolo;
    QString frammento;
};
using AttesiPerGuasto = std::map<strumenti::Guasto, AttesoPerGuasto>;

// Runs a service once under each fault of the server, set on the path (or a bridge's target path),
// with the context's wait for that fault (AttesaPerGuasto), and checks each run: one message as
// expected (after the questions answered before it), the database and the folder as they were, but
// for the error page an HTML answer leaves ("ERRORE").
inline void ProvaOgniGuasto(strumenti::ServiziRegioneProva& servizi, const std::string& percorso,
                            platform::Contesto& ctx, MessaggiScriptati& messaggi, platform::Database& database,
                            const QString& cartella, const AttesiPerGuasto& attesi,
                            const std::function<void()>& prova, std::size_t domande = 0)
{
    for (const GuastoDelServer& guasto : GuastiDelServer()) {
        SCOPED_TRACE(guasto.nome);
        const AttesaServiziImpostata attesa(ctx, AttesaPerGuasto(guasto.guasto));
        servizi.ImpostaGuasto(percorso, guasto.guasto);
        const QString pagina = QDir(cartella).filePath(QStringLiteral("ErrServer.html"));
        QFile::remove(pagina);
        messaggi.Azzera();
        const auto contenuto = ContenutoDatabase(database);
        const QStringList file = FileSotto(cartella);

        prova();

        const AttesoPerGuasto& atteso = attesi.at(guasto.guasto);
        ExpectUnSoloMessaggio(messaggi, atteso.titolo, domande);
        if (!messaggi.Mostrati().empty()) {
            EXPECT_TRUE(messaggi.Mostrati().back().testo.contains(atteso.frammento))
                << messaggi.Mostrati().back().testo.toStdString();
        }
        EXPECT_EQ(ContenutoDatabase(database), contenuto);
        EXPECT_EQ(FileSotto(cartella), file);
        EXPECT_EQ(QFile::exists(pagina), atteso.titolo == QLatin1String("ERRORE"));
    }
    servizi.ImpostaGuasto(percorso, strumenti::Guasto::Nessuno);
}

// The path of a service of the stand-in ("serTORVEXIN_ListaPratiche.jsp"), as a fault is set on it.
inline std::string PercorsoServizio(const char* servizio)
{
    return (QString::fromLatin1(strumenti::ServiziRegioneProva::PercorsoBase) + QStringLiteral("TORVEXIN/") +
            QString::fromLatin1(servizio))
        .toStdString();
}

// Runs a service once against the stand-in's answer without end on the path (or a bridge's target
// path), and checks the run: after the questions answered before it (domande), the transfer error
// saying that the answer passed the service's limit, in the program's own words, followed only by
// the notices the service adds after any failure (seguiti); the database (when given) and the folder
// (when given) as they were; and the stream cut soon after the limit: what the server sent is what
// the program read, but for what the connection's buffers held when it closed. The wait is the long
// one, so that the limit comes first on a busy machine.
inline void ProvaRispostaSenzaFine(strumenti::ServiziRegioneProva& servizi, const std::string& percorso,
                                   platform::Contesto& ctx, MessaggiScriptati& messaggi,
                                   platform::Database* database, const QString& cartella, qint64 limite,
                                   const std::function<void()>& prova, std::size_t domande = 0,
                                   std::size_t seguiti = 0)
{
    std::optional<AttesaServiziImpostata> attesa(std::in_place, ctx, AttesaLunga);
    servizi.ImpostaGuasto(percorso, strumenti::Guasto::SenzaFine);
    messaggi.Azzera();
    const std::map<QString, QStringList> contenuto =
        database != nullptr ? ContenutoDatabase(*database) : std::map<QString, QStringList>();
    const QStringList file = cartella.isEmpty() ? QStringList() : FileSotto(cartella);
    const std::size_t prima = servizi.InviatiSenzaFine();

    prova();

    const std::size_t inviati = servizi.InviatiSenzaFine() - prima;
    servizi.ImpostaGuasto(percorso, strumenti::Guasto::Nessuno);
    attesa.reset();

    ASSERT_EQ(messaggi.Mostrati().size(), domande + 1 + seguiti) << messaggi.Elenco();
    const MessaggioMostrato& errore = messaggi.Mostrati().at(domande);
    EXPECT_EQ(errore.titolo, QStringLiteral("Errore di trasmissione"));
    EXPECT_EQ(errore.icona, platform::Icona::Critico);
    const QString dimensione = limite % (qint64(1) << 20) == 0 ? QStringLiteral("%1 MB").arg(limite >> 20)
                                                               : QStringLiteral("%1 KB").arg(limite >> 10);
    EXPECT_TRUE(errore.testo.startsWith(
        QStringLiteral("Si è verificato un errore in trasmissione, 12152 : Risposta del server non valida: "
                       "supera la dimensione massima prevista per questo servizio (%1)")
            .arg(dimensione)))
        << errore.testo.toStdString();
    if (database != nullptr) {
        EXPECT_EQ(ContenutoDatabase(*database), contenuto);
    }
    if (!cartella.isEmpty()) {
        EXPECT_EQ(FileSotto(cartella), file);
    }
    EXPECT_GT(inviati, static_cast<std::size_t>(limite));
    EXPECT_LT(inviati, static_cast<std::size_t>(limite) + (std::size_t(16) << 20));
}

} // namespace supporto
