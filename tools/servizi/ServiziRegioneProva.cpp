#include "ServiziRegioneProva.h"

#include <chrono>
#include <csignal>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace strumenti {

namespace {

// The reference-table files of the demo set; every other data file belongs to the project.
const QStringList FileTabelle = {
    QStringLiteral("asse.txt"),
    QStringLiteral("azione.txt"),
    QStringLiteral("causalesoppressione.txt"),
    QStringLiteral("cittadinanza_persone.txt"),
    QStringLiteral("condattuale.txt"),
    QStringLiteral("direttiva.txt"),
    QStringLiteral("fasciaeta.txt"),
    QStringLiteral("misura.txt"),
    QStringLiteral("modpag.txt"),
    QStringLiteral("sintsogg.txt"),
    QStringLiteral("statoavanzamento.txt"),
    QStringLiteral("tiposcuolaabb.txt"),
    QStringLiteral("tiposvantaggio.txt"),
    QStringLiteral("titstudio.txt"),
    QStringLiteral("direttivemultiop.txt"),
    QStringLiteral("provinceindir.txt"),
    QStringLiteral("vocispesa.txt"),
    QStringLiteral("gruppispesa.txt"),
    QStringLiteral("speseammesse.txt"),
    QStringLiteral("ritirodestinatario.txt"),
    QStringLiteral("vocicostodirettivasportello.txt"),
    QStringLiteral("periodidichiarazione.txt"),
};

const char* const Crlf = "\r\n";

// How long the stand-in waits for a client that neither takes the answer nor sends the rest of its
// request before it drops the connection: the program's own default wait (CONNESSIONE/AttesaServizi).
// A client starved of a processor on a busy machine reads nothing for seconds; the library's 5 s would
// cut an answer the client still waits for, a drop the program then rightly reports.
constexpr auto AttesaCliente = std::chrono::seconds(120);

// One file of a bundle: its name line, its record lines, "EOF".
void AggiungiFile(QByteArray& bundle, const QString& nome, const QByteArray& contenuto)
{
    bundle += nome.toLatin1() + Crlf;
    // Accepts LF and CRLF input alike and drops empty lines: "a\r\n\r\nb\n" goes out as
    // "a\r\nb\r\n". The record bytes are passed on without conversion; the file name alone is
    // turned into Latin-1.
    for (QByteArray riga : contenuto.split('\n')) {
        if (riga.endsWith('\r')) {
            riga.chop(1);
        }
        if (!riga.isEmpty()) {
            bundle += riga + Crlf;
        }
    }
    // Written for empty content too, so a file without records still takes two lines, its name and
    // the end mark.
    bundle += QByteArray("EOF") + Crlf;
}

// The size before the first "#", as the services announce it.
std::string ConDimensione(const QByteArray& carico)
{
    // The size counts the bytes after the "#", not the digits or the "#" itself: "EOF\r\n" becomes
    // "5#EOF\r\n".
    return std::to_string(carico.size()) + "#" + carico.toStdString();
}

// A bundle as a server or a proxy that truncates or pads its own output sends it: the whole
// bundle's size announced, then one byte more, or the data cut at a line end: right after the name
// line of the last file, or after the first record line of the last file that has one.
std::string Alterato(const QByteArray& bundle, Comportamento comportamento)
{
    // The size is that of the intact bundle in all three cases, so it disagrees with what follows
    // it, which is how a receiver can notice the damage.
    const std::string annunciata = std::to_string(bundle.size()) + "#";
    if (comportamento == Comportamento::ByteInPiu) {
        return annunciata + bundle.toStdString() + "\n";
    }
    qsizetype taglio = 0;
    // What the next line is: a file's name, its first record line, or a later one.
    enum
    {
        Nome,
        PrimaRiga,
        AltraRiga
    } attesa = Nome;
    // The whole bundle is walked and the cut moves at each match, so the last match wins. For
    // "a.txt\r\n#1#\r\nEOF\r\n", 17 bytes, TagliatoDopoNome cuts at 7 and sends "17#a.txt\r\n",
    // while TagliatoDopoRiga cuts at 12 and keeps "#1#\r\n" as well. With no match the cut stays
    // at 0 and the size goes out alone.
    for (qsizetype inizio = 0; inizio < bundle.size();) {
        // Needs every line to end with CRLF, as AggiungiFile writes them: the 2 steps over that
        // end, and a line without it would leave the loop no position to move on to.
        const qsizetype fine = bundle.indexOf(Crlf, inizio) + 2;
        const bool eof = bundle.mid(inizio, fine - inizio) == "EOF\r\n";
        if ((attesa == Nome && comportamento == Comportamento::TagliatoDopoNome) ||
            (attesa == PrimaRiga && !eof && comportamento == Comportamento::TagliatoDopoRiga)) {
            taglio = fine;
        }
        // A file without records goes from its name straight to "EOF" and back to Nome; the eof
        // test above keeps that end mark from being taken for a first record line.
        attesa = eof ? Nome : attesa == Nome ? PrimaRiga : AltraRiga;
        inizio = fine;
    }
    return annunciata + bundle.left(taglio).toStdString();
}

// The record lines of a file, without their ends.
QList<QByteArray> Righe(const QByteArray& contenuto)
{
    // Splits and drops lines by the same rules as AggiungiFile, so the constructor examines the
    // very lines that a bundle would carry.
    QList<QByteArray> righe;
    for (QByteArray riga : contenuto.split('\n')) {
        if (riga.endsWith('\r')) {
            riga.chop(1);
        }
        if (!riga.isEmpty()) {
            righe << riga;
        }
    }
    return righe;
}

// The fields of a record line "#a#,#b#,...".
QStringList Campi(const QByteArray& riga)
{
    // One "#" comes off each end, and the inner "#,#" then separates the fields, empty ones
    // included: "#1#,##,#A#" gives "1", "" and "A". An empty line gives a single empty field, so
    // callers check the size before they read a later one.
    QString testo = QString::fromLatin1(riga.trimmed());
    if (testo.startsWith(QLatin1Char('#'))) {
        testo.remove(0, 1);
    }
    if (testo.endsWith(QLatin1Char('#'))) {
        testo.chop(1);
    }
    return testo.split(QStringLiteral("#,#"));
}

// The values of a form body ("a=1&b=2"), or of the query a bridge's body carries after its "?".
std::map<QString, QString> CampiModulo(const std::string& corpo)
{
    const std::size_t domanda = corpo.find('?');
    const QByteArray modulo =
        QByteArray::fromStdString(domanda == std::string::npos ? corpo : corpo.substr(domanda + 1));
    std::map<QString, QString> campi;
    for (const QByteArray& coppia : modulo.split('&')) {
        const qsizetype uguale = coppia.indexOf('=');
        // A pair needs a name and an "=": "pratica=" is kept with an empty value, while "x" or
        // "=1" is skipped. When a name is repeated, the last value stays.
        if (uguale > 0) {
            campi[QString::fromLatin1(coppia.left(uguale))] =
                QString::fromLatin1(QByteArray::fromPercentEncoding(coppia.mid(uguale + 1)));
        }
    }
    return campi;
}

const char* const TestoSemplice = "text/plain; charset=windows-1252";

} // namespace

