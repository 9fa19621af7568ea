#include "exchange/ValidatoriImport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include <QFile>
#include <QStringDecoder>

#include "basedata/RigheBaseDati.h"
#include "frame/Formattazione.h"
#include "platform/LettoreRighe.h"
#include "platform/Percorsi.h"

namespace exchange {

namespace {

bool Cifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool Maiuscola(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool CifraOMaiuscola(QChar c)
{
    return Cifra(c) || Maiuscola(c);
}

// The exporter writes amounts with an optional "-", digits and "." with decimals, and whole numbers
// as plain digits; nothing else is a number in the file. Scanned by hand: the staging tests several
// numbers on every line of large files.
bool Cifre(QStringView testo, qsizetype& posizione)
{
    const qsizetype inizio = posizione;
    while (posizione < testo.size() && Cifra(testo[posizione])) {
        ++posizione;
    }
    return posizione > inizio;
}

bool FormaIntera(QStringView testo)
{
    qsizetype posizione = !testo.isEmpty() && testo.front() == QLatin1Char('-') ? 1 : 0;
    return Cifre(testo, posizione) && posizione == testo.size();
}

bool FormaDecimale(QStringView testo)
{
    qsizetype posizione = !testo.isEmpty() && testo.front() == QLatin1Char('-') ? 1 : 0;
    if (!Cifre(testo, posizione)) {
        return false;
    }
    if (posizione < testo.size() && testo[posizione] == QLatin1Char('.')) {
        ++posizione;
        if (!Cifre(testo, posizione)) {
            return false;
        }
    }
    return posizione == testo.size();
}

// The powers of ten a double holds exactly.
constexpr std::array<double, 16> PotenzeDiDieci = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The value of a text already in the file's number form. Read as plain characters, without the
// locale machinery of QString::toDouble, which the staging would pay on every amount of every line.
double ValoreNumero(QStringView testo)
{
    // At most 15 digits in all: the digits as a whole number and the power of ten of the decimals
    // are both exact, so their one division is the nearest double to the text, as from_chars reads it.
    const bool negativo = !testo.isEmpty() && testo.front() == QLatin1Char('-');
    std::int64_t cifreLette = 0;
    int numeroCifre = 0;
    int decimali = -1;
    for (qsizetype i = negativo ? 1 : 0; i < testo.size() && numeroCifre <= 15; ++i) {
        if (testo[i] == QLatin1Char('.')) {
            decimali = 0;
            continue;
        }
        cifreLette = cifreLette * 10 + (testo[i].unicode() - u'0');
        ++numeroCifre;
        if (decimali >= 0) {
            ++decimali;
        }
    }
    if (numeroCifre <= 15) {
        const double valore =
            static_cast<double>(cifreLette) / PotenzeDiDieci[static_cast<std::size_t>(std::max(decimali, 0))];
        return negativo ? -valore : valore;
    }
    std::array<char, 64> cifre{};
    if (testo.size() >= static_cast<qsizetype>(cifre.size())) {
        return testo.toString().toDouble();
    }
    for (qsizetype i = 0; i < testo.size(); ++i) {
        cifre[static_cast<std::size_t>(i)] = static_cast<char>(testo[i].unicode());
    }
    double valore = 0;
    std::from_chars(cifre.data(), cifre.data() + testo.size(), valore);
    return valore;
}

qint64 ContaCancelletti(const QString& riga)
{
    return riga.count(QLatin1Char('#'));
}

// The messages of the older monitoring import, by code 1 to 24: B's and C's where they differ.
struct MessaggioMonitoraggio
{
    const char* b;
    const char* c;
};

const char* const Sconosciuto = "ERRORE SCONOSCIUTO.";

const std::array<MessaggioMonitoraggio, 24>& MessaggiMonitoraggio()
{
    static const std::array<MessaggioMonitoraggio, 24> messaggi = {{
        {"E' POSSIBILE IMPORTARE DATI ESCLUSIVAMENTE PER ATTIVITA' CONTENUTE NELLE PRATICHE GIA' SCARICATE "
         "DA "
         "INTERNET.",
         nullptr},
        {"E' POSSIBILE GESTIRE ESCLUSIVAMENTE I QUADRIMESTRI NON INFERIORI AL 3° 2000, E LA CHIUSURA.",
         "E' POSSIBILE GESTIRE ESCLUSIVAMENTE QUADRIMESTRI non inferiori al 3-2000"},
        {"IL TOTALE ALLIEVI FREQUENTANTI DEVE ESSERE SUPERIORE A 0.", nullptr},
        {"IL TOTALE ALLIEVI FREQUENTANTI PER UN INTERVENTO HANDICAP DEVE ESSERE COMPRESO TRA 1 E 3.",
         nullptr},
        {"L'IMPORTO SPESE SOSTENUTE NON PUO' ESSERE INFERIORE A 0.", nullptr},
        {"I DATI RELATIVI ALLA SEDE PRESSO CUI SONO DISPONIBILI I GIUSTIFICATIVI SONO OBBLIGATORI.", nullptr},
        {"SEDE PRESSO CUI SONO DISPONIBILI I GIUSTIFICATIVI: CODICE ISTAT DEL COMUNE NON VALIDO.", nullptr},
        {"SEDE PRESSO CUI SONO DISPONIBILI I GIUSTIFICATIVI: IL CAP DEVE ESSERE NUMERICO E DI 5 CIFRE.",
         nullptr},
        {"SEDE PRESSO CUI SONO DISPONIBILI I GIUSTIFICATIVI: NUMERO DI TELEFONO NON VALIDO.", nullptr},
        {Sconosciuto, "CENTRO DI COSTO NON VALIDO."},
        {"RECORD GIA' PRESENTE NELLA BASE DATI, L'UTENTE HA DECISO DI NON SOVRASCRIVERE.", nullptr},
        {Sconosciuto, "RECORD SENZA CORRISPONDENTE RECORD DI TIPO B."},
        {"LE ORE SVOLTE E I VALORI ATTESI DEVONO ESSERE INDICATI PER TUTTI I CENTRI DI COSTO PRESENTI IN "
         "ISTRUTTORIA",
         nullptr},
        {Sconosciuto, "CENTRO DI COSTO NON APPROVATO IN ISTRUTTORIA."},
        {"IL RECORD CORRISPONDE AD UN CORSO ACCORPATO, NON E' PRESENTE NEL FILE IL RECORD RELATIVO AL CORSO "
         "PRINCIPALE.",
         nullptr},
        {"IL RECORD CORRISPONDE AD UN INTERVENTO HANDICAP, NON E' PRESENTE NEL FILE IL RECORD RELATIVO AL "
         "CORSO "
         "IN CUI SI REALIZZA L'INTEGRAZIONE.",
         nullptr},
        {"IL RECORD, RELATIVO AD UN CORSO ACCORPATO, VIENE RIFIUTATO IN QUANTO E' STATO RIFIUTATO QUELLO "
         "RELATIVO AL CORSO PRINCIPALE.",
         nullptr},
        {"IL RECORD, RELATIVO AD UN INTERVENTO HANDICAP, VIENE RIFIUTATO IN QUANTO E' STATO RIFIUTATO QUELLO "
         "RELATIVO AL CORSO IN CUI SI REALIZZA L'INTEGRAZIONE.",
         nullptr},
        {"ANOMALIA: CORSO ACCORPATO O INTERVENTO HANDICAP CONTROLLATO PRIMA DEL PRINCIPALE/PADRE!!!",
         nullptr},
        {Sconosciuto, "IL VALORE ATTESO SUPERA QUELLO INDICATO IN ISTRUTTORIA SULLO STESSO CENTRO DI COSTO"},
        {Sconosciuto,
         "LA SOMMA DEI V.A. ALL'INTERNO DEI CENTRI DI COSTO CHE CONCORRONO AL CALCOLO DEL TOTALE "
         "ISTRUTTORIA, NON DEVE SUPERARE IL TOTALE ALLIEVI FREQUENTANTI NEL QUADRIMESTRE"},
        {Sconosciuto,
         "I SINGOLI V.A. ALL'INTERNO DEI CENTRI DI COSTO CHE NON CONCORRONO AL CALCOLO DEL TOTALE "
         "ISTRUTTORIA, NON DEVONO SUPERARE IL TOTALE ALLIEVI FREQUENTANTI NEL QUADRIMESTRE"},
        {Sconosciuto, "LE ORE INDICATE SULLA SPESA 11.3 NON POSSONO SUPERARE IL TOTALE ORE IN ISTRUTTORIA"},
        {"L'ATTIVITA' FORMATIVA RISULTA GIA' RENDICONTATA IN MODO DEFINITIVO.",
         "L'ATTIVITA' FORMATIVA RISULTA GIA' RENDICONTATA IN MODO DEFINITIVO"},
    }};
    return messaggi;
}

QString MessaggioErroreRiga(const QString& tipo, const QString& riga, int codice, bool perC)
{
    QString messaggio = QString::fromUtf8(Sconosciuto);
    if (codice >= 1 && codice <= static_cast<int>(MessaggiMonitoraggio().size())) {
        const MessaggioMonitoraggio& voce = MessaggiMonitoraggio()[static_cast<std::size_t>(codice - 1)];
        messaggio = QString::fromUtf8(perC && voce.c != nullptr ? voce.c : voce.b);
    }
    return QStringLiteral("RIGA: #") + tipo + QStringLiteral("#,") + riga + QStringLiteral("\r\nErr. ") +
           QString::number(codice) + QStringLiteral(": ") + messaggio + QStringLiteral("\n\r\r\n");
}

} // namespace

bool ControllaIndirizzoImport(const QString& indirizzo)
{
    if (indirizzo == QLatin1String("Mail")) {
        return true;
    }
    if (indirizzo.size() > 80) {
        return false;
    }
    if (indirizzo.isEmpty()) {
        return true;
    }
    if (indirizzo.contains(QLatin1Char(',')) || indirizzo.contains(QLatin1Char(' ')) ||
        indirizzo.contains(QLatin1Char('/')) || indirizzo.contains(QLatin1String(".."))) {
        return false;
    }
    const qsizetype chiocciola = indirizzo.indexOf(QLatin1Char('@'));
    if (chiocciola <= 0 || indirizzo.count(QLatin1Char('@')) != 1) {
        return false;
    }
    if (indirizzo.startsWith(QLatin1Char('.'))) {
        return false;
    }
    const qsizetype punto = indirizzo.indexOf(QLatin1Char('.'), chiocciola + 2);
    return punto >= 0 && punto < indirizzo.size() - 1;
}

double LeggiNumeroFile(QStringView testo, bool* ok)
{
    const bool numero = FormaDecimale(testo);
    if (ok != nullptr) {
        *ok = numero;
    }
    return numero ? ValoreNumero(testo) : 0;
}

double LeggiNumeroFile(const QString& testo, bool* ok)
{
    return LeggiNumeroFile(QStringView(testo), ok);
}

int ValoreIntero(QStringView testo)
{
    const bool negativo = !testo.isEmpty() && testo.front() == QLatin1Char('-');
    constexpr std::int64_t oltre = std::int64_t{std::numeric_limits<int>::max()} + 2;
    std::int64_t valore = 0;
    // Leading zeros read as any other digit; past the range the run of digits need not be read on.
    for (qsizetype i = negativo ? 1 : 0; i < testo.size() && valore < oltre; ++i) {
        valore = valore * 10 + (testo[i].unicode() - u'0');
    }
    if (negativo) {
        valore = -valore;
    }
    return valore < std::numeric_limits<int>::min() || valore > std::numeric_limits<int>::max()
               ? 0
               : static_cast<int>(valore);
}

bool ControllaTipoNumerico(QStringView testo, TipoNumerico tipo)
{
    if (tipo == TipoNumerico::Double || tipo == TipoNumerico::Single) {
        return FormaDecimale(testo);
    }
    if (!FormaIntera(testo)) {
        return false;
    }
    // Compared as a double, so that a long run of digits cannot overflow the test itself.
    const double numero = ValoreNumero(testo);
    if (tipo == TipoNumerico::Integer) {
        return numero <= 32767;
    }
    if (tipo == TipoNumerico::Byte) {
        return numero <= 255;
    }
    return true;
}

bool ControllaTipoNumerico(const QVariant& valore, const QString& tipo)
{
    if (!valore.isValid()) {
        return false;
    }
    static const std::array<std::pair<QLatin1StringView, TipoNumerico>, 5> nomi = {{
        {QLatin1StringView("long"), TipoNumerico::Long},
        {QLatin1StringView("integer"), TipoNumerico::Integer},
        {QLatin1StringView("single"), TipoNumerico::Single},
        {QLatin1StringView("double"), TipoNumerico::Double},
        {QLatin1StringView("byte"), TipoNumerico::Byte},
    }};
    for (const auto& [nome, tipoNumerico] : nomi) {
        if (tipo == nome) {
            return ControllaTipoNumerico(valore.toString(), tipoNumerico);
        }
    }
    return true;
}

bool SoloCifre(const QString& testo)
{
    return vista::SoloCifre(testo);
}

bool SoloCifreTelefono(const QString& testo)
{
    for (const QChar c : testo) {
        if (!Cifra(c) && c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QLatin1Char('.') &&
            c != QLatin1Char(' ')) {
            return false;
        }
    }
    return true;
}

bool formatoMeseCedolino(const QString& meseAnno, const QDate& oggi)
{
    if (meseAnno.size() != 7 || meseAnno.at(2) != QLatin1Char('/')) {
        return false;
    }
    const QString mese = meseAnno.left(2);
    const QString anno = meseAnno.mid(3);
    if (!SoloCifre(mese) || mese.toInt() > 12 || !SoloCifre(anno)) {
        return false;
    }
    const int valore = anno.toInt();
    return valore >= oggi.year() - 10 && valore <= oggi.year() + 10;
}

bool FormatoCodiceFiscale(const QString& codice)
{
    if (codice.size() == 16) {
        for (int i = 0; i < 16; ++i) {
            const QChar c = codice.at(i);
            // Characters 1-6, 9, 12 and 16 are letters; the others a digit or a letter.
            const bool lettera = i < 6 || i == 8 || i == 11 || i == 15;
            if (lettera ? !Maiuscola(c) : !CifraOMaiuscola(c)) {
                return false;
            }
        }
        return true;
    }
    if (codice.size() == 11) {
        for (const QChar c : codice) {
            if (Maiuscola(c)) {
                return false;
            }
        }
        return true;
    }
    return false;
}

QDate LeggiDataFile(const QString& data)
{
    // "dd/mm/yyyy" exactly; a month field above 12 refuses a month-first text.
    if (data.size() != 10 || data.at(2) != QLatin1Char('/') || data.at(5) != QLatin1Char('/')) {
        return {};
    }
    for (const qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (!Cifra(data.at(i))) {
            return {};
        }
    }
    return QDate(data.mid(6, 4).toInt(), data.mid(3, 2).toInt(), data.left(2).toInt());
}

bool FormatoData(const QString& data)
{
    return LeggiDataFile(data).isValid();
}

namespace {

// The rules of the intake checks on a trimmed line, as its characters or (for a file whose
// characters that matter here are all ASCII) as its windows-1252 bytes, which give each ASCII
// character its own byte and one byte to every other character.
template <typename Riga, typename Carattere> int CancellettiAttesiIn(Riga riga)
{
    const auto inizia = [&riga](char tipo) {
        return riga.size() >= 3 && riga[0] == Carattere('#') && riga[1] == Carattere(tipo) &&
               riga[2] == Carattere('#');
    };
    if (inizia('A')) {
        return 62;
    }
    if (inizia('B')) {
        return 64;
    }
    if (inizia('C')) {
        return 22;
    }
    return 0;
}

template <typename Riga, typename Carattere>
bool SeparatoriRigaIn(Riga riga, Carattere separatore, Carattere delimitatore)
{
    const qsizetype lunghezza = riga.size();
    if (lunghezza == 0 || riga[0] != delimitatore || riga[lunghezza - 1] != delimitatore) {
        return false;
    }
    qsizetype i = 1;
    while (i < lunghezza - 1) {
        if (riga[i] != delimitatore) {
            ++i;
            continue;
        }
        if (i + 2 >= lunghezza || riga[i + 1] != separatore || riga[i + 2] != delimitatore) {
            return false;
        }
        i += 3;
    }
    return true;
}

// One line of EsaminaFileImport, as it comes from the file (untrimmed).
template <typename Riga, typename Carattere>
void EsaminaRiga(EsameFile& esame, Riga riga, Carattere separatore, Carattere delimitatore)
{
    ++esame.campi.righe;
    if (riga.isEmpty()) {
        return;
    }
    ++esame.righeNonVuote;
    qsizetype inizio = 0;
    qsizetype fine = riga.size();
    while (inizio < fine && riga[inizio] == Carattere(' ')) {
        ++inizio;
    }
    while (fine > inizio && riga[fine - 1] == Carattere(' ')) {
        --fine;
    }
    if (fine == inizio) {
        return;
    }
    riga = riga.sliced(inizio, fine - inizio);
    if (esame.separatoriCorretti && !SeparatoriRigaIn<Riga, Carattere>(riga, separatore, delimitatore)) {
        esame.separatoriCorretti = false;
        esame.rigaSeparatori = esame.campi.righe;
    }
    const int attesi = CancellettiAttesiIn<Riga, Carattere>(riga);
    if (attesi == 0) {
        return;
    }
    ++esame.campi.record;
    ++(attesi == 62 ? esame.campi.recordA : attesi == 64 ? esame.campi.recordB : esame.campi.recordC);
    if (std::count(riga.begin(), riga.end(), Carattere('#')) != attesi) {
        if (esame.campi.corretto) {
            esame.campi.rigaErrata = esame.campi.righe;
        }
        esame.campi.corretto = false;
    }
}

// The length of the UTF-8 sequence that starts at the byte, a byte beyond ASCII; 0 when none does
// (a byte no sequence starts with, a missing or wrong continuation, an overlong or surrogate form).
qsizetype SequenzaUtf8(QByteArrayView byte, qsizetype i)
{
    const auto b = [&](qsizetype k) { return static_cast<unsigned char>(byte[k]); };
    const unsigned char primo = b(i);
    qsizetype lunghezza = 0;
    unsigned char minimo = 0x80;
    unsigned char massimo = 0xBF;
    if (primo >= 0xC2 && primo <= 0xDF) {
        lunghezza = 2;
    } else if (primo >= 0xE0 && primo <= 0xEF) {
        lunghezza = 3;
        minimo = primo == 0xE0 ? 0xA0 : 0x80;
        massimo = primo == 0xED ? 0x9F : 0xBF;
    } else if (primo >= 0xF0 && primo <= 0xF4) {
        lunghezza = 4;
        minimo = primo == 0xF0 ? 0x90 : 0x80;
        massimo = primo == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + lunghezza > byte.size() || b(i + 1) < minimo || b(i + 1) > massimo) {
        return 0;
    }
    for (qsizetype k = 2; k < lunghezza; ++k) {
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) {
            return 0;
        }
    }
    return lunghezza;
}

// What the intake checks read of a line's bytes besides its layout: the encoding, control
// characters, and the first and last lines. numero is the line's number.
void EsaminaByte(EsameFile& esame, QByteArrayView riga, qint64 numero)
{
    if (numero == 1 && riga.startsWith("\xEF\xBB\xBF")) {
        esame.bomUtf8 = true;
    }
    qsizetype inizio = 0;
    qsizetype fine = riga.size();
    while (inizio < fine && riga[inizio] == ' ') {
        ++inizio;
    }
    while (fine > inizio && riga[fine - 1] == ' ') {
        --fine;
    }
    if (fine == inizio) {
        return;
    }
    const QByteArrayView rifilata = riga.sliced(inizio, fine - inizio);
    const auto* byte = reinterpret_cast<const unsigned char*>(rifilata.data());
    // Most lines are printable ASCII throughout: one pass without branches, which the compiler
    // runs many bytes at a time, tells them; only the others are read byte by byte.
    unsigned char fuori = 0;
    for (qsizetype i = 0; i < rifilata.size(); ++i) {
        // Below 0x20 wraps past 0x5F, and 0x7F and up reach it.
        const auto spostato = static_cast<unsigned char>(byte[i] - 0x20);
        fuori |= static_cast<unsigned char>(spostato >= 0x5F);
    }
    if (fuori != 0 && (esame.rigaControllo == 0 || !esame.byteNonUtf8)) {
        for (qsizetype i = 0; i < rifilata.size();) {
            const unsigned char c = byte[i];
            if (c - 0x20U < 0x5FU) {
                ++i;
                continue;
            }
            if (c < 0x80) {
                if (esame.rigaControllo == 0) {
                    esame.rigaControllo = numero;
                    // Every field is wrapped in "#": the "#" before it tell its place.
                    const auto cancelletti = std::count(rifilata.begin(), rifilata.begin() + i, '#');
                    esame.campoControllo = static_cast<int>((cancelletti + 1) / 2);
                    esame.codiceControllo = c;
                }
                ++i;
                continue;
            }
            const qsizetype lunghezza = SequenzaUtf8(rifilata, i);
            if (lunghezza == 0) {
                esame.byteNonUtf8 = true;
                ++i;
            } else {
                if (esame.rigaUtf8 == 0) {
                    esame.rigaUtf8 = numero;
                }
                i += lunghezza;
            }
        }
    }
    if (esame.prima.numero == 0) {
        esame.prima = RigaFile{numero, rifilata.toByteArray()};
    } else if (esame.rigaZSeguente == 0 && rifilata.startsWith("#Z#")) {
        esame.rigaZSeguente = numero;
    }
    // The last line is compared with the header only when it is a closing record: only those
    // bytes are kept, in the room the ones before had.
    esame.ultima.numero = numero;
    if (rifilata.startsWith("#Z#")) {
        esame.ultima.testo.resize(rifilata.size());
        std::copy(rifilata.begin(), rifilata.end(), esame.ultima.testo.data());
    } else {
        esame.ultima.testo.clear();
    }
}

// The encoding of a file a text editor saved as "Unicode": UTF-16 by its byte-order mark or, without
// one, by its first bytes, where the characters of the exchange file (ASCII, as its header is) leave
// every other byte zero; none for any other file. The export writes no zero byte.
std::optional<QStringConverter::Encoding> CodificaUtf16(QByteArrayView inizio)
{
    if (inizio.startsWith("\xFF\xFE")) {
        return QStringConverter::Utf16LE;
    }
    if (inizio.startsWith("\xFE\xFF")) {
        return QStringConverter::Utf16BE;
    }
    qsizetype coppie = 0;
    qsizetype primoZero = 0;
    qsizetype secondoZero = 0;
    for (qsizetype i = 0; i + 1 < inizio.size(); i += 2) {
        ++coppie;
        primoZero += inizio[i] == '\0' && inizio[i + 1] != '\0';
        secondoZero += inizio[i] != '\0' && inizio[i + 1] == '\0';
    }
    // Most of them, so that a letter beyond Latin-1 or two do not hide it.
    if (coppie > 0 && primoZero == 0 && secondoZero * 4 >= coppie * 3) {
        return QStringConverter::Utf16LE;
    }
    if (coppie > 0 && secondoZero == 0 && primoZero * 4 >= coppie * 3) {
        return QStringConverter::Utf16BE;
    }
    return std::nullopt;
}

// The lines of a UTF-16 file, as that encoding reads them, through EsaminaRiga; their number counts
// what a text editor shows. A line longer than the ceiling is counted, not examined.
void EsaminaUtf16(EsameFile& esame, QFile& file, QStringConverter::Encoding codifica, QChar separatore,
                  QChar delimitatore)
{
    esame.utf16 = true;
    // The decoder drops a byte-order mark at the start.
    QStringDecoder decodifica(codifica);
    QString riga;
    bool troppoLunga = false;
    bool dopoCr = false;
    const auto chiudi = [&] {
        if (troppoLunga) {
            ++esame.campi.righe;
            ++esame.righeNonVuote;
        } else {
            EsaminaRiga<QStringView, QChar>(esame, riga, separatore, delimitatore);
        }
        riga.clear();
        troppoLunga = false;
    };
    for (;;) {
        const QByteArray blocco = file.read(64 * 1024);
        if (blocco.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                throw platform::Errore(platform::Errore::ErroreAccessoFile,
                                       QStringLiteral("Impossibile leggere il file %1: %2")
                                           .arg(file.fileName(), file.errorString()));
            }
            break;
        }
        const QString testo = decodifica(blocco);
        // A line ends at CR LF, CR or LF, as in a windows-1252 file.
        for (const QChar c : testo) {
            if (c == QLatin1Char('\n') && dopoCr) {
                dopoCr = false;
                continue;
            }
            dopoCr = c == QLatin1Char('\r');
            if (dopoCr || c == QLatin1Char('\n')) {
                chiudi();
            } else if (riga.size() < basedata::LunghezzaMassimaRiga) {
                riga.append(c);
            } else {
                troppoLunga = true;
            }
        }
    }
    if (!riga.isEmpty() || troppoLunga) {
        chiudi();
    }
}

} // namespace

