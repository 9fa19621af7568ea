/*
 * Answers three check-list requests from data held in memory: an operation's record, a number and
 * a bundle of lines. A request first meets the fault that ServerProva holds for its path, then the
 * behaviour chosen for its service, and only then reads the data. One mutex guards that data, so
 * the setters may change it between requests while the server runs. The handlers point to this
 * object and to the stop flag, so both must outlive them.
 */
#include "CheckListProva.h"

#include <chrono>
#include <thread>

#include <QDir>
#include <QFile>

#include <httplib.h>

#include "GuastiProva.h"

#include "ServiziRegioneProva.h"

namespace strumenti {

namespace {

const char* const Testo = "text/plain; charset=windows-1252";

// One byte per character, as the declared charset needs: Latin-1 and windows-1252 agree on the
// accented letters used here, so "è" leaves as the single byte E8.
std::string Ansi(const QString& testo)
{
    return testo.toLatin1().toStdString();
}

// Both "%1" places take the id and "%2" takes the id plus 800000: id 1234 gives a record that
// starts with "#1234#" and ends with "#801234#".
QString RecordDemo(long id)
{
    return QStringLiteral("#%1#,#ASSE-DEMO#,#OPERAZIONE DIMOSTRATIVA %1 (FITTIZIA)#,#125000.50#,#01/03/2021#,"
                          "#31/12/2021#,#%2#")
        .arg(id)
        .arg(id + 800000);
}

} // namespace

// Adds to the operations already known; an id met again gets the demo record in place of the one
// it had. A file that cannot be opened leaves the map as it was, without an error.
void CheckListProva::CaricaDemo(const QString& cartellaDemo)
{
    QFile file(QDir(cartellaDemo).filePath(QStringLiteral("QV_CodiceCUPeIdOperazione.txt")));
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    std::lock_guard<std::mutex> blocco(m_blocco);
    for (const QByteArray& riga : file.readAll().split('\n')) {
        const QList<QByteArray> campi = riga.trimmed().split(',');
        if (campi.size() > 2) {
            // The id is the third field without its "#" signs: "#A#,#B#,#1234#" gives 1234. Text
            // that is not a number converts to 0, so a heading line is skipped by the test below.
            const long id = QString::fromLatin1(campi.at(2)).remove(QLatin1Char('#')).toLong();
            if (id != 0) {
                m_operazioni[id] = RecordDemo(id);
            }
        }
    }
}

// The record is passed without a line ending, since the handler adds it.
void CheckListProva::ImpostaOperazione(long id, const QString& record)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_operazioni[id] = record;
}

void CheckListProva::ImpostaNumero(const QString& numero)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_numero = numero;
}

void CheckListProva::ImpostaRigheLista(const QStringList& righe)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_righe = righe;
}

QStringList CheckListProva::RigheListaDemo()
{
    // Invented controls, deliberately listed out of their position order.
    return {QStringLiteral("#01/03/2021#,#CRE#,#102#,#2#,#Controllo fittizio: il registro delle presenze "
                           "dimostrativo è firmato#,#C#,#1#,#Controllo Amministrativo#,#C02#,#12#,#Registri#,#N#,#L#"),
            QStringLiteral("#01/03/2021#,#CRE#,#101#,#1#,#Controllo fittizio: la convenzione dimostrativa è "
                           "agli atti#,#C#,#1#,#Controllo Amministrativo#,#C01#,#11#,#Atti#,#S#,#L#"),
            QStringLiteral("#01/03/2021#,#CRE#,#103#,#3#,#Controllo fittizio: le spese dimostrative sono "
                           "quietanzate#,#CO#,#2#,#Controllo Finanziario#,#CO01#,#21#,#Spese#,#N#,#L#"),
            QStringLiteral("#01/03/2021#,#CRE#,#104#,#4#,#Controllo fittizio: l'aula dimostrativa è "
                           "attrezzata#,#R#,#3#,#Controllo Fisico Tecnico#,#R01#,#31#,#Sede#,#N#,#L#")};
}