ServiziRegioneProva::ServiziRegioneProva(const QString& cartellaDemo)
{
    CheckList.CaricaDemo(cartellaDemo);
    std::vector<std::pair<QString, QByteArray>> filePratica;
    const QDir cartella(cartellaDemo);
    // Sorting by name fixes the order of the files inside the bundles, so that the same folder
    // gives the same answers at each run.
    for (const QFileInfo& file : cartella.entryInfoList(QDir::Files, QDir::Name)) {
        // The folder's notes hold no records; let through, they would become one more file in
        // every project's bundle.
        if (file.fileName().compare(QLatin1String("LEGGIMI.txt"), Qt::CaseInsensitive) == 0) {
            continue;
        }
        QFile lettura(file.filePath());
        // A file that cannot be opened is left out without a report, and the answers are built
        // from the rest.
        if (!lettura.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray contenuto = lettura.readAll();
        if (FileTabelle.contains(file.fileName(), Qt::CaseInsensitive)) {
            AggiungiFile(m_tabelle, file.fileName(), contenuto);
        } else {
            filePratica.emplace_back(file.fileName(), contenuto);
        }
    }
    // The flag that has the next start update the reference tables from these files.
    AggiungiFile(m_tabelle, QStringLiteral("aggiorna.tab"), QByteArray());

    // The operators, and the projects with their activities and codes, as the demo files give them.
    std::map<QString, QString> praticaDi;          // activity -> project
    std::map<QString, QStringList> codiciAttivita; // activity -> axis, measure, action, sub-action
    QStringList pratiche;
    for (const auto& [nome, contenuto] : filePratica) {
        for (const QByteArray& riga : Righe(contenuto)) {
            const QStringList campi = Campi(riga);
            if (nome.compare(QLatin1String("qv_oper.txt"), Qt::CaseInsensitive) == 0 && campi.size() > 1) {
                // The second field is the operator's number, after the group. Passing it through a
                // number brings it to the form Rifiuto compares with, so "09001" in the file and
                // "9001" in a request match.
                m_operatori << QString::number(campi.at(1).toLongLong());
            } else if (nome.compare(QLatin1String("qv_proge.txt"), Qt::CaseInsensitive) == 0 && campi.size() > 15) {
                const QString pratica = campi.at(15);
                praticaDi[campi.at(0)] = pratica;
                // Takes fields 8 to 11, counted from 0; the size test above, made for field 15,
                // covers them as well.
                codiciAttivita[campi.at(0)] = campi.mid(8, 4);
                // Several activities may belong to one project; the list names the project once,
                // with the data of the first activity met.
                if (!pratiche.contains(pratica)) {
                    pratiche << pratica;
                    // With "3" in field 5, "2019" in field 6 and project "P1" the line is "03-2019
                    // - P1": the first number is padded to two digits.
                    m_lista += QStringLiteral("%1-%2 - %3")
                                   .arg(campi.at(5).toInt(), 2, 10, QLatin1Char('0'))
                                   .arg(campi.at(6), pratica)
                                   .toLatin1() +
                               Crlf;
                }
            }
        }
    }
    m_lista += QByteArray("EOF") + Crlf;
    // A project's bundle holds every file, each without the lines of the other projects: those of
    // their activities and those that name them.
    for (const QString& pratica : pratiche) {
        QByteArray bundle;
        for (const auto& [nome, contenuto] : filePratica) {
            QByteArray tenute;
            for (const QByteArray& riga : Righe(contenuto)) {
                // The first field alone decides. With activity 1001 in project P1 and 1002 in P2,
                // the bundle of P1 drops lines that start with 1002 or P2. It keeps those that
                // start with 1001 or P1, and those whose first field is neither an activity nor a
                // project, such as an operator's group.
                const QString primo = Campi(riga).value(0);
                const auto attivita = praticaDi.find(primo);
                const bool altra = (attivita != praticaDi.end() && attivita->second != pratica) ||
                                   (pratiche.contains(primo) && primo != pratica);
                if (!altra) {
                    tenute += riga + Crlf;
                }
            }
            // Added even when no line was kept, so the bundles all hold the same file names in the
            // same order and differ in their records.
            AggiungiFile(bundle, nome, tenute);
        }
        m_pratiche[pratica] = bundle;
    }

    // The reload of the demo project: its activities renamed, a changed cost, a new partner and
    // a new person, all fictional, with the activities' own axis, measure and action codes.
    // Layouts of the reload, not of the start-up load.
    const auto corso = [&codiciAttivita](const char* id, const char* nome) {
        // An activity that the demo files do not have yields an empty list here, which is then
        // filled up to four "Null" codes so that the record keeps its number of fields.
        QStringList codici = codiciAttivita[QLatin1String(id)];
        while (codici.size() < 4) {
            codici << QStringLiteral("Null");
        }
        // %3 sits between one pair of "#" but receives four codes already joined with "#,#", so it
        // opens out into four fields. The three values go in with a single arg call, so a percent
        // sign inside a title would not be taken for another placeholder.
        return QStringLiteral(
                   "#%1#,#C#,##,#%1#,#A#,#9001#,#%1#,#2019#,#1#,#55#,#2018#,#1#,#%2#,#%3#,"
                   "#DEMO-55-2018-001#,#DET-2018-7#,#20/05/2018#,#1#,#PROT-%1#,#35#,##,"
                   "#01/10/2019#,#N#,#30/06/2020#,##,##,##,##,##,##,##,##,#15/06/2018#,#ZZ#,##")
            .arg(QLatin1String(id), QLatin1String(nome), codici.join(QStringLiteral("#,#")));
    };
    // The order here is the order of the files in the reload bundle. Activity 1001, partner 9002
    // and the added person's code recur in several files, so a change to one of them must be made
    // wherever it is named.
    m_ricarica = {
        {QStringLiteral("QV_OPER.TXT"),
         {QStringLiteral("#A#,#9001#,#ENTE DI FORMAZIONE ORVALDA - DATI DIMOSTRATIVI FITTIZI#,#E#,#999001#,"
                         "#00100#,#VIA DI PROVA 1#,#000#,#0000000#,#Null#,#RIFERIMENTO DI PROVA#,"
                         "#prova@esempio.invalid#,#Null#,#Null#,#Null#,#Null#,#Null#,#Null#,#Null#")}},
        {QStringLiteral("QV_COMPO.TXT"),
         {QStringLiteral("#A#,#9001#,#1#,#S#,#SEDE DI PROVA#,#999001#,#VIA DI PROVA 1#")}},
        {QStringLiteral("QV_PROGE.TXT"),
         {corso("1001", "TECNICHE DI SALDATURA (CORSO DIMOSTRATIVO AGGIORNATO)"),
          corso("1002", "LINGUA INGLESE PER IL LAVORO (CORSO DIMOSTRATIVO AGGIORNATO)")}},
        {QStringLiteral("QV_SPESE.TXT"),
         {QStringLiteral("#1001#,#1#,#1#,#1#,#1001#,#10.5#,#12#,#100#,#4321.5#")}},
        {QStringLiteral("QV_PARTOPER.TXT"),
         {QStringLiteral("#B#,#9002#,#PARTNER DI PROVA AGGIUNTO#,#E#,#00000000000#,#00000000000#,##")}},
        {QStringLiteral("QV_PARTCOMPO.TXT"),
         {QStringLiteral("#B#,#9002#,#1#,#SEDE PARTNER DI PROVA#,#999002#,##,#VIA DI PROVA 2#")}},
        {QStringLiteral("QV_PARTPROGE.TXT"), {QStringLiteral("#1001#,#B#,#9002#,#01/10/2019#,##")}},
        {QStringLiteral("QV_PERS.TXT"),
         {QStringLiteral(
             "#PRVPRS90A01Z999Z#,#PROVA#,#PERSONA AGGIUNTA#,#01/01/1990#,#999001#,#Null#,#Null#,#F#,"
             "#28#,#999001#,#Null#,#Null#,#VIA DI PROVA 3#,#00100#,#Null#,#Null#,#Null#,#Null#,#Null#,"
             "#Null#,#Null#,#Null#,#Null#,#Null#,#Null#,#Null#,#S#")}},
        {QStringLiteral("QV_PERSPROGE.TXT"), {QStringLiteral("#1001#,#PRVPRS90A01Z999Z#")}},
        {QStringLiteral("QV_SINTCITT.TXT"), {QStringLiteral("#1001#,#1#,#1#")}},
        {QStringLiteral("QV_SINTETA.TXT"), {QStringLiteral("#1001#,#2#,#1#")}},
        {QStringLiteral("QV_SINTOCCUP.TXT"), {QStringLiteral("#1001#,#1#,#1#")}},
        {QStringLiteral("QV_SINTSOGG.TXT"), {QStringLiteral("#1001#,#F#,#1#")}},
        {QStringLiteral("QV_SINTTITSTUDIO.TXT"), {QStringLiteral("#1001#,#3#,#1#")}},
    };
}

QByteArray ServiziRegioneProva::BundleRicarica() const
{
    // The lock covers the whole build, because a test may replace a file's records while a server
    // thread is answering; the bundle then holds either the old records or the new ones, never a
    // mix within one file.
    std::lock_guard<std::mutex> blocco(m_blocco);
    QByteArray bundle;
    for (const auto& [nome, righe] : m_ricarica) {
        // The line feeds put in by the join are turned into CRLF by AggiungiFile; an empty list of
        // records leaves the file with its name and end mark.
        AggiungiFile(bundle, nome, righe.join(QLatin1Char('\n')).toLatin1());
    }
    return bundle;
}

void ServiziRegioneProva::ImpostaFileRicarica(const QString& nome, const QStringList& righe)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    for (auto& [presente, contenuto] : m_ricarica) {
        // The name is compared exactly, case included: "QV_OPER.TXT" replaces the records already
        // there, while "qv_oper.txt" would be added as a further file at the end of the bundle.
        if (presente == nome) {
            contenuto = righe;
            return;
        }
    }
    m_ricarica.emplace_back(nome, righe);
}

