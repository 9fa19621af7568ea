/*
 * Edits a Word package in memory and writes it back, and turns a saved document into a PDF through
 * an external converter. The constructor reads the package into m_parti and parses the body into
 * m_xml; the editing methods find a textual mark, change the tree around it, and Salva puts the
 * changed trees back in place of the bytes read. Replacing a mark that may be spread over several
 * runs rests on one path: Pezzi maps text offsets to nodes, DividiIn cuts runs at offsets,
 * SostituisciTratto swaps the runs between two cuts. Replacements in the body share a current
 * position (m_paragrafo, m_posizione), from which the next search goes on. Header parts are parsed
 * on first need and kept in m_intestazioni.
 */
#include "platform/DocumentoWord.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/PacchettoOffice.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace platform {

namespace {

const char* const ParteDocumento = "word/document.xml";

// A stretch of a paragraph's text: the text of one w:t, or a tab or line break (not editable).
struct Pezzo
{
    // The w:t, w:tab, w:br or w:cr element itself; DividiIn changes or moves it directly.
    pugi::xml_node nodo;
    // The w:r that is the parent of nodo, kept because cuts and removals work on whole runs.
    pugi::xml_node run;
    QString testo;
    // Offset of the piece in the paragraph's text, in QString units. For "Ab", a tab and "c" the
    // pieces start at 0, 2 and 3. An edit of the paragraph makes these offsets stale, so the
    // pieces are collected anew after each one.
    qsizetype inizio = 0;
};

// Compares the name with its prefix as written in the file; the namespace behind the prefix is not
// looked up. A null node has an empty name in pugixml and so matches none of the names used here.
bool Nome(pugi::xml_node nodo, const char* nome)
{
    return std::strcmp(nodo.name(), nome) == 0;
}

// Goes down through wrappers such as hyperlinks, but not into a run beyond its direct children, so
// what a text box in a run holds is not counted here. The position is shared by reference through
// the recursion, which keeps the offsets continuous from one wrapper to the next.
void RaccogliPezzi(pugi::xml_node nodo, std::vector<Pezzo>& pezzi, qsizetype& posizione)
{
    for (pugi::xml_node figlio : nodo.children()) {
        if (figlio.type() != pugi::node_element || Nome(figlio, "w:p")) {
            // A paragraph nested in a text box is a paragraph of its own.
            continue;
        }
        if (Nome(figlio, "w:r")) {
            for (pugi::xml_node parte : figlio.children()) {
                QString testo;
                if (Nome(parte, "w:t")) {
                    testo = QString::fromUtf8(parte.text().get());
                } else if (Nome(parte, "w:tab")) {
                    testo = QStringLiteral("\t");
                } else if (Nome(parte, "w:br") || Nome(parte, "w:cr")) {
                    testo = QStringLiteral("\n");
                } else {
                    // Run properties, drawings and other content take up no text position.
                    continue;
                }
                pezzi.push_back({parte, figlio, testo, posizione});
                posizione += testo.size();
            }
        } else {
            RaccogliPezzi(figlio, pezzi, posizione);
        }
    }
}

std::vector<Pezzo> Pezzi(pugi::xml_node paragrafo)
{
    std::vector<Pezzo> pezzi;
    qsizetype posizione = 0;
    RaccogliPezzi(paragrafo, pezzi, posizione);
    return pezzi;
}

// Joins the same pieces that Pezzi lists, so an index found in this string can be used directly as
// an offset for DividiIn and SostituisciTratto.
QString TestoParagrafo(pugi::xml_node paragrafo)
{
    QString testo;
    for (const Pezzo& pezzo : Pezzi(paragrafo)) {
        testo += pezzo.testo;
    }
    return testo;
}

void ImpostaTesto(pugi::xml_node t, const QString& testo)
{
    t.text().set(testo.toUtf8().constData());
    // Without this attribute Word drops spaces at the ends of a w:t. Cutting "Caro NOME" at 5
    // leaves "Caro ", whose last space would be lost.
    if (!t.attribute("xml:space")) {
        t.append_attribute("xml:space") = "preserve";
    }
}

// True when nothing but the run's properties comes before the node. Cutting there would leave an
// empty run behind, so DividiIn takes the run's own start as the boundary.
bool PrimoContenuto(pugi::xml_node nodo)
{
    for (pugi::xml_node prima = nodo.previous_sibling(); prima; prima = prima.previous_sibling()) {
        if (prima.type() == pugi::node_element && !Nome(prima, "w:rPr")) {
            return false;
        }
    }
    return true;
}

// Makes a run boundary at the paragraph's text position: the rest of the run from there on
// moves into a new run with the same properties.
void DividiIn(pugi::xml_node paragrafo, qsizetype posizione)
{
    for (const Pezzo& pezzo : Pezzi(paragrafo)) {
        const qsizetype fine = pezzo.inizio + pezzo.testo.size();
        // A position at or past the end of the text falls in no piece, and the paragraph stays as
        // it is. Pieces with empty text are passed over too, since their start equals their end.
        if (posizione < pezzo.inizio || posizione >= fine) {
            continue;
        }
        const qsizetype scarto = posizione - pezzo.inizio;
        if (scarto == 0 && PrimoContenuto(pezzo.nodo)) {
            return;
        }
        // The new run becomes the next sibling of the old one under the same parent, so a run cut
        // inside a hyperlink stays in the hyperlink.
        pugi::xml_node nuovo = pezzo.run.parent().insert_child_after("w:r", pezzo.run);
        if (pugi::xml_node proprieta = pezzo.run.child("w:rPr")) {
            nuovo.append_copy(proprieta);
        }
        // Read before any move: once the piece is in the new run, its next sibling is no longer
        // the one in the old run.
        pugi::xml_node seguente = pezzo.nodo.next_sibling();
        // Above zero only for a w:t, because tabs and breaks are one character long. With "Caro
        // NOME," cut at 5, "NOME," goes to the new run and "Caro " stays. At zero the whole
        // element moves, as it has other content before it in its run.
        if (scarto > 0) {
            ImpostaTesto(nuovo.append_child("w:t"), pezzo.testo.mid(scarto));
            ImpostaTesto(pezzo.nodo, pezzo.testo.left(scarto));
        } else {
            nuovo.append_move(pezzo.nodo);
        }
        // Whatever follows the cut, drawings included, goes along in its order; the next sibling
        // is taken before each move.
        while (seguente) {
            pugi::xml_node prossimo = seguente.next_sibling();
            nuovo.append_move(seguente);
            seguente = prossimo;
        }
        return;
    }
}

// Run properties must keep the schema's order, or Word calls the file damaged.
constexpr std::array OrdineProprieta = {"w:rStyle",
                                        "w:rFonts",
                                        "w:b",
                                        "w:bCs",
                                        "w:i",
                                        "w:iCs",
                                        "w:caps",
                                        "w:smallCaps",
                                        "w:strike",
                                        "w:dstrike",
                                        "w:outline",
                                        "w:shadow",
                                        "w:emboss",
                                        "w:imprint",
                                        "w:noProof",
                                        "w:snapToGrid",
                                        "w:vanish",
                                        "w:webHidden",
                                        "w:color",
                                        "w:spacing",
                                        "w:w",
                                        "w:kern",
                                        "w:position",
                                        "w:sz",
                                        "w:szCs",
                                        "w:highlight",
                                        "w:u",
                                        "w:effect",
                                        "w:bdr",
                                        "w:shd",
                                        "w:fitText",
                                        "w:vertAlign",
                                        "w:rtl",
                                        "w:cs",
                                        "w:em",
                                        "w:lang",
                                        "w:eastAsianLayout",
                                        "w:oMath"};

// Place of a property in the schema's order. A name not in the list gets the list's size, 38, and
// so counts as coming after the known ones.
std::size_t Posto(const char* nome)
{
    const auto trovato = std::find_if(OrdineProprieta.begin(), OrdineProprieta.end(),
                                      [nome](const char* voce) { return std::strcmp(voce, nome) == 0; });
    return static_cast<std::size_t>(trovato - OrdineProprieta.begin());
}

// Replaces the property with a new, empty element, so that callers can append attributes without
// doubling old ones. It goes before the first child with a higher place: with w:rFonts and w:color
// present, w:b (2) lands before w:color (18). When no child has a higher place it goes last.
pugi::xml_node ImpostaProprieta(pugi::xml_node proprieta, const char* nome)
{
    proprieta.remove_child(nome);
    const std::size_t posto = Posto(nome);
    for (pugi::xml_node figlio : proprieta.children()) {
        if (Posto(figlio.name()) > posto) {
            return proprieta.insert_child_before(nome, figlio);
        }
    }
    return proprieta.append_child(nome);
}

// An empty font name or a size of zero leaves the run's own setting, while bold and border are set
// or taken away in each call. Properties to be kept must already be in the run, because a missing
// w:rPr is created empty here.
void ApplicaCarattere(pugi::xml_node run, const CarattereWord& carattere)
{
    pugi::xml_node proprieta = run.child("w:rPr");
    if (!proprieta) {
        proprieta = run.prepend_child("w:rPr");
    }
    if (!carattere.nome.isEmpty()) {
        const QByteArray nome = carattere.nome.toUtf8();
        // The element is replaced whole, so theme font attributes, which Word prefers to the plain
        // names, go with it.
        pugi::xml_node caratteri = ImpostaProprieta(proprieta, "w:rFonts");
        for (const char* attributo : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"}) {
            caratteri.append_attribute(attributo) = nome.constData();
        }
    }
    if (carattere.dimensione > 0) {
        // Sizes are in half points.
        for (const char* nome : {"w:sz", "w:szCs"}) {
            // A size of 12 points is written as 24.
            ImpostaProprieta(proprieta, nome).append_attribute("w:val") = carattere.dimensione * 2;
        }
    }
    for (const char* nome : {"w:b", "w:bCs"}) {
        pugi::xml_node grassetto = ImpostaProprieta(proprieta, nome);
        // The element without a value means bold. Not bold is written as an explicit 0 and not by
        // leaving the element out, so that bold coming from a style is switched off too.
        if (!carattere.grassetto) {
            grassetto.append_attribute("w:val") = "0";
        }
    }
    proprieta.remove_child("w:bdr");
    if (carattere.bordo) {
        pugi::xml_node bordo = ImpostaProprieta(proprieta, "w:bdr");
        bordo.append_attribute("w:val") = "single";
        bordo.append_attribute("w:sz") = "4";
        bordo.append_attribute("w:space") = "0";
        bordo.append_attribute("w:color") = "auto";
    }
}

// Characters XML cannot hold are left out; carriage returns go, line feeds become breaks.
QString TestoPulito(const QString& testo)
{
    QString pulito;
    pulito.reserve(testo.size());
    for (const QChar carattere : testo) {
        // The test is on single UTF-16 units; both halves of a surrogate pair are above 0x20, so
        // pairs are not split.
        if (carattere.unicode() >= 0x20 || carattere == QLatin1Char('\t') || carattere == QLatin1Char('\n')) {
            pulito += carattere;
        }
    }
    return pulito;
}

// Appends the text after what the run already holds, so the properties have to be there first.
// "a", a tab and "b" become w:t, w:tab, w:t, which Pezzi reads back as three characters: the
// written length equals the length of the string. An empty text adds nothing.
void RiempiRun(pugi::xml_node run, const QString& testo)
{
    QString parte;
    const auto Scarica = [&] {
        if (!parte.isEmpty()) {
            ImpostaTesto(run.append_child("w:t"), parte);
            parte.clear();
        }
    };
    for (const QChar carattere : testo) {
        if (carattere == QLatin1Char('\t') || carattere == QLatin1Char('\n')) {
            Scarica();
            run.append_child(carattere == QLatin1Char('\t') ? "w:tab" : "w:br");
        } else {
            parte += carattere;
        }
    }
    Scarica();
}

// Lists the body's paragraphs, those in tables and text boxes included. m_paragrafo is an index
// into this list, so inserting or removing paragraphs shifts what it points to; the list is built
// again for each use.
std::vector<pugi::xml_node> Paragrafi(const pugi::xml_document& documento)
{
    std::vector<pugi::xml_node> paragrafi;
    for (const pugi::xpath_node& nodo : documento.select_nodes("//w:body//w:p")) {
        paragrafi.push_back(nodo.node());
    }
    return paragrafi;
}

// The first paragraph, in document order, whose text holds the mark.
pugi::xml_node ParagrafoCon(const pugi::xml_document& documento, const QString& segnaposto)
{
    // The empty text is contained in any text, so without this test an empty mark would select the
    // first paragraph.
    if (segnaposto.isEmpty()) {
        return {};
    }
    for (pugi::xml_node paragrafo : Paragrafi(documento)) {
        if (TestoParagrafo(paragrafo).contains(segnaposto, Qt::CaseInsensitive)) {
            return paragrafo;
        }
    }
    return {};
}

// The cell's text becomes the given one: its first paragraph stays with its settings and the font
// of its first run, every other paragraph and run of the cell goes.
void ScriviCella(pugi::xml_node cella, const CellaWord& contenuto)
{
    pugi::xml_node paragrafo = cella.child("w:p");
    if (!paragrafo) {
        paragrafo = cella.append_child("w:p");
    }
    // The next paragraph is found before the removal, after which the removed node has no siblings
    // to follow.
    for (pugi::xml_node altro = paragrafo.next_sibling("w:p"); altro;) {
        pugi::xml_node prossimo = altro.next_sibling("w:p");
        cella.remove_child(altro);
        altro = prossimo;
    }
    pugi::xml_node proprietaRun;
    // Takes the first run that has properties, at any depth in the paragraph; a first run without
    // them is passed over.
    if (pugi::xpath_node primo = paragrafo.select_node(".//w:r/w:rPr")) {
        proprietaRun = primo.node();
    }
    // The properties are copied into a document of their own, because the loop below removes the
    // run they belong to.
    pugi::xml_document copia;
    if (proprietaRun) {
        copia.append_copy(proprietaRun);
    }
    for (pugi::xml_node figlio = paragrafo.first_child(); figlio;) {
        pugi::xml_node prossimo = figlio.next_sibling();
        if (!Nome(figlio, "w:pPr")) {
            paragrafo.remove_child(figlio);
        }
        figlio = prossimo;
    }
    // Without this flag the alignment the model's paragraph has is kept.
    if (contenuto.destra) {
        pugi::xml_node proprieta = paragrafo.child("w:pPr");
        if (!proprieta) {
            proprieta = paragrafo.prepend_child("w:pPr");
        }
        proprieta.remove_child("w:jc");
        // Justification comes late in the paragraph properties; before the run properties.
        pugi::xml_node allineamento = proprieta.child("w:rPr")
                                          ? proprieta.insert_child_before("w:jc", proprieta.child("w:rPr"))
                                          : proprieta.append_child("w:jc");
        allineamento.append_attribute("w:val") = "right";
    }
    const QString testo = TestoPulito(contenuto.testo);
    // An empty cell keeps a paragraph without runs. An empty bold one still gets a run, holding
    // just its properties.
    if (testo.isEmpty() && !contenuto.grassetto) {
        return;
    }
    pugi::xml_node run = paragrafo.append_child("w:r");
    if (copia.first_child()) {
        run.append_copy(copia.first_child());
    }
    // Adds bold but does not take it away: a cell whose model run is bold stays bold without the
    // flag.
    if (contenuto.grassetto) {
        pugi::xml_node proprieta = run.child("w:rPr");
        if (!proprieta) {
            proprieta = run.prepend_child("w:rPr");
        }
        ImpostaProprieta(proprieta, "w:b");
        ImpostaProprieta(proprieta, "w:bCs");
    }
    RiempiRun(run, testo);
}

// Joins the cell's direct paragraphs by line feeds; text of a table nested in the cell is not part
// of it.
QString TestoCella(pugi::xml_node cella)
{
    QStringList righe;
    for (pugi::xml_node paragrafo : cella.children("w:p")) {
        righe << TestoParagrafo(paragrafo);
    }
    return righe.join(QLatin1Char('\n'));
}

struct ScrittoreBuffer : pugi::xml_writer
{
    QByteArray dati;
    // pugixml hands over the output in several blocks, so each one is appended to those before.
    void write(const void* contenuto, size_t dimensione) override
    {
        dati.append(static_cast<const char*>(contenuto), static_cast<qsizetype>(dimensione));
    }
};

// Replaces the characters [inizio, fine) of the paragraph by the text in one run that keeps the
// first replaced run's properties and takes the font asked for; the length of the text written.
qsizetype SostituisciTratto(pugi::xml_node paragrafo, qsizetype inizio, qsizetype fine, const QString& testo,
                            const CarattereWord& carattere)
{
    // Cutting changes the runs but not the text, so both offsets stay valid after the first cut.
    // For "Caro NOME," and the range 5 to 9 the cuts give "Caro ", "NOME" and ",", and the middle
    // run alone is replaced.
    DividiIn(paragrafo, fine);
    DividiIn(paragrafo, inizio);
    std::vector<pugi::xml_node> runs;
    for (const Pezzo& pezzo : Pezzi(paragrafo)) {
        // One run can give several pieces, as text and tabs do; it is listed once so that it is
        // removed once.
        if (pezzo.inizio >= inizio && pezzo.inizio < fine &&
            std::find(runs.begin(), runs.end(), pezzo.run) == runs.end()) {
            runs.push_back(pezzo.run);
        }
    }
    const QString nuovoTesto = TestoPulito(testo);
    // The range must cover at least one character of the paragraph, or there is no first run to
    // take. Callers ensure it by passing the place of a non-empty mark they have just found.
    pugi::xml_node nuovo = runs.front().parent().insert_child_before("w:r", runs.front());
    if (pugi::xml_node proprieta = runs.front().child("w:rPr")) {
        nuovo.append_copy(proprieta);
    }
    // Comes after the copy of the properties: called earlier it would create a w:rPr of its own,
    // and the run would end up with two.
    ApplicaCarattere(nuovo, carattere);
    RiempiRun(nuovo, nuovoTesto);
    for (pugi::xml_node run : runs) {
        // Each run is removed through its own parent, since a mark may begin outside a hyperlink
        // and end inside it.
        run.parent().remove_child(run);
    }
    // Length after cleaning, which is what counts for the caller's next offset: "a\r\nb" has four
    // characters, three are written.
    return nuovoTesto.size();
}

} // namespace

