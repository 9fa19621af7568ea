#include "platform/TabelleLunghe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>

#include "platform/Report.h"

namespace platform {

namespace {

// A tag of the page: where it ends, its name in lower case, whether it closes an element.
struct Tag
{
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
    if (i == inizioNome && !(i < n && (s.at(i) == QLatin1Char('!') || s.at(i) == QLatin1Char('?')))) {
        return false;
    }
    tag.nome = s.mid(inizioNome, i - inizioNome).toLower();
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

bool ContieneSoloTesto(const Tag& tag)
{
    return !tag.commento && !tag.chiusura &&
           (tag.nome == QLatin1String("style") || tag.nome == QLatin1String("script"));
}

// The end of an element whose content is plain text (a style sheet or a script).
qsizetype FineElementoTesto(const QString& s, const Tag& tag)
{
    const qsizetype fine = s.indexOf(QLatin1String("</") + tag.nome, tag.fine, Qt::CaseInsensitive);
    if (fine < 0) {
        return s.size();
    }
    const qsizetype chiusa = s.indexOf(QLatin1Char('>'), fine);
    return chiusa < 0 ? s.size() : chiusa + 1;
}

int Attributo(QStringView tag, const QRegularExpression& espressione)
{
    const QRegularExpressionMatch trovato = espressione.match(tag);
    return trovato.hasMatch() ? std::max(1, trovato.captured(1).toInt()) : 1;
}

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
    int colonna = 0;
    int colspan = 1;
    int lunghezza = 0;
    int parola = 0;
    int parolaInCorso = 0;
};

struct Riga
{
    QString testo;
    int sezione = -1;
    int tabelleInterne = 0;
    bool soloTh = true;
    // The last row of the table that a cell of this row spans to.
    int ultimaCoperta = 0;
    std::vector<Cella> celle;
};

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
            const qsizetype fine = testo.indexOf(QLatin1Char(';'), i);
            if (fine > i && fine - i <= 10) {
                i = fine;
            }
        }
        ++cella.lunghezza;
        cella.parola = std::max(cella.parola, ++cella.parolaInCorso);
    }
}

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
    std::array<std::pair<int, int>, 3> m_voci{{{-1, 0}, {-1, 0}, {-1, 0}}};
};

class Taglio
{
public:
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
        return std::move(m_esito);
    }