ServiziRegioneProva::~ServiziRegioneProva()
{
    // The listening thread runs on members of this object, and destroying a std::thread that is
    // still joinable ends the process, so the server must be stopped and joined here.
    Ferma();
}

QByteArray ServiziRegioneProva::ListaPratiche() const
{
    return m_lista;
}

QByteArray ServiziRegioneProva::BundleTabelle() const
{
    return m_tabelle;
}

QByteArray ServiziRegioneProva::BundlePratica(const QString& numPratica) const
{
    const auto trovata = m_pratiche.find(numPratica);
    // An unknown project gives an empty array, which a data service sends as "0#".
    return trovata == m_pratiche.end() ? QByteArray() : trovata->second;
}

void ServiziRegioneProva::Annota(const std::string& percorso, const std::string& corpo, const std::string& tipo,
                                 const std::string& autorizzazione)
{
    // Takes the lock itself, as several server threads may note requests at once; a handler must
    // have let go of m_blocco before it calls this.
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_ricevute.push_back({percorso, corpo, tipo, autorizzazione});
}

std::string ServiziRegioneProva::Rifiuto(const std::string& corpo, bool conPratica) const
{
    // Returns the text to send, or an empty string when the request is good. The operator is
    // checked before the project, so a request wrong in both gets the operator's refusal.
    const std::map<QString, QString> campi = CampiModulo(corpo);
    const auto valore = [&campi](const char* nome) {
        const auto trovato = campi.find(QLatin1String(nome));
        return trovato == campi.end() ? QString() : trovato->second;
    };
    // The operator is known by its number: the demo set's group cannot be typed at a new
    // installation, which takes the groups "A" to "F".
    bool numero = false;
    // Compared as a number, so " 9001 " and "009001" both count as 9001; an empty or non-numeric
    // value fails the conversion and is refused. The project below is compared as text, character
    // for character.
    const qlonglong codice = valore("codice").trimmed().toLongLong(&numero);
    if (!numero || !m_operatori.contains(QString::number(codice))) {
        return OperatoreSconosciuto;
    }
    if (conPratica && m_pratiche.find(valore("pratica")) == m_pratiche.end()) {
        return PraticaSconosciuta;
    }
    return {};
}