DocumentoWord::DocumentoWord(const QString& percorsoModello)
{
    const Errore nonValido(
        ErroreDocumento,
        QStringLiteral("Documento non valido: %1").arg(QDir::toNativeSeparators(percorsoModello)));
    m_parti = LeggiPacchetto(percorsoModello, nonValido,
                             QStringLiteral("Il documento %1 non può essere letto")
                                 .arg(QDir::toNativeSeparators(percorsoModello)));
    const auto documento = std::find_if(m_parti.begin(), m_parti.end(), [](const auto& parte) {
        return parte.first == QLatin1String(ParteDocumento);
    });
    // The whitespace flag keeps a text made of spaces alone when it is the single content of its
    // element; pugixml drops it by default, and a w:t holding one space between two words would
    // vanish. The declaration is kept so that it is saved with its own attributes. A part that
    // parses but has no body is refused as well.
    if (documento == m_parti.end() ||
        !m_xml.load_buffer(documento->second.constData(), static_cast<size_t>(documento->second.size()),
                           pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single) ||
        !m_xml.child("w:document").child("w:body")) {
        throw nonValido;
    }
}

bool DocumentoWord::SostituisciSegnaposto(const QString& segnaposto, const QString& testo,
                                          const CarattereWord& carattere)
{
    if (segnaposto.isEmpty()) {
        return false;
    }
    const std::vector<pugi::xml_node> paragrafi = Paragrafi(m_xml);
    if (paragrafi.empty()) {
        return false;
    }
    // Other methods may have removed paragraphs since the position was set, so the index is
    // brought back into the list. The list is known not to be empty here, or the subtraction would
    // wrap round.
    m_paragrafo = std::min(m_paragrafo, paragrafi.size() - 1);
    // Forward from the position, then from the top of the document.
    std::size_t trovatoIn = paragrafi.size();
    qsizetype inizio = -1;
    // One round more than there are paragraphs: the starting one is searched first from
    // m_posizione and last from its beginning. With three paragraphs and the position in 1 the
    // order is 1, 2, 0, 1.
    for (std::size_t giro = 0; giro <= paragrafi.size() && inizio < 0; ++giro) {
        const std::size_t indice = (m_paragrafo + giro) % paragrafi.size();
        const qsizetype da = giro == 0 ? m_posizione : 0;
        inizio = TestoParagrafo(paragrafi[indice]).indexOf(segnaposto, da, Qt::CaseInsensitive);
        trovatoIn = indice;
    }
    if (inizio < 0) {
        return false;
    }
    pugi::xml_node paragrafo = paragrafi[trovatoIn];
    const qsizetype fine = inizio + segnaposto.size();
    m_paragrafo = trovatoIn;
    // The position goes just after the written text: a mark at 5 replaced by "Roma" leaves it at
    // 9. A replacement that contains the mark is therefore not the first thing the next call
    // finds.
    m_posizione = inizio + SostituisciTratto(paragrafo, inizio, fine, testo, carattere);
    return true;
}