private:
    // The end of a table inside a cell, and the tables it holds, itself included; -1 when the
    // page ends first.
    qsizetype FineTabellaInterna(qsizetype dopoApertura, int& tabelle) const
    {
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
                intera += grezzo;
                if (tag.chiusura) {
                    sezione = -1;
                } else {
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
                    tagliabile = false;
                    continue;
                }
                Riga& riga = righe.back();
                const int indiceRiga = static_cast<int>(righe.size()) - 1;
                Cella cella;
                cella.colspan = Attributo(grezzo, Colspan());
                const int rowspan = Attributo(grezzo, Rowspan());
                while (colonna < static_cast<int>(occupata.size()) && occupata[colonna] >= indiceRiga) {
                    ++colonna;
                }
                cella.colonna = colonna;
                if (rowspan > 1) {
                    occupata.resize(std::max(occupata.size(), static_cast<std::size_t>(colonna + cella.colspan)), -1);
                    for (int c = colonna; c < colonna + cella.colspan; ++c) {
                        occupata[c] = indiceRiga + rowspan - 1;
                    }
                    riga.ultimaCoperta = std::max(riga.ultimaCoperta, indiceRiga + rowspan - 1);
                }
                colonna += cella.colspan;
                riga.soloTh = riga.soloTh && nome == QLatin1String("th");
                riga.celle.push_back(cella);
                cellaAperta = true;
            } else {
                accoda(grezzo, 0);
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
        intera += QLatin1String("</table>");

        std::vector<std::pair<int, int>> pezzi;
        const int intestazione = tagliabile ? Intestazione(righe, sezioni) : -1;
        if (intestazione >= 0) {
            pezzi = Pezzi(righe, intestazione);
        }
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
            tagliata.pezzi.push_back({m_tabelle, static_cast<int>(elenco.size())});
            m_esito.html += apertura;
            m_esito.html += p == 0 ? prefisso : SenzaDidascalia(prefisso);
            m_tabelle += 1 + ScriviRighe(m_esito.html, righe, sezioni, elenco);
            m_esito.html += QLatin1String("</table>");
        }
        elenco = Campione(righe, intestazione);
        tagliata.campione = apertura + SenzaDidascalia(prefisso);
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
            while (intestazione < totale && tipo(righe[intestazione]) == QLatin1String("thead")) {
                ++intestazione;
            }
            if (std::any_of(righe.begin() + intestazione, righe.end(),
                            [&](const Riga& riga) { return tipo(riga) == QLatin1String("thead"); })) {
                return -1;
            }
        } else {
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
        const int restoMinimo = std::max(1, m_righe / 5);
        std::vector<std::pair<int, int>> pezzi;
        int inizioPezzo = intestazione;
        for (int r = intestazione; r < totale; ++r) {
            if (r - inizioPezzo + 1 >= m_righe && taglio[r] && totale - 1 - r >= restoMinimo) {
                pezzi.emplace_back(inizioPezzo, r + 1);
                inizioPezzo = r + 1;
            }
        }
        pezzi.emplace_back(inizioPezzo, totale);
        return pezzi;
    }

    // The header and, whole with the rows their cells span, the rows holding the widest cells of
    // each column and of each span of columns.
    static std::vector<int> Campione(const std::vector<Riga>& righe, int intestazione)
    {
        constexpr std::size_t MassimoRighe = 200;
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
            while (primo > intestazione && !taglio[static_cast<std::size_t>(primo - 1)]) {
                --primo;
            }
            int ultimo = scelta;
            while (!taglio[static_cast<std::size_t>(ultimo)] && ultimo + 1 < static_cast<int>(righe.size())) {
                ++ultimo;
            }
            for (int r = primo; r <= ultimo && campione.size() < MassimoRighe; ++r) {
                campione.insert(r);
            }
        }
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
        chiudi();
        return tabelle;
    }

    const QString& s;
    const int m_righe;
    HtmlTagliato m_esito;
    int m_tabelle = 0;
};

// Lengths in the formats are pixels of the screen, which the layout scales to its device: the
// device's pixels per pixel of a format.
qreal ScalaFormati(const QPaintDevice* dispositivo)
{
    if (dispositivo == nullptr) {
        return 1;
    }
    const QScreen* schermo = QGuiApplication::primaryScreen();
    const int risoluzioneSchermo = schermo == nullptr || QCoreApplication::testAttribute(Qt::AA_Use96Dpi)
                                       ? 96
                                       : qRound(schermo->logicalDotsPerInchY());
    return qreal(dispositivo->logicalDpiY()) / risoluzioneSchermo;
}

void RaccogliTabelle(QTextFrame& cornice, std::vector<QTextTable*>& tabelle)
{
    for (QTextFrame* figlia : cornice.childFrames()) {
        if (auto* tabella = qobject_cast<QTextTable*>(figlia)) {
            tabelle.push_back(tabella);
        }
        RaccogliTabelle(*figlia, tabelle);
    }
}

// A side of a table cell.
enum class Lato
{
    Sopra,
    Sotto,
    Sinistra,
    Destra
};

// What lies between a cell's edge and its text on one side, in the formats' pixels: the padding,
// the cell's own or the table's, and the border the cell draws on that side (three pixels when its
// format gives a style but no width; in a table with collapsed borders, half the wider of that
// border and the table's grid).
qreal Margine(const QTextCharFormat& formato, const QTextTableFormat& formatoTabella, Lato lato)
{
    struct Proprieta
    {
        QTextFormat::Property padding;
        QTextFormat::Property bordo;
        QTextFormat::Property stile;
    };
    static constexpr Proprieta perLato[] = {
        {QTextFormat::TableCellTopPadding, QTextFormat::TableCellTopBorder,
         QTextFormat::TableCellTopBorderStyle},
        {QTextFormat::TableCellBottomPadding, QTextFormat::TableCellBottomBorder,
         QTextFormat::TableCellBottomBorderStyle},
        {QTextFormat::TableCellLeftPadding, QTextFormat::TableCellLeftBorder,
         QTextFormat::TableCellLeftBorderStyle},
        {QTextFormat::TableCellRightPadding, QTextFormat::TableCellRightBorder,
         QTextFormat::TableCellRightBorderStyle},
    };
    const Proprieta& proprieta = perLato[static_cast<int>(lato)];
    qreal larghezza = 0;
    if (formato.hasProperty(proprieta.stile)) {
        larghezza = formato.hasProperty(proprieta.bordo) ? formato.doubleProperty(proprieta.bordo) : 3;
    }
    if (formatoTabella.borderCollapse()) {
        // Two neighbouring cells take half each of the border they share, at least the grid's.
        const qreal griglia = formatoTabella.border() >= 1 ? std::max<qreal>(1, formatoTabella.border()) : 0;
        larghezza = std::max(larghezza, griglia) / 2;
    }
    return (formato.hasProperty(proprieta.padding) ? formato.doubleProperty(proprieta.padding)
                                                   : formatoTabella.cellPadding()) +
           larghezza;
}