QString ServiziRegioneProva::Origine() const
{
    // The scheme and the port are set by Avvia, so this address, and the settings built from it,
    // are to be asked for after a successful start; with port 0 the number is not known before.
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_sicuro ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_porta);
}

QString ServiziRegioneProva::BasePath() const
{
    return Origine() + QString::fromLatin1(PercorsoBase);
}

QString ServiziRegioneProva::SezioneConnessione() const
{
    const QString base = BasePath();
    // The first four services are given relative to BasePathServizi, while the entries written
    // after them here carry complete addresses. Paths are joined to the base without a separator,
    // so PercorsoBase has to end with a slash. Each "KEY=VALUE" entry must close with a line feed,
    // or the next key would run into its value.
    return QStringLiteral("BasePathServizi=") + base + QLatin1Char('\n') +
           QStringLiteral("LISTAPRATICHE=TORVEXIN/serTORVEXIN_ListaPratiche.jsp\n") +
           QStringLiteral("LISTAPRATICHENUPASI=TORVEXIN/serTORVEXIN_ListaPraticheNupasi.jsp\n") +
           QStringLiteral("SERVIZIO=TORVEXIN/serTORVEXIN_ScaricoPratica.jsp\n") +
           QStringLiteral("SERVIZIONUPASI=TORVEXIN/serTORVEXIN_ScaricoPraticaNupasi.jsp\n") +
           QStringLiteral("AGGIORNATABELLE=") + base +
           QStringLiteral("TORVEXIN/serTORVEXIN_AggiornaTabelle.jsp\n") + QStringLiteral("ZELMO=") +
           Origine() + QString::fromLatin1(PercorsoAccesso) + QStringLiteral("?a=a\n") +
           QStringLiteral("PONTE=") + base + QStringLiteral("TORVEXIN/serTORVEXIN_Ponte.jsp\n") +
           QStringLiteral("ASSISTENZA=") + Origine() + QString::fromLatin1(PercorsoAssistenza) +
           QStringLiteral("\nMailAssistenza=assistenza@esempio.invalid\n") +
           QStringLiteral("ZELMOALTERNATIVO=") + Origine() + QString::fromLatin1(PercorsoAccesso) +
           QStringLiteral("?a=a\n") + QStringLiteral("SERVIZIOPONTE=") + base +
           QStringLiteral("TORVEXIN/serTORVEXIN_ServizioPonte.jsp\n") +
           QStringLiteral("LEGGIFLAGSCELTACIF=") + base +
           QStringLiteral("TORVEXIN/serTORVEXIN_LeggiFlagSceltaCIF.jsp\n") +
           QStringLiteral("ELENCOPRATICHECIF40=") + base +
           QStringLiteral("TORVEXIN/serTORVEXIN_ElencoPraticheCIF40.jsp\n") +
           QStringLiteral("SCRIVIFLAGSCELTACIF=") + base +
           QStringLiteral("TORVEXIN/serTORVEXIN_ScriviFlagSceltaCIF.jsp\n") +
           QString::fromLatin1(PasswordRevisoreProva::Chiave) + QLatin1Char('=') + Origine() +
           QString::fromLatin1(PasswordRevisoreProva::Percorso) + QLatin1Char('\n') +
           TrasmissioniProva::SezioneConnessione(Origine(), base) + VerbaleRevisoreProva::Chiavi() +
           CheckListProva::Chiavi();
}