bool DocumentoWord::InserisciPezzo(const QString& segnaposto, const DocumentoWord& pezzo)
{
    return InserisciCorpo(segnaposto, pezzo, false);
}

// Keeps the mark's paragraph, so that repeated calls add pieces one after the other before it.
bool DocumentoWord::InserisciPezzoPrima(const QString& segnaposto, const DocumentoWord& pezzo)
{
    return InserisciCorpo(segnaposto, pezzo, true);
}

// Copies the other document's body before the mark's paragraph, which then goes with whatever
// other text it has unless the mark is kept. Just the XML comes over, so style names and
// relationship ids in it refer to this document's parts.
bool DocumentoWord::InserisciCorpo(const QString& segnaposto, const DocumentoWord& pezzo, bool tieniSegno)
{
    pugi::xml_node paragrafo = ParagrafoCon(m_xml, segnaposto);
    if (!paragrafo) {
        return false;
    }
    pugi::xml_node genitore = paragrafo.parent();
    pugi::xml_node primo;
    for (pugi::xml_node figlio : pezzo.m_xml.child("w:document").child("w:body").children()) {
        // The piece's page settings stay out: section properties must be the last element of a
        // body, and this document has its own.
        if (figlio.type() != pugi::node_element || Nome(figlio, "w:sectPr")) {
            continue;
        }
        pugi::xml_node copia = genitore.insert_copy_before(figlio, paragrafo);
        if (!primo) {
            primo = copia;
        }
    }
    if (!tieniSegno) {
        genitore.remove_child(paragrafo);
    }
    // The position goes to the first paragraph that came in.
    m_posizione = 0;
    if (primo) {
        const std::vector<pugi::xml_node> paragrafi = Paragrafi(m_xml);
        // The first element may be a table, in which case its first paragraph counts. If it holds
        // none, or nothing came in, m_paragrafo stays as it was.
        pugi::xml_node inizio = Nome(primo, "w:p") ? primo : primo.select_node(".//w:p").node();
        const auto trovato = std::find(paragrafi.begin(), paragrafi.end(), inizio);
        if (trovato != paragrafi.end()) {
            m_paragrafo = static_cast<std::size_t>(trovato - paragrafi.begin());
        }
    }
    return true;
}