// What a column gives its cell's text: the room on its left and right, in the formats' pixels.
qreal MarginiOrizzontali(const QTextCharFormat& formato, const QTextTableFormat& formatoTabella)
{
    return Margine(formato, formatoTabella, Lato::Sinistra) + Margine(formato, formatoTabella, Lato::Destra);
}

// The widths of the sample's columns, each with its padding and borders (given in pixels of the
// screen, laid out scaled to the device); empty when a column has no cell of its own.
std::vector<qreal> LarghezzeColonne(QTextDocument& campione, QTextTable& tabella, qreal scala)
{
    QAbstractTextDocumentLayout* impaginazione = campione.documentLayout();
    std::vector<qreal> larghezze(static_cast<std::size_t>(tabella.columns()), -1);
    for (int r = 0; r < tabella.rows(); ++r) {
        for (int c = 0; c < tabella.columns(); ++c) {
            qreal& larghezza = larghezze[static_cast<std::size_t>(c)];
            const QTextTableCell cella = tabella.cellAt(r, c);
            if (larghezza >= 0 || cella.column() != c || cella.columnSpan() != 1) {
                continue;
            }
            larghezza = impaginazione->blockBoundingRect(cella.firstCursorPosition().block()).width() +
                        scala * MarginiOrizzontali(cella.format(), tabella.format());
        }
    }
    if (std::any_of(larghezze.begin(), larghezze.end(), [](qreal larghezza) { return larghezza <= 0; })) {
        return {};
    }
    return larghezze;
}

// A row a page's foot would cut is kept whole by a guard at the top of each of its cells: an empty
// first paragraph whose one line holds an object of no width, as tall as the row. The page's breaks
// see a line that tall: where the row does not fit above the foot, every cell's guard goes to the
// next page, and Qt, finding no cell that starts on the page, moves the whole row there (the row
// above reaching down to the foot). The paragraph's lines take no room, so the guard changes nothing
// else; a row taller than a page has a guard that fits no page, and Qt splits it as before.
constexpr int OggettoGuardia = QTextFormat::UserObject + 0x0521;
// In the guard object's format, its height in pixels of the device the document is laid out for.
constexpr int AltezzaGuardia = QTextFormat::UserProperty + 0x0521;
// In the guard paragraph's format.
constexpr int ParagrafoGuardia = QTextFormat::UserProperty + 0x0522;
// In the format of each chunk of a cut table, the same number for all of them (from 1).
constexpr int TabellaDiOrigine = QTextFormat::UserProperty + 0x0523;
// In the same format, the column widths the whole table's sample took, which each device starts from.
constexpr int LarghezzeDelCampione = QTextFormat::UserProperty + 0x0524;

class Guardia : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& formato) override
    {
        return {0, formato.doubleProperty(AltezzaGuardia)};
    }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

bool EGuardia(const QTextBlock& blocco)
{
    return blocco.blockFormat().boolProperty(ParagrafoGuardia);
}

// The tables of the page, not those inside other tables.
std::vector<QTextTable*> TabellePagina(QTextDocument& documento)
{
    std::vector<QTextTable*> tabelle;
    for (QTextFrame* cornice : documento.rootFrame()->childFrames()) {
        if (auto* tabella = qobject_cast<QTextTable*>(cornice)) {
            tabelle.push_back(tabella);
        }
    }
    return tabelle;
}