// Built from the same constants that Registra uses for its routes, so the addresses a client reads
// and those the server answers cannot drift apart.
QString CheckListProva::Chiavi()
{
    return QStringLiteral("SCARICOANAGOPERAZIONE=") + QString::fromLatin1(PercorsoAnagrafica) +
           QStringLiteral("\nSCARICO_NUM_CHECK_LIST=") + QString::fromLatin1(PercorsoNumero) +
           QStringLiteral("\nSCARICO_ITEM_CHECK_LIST=") + QString::fromLatin1(PercorsoVoci) + QLatin1Char('\n');
}

void CheckListProva::Registra(
    ServerProva& server, const std::string& base, const std::atomic<bool>& fermo,
    std::function<Comportamento(const std::string&)> comportamento,
    std::function<void(const std::string&, const std::string&, const std::string&, const std::string&)>
        annota)
{
    // Records the request and answers a failure when the service is told to fail; true when answered.
    auto fallisce = [&fermo, comportamento, annota](const std::string& servizio, const httplib::Request& richiesta,
                                                    httplib::Response& risposta) {
        // Noted before the answer is chosen, so that failed and slow requests are recorded too,
        // the slow ones as soon as they arrive.
        annota(richiesta.path, richiesta.body, richiesta.get_header_value("Content-Type"),
               richiesta.get_header_value("Authorization"));
        switch (comportamento(servizio)) {
        case Comportamento::ParolaErrore:
            // The status is left alone: the client can tell this failure only from the text of the
            // body.
            risposta.set_content("ERRORE: servizio check list non disponibile", Testo);
            return true;
        case Comportamento::PaginaHtml:
            risposta.status = 500;
            risposta.set_content("<html><body><h1>Errore interno del server</h1></body></html>", "text/html");
            return true;
        case Comportamento::Lento:
            // At most 600 waits of 50 ms, about 30 seconds; the flag is read at each turn so that
            // a stop need not wait for the rest.
            for (int i = 0; i < 600 && !fermo; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            risposta.set_content("", Testo);
            return true;
        default:
            return false;
        }
    };
    server.Post(base + PercorsoAnagrafica, [this, fallisce](const httplib::Request& richiesta, httplib::Response& risposta) {
        if (fallisce("anagoperazione", richiesta, risposta)) {
            return;
        }
        // A missing or non-numeric parameter becomes 0, an id that CaricaDemo never stores.
        const long id = QString::fromStdString(richiesta.get_param_value("idoperaz")).toLong();
        // Taken only after the failure check, so a slow answer does not keep the setters or the
        // other services waiting.
        std::lock_guard<std::mutex> blocco(m_blocco);
        const auto trovata = m_operazioni.find(id);
        risposta.set_content(trovata == m_operazioni.end() ? std::string("ERRORE: operazione sconosciuta")
                                                           : Ansi(trovata->second + QStringLiteral("\r\n")),
                             Testo);
    });
    server.Post(base + PercorsoNumero, [this, fallisce](const httplib::Request& richiesta, httplib::Response& risposta) {
        if (fallisce("numchecklist", richiesta, risposta)) {
            return;
        }
        std::lock_guard<std::mutex> blocco(m_blocco);
        risposta.set_content(Ansi(QLatin1Char('#') + m_numero + QStringLiteral("#\r\n")), Testo);
    });
    server.Post(base + PercorsoVoci, [this, fallisce](const httplib::Request& richiesta, httplib::Response& risposta) {
        if (fallisce("itemchecklist", richiesta, risposta)) {
            return;
        }
        std::lock_guard<std::mutex> blocco(m_blocco);
        // The file name, the records, then "EOF", each on its own line; with no records the name
        // is followed at once by "EOF".
        QString bundle = QStringLiteral("ListaCheck.txt\r\n");
        for (const QString& riga : m_righe) {
            bundle += riga + QStringLiteral("\r\n");
        }
        risposta.set_content(Ansi(bundle + QStringLiteral("EOF\r\n")), Testo);
    });
}

} // namespace strumenti