int CancellettiAttesi(const QString& rigaRifilata)
{
    return CancellettiAttesiIn<QStringView, QChar>(rigaRifilata);
}

ConteggioCampi NumeroCampiRecord(const QString& percorso)
{
    return EsaminaFileImport(percorso).campi;
}

bool SeparatoriRiga(const QString& rigaRifilata, QChar separatore, QChar delimitatore)
{
    return SeparatoriRigaIn<QStringView, QChar>(rigaRifilata, separatore, delimitatore);
}

EsameFile EsaminaFileImport(const QString& percorso, QChar separatore, QChar delimitatore)
{
    EsameFile esame;
    platform::LettoreRighe lettore(platform::PercorsoInterno(percorso), basedata::LunghezzaMassimaRiga);
    // Read as windows-1252, a UTF-16 file splits each line in two at the zero byte of its line end.
    QFile file(platform::PercorsoInterno(percorso));
    if (file.open(QIODevice::ReadOnly)) {
        if (const auto codifica = CodificaUtf16(file.peek(512))) {
            EsaminaUtf16(esame, file, *codifica, separatore, delimitatore);
            return esame;
        }
        file.close();
    }
    // The next line that is not too long; one that is, the reader passes over and throws for: it is
    // only counted, and the reading goes on, so that the file's lines are all counted.
    const auto leggi = [&](auto& riga, auto leggiRiga) {
        for (;;) {
            try {
                return (lettore.*leggiRiga)(riga);
            } catch (const platform::Errore& errore) {
                if (errore.Numero() != platform::Errore::Overflow) {
                    throw;
                }
                ++esame.campi.righe;
                ++esame.righeNonVuote;
                if (esame.rigaTroppoLunga == 0) {
                    esame.rigaTroppoLunga = esame.campi.righe;
                }
            }
        }
    };
    if (separatore.unicode() < 0x80 && delimitatore.unicode() < 0x80) {
        // Every character compared is ASCII: the lines are examined as their bytes, undecoded.
        const char byteSeparatore = static_cast<char>(separatore.unicode());
        const char byteDelimitatore = static_cast<char>(delimitatore.unicode());
        QByteArrayView riga;
        while (leggi(riga, &platform::LettoreRighe::LeggiRigaGrezza)) {
            EsaminaRiga<QByteArrayView, char>(esame, riga, byteSeparatore, byteDelimitatore);
            EsaminaByte(esame, riga, esame.campi.righe);
        }
        return esame;
    }
    QString riga;
    while (leggi(riga, &platform::LettoreRighe::LeggiRiga)) {
        EsaminaRiga<QStringView, QChar>(esame, riga, separatore, delimitatore);
    }
    return esame;
}