// Puts the break in a paragraph of its own before the mark's, which is removed unless
// primaDelSegno asks to keep it. The current position is left alone.
bool DocumentoWord::InserisciInterruzionePagina(const QString& segnaposto, bool primaDelSegno)
{
    pugi::xml_node paragrafo = ParagrafoCon(m_xml, segnaposto);
    if (!paragrafo) {
        return false;
    }
    pugi::xml_node interruzione = paragrafo.parent().insert_child_before("w:p", paragrafo);
    interruzione.append_child("w:r").append_child("w:br").append_attribute("w:type") = "page";
    if (!primaDelSegno) {
        paragrafo.parent().remove_child(paragrafo);
    }
    return true;
}

bool DocumentoWord::InserisciSezioneConIntestazione(const QString& segnaposto,
                                                    const DocumentoWord& intestazione, bool nuovaSezione)
{
    pugi::xml_node paragrafo = ParagrafoCon(m_xml, segnaposto);
    if (!paragrafo) {
        return false;
    }
    // Has to come before the new header is added to m_parti. Read afterwards, that header would be
    // parsed from there and also added at the end of this method, and so be listed twice.
    LeggiIntestazioni();
    // The pointer is good until m_parti next grows, so it is asked for again at each use and not
    // kept.
    auto parte = [this](const char* nome) -> QByteArray* {
        for (auto& [nomeParte, dati] : m_parti) {
            if (nomeParte == QLatin1String(nome)) {
                return &dati;
            }
        }
        throw Errore(ErroreDocumento, QStringLiteral("Parte mancante: %1").arg(QLatin1String(nome)));
    };
    auto leggi = [](const QByteArray& dati, pugi::xml_document& xml) {
        if (!xml.load_buffer(dati.constData(), static_cast<size_t>(dati.size()),
                             pugi::parse_default | pugi::parse_declaration)) {
            throw Errore(ErroreDocumento, QStringLiteral("Parte del documento non valida"));
        }
    };
    auto scrivi = [](const pugi::xml_document& xml) {
        ScrittoreBuffer scrittore;
        xml.save(scrittore, "", pugi::format_raw, pugi::encoding_utf8);
        return scrittore.dati;
    };

    // The new header entry of the package, under the first free name.
    int numero = 1;
    auto esiste = [this](const QString& nome) {
        return std::any_of(m_parti.begin(), m_parti.end(), [&](const auto& p) { return p.first == nome; });
    };
    // With header1 and header2 in the package the new part is header3; the same number goes into
    // the relationship's id and target.
    while (esiste(QStringLiteral("word/header%1.xml").arg(numero))) {
        ++numero;
    }
    const QString nomeParte = QStringLiteral("word/header%1.xml").arg(numero);
    auto xml = std::make_unique<pugi::xml_document>();
    pugi::xml_node dichiarazione = xml->append_child(pugi::node_declaration);
    dichiarazione.append_attribute("version") = "1.0";
    dichiarazione.append_attribute("encoding") = "UTF-8";
    dichiarazione.append_attribute("standalone") = "yes";
    pugi::xml_node hdr = xml->append_child("w:hdr");
    for (const pugi::xml_attribute attributo : m_xml.child("w:document").attributes()) {
        // The body's namespaces serve the copied paragraphs.
        if (QLatin1String(attributo.name()).startsWith(QLatin1String("xmlns"))) {
            hdr.append_attribute(attributo.name()) = attributo.value();
        }
    }
    for (pugi::xml_node figlio : intestazione.m_xml.child("w:document").child("w:body").children()) {
        if (figlio.type() == pugi::node_element && !Nome(figlio, "w:sectPr")) {
            hdr.append_copy(figlio);
        }
    }
    // A header needs at least one block of content, so an empty one gets an empty paragraph.
    if (!hdr.child("w:p") && !hdr.child("w:tbl")) {
        hdr.append_child("w:p");
    }

    // Its relationship and content type.
    // A document without relationships of its own gets that entry.
    const char* const ParteRelazioni = "word/_rels/document.xml.rels";
    if (!esiste(QLatin1String(ParteRelazioni))) {
        m_parti.emplace_back(QLatin1String(ParteRelazioni),
                             QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                        R"(<Relationships xmlns="http://schemas.openxmlformats.org/)"
                                        R"(package/2006/relationships"/>)"));
    }
    pugi::xml_document relazioni;
    leggi(*parte(ParteRelazioni), relazioni);
    const QString id = QStringLiteral("rIdIntestazione%1").arg(numero);
    pugi::xml_node relazione = relazioni.child("Relationships").append_child("Relationship");
    relazione.append_attribute("Id") = id.toUtf8().constData();
    relazione.append_attribute("Type") =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
    // Relative to the folder of the document part, hence without "word/"; the content type below
    // needs the full part name with a leading slash.
    relazione.append_attribute("Target") = QStringLiteral("header%1.xml").arg(numero).toUtf8().constData();
    pugi::xml_document tipi;
    // Both package parts are read, and may throw, before the first change to m_xml, so a failure
    // here leaves the body as it was.
    leggi(*parte("[Content_Types].xml"), tipi);
    pugi::xml_node tipo = tipi.child("Types").append_child("Override");
    tipo.append_attribute("PartName") = ("/" + nomeParte).toUtf8().constData();
    tipo.append_attribute("ContentType") =
        "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml";

    // The body's last section properties describe the pages from the mark on; a new section ends
    // the pages before with a copy of the properties they had.
    pugi::xml_node corpo = m_xml.child("w:document").child("w:body");
    pugi::xml_node proprieta = corpo.child("w:sectPr");
    if (!proprieta) {
        proprieta = corpo.append_child("w:sectPr");
    }
    if (nuovaSezione) {
        // The copy is made before the type and the header references change below, so the pages
        // before the mark keep the header they had. Without a new section the header of the whole
        // last section is replaced.
        pugi::xml_node fine = paragrafo.parent().insert_child_before("w:p", paragrafo);
        fine.append_child("w:pPr").append_copy(proprieta);
        pugi::xml_node tipoSezione = proprieta.child("w:type");
        if (!tipoSezione) {
            // After the header and footer references, which come first.
            pugi::xml_node ultimo;
            for (pugi::xml_node figlio : proprieta.children()) {
                if (Nome(figlio, "w:headerReference") || Nome(figlio, "w:footerReference")) {
                    ultimo = figlio;
                }
            }
            tipoSezione =
                ultimo ? proprieta.insert_child_after("w:type", ultimo) : proprieta.prepend_child("w:type");
        }
        // Removed first because appending would add a second attribute of the same name.
        tipoSezione.remove_attribute("w:val");
        tipoSezione.append_attribute("w:val") = "nextPage";
    }
    // Removes the references of each kind, first-page and even-page ones too, leaving the new
    // header as the section's own. Footer references stay.
    for (pugi::xml_node riferimento = proprieta.child("w:headerReference"); riferimento;) {
        pugi::xml_node prossimo = riferimento.next_sibling("w:headerReference");
        proprieta.remove_child(riferimento);
        riferimento = prossimo;
    }
    pugi::xml_node riferimento = proprieta.prepend_child("w:headerReference");
    riferimento.append_attribute("w:type") = "default";
    riferimento.append_attribute("r:id") = id.toUtf8().constData();
    // r:id needs its prefix declared. The header copied the namespaces before this point, so when
    // the body lacks the declaration the header lacks it too, and both receive it.
    if (!m_xml.child("w:document").attribute("xmlns:r")) {
        m_xml.child("w:document").append_attribute("xmlns:r") =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
        hdr.append_attribute("xmlns:r") =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    }
    paragrafo.parent().remove_child(paragrafo);

    *parte(ParteRelazioni) = scrivi(relazioni);
    *parte("[Content_Types].xml") = scrivi(tipi);
    // Goes into both lists: the entry in m_parti makes it part of the package, the tree in
    // m_intestazioni lets SostituisciInIntestazioni find marks in it. Salva writes the tree in
    // place of these bytes.
    m_parti.emplace_back(nomeParte, scrivi(*xml));
    m_intestazioni.emplace_back(nomeParte, std::move(xml));
    return true;
}