// The cells of a row, each once.
std::vector<QTextTableCell> CelleRiga(const QTextTable& tabella, int riga)
{
    std::vector<QTextTableCell> celle;
    for (int colonna = 0; colonna < tabella.columns();) {
        const QTextTableCell cella = tabella.cellAt(riga, colonna);
        if (!cella.isValid()) {
            ++colonna;
            continue;
        }
        celle.push_back(cella);
        colonna = cella.column() + std::max(1, cella.columnSpan());
    }
    return celle;
}

// A row as laid out, in pixels of the device.
struct MisuraRiga
{
    // Every cell is the row's own (none spans rows) and holds no table.
    bool semplice = true;
    // The page's foot cuts it: its lines lie on more than one page.
    bool tagliata = false;
    // A foot could cut it: a cell wraps, or its cells differ in height.
    bool divisibile = false;
    // Its height, without pages: its tallest cell with that cell's paddings and borders.
    qreal altezza = 0;
    // Each cell with its paddings and borders above and below its text.
    std::vector<std::pair<QTextTableCell, qreal>> celle;
};

MisuraRiga Misura(QTextDocument& documento, const QTextTable& tabella, int riga, qreal scala)
{
    QAbstractTextDocumentLayout* impaginazione = documento.documentLayout();
    const qreal altezzaPagina = documento.pageSize().height();
    const QTextTableFormat formatoTabella = tabella.format();
    MisuraRiga misura;
    int primaPagina = std::numeric_limits<int>::max();
    int ultimaPagina = -1;
    qreal piuBassa = std::numeric_limits<qreal>::max();
    for (const QTextTableCell& cella : CelleRiga(tabella, riga)) {
        if (cella.row() != riga || cella.rowSpan() != 1) {
            misura.semplice = false;
            continue;
        }
        const QTextCharFormat formato = cella.format();
        const qreal margini = scala * (Margine(formato, formatoTabella, Lato::Sopra) +
                                       Margine(formato, formatoTabella, Lato::Sotto));
        qreal testo = 0;
        int righe = 0;
        QTextBlock precedente;
        for (auto parte = cella.begin(); !parte.atEnd(); ++parte) {
            if (parte.currentFrame() != nullptr) {
                misura.semplice = false;
                continue;
            }
            const QTextBlock blocco = parte.currentBlock();
            if (EGuardia(blocco)) {
                continue;
            }
            if (precedente.isValid()) {
                testo += scala *
                         std::max(blocco.blockFormat().topMargin(), precedente.blockFormat().bottomMargin());
            }
            precedente = blocco;
            const qreal cima = impaginazione->blockBoundingRect(blocco).top();
            const QTextLayout* linee = blocco.layout();
            for (int i = 0; i < linee->lineCount(); ++i) {
                const QTextLine linea = linee->lineAt(i);
                const int pagina = static_cast<int>(std::floor((cima + linea.y()) / altezzaPagina));
                primaPagina = std::min(primaPagina, pagina);
                ultimaPagina = std::max(ultimaPagina, pagina);
                testo += std::ceil(linea.height());
                ++righe;
            }
        }
        misura.altezza = std::max(misura.altezza, margini + testo);
        piuBassa = std::min(piuBassa, margini + testo);
        misura.divisibile = misura.divisibile || righe > 1;
        misura.celle.emplace_back(cella, margini);
    }
    misura.tagliata = primaPagina < ultimaPagina;
    misura.divisibile = misura.divisibile || misura.tagliata || misura.altezza - piuBassa > scala;
    return misura;
}

// Where the first line of a row's cells is highest.
qreal CimaRiga(QTextDocument& documento, const QTextTable& tabella, int riga)
{
    qreal cima = std::numeric_limits<qreal>::max();
    for (const QTextTableCell& cella : CelleRiga(tabella, riga)) {
        cima = std::min(
            cima, documento.documentLayout()->blockBoundingRect(cella.firstCursorPosition().block()).top());
    }
    return cima;
}