ConteggioCampi NumeroCampiRecordOLD(const QString& percorso, int numCampi)
{
    ConteggioCampi conteggio;
    platform::LettoreRighe lettore(platform::PercorsoInterno(percorso));
    QString riga;
    while (lettore.LeggiRiga(riga)) {
        ++conteggio.righe;
        riga = frame::TogliSpazi(riga);
        if (riga.isEmpty()) {
            continue;
        }
        ++conteggio.record;
        if (ContaCancelletti(riga) != 2 * static_cast<qint64>(numCampi)) {
            conteggio.corretto = false;
        }
    }
    return conteggio;
}

bool ControllaComune(platform::Database& database, const QString& codice)
{
    return database
        .ValoreScalare(QStringLiteral("SELECT 1 FROM Comuni WHERE CodComune = ? LIMIT 1"), {codice})
        .isValid();
}

bool NessunGiustificativo(platform::Database& database)
{
    return !database.ValoreScalare(QStringLiteral("SELECT 1 FROM Giustificativi LIMIT 1")).isValid();
}

QString InvertiGiornoMese(const QString& data)
{
    return data.mid(3, 2) + QLatin1Char('/') + data.left(2) + QLatin1Char('/') + data.mid(6, 4);
}

QString MessaggioErroreRigaB(const QString& riga, int codice)
{
    return MessaggioErroreRiga(QStringLiteral("B"), riga, codice, false);
}