bool DocumentoWord::EliminaParagrafo(const QString& segnaposto)
{
    pugi::xml_node paragrafo = ParagrafoCon(m_xml, segnaposto);
    if (!paragrafo) {
        return false;
    }
    pugi::xml_node genitore = paragrafo.parent();
    genitore.remove_child(paragrafo);
    if (Nome(genitore, "w:tc") && !genitore.child("w:p")) {
        // A cell must end with a paragraph.
        genitore.append_child("w:p");
    }
    return true;
}

bool DocumentoWord::RiempiRighe(const QString& segnaposto, const std::vector<RigaWord>& righe)
{
    if (segnaposto.isEmpty()) {
        return false;
    }
    // The first row, in document order, with a paragraph that holds the mark.
    pugi::xml_node riga;
    for (const pugi::xpath_node& nodo : m_xml.select_nodes("//w:body//w:tr")) {
        // Looks at any depth, so a mark in a table nested in a cell selects the outer row, which
        // comes first.
        for (const pugi::xpath_node& paragrafo : nodo.node().select_nodes(".//w:p")) {
            if (TestoParagrafo(paragrafo.node()).contains(segnaposto, Qt::CaseInsensitive)) {
                riga = nodo.node();
                break;
            }
        }
        if (riga) {
            break;
        }
    }
    if (!riga) {
        return false;
    }
    // With no rows to write, one row of empty cells takes the model's place, so the table does not
    // lose the row altogether.
    const std::vector<RigaWord> daScrivere = righe.empty() ? std::vector<RigaWord>{RigaWord{}} : righe;
    pugi::xml_node tabella = riga.parent();
    for (const RigaWord& contenuto : daScrivere) {
        // Each copy is made from the untouched model row and placed before it, which keeps the
        // order given; the model is removed after the last copy.
        pugi::xml_node nuova = tabella.insert_copy_before(riga, riga);
        std::size_t colonna = 0;
        for (pugi::xml_node cella : nuova.children("w:tc")) {
            // A row shorter than the model has its remaining cells emptied, so no mark is left in
            // them; contents beyond the model's cells are not written.
            ScriviCella(cella, colonna < contenuto.size() ? contenuto[colonna] : CellaWord{});
            ++colonna;
        }
    }
    tabella.remove_child(riga);
    return true;
}