// Only the row that starts last above a page's foot may be cut by it: that row is looked at, for
// each foot the table crosses.
bool HaRigaTagliata(QTextDocument& documento, QTextTable& tabella, qreal scala)
{
    const qreal altezzaPagina = documento.pageSize().height();
    const QRectF area = documento.documentLayout()->frameBoundingRect(&tabella);
    for (int pagina = static_cast<int>(std::floor(area.top() / altezzaPagina));
         (pagina + 1) * altezzaPagina < area.bottom(); ++pagina) {
        const qreal piede = (pagina + 1) * altezzaPagina;
        int sopra = -1;
        int sotto = tabella.rows();
        while (sotto - sopra > 1) {
            const int meta = (sopra + sotto) / 2;
            if (CimaRiga(documento, tabella, meta) < piede) {
                sopra = meta;
            } else {
                sotto = meta;
            }
        }
        if (sopra >= 0) {
            const MisuraRiga misura = Misura(documento, tabella, sopra, scala);
            if (misura.semplice && misura.tagliata) {
                return true;
            }
        }
    }
    return false;
}

// The least width each column of a table takes on the device it is laid out for, in the device's
// pixels, as Qt reckons it: the cell's longest line that cannot break (lines break at blanks only, so
// its longest word) with the room around its text; a cell spanning columns shares its own among them
// as Qt does, evenly from the first.
std::vector<qreal> MinimiColonne(QTextDocument& documento, QTextTable& tabella, qreal scala)
{
    QAbstractTextDocumentLayout* impaginazione = documento.documentLayout();
    const QTextTableFormat formatoTabella = tabella.format();
    std::vector<qreal> minimi(static_cast<std::size_t>(tabella.columns()), 0);
    // A cell spanning columns: its first column, how many, the width it needs.
    struct Campata
    {
        int prima;
        int colonne;
        qreal serve;
    };
    std::vector<Campata> campate;
    for (int riga = 0; riga < tabella.rows(); ++riga) {
        for (int colonna = 0, campata = 1; colonna < tabella.columns(); colonna += campata) {
            const QTextTableCell cella = tabella.cellAt(riga, colonna);
            if (!cella.isValid()) {
                campata = 1;
                continue;
            }
            // Stepping by the spans, the cell's first column is the one reached.
            const QTextCharFormat formato = cella.format();
            campata = std::max(1, formato.tableCellColumnSpan());
            if (formato.tableCellRowSpan() > 1 && cella.row() != riga) {
                continue;
            }
            qreal testo = 0;
            for (auto parte = cella.begin(); !parte.atEnd(); ++parte) {
                if (QTextFrame* cornice = parte.currentFrame()) {
                    testo = std::max(testo, impaginazione->frameBoundingRect(cornice).width());
                    continue;
                }
                const QTextBlock blocco = parte.currentBlock();
                if (blocco.layout() != nullptr) {
                    const QTextBlockFormat paragrafo = blocco.blockFormat();
                    testo = std::max(testo, blocco.layout()->minimumWidth() + paragrafo.leftMargin() +
                                                paragrafo.rightMargin());
                }
            }
            const qreal serve = testo + scala * MarginiOrizzontali(formato, formatoTabella);
            if (campata > 1) {
                campate.push_back({colonna, campata, serve});
            } else {
                qreal& minimo = minimi[static_cast<std::size_t>(colonna)];
                minimo = std::max(minimo, serve);
            }
        }
    }
    for (const Campata& campata : campate) {
        qreal resto = campata.serve;
        for (int n = 0; n < campata.colonne && resto > 0; ++n) {
            qreal& minimo = minimi[static_cast<std::size_t>(campata.prima + n)];
            minimo = std::max(minimo, resto / (campata.colonne - n));
            resto -= minimo;
        }
    }
    return minimi;
}

// Column widths as near the given ones as the room allows: none narrower than its minimum; where
// together they pass the room, the excess comes from each column in proportion to what it has beyond
// its minimum (a column of descriptions wraps at another blank, a column of dates gives nothing it
// needs). When even the minima pass the room, the minima.
std::vector<qreal> LarghezzeEntro(const std::vector<qreal>& date, const std::vector<qreal>& minimi,
                                  qreal spazio)
{
    std::vector<qreal> larghezze(date.size());
    qreal somma = 0;
    qreal sommaMinimi = 0;
    for (std::size_t c = 0; c < date.size(); ++c) {
        larghezze[c] = std::max(date[c], minimi[c]);
        somma += larghezze[c];
        sommaMinimi += minimi[c];
    }
    if (somma <= spazio) {
        return larghezze;
    }
    if (sommaMinimi >= spazio) {
        return minimi;
    }
    const qreal quota = (somma - spazio) / (somma - sommaMinimi);
    for (std::size_t c = 0; c < date.size(); ++c) {
        larghezze[c] -= (larghezze[c] - minimi[c]) * quota;
    }
    return larghezze;
}