QString MessaggioErroreRigaC(const QString& riga, int codice)
{
    return MessaggioErroreRiga(QStringLiteral("C"), riga, codice, true);
}

} // namespace exchange

namespace exchange::vista {

namespace {

// The value of a run of digits already tested, short enough not to overflow.
std::int64_t ValoreCifre(QStringView cifre)
{
    std::int64_t valore = 0;
    for (const QChar c : cifre) {
        valore = valore * 10 + (c.unicode() - u'0');
    }
    return valore;
}

} // namespace

bool ControllaIndirizzoImport(QStringView indirizzo)
{
    if (indirizzo == u"Mail") {
        return true;
    }
    if (indirizzo.size() > 80) {
        return false;
    }
    if (indirizzo.isEmpty()) {
        return true;
    }
    // One pass for the characters refused, the "@" and the first "." two or more after it.
    qsizetype chiocciola = -1;
    qsizetype punto = -1;
    for (qsizetype i = 0; i < indirizzo.size(); ++i) {
        const QChar c = indirizzo[i];
        if (c == QLatin1Char(',') || c == QLatin1Char(' ') || c == QLatin1Char('/')) {
            return false;
        }
        if (c == QLatin1Char('.')) {
            if (i > 0 && indirizzo[i - 1] == QLatin1Char('.')) {
                return false;
            }
            if (chiocciola >= 0 && punto < 0 && i >= chiocciola + 2) {
                punto = i;
            }
        } else if (c == QLatin1Char('@')) {
            if (chiocciola >= 0) {
                return false;
            }
            chiocciola = i;
        }
    }
    if (chiocciola <= 0 || indirizzo.front() == QLatin1Char('.')) {
        return false;
    }
    return punto >= 0 && punto < indirizzo.size() - 1;
}

bool SoloCifre(QStringView testo)
{
    for (const QChar c : testo) {
        if (!Cifra(c)) {
            return false;
        }
    }
    return true;
}

bool InteroFile(QStringView testo)
{
    return FormaIntera(testo);
}

std::int64_t ValoreIntero(QStringView testo)
{
    return testo.front() == QLatin1Char('-') ? -ValoreCifre(testo.sliced(1)) : ValoreCifre(testo);
}

bool formatoMeseCedolino(QStringView meseAnno, const QDate& oggi)
{
    if (meseAnno.size() != 7 || meseAnno[2] != QLatin1Char('/')) {
        return false;
    }
    const QStringView mese = meseAnno.first(2);
    const QStringView anno = meseAnno.sliced(3);
    if (!SoloCifre(mese) || ValoreCifre(mese) > 12 || !SoloCifre(anno)) {
        return false;
    }
    const std::int64_t valore = ValoreCifre(anno);
    const int annoOggi = oggi.year();
    return valore >= annoOggi - 10 && valore <= annoOggi + 10;
}

bool FormatoData(QStringView data)
{
    if (data.size() != 10 || data[2] != QLatin1Char('/') || data[5] != QLatin1Char('/')) {
        return false;
    }
    for (const qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (!Cifra(data[i])) {
            return false;
        }
    }
    return QDate::isValid(static_cast<int>(ValoreCifre(data.sliced(6, 4))),
                          static_cast<int>(ValoreCifre(data.sliced(3, 2))),
                          static_cast<int>(ValoreCifre(data.first(2))));
}

} // namespace exchange::vista