void DocumentoWord::LeggiIntestazioni()
{
    // Read once: the trees hold the replacements made so far, and reading again would add the same
    // parts a second time. A document whose headers are never asked for is saved with their
    // original bytes.
    if (m_intestazioniLette) {
        return;
    }
    m_intestazioniLette = true;
    // Matches word/header.xml and word/header2.xml, but not footers nor the headers' relationship
    // parts.
    static const QRegularExpression nomeIntestazione(QStringLiteral("^word/header\\d*\\.xml$"));
    for (const auto& [nome, dati] : m_parti) {
        if (!nomeIntestazione.match(nome).hasMatch()) {
            continue;
        }
        auto xml = std::make_unique<pugi::xml_document>();
        if (!xml->load_buffer(dati.constData(), static_cast<size_t>(dati.size()),
                              pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single)) {
            throw Errore(ErroreDocumento, QStringLiteral("Intestazione non valida: %1").arg(nome));
        }
        m_intestazioni.emplace_back(nome, std::move(xml));
    }
}

int DocumentoWord::SostituisciInIntestazioni(const QString& segnaposto, const QString& testo,
                                             const CarattereWord& carattere)
{
    LeggiIntestazioni();
    if (segnaposto.isEmpty()) {
        return 0;
    }
    int sostituiti = 0;
    for (auto& [nome, xml] : m_intestazioni) {
        for (const pugi::xpath_node& nodo : xml->select_nodes("//w:p")) {
            pugi::xml_node paragrafo = nodo.node();
            qsizetype inizio = TestoParagrafo(paragrafo).indexOf(segnaposto, 0, Qt::CaseInsensitive);
            while (inizio >= 0) {
                const qsizetype fine = inizio + segnaposto.size();
                const qsizetype scritti = SostituisciTratto(paragrafo, inizio, fine, testo, carattere);
                ++sostituiti;
                // The text is read anew after each replacement, and the search goes on after what
                // was written. Replacing "X" by "XX" at 0 continues from 2; from 0 it would find
                // its own output without end.
                inizio = TestoParagrafo(paragrafo).indexOf(segnaposto, inizio + scritti, Qt::CaseInsensitive);
            }
        }
    }
    return sostituiti;
}