// Column widths in pixels of the device as the fixed widths of a table's format, in pixels of the
// screen (which the layout scales to the device), and back.
QList<QTextLength> LarghezzeFisse(const std::vector<qreal>& larghezze, qreal scala)
{
    QList<QTextLength> vincoli;
    for (const qreal larghezza : larghezze) {
        vincoli << QTextLength(QTextLength::FixedLength, larghezza / scala);
    }
    return vincoli;
}

std::vector<qreal> LarghezzeDi(const QList<QTextLength>& vincoli, qreal scala)
{
    std::vector<qreal> larghezze;
    for (const QTextLength& vincolo : vincoli) {
        larghezze.push_back(vincolo.rawValue() * scala);
    }
    return larghezze;
}

// The chunks of each cut table of the document, by the number of the table they came from.
std::map<int, std::vector<QTextTable*>> PezziPerTabella(QTextDocument& documento)
{
    std::vector<QTextTable*> tabelle;
    RaccogliTabelle(*documento.rootFrame(), tabelle);
    std::map<int, std::vector<QTextTable*>> pezzi;
    for (QTextTable* tabella : tabelle) {
        const int numero = tabella->format().intProperty(TabellaDiOrigine);
        if (numero > 0) {
            pezzi[numero].push_back(tabella);
        }
    }
    return pezzi;
}

QTextCharFormat FormatoGuardia(qreal altezza)
{
    QTextCharFormat formato;
    formato.setObjectType(OggettoGuardia);
    formato.setProperty(AltezzaGuardia, altezza);
    // The line of the guard is no taller than its object.
    formato.setFontPointSize(1);
    return formato;
}

// Gives the cell a guard of that height, or sets the height of the one it has.
void PoniGuardia(const QTextTableCell& cella, qreal altezza)
{
    QTextCursor cursore = cella.firstCursorPosition();
    if (EGuardia(cursore.block())) {
        cursore.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursore.setCharFormat(FormatoGuardia(altezza));
        return;
    }
    // The cell's first paragraph becomes the guard (the format of the cell stays with it, on the
    // character that opens the cell); its text goes on in a new paragraph after it. The first
    // paragraph of a cell gets no room above it, nor does it below the guard.
    QTextBlockFormat testo = cursore.blockFormat();
    testo.setTopMargin(0);
    QTextCharFormat caratteri;
    caratteri.setFont(cursore.blockCharFormat().font());
    cursore.insertBlock(testo, caratteri);
    cursore.movePosition(QTextCursor::PreviousBlock);
    QTextBlockFormat paragrafo;
    paragrafo.setProperty(ParagrafoGuardia, true);
    paragrafo.setLineHeight(0, QTextBlockFormat::ProportionalHeight);
    cursore.setBlockFormat(paragrafo);
    cursore.insertText(QString(QChar::ObjectReplacementCharacter), FormatoGuardia(altezza));
}

} // namespace

HtmlTagliato TagliaTabelleLunghe(const QString& html, int righe)
{
    return Taglio(html, righe).Esegui();
}