void ServiziRegioneProva::ImpostaFlagSceltaCIF(const std::string& flag)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    // The bridge's write service changes this same value, so FlagSceltaCIF returns whichever came
    // last, the test's setting or the program's own write.
    m_flagCIF = flag;
}

std::string ServiziRegioneProva::FlagSceltaCIF() const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    return m_flagCIF;
}

void ServiziRegioneProva::ImpostaElencoCIF40(const std::string& elenco)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    m_elencoCIF40 = elenco;
}

void ServiziRegioneProva::ImpostaGuasto(const std::string& percorso, Guasto guasto)
{
    // A fault goes by request path and takes the place of the handler, while ImpostaComportamento
    // goes by a service name and acts inside it. GuastiProva has its own mutex, so m_blocco is not
    // needed here.
    m_guasti.Imposta(percorso, guasto);
}

void ServiziRegioneProva::ImpostaRinvio(const std::string& percorso, const std::string& destinazione,
                                        int stato)
{
    m_guasti.ImpostaRinvio(percorso, destinazione, stato);
}

void ServiziRegioneProva::ImpostaComportamento(const std::string& servizio, Comportamento comportamento)
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    // The name must be one that the handlers ask for, such as "lista", "pratica", "tabelle",
    // "ricarica" or "accesso"; any other is stored without effect on them. The setting stays until
    // it is replaced, and applies from the next request on.
    m_comportamenti[servizio] = comportamento;
}

Comportamento ServiziRegioneProva::ComportamentoDi(const std::string& servizio) const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    const auto trovato = m_comportamenti.find(servizio);
    return trovato == m_comportamenti.end() ? Comportamento::Normale : trovato->second;
}

std::vector<RichiestaRicevuta> ServiziRegioneProva::Ricevute() const
{
    std::lock_guard<std::mutex> blocco(m_blocco);
    // Returned by value, so a test can go through the copy while new requests are being noted.
    return m_ricevute;
}

