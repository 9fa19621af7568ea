/*
 * Cuts the long tables of an HTML page into runs of shorter tables. A single scan copies the page
 * to the output and hands each table outside any other to Tabella, which gathers its rows, cell
 * sizes and spans before writing anything. The table then goes out whole, or as pieces that each
 * repeat the header rows, with a sample table made of the header and the rows with the widest
 * cells. The running table count gives each piece its place among the tables of the written page,
 * so it has to grow in the same order as the output.
 */
#include "platform/TabelleLunghe.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

#include <QRegularExpression>

namespace platform {

namespace {

// A tag of the page: where it ends, its name in lower case, whether it closes an element.
struct Tag
{
    // One past the closing '>', so the tag's source text is [pos, fine) and the scan can resume
    // here.
    qsizetype fine = 0;
    QString nome;
    bool chiusura = false;
    bool commento = false;
};

// Reads the tag starting at pos (a '<'); false when the '<' opens no tag.
bool LeggiTag(const QString& s, qsizetype pos, Tag& tag)
{
    const qsizetype n = s.size();
    tag = Tag{};
    // The end is searched from pos + 4, past the opening "<!--", so the dashes of the opening
    // never count as part of the closing. A comment without an end is refused, and its '<' is then
    // treated as text.
    if (QStringView(s).mid(pos).startsWith(u"<!--")) {
        const qsizetype fine = s.indexOf(QLatin1String("-->"), pos + 4);
        if (fine < 0) {
            return false;
        }
        tag.fine = fine + 3;
        tag.commento = true;
        return true;
    }
    qsizetype i = pos + 1;
    if (i < n && s.at(i) == QLatin1Char('/')) {
        tag.chiusura = true;
        ++i;
    }
    const qsizetype inizioNome = i;
    while (i < n && s.at(i).isLetterOrNumber()) {
        ++i;
    }
    // With no letter or digit after the '<', only "<!" and "<?" are accepted, with an empty name.
    // In "a < b" the '<' is refused and stays text.
    if (i == inizioNome && !(i < n && (s.at(i) == QLatin1Char('!') || s.at(i) == QLatin1Char('?')))) {
        return false;
    }
    tag.nome = s.mid(inizioNome, i - inizioNome).toLower();
    // The quote now open, null outside quotes. A '>' within a quoted value does not end the tag:
    // <td title="a>b"> ends at its second '>'.
    QChar virgolette;
    for (; i < n; ++i) {
        const QChar c = s.at(i);
        if (!virgolette.isNull()) {
            if (c == virgolette) {
                virgolette = QChar();
            }
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            virgolette = c;
        } else if (c == QLatin1Char('>')) {
            tag.fine = i + 1;
            return true;
        }
    }
    return false;
}

// Marks the elements whose content must be skipped rather than scanned: a "<table" inside a script
// string would otherwise be counted as a table.
bool ContieneSoloTesto(const Tag& tag)
{
    return !tag.commento && !tag.chiusura &&
           (tag.nome == QLatin1String("style") || tag.nome == QLatin1String("script"));
}

// The end of an element whose content is plain text (a style sheet or a script).
qsizetype FineElementoTesto(const QString& s, const Tag& tag)
{
    // The name was put in lower case by LeggiTag, so the search ignores case to find "</STYLE>"
    // too. An element that is never closed takes the rest of the page.
    const qsizetype fine = s.indexOf(QLatin1String("</") + tag.nome, tag.fine, Qt::CaseInsensitive);
    if (fine < 0) {
        return s.size();
    }
    const qsizetype chiusa = s.indexOf(QLatin1Char('>'), fine);
    return chiusa < 0 ? s.size() : chiusa + 1;
}

// The number captured by the expression, never below 1: a missing attribute, a 0 and a number too
// large for an int (toInt gives 0) all yield 1, so a cell covers at least its own column and row.
int Attributo(QStringView tag, const QRegularExpression& espressione)
{
    const QRegularExpressionMatch trovato = espressione.match(tag);
    return trovato.hasMatch() ? std::max(1, trovato.captured(1).toInt()) : 1;
}

// Built once, at the first call, and used for every cell after that. The value may be bare or
// quoted, with blanks around the equals sign.
const QRegularExpression& Colspan()
{
    static const QRegularExpression espressione(QStringLiteral("\\bcolspan\\s*=\\s*[\"']?\\s*(\\d+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    return espressione;
}

const QRegularExpression& Rowspan()
{
    static const QRegularExpression espressione(QStringLiteral("\\browspan\\s*=\\s*[\"']?\\s*(\\d+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    return espressione;
}

// A cell's place and the size of its text: its characters and its longest word.
struct Cella
{
    // Counted from zero in the table's grid, after the columns still covered by cells of the rows
    // above have been skipped.
    int colonna = 0;
    int colspan = 1;
    // Blanks are not counted: "ab cde" gives a length of 5 and a longest word of 3.
    int lunghezza = 0;
    int parola = 0;
    // Characters since the last break. It lives in the cell because a word may be split by inline
    // tags: "<b>ab</b>cd" reaches Misura in two calls and still measures 4.
    int parolaInCorso = 0;
};

// One row as read. Its index in the vector is the row number used by the spans, the pieces and the
// sample alike.
struct Riga
{
    // Starts with the <tr> tag and takes all that follows up to the next row, except section tags,
    // which ScriviRighe writes again from the sections.
    QString testo;
    // Index into the table's sections, or -1 for a row outside them.
    int sezione = -1;
    int tabelleInterne = 0;
    // Stays true for a row without cells, so Intestazione also checks that the row has some.
    bool soloTh = true;
    // The last row of the table that a cell of this row spans to.
    int ultimaCoperta = 0;
    std::vector<Cella> celle;
};

// A thead, tbody or tfoot as opened in the source. The opening tag is kept with its attributes,
// since a section split between two pieces is opened again in each.
struct Sezione
{
    QString apertura;
    QString tipo;
};

// The text of a cell as it shows: an entity is one character, blanks end words.
void Misura(QStringView testo, Cella& cella)
{
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (c.isSpace()) {
            cella.parolaInCorso = 0;
            continue;
        }
        if (c == QLatin1Char('&')) {
            // For "&amp;" the index jumps to the ';' and one character is counted. An '&' with no
            // ';' within the next 10 characters counts as itself. "&nbsp;" is not a blank here, so
            // it joins the words around it.
            const qsizetype fine = testo.indexOf(QLatin1Char(';'), i);
            if (fine > i && fine - i <= 10) {
                i = fine;
            }
        }
        ++cella.lunghezza;
        cella.parola = std::max(cella.parola, ++cella.parolaInCorso);
    }
}

// Drops the caption from what precedes the first row, so that it shows in the first piece only.
// With no closing tag, everything from the caption on is dropped; the 10 is the length of
// "</caption>".
QString SenzaDidascalia(const QString& prefisso)
{
    const qsizetype inizio = prefisso.indexOf(QLatin1String("<caption"), 0, Qt::CaseInsensitive);
    if (inizio < 0) {
        return prefisso;
    }
    const qsizetype fine = prefisso.indexOf(QLatin1String("</caption>"), inizio, Qt::CaseInsensitive);
    return fine < 0 ? prefisso.left(inizio) : prefisso.left(inizio) + prefisso.mid(fine + 10);
}

// The widest cells of a column (or of a span of columns): three by their text, three by their
// longest word.
class Piu
{
public:
    // The entries stay in descending order: adding 7 to 9, 5, 2 moves 5 down, drops 2 and leaves
    // 9, 7, 5. The comparison is strict, so among equal values the rows added first keep their
    // places.
    void Aggiungi(int valore, int riga)
    {
        auto posto = std::find_if(m_voci.begin(), m_voci.end(),
                                  [valore](const std::pair<int, int>& voce) { return voce.first < valore; });
        if (posto != m_voci.end()) {
            std::move_backward(posto, m_voci.end() - 1, m_voci.end());
            *posto = {valore, riga};
        }
    }
    void Righe(std::set<int>& righe) const
    {
        for (const auto& [valore, riga] : m_voci) {
            if (valore >= 0) {
                righe.insert(riga);
            }
        }
    }

private:
    // An unused place holds -1, below any real length: a cell with no text, of length 0, still
    // enters, and Righe can tell unused places from row 0.
    std::array<std::pair<int, int>, 3> m_voci{{{-1, 0}, {-1, 0}, {-1, 0}}};
};

// Carries one pass over one page. It keeps a reference to the page, which must outlive it, and
// Esegui moves the result out, so an object serves for one run.
class Taglio
{
public:
    // A limit of zero or less becomes 1, so a piece always has room for a body row.
    Taglio(const QString& html, int righe) : s(html), m_righe(std::max(1, righe)) {}

    HtmlTagliato Esegui()
    {
        qsizetype pos = 0;
        const qsizetype n = s.size();
        while (pos < n) {
            const qsizetype lt = s.indexOf(QLatin1Char('<'), pos);
            if (lt < 0) {
                m_esito.html += QStringView(s).mid(pos);
                break;
            }
            m_esito.html += QStringView(s).mid(pos, lt - pos);
            Tag tag;
            if (!LeggiTag(s, lt, tag)) {
                // Copied as text, and the scan resumes at the very next character, where a real
                // tag may begin.
                m_esito.html += QLatin1Char('<');
                pos = lt + 1;
                continue;
            }
            if (ContieneSoloTesto(tag)) {
                const qsizetype fine = FineElementoTesto(s, tag);
                m_esito.html += QStringView(s).mid(lt, fine - lt);
                pos = fine;
                continue;
            }
            // Keeps the source up to and including the first <body> tag; the check for an empty
            // string stops a later one from replacing it.
            if (!tag.commento && !tag.chiusura && tag.nome == QLatin1String("body") && m_esito.testa.isEmpty()) {
                m_esito.testa = s.left(tag.fine);
            }
            if (!tag.commento && !tag.chiusura && tag.nome == QLatin1String("table")) {
                pos = Tabella(lt, tag);
                continue;
            }
            m_esito.html += QStringView(s).mid(lt, tag.fine - lt);
            pos = tag.fine;
        }
        // A member is not moved implicitly on return, so without std::move the whole page would be
        // copied.
        return std::move(m_esito);
    }

private:
    // The end of a table inside a cell, and the tables it holds, itself included; -1 when the
    // page ends first.
    qsizetype FineTabellaInterna(qsizetype dopoApertura, int& tabelle) const
    {
        // The opening tag is already behind, so the depth starts at 1. A table holding one other
        // table goes 1, 2, 1, 0 and reports 2 tables.
        int profondita = 1;
        tabelle = 1;
        qsizetype pos = dopoApertura;
        while (profondita > 0) {
            const qsizetype lt = s.indexOf(QLatin1Char('<'), pos);
            if (lt < 0) {
                return -1;
            }
            Tag tag;
            if (!LeggiTag(s, lt, tag)) {
                pos = lt + 1;
                continue;
            }
            pos = ContieneSoloTesto(tag) ? FineElementoTesto(s, tag) : tag.fine;
            if (!tag.commento && tag.nome == QLatin1String("table")) {
                profondita += tag.chiusura ? -1 : 1;
                tabelle += tag.chiusura ? 0 : 1;
            }
        }
        return pos;
    }

    // Reads the table opening at inizio and writes it, whole or cut; returns where it ends.
    qsizetype Tabella(qsizetype inizio, const Tag& aperturaTag)
    {
        const QString apertura = s.mid(inizio, aperturaTag.fine - inizio);
        QString prefisso;
        // The table is gathered twice over: here in one string, for when it is written uncut, and
        // as prefix plus rows, for when it is cut.
        QString intera = apertura;
        int tabelleIntere = 1;
        std::vector<Riga> righe;
        std::vector<Sezione> sezioni;
        std::vector<int> occupata; // per column, the last row a cell from above covers
        int sezione = -1;
        bool rigaAperta = false;
        bool cellaAperta = false;
        bool tagliabile = true;
        int colonna = 0;

        // Adds source text to both forms. Before the first row it goes to the prefix, which every
        // piece repeats; a nested table there rules out cutting, because ScriviRighe counts only
        // the tables inside rows and the table count would go wrong.
        const auto accoda = [&](QStringView testo, int tabelle) {
            intera += testo;
            tabelleIntere += tabelle;
            if (righe.empty()) {
                prefisso += testo;
                tagliabile = tagliabile && tabelle == 0;
            } else {
                righe.back().testo += testo;
                righe.back().tabelleInterne += tabelle;
            }
        };
        // Ends the current word at something that breaks the line without being a blank in the
        // text.
        const auto spezzaParola = [&] {
            if (cellaAperta) {
                righe.back().celle.back().parolaInCorso = 0;
            }
        };

        const qsizetype n = s.size();
        qsizetype pos = aperturaTag.fine;
        bool chiusa = false;
        while (pos < n) {
            const qsizetype lt = s.indexOf(QLatin1Char('<'), pos);
            const qsizetype finoA = lt < 0 ? n : lt;
            if (finoA > pos) {
                const QStringView testo = QStringView(s).mid(pos, finoA - pos);
                accoda(testo, 0);
                if (cellaAperta) {
                    Misura(testo, righe.back().celle.back());
                }
            }
            if (lt < 0) {
                pos = n;
                break;
            }
            Tag tag;
            if (!LeggiTag(s, lt, tag)) {
                accoda(u"<", 0);
                pos = lt + 1;
                continue;
            }
            const QStringView grezzo = QStringView(s).mid(lt, tag.fine - lt);
            pos = tag.fine;
            if (tag.commento) {
                accoda(grezzo, 0);
                continue;
            }
            if (ContieneSoloTesto(tag)) {
                const qsizetype fine = FineElementoTesto(s, tag);
                accoda(QStringView(s).mid(lt, fine - lt), 0);
                pos = fine;
                continue;
            }
            const QString& nome = tag.nome;
            if (nome == QLatin1String("table")) {
                if (tag.chiusura) {
                    chiusa = true;
                    break;
                }
                int tabelle = 0;
                // A nested table is taken whole as part of its row: it is never cut, and its text
                // does not add to the size of the cell around it.
                const qsizetype fine = FineTabellaInterna(tag.fine, tabelle);
                if (fine < 0) {
                    break;
                }
                accoda(QStringView(s).mid(lt, fine - lt), tabelle);
                spezzaParola();
                pos = fine;
            } else if (nome == QLatin1String("thead") || nome == QLatin1String("tbody") ||
                       nome == QLatin1String("tfoot")) {
                rigaAperta = false;
                cellaAperta = false;
                // Section tags bypass accoda: put into a row's text they would be written a second
                // time by ScriviRighe.
                intera += grezzo;
                if (tag.chiusura) {
                    sezione = -1;
                } else {
                    // Each opening tag makes its own entry, so two <tbody> elements in a row stay
                    // distinct.
                    sezioni.push_back({grezzo.toString(), nome});
                    sezione = static_cast<int>(sezioni.size()) - 1;
                }
            } else if (nome == QLatin1String("tr")) {
                if (tag.chiusura) {
                    accoda(grezzo, 0);
                } else {
                    intera += grezzo;
                    Riga riga;
                    riga.testo = grezzo.toString();
                    riga.sezione = sezione;
                    // A row covers at least itself; cells with a rowspan push this further down.
                    riga.ultimaCoperta = static_cast<int>(righe.size());
                    righe.push_back(std::move(riga));
                    colonna = 0;
                }
                rigaAperta = !tag.chiusura;
                cellaAperta = false;
            } else if (nome == QLatin1String("td") || nome == QLatin1String("th")) {
                accoda(grezzo, 0);
                cellaAperta = false;
                if (tag.chiusura) {
                    continue;
                }
                if (!rigaAperta) {
                    // A cell outside a row has no place in the grid, so the table is written
                    // whole.
                    tagliabile = false;
                    continue;
                }
                Riga& riga = righe.back();
                const int indiceRiga = static_cast<int>(righe.size()) - 1;
                Cella cella;
                cella.colspan = Attributo(grezzo, Colspan());
                const int rowspan = Attributo(grezzo, Rowspan());
                // Skips the columns that a cell from above still covers. If row 0 opens with a
                // rowspan of 2, occupata[0] is 1, and the first cell of row 1 lands in column 1.
                while (colonna < static_cast<int>(occupata.size()) && occupata[colonna] >= indiceRiga) {
                    ++colonna;
                }
                cella.colonna = colonna;
                if (rowspan > 1) {
                    // Grows when needed and never shrinks; new columns get -1, below every row
                    // index, so they count as free.
                    occupata.resize(std::max(occupata.size(), static_cast<std::size_t>(colonna + cella.colspan)), -1);
                    for (int c = colonna; c < colonna + cella.colspan; ++c) {
                        occupata[c] = indiceRiga + rowspan - 1;
                    }
                    // May go past the table's last row when the rowspan asks for more rows than
                    // there are; the code that reads it has to allow for that.
                    riga.ultimaCoperta = std::max(riga.ultimaCoperta, indiceRiga + rowspan - 1);
                }
                colonna += cella.colspan;
                riga.soloTh = riga.soloTh && nome == QLatin1String("th");
                riga.celle.push_back(cella);
                cellaAperta = true;
            } else {
                accoda(grezzo, 0);
                // These tags start a new line, so the letters on their two sides are not one word;
                // tags such as <b> leave the word going.
                if (nome == QLatin1String("br") || nome == QLatin1String("p") || nome == QLatin1String("div") ||
                    nome == QLatin1String("li")) {
                    spezzaParola();
                }
            }
        }
        if (!chiusa) {
            // A table the page never closes is written as it came.
            m_esito.html += QStringView(s).mid(inizio, pos - inizio);
            m_tabelle += tabelleIntere;
            return pos;
        }
        // The loop stops at the closing tag without storing it, so it is added here.
        intera += QLatin1String("</table>");

        std::vector<std::pair<int, int>> pezzi;
        const int intestazione = tagliabile ? Intestazione(righe, sezioni) : -1;
        if (intestazione >= 0) {
            pezzi = Pezzi(righe, intestazione);
        }
        // A single piece means that the table was short enough, had no suitable place for a cut or
        // could not be cut. It is written uncut and gets no entry among the cut tables.
        if (pezzi.size() < 2) {
            m_esito.html += intera;
            m_tabelle += tabelleIntere;
            return pos;
        }

        TabellaTagliata tagliata;
        std::vector<int> elenco;
        for (std::size_t p = 0; p < pezzi.size(); ++p) {
            elenco.clear();
            for (int r = 0; r < intestazione; ++r) {
                elenco.push_back(r);
            }
            for (int r = pezzi[p].first; r < pezzi[p].second; ++r) {
                elenco.push_back(r);
            }
            // Recorded before the count grows, so the index is the piece's own, from zero. The
            // number of rows includes the repeated header: with one header row, a piece of body
            // rows [1, 41) records 41.
            tagliata.pezzi.push_back({m_tabelle, static_cast<int>(elenco.size())});
            m_esito.html += apertura;
            m_esito.html += p == 0 ? prefisso : SenzaDidascalia(prefisso);
            // One for the piece and the rest for the tables in its cells, header included, since
            // those are written again with every piece.
            m_tabelle += 1 + ScriviRighe(m_esito.html, righe, sezioni, elenco);
            m_esito.html += QLatin1String("</table>");
        }
        elenco = Campione(righe, intestazione);
        tagliata.campione = apertura + SenzaDidascalia(prefisso);
        // The sample goes to its own string and not to the page, so the count returned is ignored
        // and m_tabelle stays as it is.
        ScriviRighe(tagliata.campione, righe, sezioni, elenco);
        tagliata.campione += QLatin1String("</table>");
        m_esito.tabelle.push_back(std::move(tagliata));
        return pos;
    }

    // The header's rows, or -1 when the table is not to be cut: a <thead> that does not lead, or
    // a header cell spanning into the body.
    static int Intestazione(const std::vector<Riga>& righe, const std::vector<Sezione>& sezioni)
    {
        const auto tipo = [&](const Riga& riga) {
            return riga.sezione < 0 ? QString() : sezioni[static_cast<std::size_t>(riga.sezione)].tipo;
        };
        const int totale = static_cast<int>(righe.size());
        int intestazione = 0;
        const bool conThead = std::any_of(righe.begin(), righe.end(),
                                          [&](const Riga& riga) { return tipo(riga) == QLatin1String("thead"); });
        if (conThead) {
            // Several leading <thead> sections are taken together as one header.
            while (intestazione < totale && tipo(righe[intestazione]) == QLatin1String("thead")) {
                ++intestazione;
            }
            if (std::any_of(righe.begin() + intestazione, righe.end(),
                            [&](const Riga& riga) { return tipo(riga) == QLatin1String("thead"); })) {
                return -1;
            }
        } else {
            // Without a <thead>, the leading rows made only of <th> cells are the header. It may
            // be empty, and the pieces then repeat nothing; if it takes in the whole table, no
            // body is left and the table stays whole.
            while (intestazione < totale && righe[intestazione].soloTh && !righe[intestazione].celle.empty()) {
                ++intestazione;
            }
        }
        for (int r = 0; r < totale; ++r) {
            // Qt may drop a row without cells: the chunks could no longer be told apart.
            if (righe[r].celle.empty() || (r < intestazione && righe[r].ultimaCoperta >= intestazione)) {
                return -1;
            }
        }
        return intestazione;
    }

    // Whether the table may be cut after each row: no cell of that row or above spans below it.
    static std::vector<bool> PuntiDiTaglio(const std::vector<Riga>& righe, int intestazione)
    {
        // The furthest row covered so far is carried down the body. With one header row and a cell
        // of row 2 reaching row 4, rows 1 and 4 allow a cut after them, rows 2 and 3 do not.
        // Header rows stay false.
        std::vector<bool> taglio(righe.size(), false);
        int coperta = -1;
        for (std::size_t r = static_cast<std::size_t>(intestazione); r < righe.size(); ++r) {
            coperta = std::max(coperta, righe[r].ultimaCoperta);
            taglio[r] = coperta <= static_cast<int>(r);
        }
        return taglio;
    }

    // The body's rows of each chunk, [first, second).
    std::vector<std::pair<int, int>> Pezzi(const std::vector<Riga>& righe, int intestazione) const
    {
        const int totale = static_cast<int>(righe.size());
        const std::vector<bool> taglio = PuntiDiTaglio(righe, intestazione);
        // The least number of rows a cut must leave below it, so that the last piece is not a
        // stub. With a limit of 40 it is 8: 45 body rows stay in one piece, while 100 give pieces
        // of 40, 40 and 20.
        const int restoMinimo = std::max(1, m_righe / 5);
        std::vector<std::pair<int, int>> pezzi;
        int inizioPezzo = intestazione;
        for (int r = intestazione; r < totale; ++r) {
            // The size is tested with >= because a rowspan can forbid the cut at the exact limit;
            // the piece then grows to the next row that allows one.
            if (r - inizioPezzo + 1 >= m_righe && taglio[r] && totale - 1 - r >= restoMinimo) {
                pezzi.emplace_back(inizioPezzo, r + 1);
                inizioPezzo = r + 1;
            }
        }
        // The last piece takes what remains, so the pieces cover the body without gaps or
        // overlaps.
        pezzi.emplace_back(inizioPezzo, totale);
        return pezzi;
    }

    // The header and, whole with the rows their cells span, the rows holding the widest cells of
    // each column and of each span of columns.
    static std::vector<int> Campione(const std::vector<Riga>& righe, int intestazione)
    {
        constexpr std::size_t MassimoRighe = 200;
        // Keyed by first column and colspan, so a cell across columns 0 and 1 does not compete
        // with the cells of column 0 alone. The pair ranks by text length, then by longest word.
        std::map<std::pair<int, int>, std::pair<Piu, Piu>> larghe;
        for (int r = intestazione; r < static_cast<int>(righe.size()); ++r) {
            for (const Cella& cella : righe[r].celle) {
                auto& [perTesto, perParola] = larghe[{cella.colonna, cella.colspan}];
                perTesto.Aggiungi(cella.lunghezza, r);
                perParola.Aggiungi(cella.parola, r);
            }
        }
        std::set<int> scelte;
        for (const auto& [colonne, piu] : larghe) {
            piu.first.Righe(scelte);
            piu.second.Righe(scelte);
        }
        const std::vector<bool> taglio = PuntiDiTaglio(righe, intestazione);
        std::set<int> campione;
        for (int r = 0; r < intestazione; ++r) {
            campione.insert(r);
        }
        for (const int scelta : scelte) {
            int primo = scelta;
            // Widens the choice to whole groups of rows joined by spans. If rows 2 to 4 are
            // joined, choosing row 3 goes back to 2 and on to 4. The bound on the way down matters
            // when a rowspan runs past the end of the table and no cut point follows.
            while (primo > intestazione && !taglio[static_cast<std::size_t>(primo - 1)]) {
                --primo;
            }
            int ultimo = scelta;
            while (!taglio[static_cast<std::size_t>(ultimo)] && ultimo + 1 < static_cast<int>(righe.size())) {
                ++ultimo;
            }
            // The limit holds back body rows only; the header rows are already in.
            for (int r = primo; r <= ultimo && campione.size() < MassimoRighe; ++r) {
                campione.insert(r);
            }
        }
        // The set gives each row once and in table order, which ScriviRighe needs to keep the rows
        // of a section together.
        return {campione.begin(), campione.end()};
    }

    // Writes the rows, each group of rows of one section inside that section's tags; returns the
    // tables written inside the rows' cells.
    static int ScriviRighe(QString& uscita, const std::vector<Riga>& righe, const std::vector<Sezione>& sezioni,
                           const std::vector<int>& elenco)
    {
        int tabelle = 0;
        int aperta = -1;
        const auto chiudi = [&] {
            if (aperta >= 0) {
                uscita += QLatin1String("</") + sezioni[static_cast<std::size_t>(aperta)].tipo + QLatin1Char('>');
            }
        };
        for (const int r : elenco) {
            const Riga& riga = righe[static_cast<std::size_t>(r)];
            // Sections are compared by index and not by name, so passing from one <tbody> to the
            // next closes the first and opens the second with its own attributes. A piece that
            // begins in the middle of a section opens it again.
            if (riga.sezione != aperta) {
                chiudi();
                aperta = riga.sezione;
                if (aperta >= 0) {
                    uscita += sezioni[static_cast<std::size_t>(aperta)].apertura;
                }
            }
            uscita += riga.testo;
            tabelle += riga.tabelleInterne;
        }
        // Closes the section of the last row; it writes nothing when that row is outside any
        // section.
        chiudi();
        return tabelle;
    }

    const QString& s;
    const int m_righe;
    HtmlTagliato m_esito;
    // Tables written to the page so far, nested ones included; it is also the index the next table
    // will have.
    int m_tabelle = 0;
};

} // namespace

// The temporary object lives until the end of this statement, so its reference to html stays valid
// throughout.
HtmlTagliato TagliaTabelleLunghe(const QString& html, int righe)
{
    return Taglio(html, righe).Esegui();
}

} // namespace platform