void AllineaColonneTagliate(QTextDocument& documento, const HtmlTagliato& tagliato, const QPageLayout& pagina)
{
    if (tagliato.tabelle.empty()) {
        return;
    }
    std::vector<QTextTable*> tabelle;
    RaccogliTabelle(*documento.rootFrame(), tabelle);
    // The samples are laid out on a PDF writer at the resolution of the pages, so that their text
    // measures as on the page. Lengths in the formats are pixels of the screen, which the layout
    // scales to the device.
    constexpr int Risoluzione = 1200;
    QBuffer nulla;
    nulla.open(QIODevice::WriteOnly);
    QPdfWriter dispositivo(&nulla);
    dispositivo.setResolution(Risoluzione);
    dispositivo.setPageLayout(pagina);
    const qreal scala = ScalaFormati(&dispositivo);
    const qreal larghezzaPagina = pagina.paintRectPixels(dispositivo.logicalDpiX()).width();

    int numero = 0;
    for (const TabellaTagliata& tagliata : tagliato.tabelle) {
        ++numero;
        std::vector<QTextTable*> pezzi;
        for (const TabellaTagliata::Pezzo& pezzo : tagliata.pezzi) {
            if (pezzo.indice >= static_cast<int>(tabelle.size()) ||
                tabelle[static_cast<std::size_t>(pezzo.indice)]->rows() != pezzo.righe) {
                break;
            }
            pezzi.push_back(tabelle[static_cast<std::size_t>(pezzo.indice)]);
        }
        // Tables Qt made differently from the page's text are left as they are.
        if (pezzi.size() != tagliata.pezzi.size() ||
            std::any_of(pezzi.begin(), pezzi.end(),
                        [&](QTextTable* pezzo) { return pezzo->columns() != pezzi.front()->columns(); })) {
            continue;
        }
        // Even columns of given widths may differ from one cut table to the next: a column widens for
        // the longest word of its rows, since words are never broken.
        QTextDocument campione;
        campione.setUndoRedoEnabled(false);
        campione.setDefaultFont(documento.defaultFont());
        campione.setDefaultTextOption(documento.defaultTextOption());
        campione.setHtml(tagliato.testa + tagliata.campione);
        Report::SeparaBordiCollassati(campione);
        // Given after the changes above, each of which would otherwise lay the sample out again.
        campione.documentLayout()->setPaintDevice(&dispositivo);
        campione.setTextWidth(larghezzaPagina);
        // Words kept whole, and those too long for the page broken, in the sample as on the page.
        Report::AdattaAllaPagina(campione, larghezzaPagina);
        std::vector<QTextTable*> tabelleCampione;
        RaccogliTabelle(*campione.rootFrame(), tabelleCampione);
        if (tabelleCampione.empty() || tabelleCampione.front()->columns() != pezzi.front()->columns()) {
            continue;
        }
        const std::vector<qreal> larghezze = LarghezzeColonne(campione, *tabelleCampione.front(), scala);
        if (larghezze.empty()) {
            continue;
        }
        // Every chunk takes the sample's columns exactly.
        const QList<QTextLength> vincoliPezzi = LarghezzeFisse(larghezze, scala);
        for (QTextTable* pezzo : pezzi) {
            QTextTableFormat formato = pezzo->format();
            formato.setColumnWidthConstraints(vincoliPezzi);
            formato.setProperty(TabellaDiOrigine, numero);
            formato.setProperty(LarghezzeDelCampione, vincoliPezzi);
            pezzo->setFormat(formato);
        }
    }
}