void ServiziRegioneProva::Registra()
{
    // The function handed over here notes the requests that a fault answers, since their handler
    // does not run; the handlers below note their own.
    ServerProva server(*m_server, m_guasti, [this](const httplib::Request& richiesta) {
        Annota(richiesta.path, richiesta.body, richiesta.get_header_value("Content-Type"),
               richiesta.get_header_value("Authorization"));
    });
    const std::string base = PercorsoBase;

    // A data service: the list, or a bundle behind its announced size.
    auto servizioDati = [this](const std::string& servizio, const QByteArray& dati, bool lista) {
        // The handler keeps its own copies of the name and the data, because it outlives the call
        // that made it. For the list the data goes out as it is; a bundle gets its size in front.
        return [this, servizio, dati, lista](const httplib::Request& richiesta, httplib::Response& risposta) {
            {
                // The inner block frees the mutex before the switch: ComportamentoDi takes the
                // same one, and asking for it twice on one thread would hang the request.
                std::lock_guard<std::mutex> blocco(m_blocco);
                m_ricevute.push_back({richiesta.path, richiesta.body,
                                      richiesta.get_header_value("Content-Type"),
                                      richiesta.get_header_value("Authorization")});
            }
            const std::string testo = "text/plain; charset=windows-1252";
            switch (ComportamentoDi(servizio)) {
            case Comportamento::Normale:
                risposta.set_content(lista ? dati.toStdString() : ConDimensione(dati), testo);
                return;
            case Comportamento::ParolaErrore:
                risposta.set_content("ERRORE: operatore non abilitato al servizio", testo);
                return;
            case Comportamento::PaginaHtml:
                risposta.status = 500;
                risposta.set_content("<html><body><h1>Errore interno del server</h1></body></html>",
                                     "text/html");
                return;
            case Comportamento::ListaVuota:
                // An empty list is the end mark alone, not an empty body.
                risposta.set_content("EOF\r\n", testo);
                return;
            case Comportamento::CollegamentoFallito:
                risposta.set_content("Collegamento fallito: base dati regionale non raggiungibile", testo);
                return;
            case Comportamento::NomePercorso: {
                // The size and the records are well formed, so the path inside the file names is
                // the one thing the receiver has to object to.
                QByteArray bundle;
                AggiungiFile(bundle, QStringLiteral("../qv_oper.txt"), "#1#,#A#\r\n");
                AggiungiFile(bundle, QStringLiteral("/tmp/qv_compo.txt"), "#1#,#A#\r\n");
                risposta.set_content(ConDimensione(bundle), testo);
                return;
            }
            case Comportamento::NomeSconosciuto: {
                // A known file comes first, so the receiver meets the unknown name after it has
                // already read a file it accepts.
                QByteArray bundle;
                AggiungiFile(bundle, QStringLiteral("qv_oper.txt"), "#1#,#A#\r\n");
                AggiungiFile(bundle, QStringLiteral("avvio.sh"), "#1#,#A#\r\n");
                risposta.set_content(ConDimensione(bundle), testo);
                return;
            }
            case Comportamento::Troncato: {
                const std::string completo = ConDimensione(dati);
                // The full length is announced, but the first call writes half of it and the next,
                // now at an offset above 0, returns false, which makes the library drop the
                // connection. Of 100 bytes the client gets 50. The text is captured by value
                // because the provider runs after the handler has returned.
                risposta.set_content_provider(completo.size(), testo,
                                              [completo](size_t inizio, size_t, httplib::DataSink& uscita) {
                                                  if (inizio > 0) {
                                                      return false;
                                                  }
                                                  uscita.write(completo.data(), completo.size() / 2);
                                                  return true;
                                              });
                return;
            }
            case Comportamento::TagliatoDopoRiga:
            case Comportamento::TagliatoDopoNome:
            case Comportamento::ByteInPiu:
                risposta.set_content(Alterato(dati, ComportamentoDi(servizio)), testo);
                return;
            case Comportamento::Lento:
                // Waits about 30 s, 600 times 50 ms, and then sends the normal answer. m_fermo is
                // looked at between the steps, as Ferma would otherwise have to wait for the whole
                // delay when it joins the thread.
                for (int i = 0; i < 600 && !m_fermo; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                risposta.set_content(lista ? dati.toStdString() : ConDimensione(dati), testo);
                return;
            case Comportamento::Rifiutato:
                risposta.set_content("ERRORE: servizio non disponibile", testo);
                return;
            }
        };
    };
    // In their normal answer the list and the project know the demo set's operator only, and the
    // project service sends the chosen project.
    const auto rifiutaSconosciuti = [this](const std::string& servizio, bool conPratica,
                                           const httplib::Request& richiesta, httplib::Response& risposta) {
        // With a behaviour set by the test the check is skipped, so that the chosen answer comes
        // out whatever operator the request names.
        if (ComportamentoDi(servizio) != Comportamento::Normale) {
            return false;
        }
        const std::string rifiuto = Rifiuto(richiesta.body, conPratica);
        if (rifiuto.empty()) {
            return false;
        }
        // A refused request does not reach servizioDati, which would have noted it, so it is noted
        // here. True tells the caller that the answer is complete.
        Annota(richiesta.path, richiesta.body, richiesta.get_header_value("Content-Type"),
               richiesta.get_header_value("Authorization"));
        risposta.set_content(rifiuto, TestoSemplice);
        return true;
    };
    auto lista = [this, servizioDati, rifiutaSconosciuti](const httplib::Request& richiesta,
                                                          httplib::Response& risposta) {
        if (!rifiutaSconosciuti("lista", false, richiesta, risposta)) {
            servizioDati("lista", ListaPratiche(), true)(richiesta, risposta);
        }
    };
    auto pratica = [this, servizioDati, rifiutaSconosciuti](const httplib::Request& richiesta,
                                                            httplib::Response& risposta) {
        if (!rifiutaSconosciuti("pratica", true, richiesta, risposta)) {
            const auto campi = CampiModulo(richiesta.body);
            const auto scelta = campi.find(QStringLiteral("pratica"));
            // The project can be missing or unknown at this point when a behaviour other than
            // Normale has skipped the check; the bundle is then empty.
            servizioDati("pratica", BundlePratica(scelta == campi.end() ? QString() : scelta->second),
                         false)(richiesta, risposta);
        }
    };
    server.Post(base + "TORVEXIN/serTORVEXIN_ListaPratiche.jsp", lista);
    server.Post(base + "TORVEXIN/serTORVEXIN_ListaPraticheNupasi.jsp", lista);
    server.Post(base + "TORVEXIN/serTORVEXIN_ScaricoPratica.jsp", pratica);
    server.Post(base + "TORVEXIN/serTORVEXIN_ScaricoPraticaNupasi.jsp", pratica);
    // The tables are sent without a check of the operator, and their handler is built once with
    // the data, unlike the list and project handlers, which fetch theirs at each request.
    server.Post(base + "TORVEXIN/serTORVEXIN_AggiornaTabelle.jsp", servizioDati("tabelle", m_tabelle, false));

    // The bridges: the body names the target service, then "?" and its query. Besides the
    // flat-rate choice's services, the one target is the project reload, whose bundle is built at
    // each request so that a test may change it after the start.
    auto ponte = [this, servizioDati, rifiutaSconosciuti](const httplib::Request& richiesta,
                                                          httplib::Response& risposta) {
        const std::string& corpo = richiesta.body;
        // A fault set for the target's path answers in its place, as the target itself would.
        const std::string obiettivoPonte =
            QUrl(QString::fromStdString(corpo.substr(0, corpo.find('?')))).path().toStdString();
        if (!obiettivoPonte.empty() && m_guasti.Di(obiettivoPonte) != Guasto::Nessuno) {
            Annota(richiesta.path, richiesta.body, richiesta.get_header_value("Content-Type"),
                   richiesta.get_header_value("Authorization"));
            m_guasti.Rispondi(obiettivoPonte, risposta);
            return;
        }
        // Each of the two helpers returns true when the target was its own and the answer is
        // filled in; the bridge must then stop, or a later branch would overwrite that answer.
        if (Verbale.RispondiPonte(richiesta, risposta)) {
            return;
        }
        if (Trasmissioni.RispondiPonte(corpo, risposta)) {
            return;
        }
        const std::string obiettivo = corpo.substr(0, corpo.find('?'));
        // Looks at the target alone, without its query, so a value holding "CIF" does not divert a
        // reload. Whatever has not been claimed so far and lacks "CIF" in its address is treated
        // as the reload.
        if (obiettivo.find("CIF") == std::string::npos) {
            if (!rifiutaSconosciuti("ricarica", true, richiesta, risposta)) {
                servizioDati("ricarica", BundleRicarica(), false)(richiesta, risposta);
            }
            return;
        }
        {
            std::lock_guard<std::mutex> blocco(m_blocco);
            m_ricevute.push_back({richiesta.path, richiesta.body, richiesta.get_header_value("Content-Type"),
                                  richiesta.get_header_value("Authorization")});
        }
        const std::string testo = "text/plain; charset=windows-1252";
        std::string servizio;
        if (obiettivo.find("LeggiFlagSceltaCIF") != std::string::npos) {
            servizio = "leggicif";
        } else if (obiettivo.find("ElencoPraticheCIF40") != std::string::npos) {
            servizio = "elencocif40";
        } else if (obiettivo.find("ScriviFlagSceltaCIF") != std::string::npos) {
            servizio = "scrivicif";
        } else {
            risposta.set_content("ERRORE: servizio sconosciuto", testo);
            return;
        }
        const Comportamento comportamento = ComportamentoDi(servizio);
        // For these services two behaviours replace the answer; the others fall through to the
        // normal one, except that Rifiutato also matters to the write below.
        switch (comportamento) {
        case Comportamento::ParolaErrore:
            risposta.set_content("ERRORE: operatore non abilitato al servizio", testo);
            return;
        case Comportamento::PaginaHtml:
            risposta.status = 500;
            risposta.set_content("<html><body><h1>Errore interno del server</h1></body></html>", "text/html");
            return;
        default:
            break;
        }
        // Taken after ComportamentoDi has released it, and held to the end, so that the flag is
        // read or changed in one piece with building the answer.
        std::lock_guard<std::mutex> blocco(m_blocco);
        if (servizio == "leggicif") {
            risposta.set_content(m_flagCIF, testo);
        } else if (servizio == "elencocif40") {
            risposta.set_content(m_elencoCIF40, testo);
        } else {
            const std::string chiave = "flagScelta=";
            const auto inizio = corpo.find(chiave);
            // One character is stored: "flagScelta=S&x=1" sets the flag to "S". Under Rifiutato
            // the answer is still "OK" but the flag keeps its old value, so a program finds out
            // only by reading it back. A body without the key also gets "OK" and changes nothing.
            if (inizio != std::string::npos && comportamento != Comportamento::Rifiutato) {
                m_flagCIF = corpo.substr(inizio + chiave.size(), 1);
            }
            risposta.set_content("OK", testo);
        }
    };
    PasswordRevisore.Registra(server, m_fermo);
    Trasmissioni.Registra(server, m_fermo);
    Verbale.Registra(server, m_fermo);
    // The check-list service receives functions instead of this object, so its behaviours and
    // noted requests go through the same map and list as the others; both functions take m_blocco
    // by themselves.
    CheckList.Registra(
        server, base, m_fermo, [this](const std::string& servizio) { return ComportamentoDi(servizio); },
        [this](const std::string& percorso, const std::string& corpo, const std::string& tipo,
               const std::string& autorizzazione) { Annota(percorso, corpo, tipo, autorizzazione); });
    server.Post(base + "TORVEXIN/serTORVEXIN_Ponte.jsp", ponte);
    server.Post(base + "TORVEXIN/serTORVEXIN_ServizioPonte.jsp", ponte);

    // The support form: a page that shows what the program put in its query.
    server.Get(PercorsoAssistenza, [this](const httplib::Request& richiesta, httplib::Response& risposta) {
        {
            std::lock_guard<std::mutex> blocco(m_blocco);
            m_ricevute.push_back({richiesta.path, std::string(), std::string(), std::string()});
        }
        QString pagina = QStringLiteral("<html><body><h1>Richiesta di assistenza</h1><form method=\"post\">");
        for (const auto& [chiave, valore] : richiesta.params) {
            // Names and values are escaped because they land inside HTML: a "</textarea>" in the
            // program's text would otherwise close the field early. Both go in with one arg call,
            // so a "%2" in a name stays as written.
            pagina += QStringLiteral("<p>%1: <textarea name=\"%1\">%2</textarea></p>")
                          .arg(QString::fromStdString(chiave).toHtmlEscaped(),
                               QString::fromUtf8(valore.c_str()).toHtmlEscaped());
        }
        pagina += QStringLiteral("<p>Allegato: <input type=\"file\" name=\"allegato\"></p>"
                                 "<input type=\"submit\" value=\"Invia\"></form></body></html>");
        risposta.set_content(pagina.toStdString(), "text/html; charset=utf-8");
    });

    // The identity page shows its answer as plain text.
    server.Get(PercorsoAccesso, [this](const httplib::Request& richiesta, httplib::Response& risposta) {
        {
            std::lock_guard<std::mutex> blocco(m_blocco);
            m_ricevute.push_back({richiesta.path, std::string(), std::string(), std::string()});
        }
        const std::string testo = "text/plain; charset=windows-1252";
        // Rifiutato changes the answer and Lento delays it by up to about 30 s; any other
        // behaviour gives the successful one.
        switch (ComportamentoDi("accesso")) {
        case Comportamento::Rifiutato:
            risposta.set_content("RISPOSTA: KO;Certificato digitale non riconosciuto", testo);
            return;
        case Comportamento::Lento:
            for (int i = 0; i < 600 && !m_fermo; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            break;
        default:
            break;
        }
        risposta.set_content(std::string("Risposta: OK;") + IdAccesso + ";1234567890123;AB12", testo);
    });
}

bool ServiziRegioneProva::Avvia(int porta, const QString& certificato, const QString& chiave)
{
    Ferma();
    m_guasti.Riprendi();
    // A client that gives up mid-answer must not end the process hosting the stand-in.
    std::signal(SIGPIPE, SIG_IGN);
    m_fermo = false;
    m_sicuro = !certificato.isEmpty();
    if (m_sicuro) {
        m_server = std::make_unique<httplib::SSLServer>(certificato.toLocal8Bit().constData(),
                                                        chiave.toLocal8Bit().constData());
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    // Over TLS the server is not valid when the certificate or the key cannot be loaded. The
    // pointer is cleared so that a failed start leaves no server behind.
    if (!m_server->is_valid()) {
        m_server.reset();
        return false;
    }
    m_server->set_read_timeout(AttesaCliente);
    m_server->set_write_timeout(AttesaCliente);
    // Done before the thread starts, so that no request can meet a server with part of its
    // handlers.
    Registra();
    if (porta == 0) {
        // Port 0 lets the system pick a free one, and the call returns its number. A failure gives
        // -1 on either branch, which the single test below catches.
        m_porta = m_server->bind_to_any_port("127.0.0.1");
    } else {
        m_porta = m_server->bind_to_port("127.0.0.1", porta) ? porta : -1;
    }
    if (m_porta <= 0) {
        m_server.reset();
        return false;
    }
    // Bound already: a client that connects before the loop starts waits in the backlog.
    m_ascolto = std::thread([this] { m_server->listen_after_bind(); });
    // A stop before the loop runs would be lost: wait until it listens.
    for (int i = 0; i < 2000 && !m_server->is_running(); ++i) {
        // At most 2000 waits of 1 ms, so a little over two seconds; usually the server is running
        // after a few.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ServiziRegioneProva::Ferma()
{
    // The order matters: stop does not interrupt a handler that is already running, and the join
    // waits for the running ones, so the slow and held answers must be told to end first. The
    // server is destroyed after the join because the thread is still using it until then. With
    // nothing started every step does nothing harmful, so Avvia and the destructor call this
    // freely.
    m_fermo = true;
    m_guasti.Sveglia();
    if (m_server) {
        m_server->stop();
    }
    if (m_ascolto.joinable()) {
        m_ascolto.join();
    }
    m_server.reset();
}

bool CreaCertificatoAutofirmato(const QString& certificato, const QString& chiave)
{
    EVP_PKEY* coppia = EVP_RSA_gen(2048);
    X509* x509 = X509_new();
    // Either allocation may fail; the flag carries the failure past the following steps to the
    // common release at the end.
    bool riuscito = coppia != nullptr && x509 != nullptr;
    if (riuscito) {
        ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
        X509_gmtime_adj(X509_getm_notBefore(x509), 0);
        // Valid from now for 86400 seconds, one day, so a certificate is meant to be made anew for
        // a run and not kept.
        X509_gmtime_adj(X509_getm_notAfter(x509), 24L * 3600L);
        X509_set_pubkey(x509, coppia);
        X509_NAME* nome = X509_get_subject_name(x509);
        X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // The issuer is the subject itself, which together with signing by its own key makes the
        // certificate self-signed.
        X509_set_issuer_name(x509, nome);
        // Comes last because the signature covers the fields set above; a change after it would
        // make the signature wrong. The call returns the signature's length, or 0 on failure,
        // hence the comparison.
        riuscito = X509_sign(x509, coppia, EVP_sha256()) > 0;
    }
    if (riuscito) {
        FILE* fileCertificato = std::fopen(certificato.toLocal8Bit().constData(), "wb");
        FILE* fileChiave = std::fopen(chiave.toLocal8Bit().constData(), "wb");
        // The tests run left to right, so nothing is written unless both files are open. The null
        // cipher stores the key without a passphrase, which lets Avvia load it without asking for
        // one.
        riuscito = fileCertificato != nullptr && fileChiave != nullptr &&
                   PEM_write_X509(fileCertificato, x509) == 1 &&
                   PEM_write_PrivateKey(fileChiave, coppia, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        // Closed one by one, since one file may have opened while the other did not.
        if (fileCertificato != nullptr) {
            std::fclose(fileCertificato);
        }
        if (fileChiave != nullptr) {
            std::fclose(fileChiave);
        }
    }
    // Both calls accept null, so they also serve when an allocation failed. The certificate holds
    // its own reference to the key, so the key must still be released separately.
    X509_free(x509);
    EVP_PKEY_free(coppia);
    return riuscito;
}

} // namespace strumenti