QString DocumentoWord::TestoIntestazioni() const
{
    // The first call parses the headers, so this const method may change the object, and it throws
    // on a header that is not valid XML.
    const_cast<DocumentoWord*>(this)->LeggiIntestazioni();
    QStringList righe;
    for (const auto& [nome, xml] : m_intestazioni) {
        for (const pugi::xpath_node& nodo : xml->select_nodes("//w:p")) {
            righe << TestoParagrafo(nodo.node());
        }
    }
    return righe.join(QLatin1Char('\n'));
}

std::vector<std::vector<QStringList>> DocumentoWord::Tabelle() const
{
    std::vector<std::vector<QStringList>> tabelle;
    // A nested table is an entry of its own, while its text does not appear in the cell that holds
    // it.
    for (const pugi::xpath_node& tabella : m_xml.select_nodes("//w:body//w:tbl")) {
        std::vector<QStringList> righe;
        for (pugi::xml_node riga : tabella.node().children("w:tr")) {
            QStringList celle;
            for (pugi::xml_node cella : riga.children("w:tc")) {
                celle << TestoCella(cella);
            }
            righe.push_back(celle);
        }
        tabelle.push_back(righe);
    }
    return tabelle;
}

int DocumentoWord::InterruzioniPagina() const
{
    // Counts explicit break elements; a page started by a new section is not among them.
    return static_cast<int>(m_xml.select_nodes("//w:body//w:br[@w:type='page']").size());
}