bool AdattaColonneTagliate(QTextDocument& documento, qreal destra, qreal tolleranza)
{
    const std::map<int, std::vector<QTextTable*>> tagliate = PezziPerTabella(documento);
    if (tagliate.empty()) {
        return false;
    }
    QAbstractTextDocumentLayout* impaginazione = documento.documentLayout();
    // Measured on the whole document as laid out.
    impaginazione->documentSize();
    const qreal scala = ScalaFormati(impaginazione->paintDevice());
    QTextCursor modifica(&documento);
    modifica.beginEditBlock();
    bool cambiate = false;
    for (const auto& [numero, pezzi] : tagliate) {
        const QTextTableFormat formato = pezzi.front()->format();
        const QList<QTextLength> vincoli = formato.columnWidthConstraints();
        const QList<QTextLength> campione = formato.lengthVectorProperty(LarghezzeDelCampione);
        const auto colonne = static_cast<std::size_t>(pezzi.front()->columns());
        const auto Fisse = [colonne](const QList<QTextLength>& larghezze) {
            return static_cast<std::size_t>(larghezze.size()) == colonne &&
                   std::all_of(larghezze.begin(), larghezze.end(), [](const QTextLength& larghezza) {
                       return larghezza.type() == QTextLength::FixedLength;
                   });
        };
        if (!Fisse(vincoli) || !Fisse(campione) ||
            std::any_of(pezzi.begin(), pezzi.end(), [&](QTextTable* pezzo) {
                return static_cast<std::size_t>(pezzo->columns()) != colonne;
            })) {
            continue;
        }
        const std::vector<qreal> date = LarghezzeDi(vincoli, scala);
        const std::vector<qreal> iniziali = LarghezzeDi(campione, scala);
        std::vector<qreal> minimi(colonne, 0);
        qreal spazio = std::numeric_limits<qreal>::max();
        for (QTextTable* pezzo : pezzi) {
            const std::vector<qreal> propri = MinimiColonne(documento, *pezzo, scala);
            // Qt widens a column of given width to its minimum; what the chunk takes besides its
            // columns (borders, spacing) stays as it is.
            qreal colonneOra = 0;
            for (std::size_t c = 0; c < colonne; ++c) {
                colonneOra += std::max(date[c], propri[c]);
                minimi[c] = std::max(minimi[c], propri[c]);
            }
            spazio = std::min(spazio, destra - impaginazione->frameBoundingRect(pezzo).right() + colonneOra);
        }
        // Columns that hold their words and pass the page's edge by no more than the layout's rounding
        // are left as they are: laid out again, they would print the same.
        bool buone = true;
        qreal somma = 0;
        for (std::size_t c = 0; c < colonne; ++c) {
            buone = buone && date[c] >= minimi[c];
            somma += date[c];
        }
        if (buone && somma <= spazio + tolleranza) {
            continue;
        }
        const std::vector<qreal> larghezze = LarghezzeEntro(iniziali, minimi, spazio);
        bool uguali = true;
        for (std::size_t c = 0; c < colonne; ++c) {
            uguali = uguali && std::abs(larghezze[c] - date[c]) < 0.01;
        }
        if (uguali) {
            continue;
        }
        const QList<QTextLength> nuovi = LarghezzeFisse(larghezze, scala);
        for (QTextTable* pezzo : pezzi) {
            QTextTableFormat proprio = pezzo->format();
            proprio.setColumnWidthConstraints(nuovi);
            pezzo->setFormat(proprio);
        }
        cambiate = true;
    }
    modifica.endEditBlock();
    return cambiate;
}

std::vector<QTextTable*> PezziDellaTabella(QTextTable& tabella)
{
    const int numero = tabella.format().intProperty(TabellaDiOrigine);
    if (numero <= 0) {
        return {&tabella};
    }
    return PezziPerTabella(*tabella.document())[numero];
}

void TieniRigheIntere(QTextDocument& documento)
{
    QAbstractTextDocumentLayout* impaginazione = documento.documentLayout();
    if (documento.pageSize().height() <= 0) {
        return;
    }
    const qreal scala = ScalaFormati(impaginazione->paintDevice());
    const std::vector<QTextTable*> tabelle = TabellePagina(documento);
    // Guards set for other pages are set again, each table's; otherwise most pages cut no row, and
    // the layout they have is only read.
    const bool conGuardie = impaginazione->handlerForObject(OggettoGuardia) != nullptr;
    const auto prima =
        conGuardie ? tabelle.begin() : std::find_if(tabelle.begin(), tabelle.end(), [&](QTextTable* tabella) {
            return HaRigaTagliata(documento, *tabella, scala);
        });
    if (prima == tabelle.end()) {
        return;
    }
    if (!conGuardie) {
        impaginazione->registerHandler(OggettoGuardia, new Guardia(&documento));
    }
    // Measured first, on the layout as it is; then every guard in one change, laid out once.
    std::vector<std::pair<QTextTableCell, qreal>> guardie;
    for (auto tabella = prima; tabella != tabelle.end(); ++tabella) {
        for (int riga = 0; riga < (*tabella)->rows(); ++riga) {
            const MisuraRiga misura = Misura(documento, **tabella, riga, scala);
            const bool guardata = misura.semplice && misura.divisibile;
            for (const auto& [cella, margini] : misura.celle) {
                if (guardata) {
                    guardie.emplace_back(cella, misura.altezza - margini);
                } else if (EGuardia(cella.firstCursorPosition().block())) {
                    guardie.emplace_back(cella, 0);
                }
            }
        }
    }
    QTextCursor modifica(&documento);
    modifica.beginEditBlock();
    for (const auto& [cella, altezza] : guardie) {
        PoniGuardia(cella, altezza);
    }
    modifica.endEditBlock();
}

} // namespace platform

#include "TabelleLunghe.moc"
