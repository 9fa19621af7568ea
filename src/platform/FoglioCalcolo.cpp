/*
 * Opens an xlsx package, keeps its parts in memory and turns the sheets and the styles into XML
 * trees that are read and changed in place. The constructor follows the package's relationships
 * from the workbook part to the shared texts, the styles and each sheet, and throws when the
 * workbook or a sheet can't be used. Reads go from a reference to a cell node and then through
 * Valore, which chooses the type from the cell's type mark and style. Writes go through the
 * creating NodoCella, which keeps rows, cells and the row index in order. Salva then writes the
 * trees in place of the parts they came from and passes the other parts on as they were read.
 */
#include "platform/FoglioCalcolo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/Errore.h"
#include "platform/PacchettoOffice.h"

namespace platform {

namespace {

// Day 0 of the workbook's date numbers (the 1900 system, as every current workbook uses).
const QDate GiornoZero(1899, 12, 30);

QString Testo(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives null when the text is not well-formed XML, so callers must test the result. The
// declaration is kept as a node so that saving writes it back with its attributes, and a text made
// only of blanks is kept when it is its element's sole content, so a cell holding " " doesn't turn
// empty.
std::unique_ptr<pugi::xml_document> Analizza(const QByteArray& dati)
{
    auto documento = std::make_unique<pugi::xml_document>();
    if (!documento->load_buffer(dati.constData(), static_cast<size_t>(dati.size()),
                                pugi::parse_default | pugi::parse_declaration |
                                    pugi::parse_ws_pcdata_single)) {
        return nullptr;
    }
    return documento;
}

QByteArray Serializza(const pugi::xml_document& documento)
{
    std::ostringstream uscita;
    // Raw format adds no indentation or line breaks, which could otherwise become part of the
    // contents.
    documento.save(uscita, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(uscita.str());
}

// The text of a shared or inline string: its own <t>, or the <t> of each of its runs.
QString TestoStringa(pugi::xml_node si)
{
    if (pugi::xml_node t = si.child("t")) {
        return Testo(t.text().get());
    }
    // Only the runs are joined: a <t> inside another child, such as a phonetic guide, is left out
    // of the text.
    QString testo;
    for (pugi::xml_node r : si.children("r")) {
        testo += Testo(r.child("t").text().get());
    }
    return testo;
}

// Resolves a relationship target against the folder of the part that names it.
QString Risolvi(const QString& cartella, const QString& destinazione)
{
    // Part names in the package carry no leading slash, so "/xl/styles.xml" becomes
    // "xl/styles.xml".
    if (destinazione.startsWith(QLatin1Char('/'))) {
        return destinazione.mid(1);
    }
    if (cartella.isEmpty() || cartella == QLatin1String(".")) {
        return QDir::cleanPath(destinazione);
    }
    // cleanPath also resolves steps upwards: "xl" with "../docProps/app.xml" gives
    // "docProps/app.xml".
    return QDir::cleanPath(cartella + QLatin1Char('/') + destinazione);
}

// Row and column of a reference such as "B12"; false when it is not one.
bool Posizione(const QString& riferimento, int& riga, int& colonna)
{
    // Dollar signs are accepted and ignored. Seven digits at most keep toInt within range, and the
    // first can't be 0, so a match always has a row of at least 1.
    static const QRegularExpression forma(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([1-9][0-9]{0,6})$"));
    const QRegularExpressionMatch trovata = forma.match(riferimento.trimmed());
    if (!trovata.hasMatch()) {
        return false;
    }
    colonna = FoglioCalcolo::NumeroColonna(trovata.captured(1));
    riga = trovata.captured(2).toInt();
    // The limits are the last column, XFD (24*676 + 6*26 + 4 = 16384), and the last row of an xlsx
    // sheet. The two outputs are already set when a reference beyond them is refused, so they mean
    // something only when the result is true.
    return colonna > 0 && colonna <= 16384 && riga <= 1048576;
}

// The column number of a cell reference's letters ("AB12" -> 28), read from the XML as it is.
int ColonnaRiferimento(const char* riferimento)
{
    // Letters are digits in base 26 running from 1 to 26: "AB12" gives 1, then 1*26 + 2 = 28, and
    // stops at the "1". A missing reference arrives as an empty text and gives 0, which is no
    // column.
    int colonna = 0;
    for (; *riferimento != '\0'; ++riferimento) {
        char lettera = *riferimento;
        if (lettera >= 'a' && lettera <= 'z') {
            lettera = static_cast<char>(lettera - 'a' + 'A');
        }
        if (lettera < 'A' || lettera > 'Z') {
            break;
        }
        colonna = colonna * 26 + (lettera - 'A' + 1);
    }
    return colonna;
}

// A number as the workbook writes it (a point, no grouping), whatever the machine's locale.
bool NumeroXml(const char* testo, double& numero)
{
    const char* fine = testo + std::strlen(testo);
    const auto [dove, errore] = std::from_chars(testo, fine, numero);
    // The whole text must be used up: "12x" yields 12 but stops early, so it goes on to the
    // conversion below, which refuses it.
    if (errore == std::errc() && dove == fine) {
        return true;
    }
    // Blanks around or a sign in front: as the text conversion reads them.
    bool ok = false;
    numero = QString::fromUtf8(testo).toDouble(&ok);
    return ok;
}

// Tells from a format code whether its numbers are dates. "dd/mm/yyyy" is one at its first letter,
// while in "[Red]0.00" the only "d" is inside brackets and doesn't count. An "m" standing for
// minutes counts too, so "h:mm" also gives true.
bool CodiceData(const QString& codice)
{
    // Date letters outside quoted text and bracketed colours or conditions.
    bool virgolette = false;
    bool parentesi = false;
    for (const QChar c : codice) {
        if (c == QLatin1Char('"')) {
            virgolette = !virgolette;
        } else if (!virgolette && c == QLatin1Char('[')) {
            parentesi = true;
        } else if (!virgolette && c == QLatin1Char(']')) {
            parentesi = false;
        } else if (!virgolette && !parentesi && QStringLiteral("dmyDMY").contains(c)) {
            return true;
        }
    }
    return false;
}

} // namespace

FoglioCalcolo::FoglioCalcolo(const QString& percorso) : m_percorso(percorso)
{
    // Built once, because the package reader takes it and every structural check below throws it.
    const Errore nonValido(
        ErroreCartella,
        QStringLiteral("Cartella di lavoro non valida: %1").arg(QDir::toNativeSeparators(percorso)));
    m_parti = LeggiPacchetto(percorso, nonValido,
                             QStringLiteral("La cartella di lavoro %1 non può essere letta")
                                 .arg(QDir::toNativeSeparators(percorso)));
    // The pointer refers into m_parti, which stays unchanged after being filled, and is null for a
    // name the package doesn't hold.
    const auto Parte = [this](const QString& nome) -> const QByteArray* {
        for (const auto& [chiave, dati] : m_parti) {
            if (chiave == nome) {
                return &dati;
            }
        }
        return nullptr;
    };

    // The workbook part is named by the package's relationships.
    QString parteCartella = QStringLiteral("xl/workbook.xml");
    // The usual name above stays in force when the relationships are missing, can't be parsed or
    // name no workbook. Types are compared by their ending because the part before it differs
    // between the transitional and strict forms of the format.
    if (const QByteArray* relazioni = Parte(QStringLiteral("_rels/.rels"))) {
        if (auto xml = Analizza(*relazioni)) {
            for (pugi::xml_node r : xml->child("Relationships").children("Relationship")) {
                if (QString::fromUtf8(r.attribute("Type").value())
                        .endsWith(QLatin1String("/officeDocument"))) {
                    parteCartella = Risolvi(QString(), Testo(r.attribute("Target").value()));
                }
            }
        }
    }
    const QByteArray* cartella = Parte(parteCartella);
    if (!cartella) {
        throw nonValido;
    }
    const auto xmlCartella = Analizza(*cartella);
    if (!xmlCartella || !xmlCartella->child("workbook").child("sheets")) {
        throw nonValido;
    }
    const QString cartellaBase = QFileInfo(parteCartella).path();
    // For "xl/workbook.xml" this is "xl/_rels/workbook.xml.rels", and the targets listed there are
    // relative to "xl".
    const QString parteRelazioni = cartellaBase + QStringLiteral("/_rels/") +
                                   QFileInfo(parteCartella).fileName() + QStringLiteral(".rels");
    const QByteArray* relazioni = Parte(parteRelazioni);
    const auto xmlRelazioni = relazioni ? Analizza(*relazioni) : nullptr;
    if (!xmlRelazioni) {
        throw nonValido;
    }
    // An unknown id gives an empty name, for which Parte finds nothing, so the sheet loop below
    // refuses the workbook.
    const auto Destinazione = [&](const QString& id) {
        for (pugi::xml_node r : xmlRelazioni->child("Relationships").children("Relationship")) {
            if (Testo(r.attribute("Id").value()) == id) {
                return Risolvi(cartellaBase, Testo(r.attribute("Target").value()));
            }
        }
        return QString();
    };
    // Shared texts and styles are optional: without them the workbook still opens. The lack shows
    // later, when a cell points to a shared text or a date has to be written.
    for (pugi::xml_node r : xmlRelazioni->child("Relationships").children("Relationship")) {
        const QString tipo = Testo(r.attribute("Type").value());
        const QString destinazione = Risolvi(cartellaBase, Testo(r.attribute("Target").value()));
        if (tipo.endsWith(QLatin1String("/sharedStrings"))) {
            if (const QByteArray* dati = Parte(destinazione)) {
                if (auto xml = Analizza(*dati)) {
                    for (pugi::xml_node si : xml->child("sst").children("si")) {
                        // Cells name a shared text by its position, so empty entries must be added
                        // too, or the later ones would shift.
                        m_testiCondivisi.push_back(TestoStringa(si));
                    }
                }
            }
        } else if (tipo.endsWith(QLatin1String("/styles"))) {
            if (const QByteArray* dati = Parte(destinazione)) {
                m_stili = Analizza(*dati);
                m_parteStili = destinazione;
            }
        }
    }
    // The order of this list gives the sheets their numbers. One entry without rows data, such as
    // a chart sheet, is enough to refuse the whole workbook.
    for (pugi::xml_node foglio : xmlCartella->child("workbook").child("sheets").children("sheet")) {
        const QString parte = Destinazione(Testo(foglio.attribute("r:id").value()));
        const QByteArray* dati = Parte(parte);
        auto xml = dati ? Analizza(*dati) : nullptr;
        if (!xml || !xml->child("worksheet").child("sheetData")) {
            throw nonValido;
        }
        m_fogli.push_back({Testo(foglio.attribute("name").value()), parte, std::move(xml), nullptr});
    }
    if (m_fogli.empty()) {
        throw nonValido;
    }
}

FoglioCalcolo::~FoglioCalcolo() = default;

const FoglioCalcolo::Foglio& FoglioCalcolo::FoglioNumero(int foglio) const
{
    if (foglio < 1 || foglio > NumeroFogli()) {
        throw Errore::IndiceNonValido();
    }
    return m_fogli[static_cast<std::size_t>(foglio - 1)];
}

QString FoglioCalcolo::NomeFoglio(int foglio) const
{
    return FoglioNumero(foglio).nome;
}

// There is no zero digit, hence the 1 taken off before each division: 28 gives remainder 1, "B",
// and leaves 1, which gives "A", so "AB"; 26 gives "Z" and leaves 0. Zero or a negative number
// gives an empty text.
QString FoglioCalcolo::LettereColonna(int colonna)
{
    QString lettere;
    while (colonna > 0) {
        const int resto = (colonna - 1) % 26;
        lettere.prepend(QChar(u'A' + resto));
        colonna = (colonna - 1) / 26;
    }
    return lettere;
}

// Reads only the leading letters, so "AB12" gives 28 while "$B$1" gives 0: the dollar sign stops
// it at once. Posizione therefore passes the captured letters alone.
int FoglioCalcolo::NumeroColonna(const QString& riferimento)
{
    int colonna = 0;
    for (const QChar c : riferimento) {
        const QChar maiuscola = c.toUpper();
        if (maiuscola < QLatin1Char('A') || maiuscola > QLatin1Char('Z')) {
            break;
        }
        colonna = colonna * 26 + (maiuscola.unicode() - u'A' + 1);
    }
    return colonna;
}

pugi::xml_node FoglioCalcolo::NodoCella(int foglio, const QString& riferimento) const
{
    // The cast is sound because with crea false the search adds no row or cell; all it may fill is
    // the mutable row index.
    return const_cast<FoglioCalcolo*>(this)->NodoCella(foglio, riferimento, false);
}

// Built once per sheet, so code that adds or removes a row must update the map as well. Its nodes
// are handles into the sheet's document and hold only while their rows exist.
std::map<int, pugi::xml_node>& FoglioCalcolo::IndiceRighe(const Foglio& foglio) const
{
    if (!foglio.righe) {
        foglio.righe = std::make_unique<std::map<int, pugi::xml_node>>();
        for (pugi::xml_node r : foglio.xml->child("worksheet").child("sheetData").children("row")) {
            // The first of two rows with one number is the one a walk would find.
            foglio.righe->emplace(r.attribute("r").as_int(), r);
        }
    }
    return *foglio.righe;
}

pugi::xml_node FoglioCalcolo::NodoRiga(const Foglio& foglio, int riga) const
{
    const std::map<int, pugi::xml_node>& indice = IndiceRighe(foglio);
    const auto trovata = indice.find(riga);
    return trovata == indice.end() ? pugi::xml_node() : trovata->second;
}

// Finds the cell or, with crea, inserts it at its place. Without crea a missing row or cell gives
// an empty node, which Valore reads as an empty cell.
pugi::xml_node FoglioCalcolo::NodoCella(int foglio, const QString& riferimento, bool crea)
{
    int riga = 0;
    int colonna = 0;
    if (!Posizione(riferimento, riga, colonna)) {
        throw Errore(ErroreCartella, QStringLiteral("Riferimento di cella non valido: %1").arg(riferimento));
    }
    const Foglio& scelto = FoglioNumero(foglio);
    pugi::xml_node dati = scelto.xml->child("worksheet").child("sheetData");
    // Rows and cells are kept in order, as spreadsheet programs require.
    std::map<int, pugi::xml_node>& indice = IndiceRighe(scelto);
    // Gives the row itself or the first one after it. With rows 1 and 5, asking for row 3 finds 5,
    // and the new row goes in before it; past the last row it is appended.
    const auto seguente = indice.lower_bound(riga);
    pugi::xml_node nodoRiga;
    if (seguente != indice.end() && seguente->first == riga) {
        nodoRiga = seguente->second;
    } else {
        if (!crea) {
            return {};
        }
        nodoRiga = seguente != indice.end() ? dati.insert_child_before("row", seguente->second)
                                            : dati.append_child("row");
        nodoRiga.append_attribute("r") = riga;
        // Without this the next write to the same row would not find it and would insert a second
        // one.
        indice.emplace_hint(seguente, riga, nodoRiga);
    }
    pugi::xml_node cellaSeguente;
    for (pugi::xml_node c : nodoRiga.children("c")) {
        const int numero = ColonnaRiferimento(c.attribute("r").value());
        if (numero == colonna) {
            return c;
        }
        // Cells run in column order, so the first one beyond the column wanted ends the search and
        // marks the place to insert: C goes in before D.
        if (numero > colonna) {
            cellaSeguente = c;
            break;
        }
    }
    if (!crea) {
        return {};
    }
    // The reference is rebuilt rather than copied, so "$b$7" is stored as "B7".
    const QByteArray rif = (LettereColonna(colonna) + QString::number(riga)).toUtf8();
    pugi::xml_node cella =
        cellaSeguente ? nodoRiga.insert_child_before("c", cellaSeguente) : nodoRiga.append_child("c");
    cella.append_attribute("r") = rif.constData();
    return cella;
}

// A cell without a style reads as style 0, which is answered at once as no date. Other answers are
// kept in m_stiliData, filled even by const reads, so one object must not be read by two threads
// at once.
bool FoglioCalcolo::StileData(int stile) const
{
    if (!m_stili || stile <= 0) {
        return false;
    }
    if (const auto trovato = m_stiliData.find(stile); trovato != m_stiliData.end()) {
        return trovato->second;
    }
    const auto Data = [this, stile]() {
        pugi::xml_node foglioStili = m_stili->child("styleSheet");
        int indice = 0;
        for (pugi::xml_node xf : foglioStili.child("cellXfs").children("xf")) {
            // A style's number is its position in cellXfs, counted from 0.
            if (indice++ != stile) {
                continue;
            }
            const int formato = xf.attribute("numFmtId").as_int();
            // These are built-in date and time formats, which the workbook needn't list in
            // numFmts; other ids are judged by their format code, and an id without one is no
            // date.
            if ((formato >= 14 && formato <= 22) || (formato >= 45 && formato <= 47)) {
                return true;
            }
            for (pugi::xml_node numFmt : foglioStili.child("numFmts").children("numFmt")) {
                if (numFmt.attribute("numFmtId").as_int() == formato) {
                    return CodiceData(Testo(numFmt.attribute("formatCode").value()));
                }
            }
            return false;
        }
        return false;
    };
    const bool data = Data();
    // The answer for a listed style stays true after a date is written, since StileDataScritto
    // only appends and leaves existing positions alone.
    m_stiliData.emplace(stile, data);
    return data;
}

// Gives the position of the first style with the built-in short date format, whatever its font or
// borders, and appends a plain one if there is none. With 5 styles and no such format the new one
// is number 5 and the count becomes 6.
int FoglioCalcolo::StileDataScritto()
{
    if (!m_stili) {
        throw Errore(ErroreCartella,
                     QStringLiteral("La cartella di lavoro non ha stili: impossibile scrivere una data"));
    }
    pugi::xml_node xfs = m_stili->child("styleSheet").child("cellXfs");
    int indice = 0;
    for (pugi::xml_node xf : xfs.children("xf")) {
        if (xf.attribute("numFmtId").as_int() == 14) {
            return indice;
        }
        ++indice;
    }
    pugi::xml_node nuovo = xfs.append_child("xf");
    nuovo.append_attribute("numFmtId") = 14;
    nuovo.append_attribute("fontId") = 0;
    nuovo.append_attribute("fillId") = 0;
    nuovo.append_attribute("borderId") = 0;
    nuovo.append_attribute("xfId") = 0;
    nuovo.append_attribute("applyNumberFormat") = 1;
    if (pugi::xml_attribute conteggio = xfs.attribute("count")) {
        conteggio = indice + 1;
    }
    return indice;
}

QVariant FoglioCalcolo::Cella(int foglio, const QString& riferimento) const
{
    return Valore(NodoCella(foglio, riferimento), [&riferimento] { return riferimento; });
}

std::vector<QVariant> FoglioCalcolo::CelleRiga(int foglio, int riga, int ultimaColonna) const
{
    // A last column of 0 or less gives an empty list. A row that doesn't exist gives a list of
    // invalid values, as an empty node has no children to walk.
    std::vector<QVariant> valori(static_cast<std::size_t>(std::max(ultimaColonna, 0)));
    const pugi::xml_node nodoRiga = NodoRiga(FoglioNumero(foglio), riga);
    for (pugi::xml_node c : nodoRiga.children("c")) {
        const int colonna = ColonnaRiferimento(c.attribute("r").value());
        if (colonna > ultimaColonna) {
            break;
        }
        // The first test keeps the index below from going negative for a cell without a readable
        // reference; the second keeps the value already found when a column is repeated.
        if (colonna < 1 || valori[static_cast<std::size_t>(colonna - 1)].isValid()) {
            continue;
        }
        valori[static_cast<std::size_t>(colonna - 1)] =
            Valore(c, [colonna, riga] { return LettereColonna(colonna) + QString::number(riga); });
    }
    return valori;
}

// The reference comes as a function because only an error message needs its text, which would
// otherwise be built for every cell read.
QVariant FoglioCalcolo::Valore(pugi::xml_node cella, const std::function<QString()>& riferimento) const
{
    if (!cella) {
        return {};
    }
    const char* tipo = cella.attribute("t").value();
    // Tested before <v>, because an inline text is held in <is> instead.
    if (std::strcmp(tipo, "inlineStr") == 0) {
        return TestoStringa(cella.child("is"));
    }
    // For a formula cell this is the result stored in the file; nothing is calculated here. A cell
    // that has only a style has no <v> and counts as empty.
    const pugi::xml_node valore = cella.child("v");
    if (!valore) {
        return {};
    }
    const char* testo = valore.text().get();
    if (std::strcmp(tipo, "s") == 0) {
        const int indice = QByteArray(testo).toInt();
        if (indice < 0 || indice >= static_cast<int>(m_testiCondivisi.size())) {
            throw Errore(ErroreCartella, QStringLiteral("Testo condiviso mancante nella cella %1").arg(riferimento()));
        }
        return m_testiCondivisi[static_cast<std::size_t>(indice)];
    }
    // A formula's text result and an error value such as "#N/A" both come back as plain text.
    if (std::strcmp(tipo, "str") == 0 || std::strcmp(tipo, "e") == 0) {
        return Testo(testo);
    }
    if (std::strcmp(tipo, "b") == 0) {
        return std::strcmp(testo, "1") == 0;
    }
    double numero = 0;
    if (!NumeroXml(testo, numero)) {
        throw Errore::Conversione(Testo(testo));
    }
    if (StileData(cella.attribute("s").as_int())) {
        // The fraction is the time of day and is dropped: 45000.75 gives 15 March 2023. Day 0 is
        // 30 December 1899 because the 1900 system counts a 29 February 1900 that never was, so
        // numbers agree with the calendar from 61, 1 March 1900, onwards.
        return GiornoZero.addDays(static_cast<qint64>(std::floor(numero)));
    }
    return numero;
}

void FoglioCalcolo::ScriviTesto(int foglio, const QString& riferimento, const QString& testo)
{
    pugi::xml_node cella = NodoCella(foglio, riferimento, true);
    // Takes away a formula together with the old value. The style attribute stays, so the cell
    // keeps its look.
    cella.remove_children();
    cella.remove_attribute("t");
    // The text goes into the cell itself, because an entry of the shared table may serve other
    // cells too.
    cella.append_attribute("t") = "inlineStr";
    pugi::xml_node t = cella.append_child("is").append_child("t");
    // Tells spreadsheet programs to keep blanks at the start and end of the text.
    t.append_attribute("xml:space") = "preserve";
    t.text().set(testo.toUtf8().constData());
}

void FoglioCalcolo::ScriviNumero(int foglio, const QString& riferimento, double numero)
{
    // Checked before NodoCella, so that a refused number leaves no new empty cell behind.
    if (!std::isfinite(numero)) {
        throw Errore::Traboccamento();
    }
    pugi::xml_node cella = NodoCella(foglio, riferimento, true);
    cella.remove_children();
    cella.remove_attribute("t");
    // Under a date style the number would be read back as a date. The whole style goes, fonts and
    // borders included; a cell without a date style keeps its own.
    if (StileData(cella.attribute("s").as_int())) {
        cella.remove_attribute("s");
    }
    // Seventeen significant digits give back the same double; a point whatever the machine.
    char testo[40];
    // 0.1 is written as "0.10000000000000001". The longest result, with sign and exponent, has 24
    // characters and fits the buffer.
    std::snprintf(testo, sizeof testo, "%.17g", numero);
    cella.append_child("v").text().set(testo);
}

void FoglioCalcolo::ScriviData(int foglio, const QString& riferimento, const QDate& data)
{
    if (!data.isValid()) {
        throw Errore::Conversione(data.toString());
    }
    // Comes before the cell is looked up because it throws when the workbook has no styles, and
    // the sheet must then stay unchanged.
    const int stile = StileDataScritto();
    pugi::xml_node cella = NodoCella(foglio, riferimento, true);
    cella.remove_children();
    cella.remove_attribute("t");
    cella.remove_attribute("s");
    cella.append_attribute("s") = stile;
    // Stored as a plain number of days, 45000 for 15 March 2023; only the style set above makes it
    // a date.
    cella.append_child("v").text().set(static_cast<long long>(GiornoZero.daysTo(data)));
}

int FoglioCalcolo::UltimaRiga(int foglio) const
{
    int ultima = 0;
    for (pugi::xml_node r : FoglioNumero(foglio).xml->child("worksheet").child("sheetData").children("row")) {
        // A row element may exist just for its height or format, so only rows with a cell count. A
        // cell holding nothing but a style still counts.
        if (r.child("c")) {
            ultima = std::max(ultima, r.attribute("r").as_int());
        }
    }
    return ultima;
}

// Walks every cell of the sheet at each call, so callers should keep the result rather than ask
// again inside a loop.
int FoglioCalcolo::UltimaColonna(int foglio) const
{
    int ultima = 0;
    for (pugi::xml_node r : FoglioNumero(foglio).xml->child("worksheet").child("sheetData").children("row")) {
        for (pugi::xml_node c : r.children("c")) {
            ultima = std::max(ultima, ColonnaRiferimento(c.attribute("r").value()));
        }
    }
    return ultima;
}

void FoglioCalcolo::Salva(const QString& percorso, const FileSicuro::Sonda& sonda) const
{
    // Each part is replaced by its tree when it has one. m_parti itself keeps the bytes first
    // read, so the workbook can be changed further and saved again. Stored results of formulas are
    // written as they stand, even if cells they depend on have changed.
    SalvaPacchetto(percorso, m_parti, [this](const QString& nome, const QByteArray& dati) {
        for (const Foglio& foglio : m_fogli) {
            if (foglio.parte == nome) {
                return Serializza(*foglio.xml);
            }
        }
        if (m_stili && nome == m_parteStili) {
            return Serializza(*m_stili);
        }
        return dati;
    }, sonda);
}

} // namespace platform