QString DocumentoWord::Testo() const
{
    QStringList righe;
    for (pugi::xml_node paragrafo : Paragrafi(m_xml)) {
        righe << TestoParagrafo(paragrafo);
    }
    return righe.join(QLatin1Char('\n'));
}

QByteArray DocumentoWord::XmlDocumento() const
{
    ScrittoreBuffer scrittore;
    // Raw format adds no indentation or line breaks, so the saved file holds no white space the
    // tree does not have.
    m_xml.save(scrittore, "", pugi::format_raw, pugi::encoding_utf8);
    return scrittore.dati;
}

double DocumentoWord::RientroTabella() const
{
    const std::vector<pugi::xml_node> paragrafi = Paragrafi(m_xml);
    if (m_paragrafo < paragrafi.size()) {
        // Climbs from the current paragraph to the nearest enclosing table, so in nested tables
        // the inner one answers. An indent of 720 gives 36 points; a table without the setting
        // gives 0.
        for (pugi::xml_node nodo = paragrafi[m_paragrafo].parent(); nodo; nodo = nodo.parent()) {
            if (Nome(nodo, "w:tbl")) {
                // Twentieths of a point.
                return nodo.child("w:tblPr").child("w:tblInd").attribute("w:w").as_double() / 20.0;
            }
        }
    }
    throw Errore(ErroreDocumento, QStringLiteral("La posizione corrente non è in una tabella"));
}

void DocumentoWord::Salva(const QString& percorso) const
{
    // Chooses the bytes for each part: the body and the parsed headers come from their trees, the
    // rest from m_parti as it stands, where relationships and content types have already been
    // updated.
    SalvaPacchetto(percorso, m_parti, [this](const QString& nome, const QByteArray& dati) {
        if (nome == QLatin1String(ParteDocumento)) {
            return XmlDocumento();
        }
        for (const auto& [intestazione, xml] : m_intestazioni) {
            if (intestazione == nome) {
                ScrittoreBuffer scrittore;
                xml->save(scrittore, "", pugi::format_raw, pugi::encoding_utf8);
                return scrittore.dati;
            }
        }
        return dati;
    });
}

// Takes the first of the two names found on the search path. The empty result means no converter,
// which ConvertiInPdf and Apri accept.
QString DocumentoWord::TrovaConvertitorePdf()
{
    for (const QString& nome : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        const QString percorso = QStandardPaths::findExecutable(nome);
        if (!percorso.isEmpty()) {
            return percorso;
        }
    }
    return QString();
}

QString DocumentoWord::ConvertiInPdf(const QString& percorsoDocx, const QString& convertitore)
{
    if (convertitore.isEmpty()) {
        return QString();
    }
    const QFileInfo docx(percorsoDocx);
    // The converter is given a folder and not a file name, so this has to be the name it makes
    // itself: "lettera.v2.docx" gives "lettera.v2.pdf".
    const QString pdf = docx.dir().filePath(docx.completeBaseName() + QStringLiteral(".pdf"));
    // An older PDF goes first, or the existence test below could take it for the result of a
    // failed conversion.
    QFile::remove(pdf);
    QProcess processo;
#ifdef Q_OS_UNIX
    // The PDF holds what the document holds: the converter makes its files for their owner only.
    processo.setChildProcessModifier([] { ::umask(S_IRWXG | S_IRWXO); });
#endif
    processo.start(convertitore,
                   {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                    QStringLiteral("--outdir"), docx.absolutePath(), docx.absoluteFilePath()});
    // A converter that hangs must not hold the program for ever.
    const bool concluso = processo.waitForFinished(180000);
    // Also reached when the converter could not be started. The second wait lets the killed
    // process end before its QProcess object is destroyed.
    if (!concluso) {
        processo.kill();
        processo.waitForFinished();
    }
    // A normal exit with code 0 is not enough; the PDF must be there as well.
    if (!concluso || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0 ||
        !QFileInfo::exists(pdf)) {
        throw Errore(ErroreDocumento, QStringLiteral("Conversione in PDF non riuscita: %1")
                                          .arg(QDir::toNativeSeparators(percorsoDocx)));
    }
    // A converter already running for the user writes with its own mode.
    FileSicuro::RestringiAlProprietario(pdf);
    return QDir::toNativeSeparators(pdf);
}

bool DocumentoWord::Apri(ApritoreUrl& apritore, const QString& percorsoDocx, const QString& convertitore)
{
    const QString pdf = ConvertiInPdf(percorsoDocx, convertitore);
    // Without a converter the document itself is opened. A conversion that fails throws from
    // ConvertiInPdf and does not fall back to the document. The separators are turned back because
    // the path was returned in native form.
    return apritore.Apri(QUrl::fromLocalFile(pdf.isEmpty() ? percorsoDocx : QDir::fromNativeSeparators(pdf)));
}

} // namespace platform
