#include "platform/Report.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTextFrame>
#include <QTextTable>

#include <kainjow/mustache.hpp>

#include "platform/AdattaPagina.h"
#include "platform/Centesimi.h"
#include "platform/Convenzioni.h"
#include "platform/Database.h"
#include "platform/FileSicuro.h"
#include "platform/ColonneTagliate.h"
#include "platform/RigheIntere.h"
#include "platform/TabelleLunghe.h"

namespace platform {

namespace {

namespace km = kainjow::mustache;

const QRegularExpression& NomeColonnaValido()
{
    static const QRegularExpression espressione(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    return espressione;
}

// Brackets, not double quotes: the engine reads an unknown double-quoted name as a text, so a
// misspelt selection field would select nothing instead of failing. Names are checked first.
QString Identificatore(const QString& nome)
{
    return QLatin1Char('[') + nome + QLatin1Char(']');
}

QString OperatoreConfronto(Confronto confronto)
{
    switch (confronto) {
    case Confronto::MaggioreUguale:
        return QStringLiteral(" >= ?");
    case Confronto::MinoreUguale:
        return QStringLiteral(" <= ?");
    case Confronto::Minore:
        return QStringLiteral(" < ?");
    case Confronto::Maggiore:
        return QStringLiteral(" > ?");
    case Confronto::Diverso:
        return QStringLiteral(" <> ?");
    case Confronto::Uguale:
        break;
    }
    return QStringLiteral(" = ?");
}

QStringList Elenco(const QString& testo)
{
    QStringList voci;
    for (const QString& voce : testo.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!voce.trimmed().isEmpty()) {
            voci << voce.trimmed();
        }
    }
    return voci;
}

// The template reads a dotted name as a path, so "A.B" becomes "A_B".
std::string Chiave(const QString& nome)
{
    return QString(nome).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
}

// Amounts in the program's writing ("1.234,56"), whatever the machine's locale.
QString FormattaCentesimi(qint64 centesimi)
{
    return LocaleProgramma().toString(static_cast<double>(centesimi) / 100.0, 'f', 2);
}

// Amounts are rounded to cents as the program adds them up, so a cell and its total agree.
QString Formatta(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) {
        return QString();
    }
    switch (valore.typeId()) {
    case QMetaType::QDate:
        return TestoData(valore.toDate());
    case QMetaType::QDateTime:
        return TestoData(valore.toDateTime().date());
    case QMetaType::Double:
        return FormattaCentesimi(InCentesimi(valore.toDouble()));
    default:
        return valore.toString();
    }
}

struct Riga
{
    std::vector<QVariant> valori;
};

// The fields of a row the template shows.
km::data DatiRiga(const QStringList& colonne, const std::vector<bool>& mostrate, const Riga& riga)
{
    km::data dati{km::data::type::object};
    for (int i = 0; i < colonne.size(); ++i) {
        if (mostrate[static_cast<std::size_t>(i)]) {
            dati[Chiave(colonne.at(i))] = Formatta(riga.valori.at(static_cast<std::size_t>(i))).toStdString();
        }
    }
    return dati;
}

// The template's data has no way to move a value into a list; the list it holds is reached to
// move each row in rather than copy every field of it.
km::list& Elementi(km::data& lista)
{
    return const_cast<km::list&>(lista.list_value());
}

// What a template reads: the names of its tags (the first part of a dotted name), whether it reads
// the rows outside the groups and whether it reads the groups. A template whose tags cannot be
// told apart (other delimiters, partials) reads everything.
struct UsoModello
{
    bool tutto = false;
    std::set<std::string> nomi;
    bool righe = false;
    bool gruppi = false;
};

UsoModello LeggiUsoModello(const QString& modello)
{
    static const QRegularExpression etichetta(
        QStringLiteral("\\{\\{\\{?\\s*([#^/&>=!]?)\\s*([^}]*?)\\s*\\}?\\}\\}"));
    UsoModello uso;
    std::vector<QString> sezioni;
    for (const QRegularExpressionMatch& trovata : etichetta.globalMatch(modello)) {
        const QString tipo = trovata.captured(1);
        const QString nome = trovata.captured(2).section(QLatin1Char('.'), 0, 0);
        if (tipo == QLatin1String("!")) {
            continue;
        }
        if (tipo == QLatin1String(">") || tipo == QLatin1String("=")) {
            return {true, {}, true, true};
        }
        if (tipo == QLatin1String("/")) {
            if (!sezioni.empty()) {
                sezioni.pop_back();
            }
            continue;
        }
        uso.nomi.insert(nome.toStdString());
        const bool neiGruppi =
            std::find(sezioni.begin(), sezioni.end(), QLatin1String("gruppi")) != sezioni.end();
        uso.righe = uso.righe || (nome == QLatin1String("righe") && !neiGruppi);
        uso.gruppi = uso.gruppi || nome == QLatin1String("gruppi");
        if (tipo == QLatin1String("#") || tipo == QLatin1String("^")) {
            sezioni.push_back(nome);
        }
    }
    return uso;
}

int IndiceColonna(const QStringList& colonne, const QString& nome)
{
    for (int i = 0; i < colonne.size(); ++i) {
        if (colonne.at(i).compare(nome, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// One side of a cell's border: its width, brush and style.
struct Bordo
{
    qreal larghezza = 0;
    QBrush pennello;
    QTextFrameFormat::BorderStyle stile = QTextFrameFormat::BorderStyle_None;
};

Bordo BordoDestro(const QTextTableCellFormat& formato)
{
    return {formato.rightBorder(), formato.rightBorderBrush(), formato.rightBorderStyle()};
}
Bordo BordoSinistro(const QTextTableCellFormat& formato)
{
    return {formato.leftBorder(), formato.leftBorderBrush(), formato.leftBorderStyle()};
}
Bordo BordoInferiore(const QTextTableCellFormat& formato)
{
    return {formato.bottomBorder(), formato.bottomBorderBrush(), formato.bottomBorderStyle()};
}
Bordo BordoSuperiore(const QTextTableCellFormat& formato)
{
    return {formato.topBorder(), formato.topBorderBrush(), formato.topBorderStyle()};
}

// A shared edge shows the wider of the two borders, as collapsed borders do.
Bordo BordoPrevalente(const Bordo& uno, const Bordo& altro)
{
    const bool visibileUno = uno.stile != QTextFrameFormat::BorderStyle_None && uno.larghezza > 0;
    const bool visibileAltro = altro.stile != QTextFrameFormat::BorderStyle_None && altro.larghezza > 0;
    if (!visibileAltro) {
        return uno;
    }
    if (!visibileUno || altro.larghezza > uno.larghezza) {
        return altro;
    }
    return uno;
}

// Qt lays out and paints a table with collapsed borders by searching the table's cells for the
// neighbours of every cell edge, which grows faster than the rows: a list of thousands of rows
// takes many times longer per row than a short one. Each such table is turned into a table with
// separate borders and no spacing, where each shared edge is drawn once, by the cell on its left
// or above, with the border that collapsing would have chosen: the same lines, laid out in time
// proportional to the rows. The top edge of a row is left to the row above (or the repeated
// header), so a row that opens a page shows the header's line.
void SeparaBordiTabella(QTextTable& tabella)
{
    QTextTableFormat formatoTabella = tabella.format();
    if (!formatoTabella.borderCollapse()) {
        return;
    }
    const int righe = tabella.rows();
    const int colonne = tabella.columns();
    // The formats are read before any is changed: each cell gives up its left and top edges to
    // its neighbours, which take the prevailing border.
    std::vector<QTextTableCellFormat> formati(static_cast<std::size_t>(righe * colonne));
    std::vector<bool> origine(formati.size(), false);
    for (int r = 0; r < righe; ++r) {
        for (int c = 0; c < colonne; ++c) {
            const QTextTableCell cella = tabella.cellAt(r, c);
            const std::size_t indice = static_cast<std::size_t>(r * colonne + c);
            formati[indice] = cella.format().toTableCellFormat();
            origine[indice] = cella.row() == r && cella.column() == c;
        }
    }
    auto Formato = [&](int r, int c) -> QTextTableCellFormat& {
        return formati[static_cast<std::size_t>(r * colonne + c)];
    };
    std::vector<QTextTableCellFormat> nuovi = formati;
    auto Nuovo = [&](int r, int c) -> QTextTableCellFormat& {
        return nuovi[static_cast<std::size_t>(r * colonne + c)];
    };
    for (int r = 0; r < righe; ++r) {
        for (int c = 0; c < colonne; ++c) {
            if (!origine[static_cast<std::size_t>(r * colonne + c)]) {
                continue;
            }
            const QTextTableCell cella = tabella.cellAt(r, c);
            const int ultimaColonna = c + cella.columnSpan() - 1;
            const int ultimaRiga = r + cella.rowSpan() - 1;
            QTextTableCellFormat& nuovo = Nuovo(r, c);
            if (ultimaColonna + 1 < colonne) {
                const Bordo bordo =
                    BordoPrevalente(BordoDestro(Formato(r, c)), BordoSinistro(Formato(r, ultimaColonna + 1)));
                nuovo.setRightBorder(bordo.larghezza);
                nuovo.setRightBorderBrush(bordo.pennello);
                nuovo.setRightBorderStyle(bordo.stile);
            }
            if (c > 0) {
                nuovo.setLeftBorder(0);
            }
            if (ultimaRiga + 1 < righe) {
                const Bordo bordo = BordoPrevalente(BordoInferiore(Formato(r, c)),
                                                    BordoSuperiore(Formato(ultimaRiga + 1, c)));
                nuovo.setBottomBorder(bordo.larghezza);
                nuovo.setBottomBorderBrush(bordo.pennello);
                nuovo.setBottomBorderStyle(bordo.stile);
            }
            if (r > 0) {
                nuovo.setTopBorder(0);
            }
        }
    }
    formatoTabella.setBorderCollapse(false);
    formatoTabella.setCellSpacing(0);
    tabella.setFormat(formatoTabella);
    for (int r = 0; r < righe; ++r) {
        for (int c = 0; c < colonne; ++c) {
            if (origine[static_cast<std::size_t>(r * colonne + c)]) {
                tabella.cellAt(r, c).setFormat(Nuovo(r, c));
            }
        }
    }
}

void SeparaBordiCornice(QTextFrame& cornice)
{
    for (QTextFrame* figlia : cornice.childFrames()) {
        SeparaBordiCornice(*figlia);
        if (auto* tabella = qobject_cast<QTextTable*>(figlia)) {
            SeparaBordiTabella(*tabella);
        }
    }
}

// A copy of a document to fit to one device: fitting the page changes the document for its device
// (break points, smaller text, the widths of a cut table's columns), so a document printed again (the
// preview's print, at the printer's resolution) lays out a copy of itself as the template gave it.
std::unique_ptr<QTextDocument> Copia(const QTextDocument& documento)
{
    std::unique_ptr<QTextDocument> copia(documento.clone());
    copia->setUndoRedoEnabled(false);
    return copia;
}

} // namespace

void Report::AdattaAllaPagina(QTextDocument& documento, qreal larghezza)
{
    ModificaRimpaginata(documento, [&] { return PreparaPerIlDispositivo(documento, larghezza); });
    AdattaImpaginato(documento, larghezza);
}

void Report::SeparaBordiCollassati(QTextDocument& documento)
{
    SeparaBordiCornice(*documento.rootFrame());
}

Report::Report(Contesto& ctx) : m_ctx(ctx) {}

Report::~Report() = default;

void Report::ImpostaParametro(int indice, const QString& voce)
{
    if (indice < 0) {
        throw Errore::IndiceNonValido();
    }
    if (voce.isEmpty()) {
        m_parametri.erase(indice);
    } else {
        m_parametri[indice] = voce;
    }
}

QString Report::Parametro(int indice) const
{
    const auto trovato = m_parametri.find(indice);
    return trovato == m_parametri.end() ? QString() : trovato->second;
}

QString Report::LegaParametriQuery(const QString& query, const std::map<QString, QVariant>& valori,
                                   QVariantList& legati)
{
    QString risultato;
    risultato.reserve(query.size());
    std::map<QString, bool> usati;
    QChar chiusura;
    for (qsizetype i = 0; i < query.size(); ++i) {
        const QChar carattere = query.at(i);
        if (!chiusura.isNull()) {
            risultato += carattere;
            if (carattere == chiusura) {
                chiusura = QChar();
            }
            continue;
        }
        if (carattere == QLatin1Char('\'') || carattere == QLatin1Char('"')) {
            chiusura = carattere;
        } else if (carattere == QLatin1Char('[')) {
            chiusura = QLatin1Char(']');
        }
        const bool inizioNome = carattere == QLatin1Char(':') && i + 1 < query.size() &&
                                (query.at(i + 1).isLetter() || query.at(i + 1) == QLatin1Char('_')) &&
                                (i == 0 || query.at(i - 1) != QLatin1Char(':'));
        if (!inizioNome) {
            risultato += carattere;
            continue;
        }
        qsizetype fine = i + 1;
        while (fine < query.size() &&
               (query.at(fine).isLetterOrNumber() || query.at(fine) == QLatin1Char('_'))) {
            ++fine;
        }
        const QString nome = query.mid(i + 1, fine - i - 1);
        const auto trovato = valori.find(nome);
        if (trovato == valori.end()) {
            throw Errore(ErroreParametro, QStringLiteral("Parametro della query senza valore: %1").arg(nome));
        }
        usati[nome] = true;
        legati << trovato->second;
        risultato += QLatin1Char('?');
        i = fine - 1;
    }
    for (const auto& [nome, valore] : valori) {
        Q_UNUSED(valore);
        if (!usati.contains(nome)) {
            throw Errore(ErroreParametro, QStringLiteral("Parametro sconosciuto: %1").arg(nome));
        }
    }
    return risultato;
}

DefinizioneReport Report::LeggiDefinizione(const QString& percorso)
{
    QFile file(percorso);
    if (!file.exists()) {
        throw Errore(Errore::FileNonTrovato,
                     QStringLiteral("File non trovato: %1").arg(QDir::toNativeSeparators(percorso)));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw Errore(Errore::ErroreAccessoFile,
                     QStringLiteral("Impossibile leggere il file %1: %2")
                         .arg(QDir::toNativeSeparators(percorso), file.errorString()));
    }
    const QString testo = QString::fromUtf8(file.readAll());
    static const QRegularExpression voceIntestazione(QStringLiteral("^--\\s*([a-z]+)\\s*:(.*)$"));

    DefinizioneReport definizione;
    QString ordine;
    QString totali;
    QString parametri;
    QString orientamento;
    const QStringList righe = testo.split(QLatin1Char('\n'));
    qsizetype riga = 0;
    for (; riga < righe.size(); ++riga) {
        const QString linea = righe.at(riga).trimmed();
        if (!linea.startsWith(QLatin1String("--"))) {
            break;
        }
        const QRegularExpressionMatch voce = voceIntestazione.match(linea);
        if (!voce.hasMatch()) {
            continue;
        }
        const QString chiave = voce.captured(1);
        const QString valore = voce.captured(2).trimmed();
        QString* destinazione = nullptr;
        if (chiave == QLatin1String("query")) {
            destinazione = &definizione.query;
        } else if (chiave == QLatin1String("ordine")) {
            destinazione = &ordine;
        } else if (chiave == QLatin1String("gruppo")) {
            destinazione = &definizione.gruppo;
        } else if (chiave == QLatin1String("totali")) {
            destinazione = &totali;
        } else if (chiave == QLatin1String("parametri")) {
            destinazione = &parametri;
        } else if (chiave == QLatin1String("orientamento")) {
            destinazione = &orientamento;
        }
        if (destinazione != nullptr) {
            if (!destinazione->isEmpty()) {
                destinazione->append(QLatin1Char(' '));
            }
            destinazione->append(valore);
        }
    }
    // The query becomes a subquery: a closing semicolon would break it.
    while (definizione.query.endsWith(QLatin1Char(';'))) {
        definizione.query.chop(1);
        definizione.query = definizione.query.trimmed();
    }
    definizione.ordine = ordine;
    definizione.totali = Elenco(totali);
    definizione.parametri = Elenco(parametri);
    definizione.orizzontale = orientamento.compare(QLatin1String("orizzontale"), Qt::CaseInsensitive) == 0;
    definizione.modello = righe.mid(riga).join(QLatin1Char('\n'));
    if (definizione.query.isEmpty()) {
        throw Errore(
            ErroreDefinizione,
            QStringLiteral("Report non valido, manca la query: %1").arg(QDir::toNativeSeparators(percorso)));
    }
    return definizione;
}

std::map<QString, QString> Report::ParametriDefiniti(const DefinizioneReport& definizione) const
{
    std::map<QString, QString> valori;
    for (const QString& nome : definizione.parametri) {
        valori[nome] = QString();
    }
    static const QRegularExpression finale(QStringLiteral(";(true|false)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const auto& [indice, voce] : m_parametri) {
        QString resto = voce;
        resto.remove(finale);
        const qsizetype separatore = resto.indexOf(QLatin1Char(';'));
        if (separatore <= 0) {
            throw Errore(ErroreParametro, QStringLiteral("Parametro non valido: %1").arg(voce));
        }
        const QString nome = resto.left(separatore);
        auto trovato = std::find_if(valori.begin(), valori.end(), [&nome](const auto& coppia) {
            return coppia.first.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (trovato == valori.end()) {
            throw Errore(ErroreParametro, QStringLiteral("Parametro sconosciuto: %1").arg(nome));
        }
        trovato->second = resto.mid(separatore + 1);
    }
    return valori;
}

QString Report::GeneraHtml(const DefinizioneReport& definizione)
{
    const std::map<QString, QString> parametri = ParametriDefiniti(definizione);
    if (!m_ctx.DatabaseAperto || !m_ctx.DatabaseAperto->Aperto()) {
        throw Errore(Database::ErroreUsoImproprio, QStringLiteral("Base dati non aperta"));
    }

    static const QRegularExpression nomeSemplice(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QVariantList valori;
    const QString origine = nomeSemplice.match(definizione.query).hasMatch()
                                ? QStringLiteral("SELECT * FROM ") + Identificatore(definizione.query)
                                : LegaParametriQuery(definizione.query, parametriQuery, valori);
    if (nomeSemplice.match(definizione.query).hasMatch() && !parametriQuery.empty()) {
        throw Errore(ErroreParametro,
                     QStringLiteral("Parametro sconosciuto: %1").arg(parametriQuery.begin()->first));
    }
    QString sql = QStringLiteral("SELECT * FROM (") + origine + QStringLiteral(") AS righe_report");
    QStringList condizioni;
    for (const CondizioneSelezione& condizione : selezione) {
        if (!NomeColonnaValido().match(condizione.campo).hasMatch()) {
            throw Errore(ErroreSelezione,
                         QStringLiteral("Campo di selezione non valido: %1").arg(condizione.campo));
        }
        const bool nullo = !condizione.valore.isValid();
        if (!nullo) {
            condizioni << Identificatore(condizione.campo) + OperatoreConfronto(condizione.confronto);
            valori << condizione.valore;
        } else if (condizione.confronto == Confronto::Uguale) {
            condizioni << Identificatore(condizione.campo) + QStringLiteral(" IS NULL");
        } else if (condizione.confronto == Confronto::Diverso) {
            condizioni << Identificatore(condizione.campo) + QStringLiteral(" IS NOT NULL");
        } else {
            throw Errore(ErroreSelezione,
                         QStringLiteral("Confronto con un valore nullo: %1").arg(condizione.campo));
        }
    }
    if (!condizioni.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
    }
    if (!definizione.ordine.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + definizione.ordine;
    }

    Istruzione istruzione(*m_ctx.DatabaseAperto, sql);
    istruzione.LegaTutti(valori);
    QStringList colonne;
    for (int i = 0; i < istruzione.NumeroColonne(); ++i) {
        colonne << istruzione.NomeColonna(i);
    }
    const int colonnaGruppo = definizione.gruppo.isEmpty() ? -1 : IndiceColonna(colonne, definizione.gruppo);
    if (!definizione.gruppo.isEmpty() && colonnaGruppo < 0) {
        throw Errore(ErroreDefinizione,
                     QStringLiteral("Colonna del gruppo sconosciuta: %1").arg(definizione.gruppo));
    }
    std::vector<int> colonneTotali;
    for (const QString& nome : definizione.totali) {
        const int indice = IndiceColonna(colonne, nome);
        if (indice < 0) {
            throw Errore(ErroreDefinizione, QStringLiteral("Colonna dei totali sconosciuta: %1").arg(nome));
        }
        colonneTotali.push_back(indice);
    }
    // A column the template never names is neither read nor formatted (lists read from views of
    // many columns show a few), unless it forms the groups or the totals.
    const UsoModello uso = LeggiUsoModello(definizione.modello);
    std::vector<bool> mostrate(static_cast<std::size_t>(colonne.size()));
    std::vector<bool> lette(mostrate.size());
    for (int i = 0; i < colonne.size(); ++i) {
        const auto indice = static_cast<std::size_t>(i);
        mostrate[indice] = uso.tutto || uso.nomi.count(Chiave(colonne.at(i))) > 0;
        lette[indice] = mostrate[indice] || i == colonnaGruppo ||
                        std::find(colonneTotali.begin(), colonneTotali.end(), i) != colonneTotali.end();
    }
    std::vector<Riga> righe;
    while (istruzione.Avanza()) {
        Riga riga;
        riga.valori.reserve(static_cast<std::size_t>(colonne.size()));
        for (int i = 0; i < colonne.size(); ++i) {
            riga.valori.push_back(lette[static_cast<std::size_t>(i)] ? istruzione.Valore(i) : QVariant());
        }
        righe.push_back(std::move(riga));
    }

    const auto DatiTotali = [&](std::size_t da, std::size_t a) {
        km::data totali{km::data::type::object};
        for (const int indice : colonneTotali) {
            SommaImporti somma;
            for (std::size_t r = da; r < a; ++r) {
                somma.Aggiungi(righe[r].valori.at(static_cast<std::size_t>(indice)));
            }
            totali.set(Chiave(colonne.at(indice)), FormattaCentesimi(somma.Centesimi()).toStdString());
        }
        return totali;
    };

    km::data dati{km::data::type::object};
    for (const auto& [nome, valore] : parametri) {
        dati.set(Chiave(nome), valore.toStdString());
    }
    // Each row is formatted once and moved into the one list that needs it; it is copied only when
    // the template reads the rows both in their groups and outside them.
    km::list tutte;
    tutte.reserve(righe.size());
    for (const Riga& riga : righe) {
        tutte.push_back(DatiRiga(colonne, mostrate, riga));
    }
    km::data gruppi{km::data::type::list};
    std::size_t inizio = 0;
    for (std::size_t r = 0; uso.gruppi && r < righe.size(); ++r) {
        const bool ultima = r + 1 == righe.size();
        const bool cambia = ultima || (colonnaGruppo >= 0 &&
                                       righe[r + 1].valori.at(static_cast<std::size_t>(colonnaGruppo)) !=
                                           righe[r].valori.at(static_cast<std::size_t>(colonnaGruppo)));
        if (!cambia) {
            continue;
        }
        km::data gruppo = tutte[inizio];
        km::data righeGruppo{km::data::type::list};
        km::list& elenco = Elementi(righeGruppo);
        elenco.reserve(r + 1 - inizio);
        for (std::size_t g = inizio; g <= r; ++g) {
            if (uso.righe) {
                elenco.push_back(tutte[g]);
            } else {
                elenco.push_back(std::move(tutte[g]));
            }
        }
        gruppo["righe"] = std::move(righeGruppo);
        gruppo["totali"] = DatiTotali(inizio, r + 1);
        gruppo["numeroRighe"] = std::to_string(r + 1 - inizio);
        Elementi(gruppi).push_back(std::move(gruppo));
        inizio = r + 1;
    }
    dati["gruppi"] = std::move(gruppi);
    km::data tutteLeRighe{km::data::type::list};
    if (uso.righe) {
        Elementi(tutteLeRighe) = std::move(tutte);
    }
    dati["righe"] = std::move(tutteLeRighe);
    dati.set("totali", DatiTotali(0, righe.size()));
    dati.set("numeroRighe", std::to_string(righe.size()));
    dati.set("dataStampa", TestoData(m_ctx.Oggi()).toStdString());

    km::mustache modello(definizione.modello.toStdString());
    if (!modello.is_valid()) {
        throw Errore(
            ErroreDefinizione,
            QStringLiteral("Report non valido: %1").arg(QString::fromStdString(modello.error_message())));
    }
    const std::string html = modello.render(dati);
    if (!modello.is_valid()) {
        throw Errore(
            ErroreDefinizione,
            QStringLiteral("Report non valido: %1").arg(QString::fromStdString(modello.error_message())));
    }
    return QString::fromStdString(html);
}

void Report::Esegui()
{
    const DefinizioneReport definizione = LeggiDefinizione(nomeFileReport);
    m_ultimoHtml = GeneraHtml(definizione);

    auto documento = std::make_unique<QTextDocument>();
    ImpaginaHtml(*documento, m_ultimoHtml, definizione.orizzontale);

    switch (destinazione) {
    case Destinazione::Anteprima:
        MostraAnteprima(std::move(documento), definizione.orizzontale);
        break;
    case Destinazione::Stampante:
        Stampa(*documento, definizione.orizzontale);
        break;
    case Destinazione::FilePdf:
        if (filePdf.isEmpty()) {
            throw Errore(ErroreStampa, QStringLiteral("File PDF non indicato"));
        }
        AdattaEScriviPdf(*documento, filePdf, definizione.orizzontale);
        break;
    }
}

QPageLayout Report::Impaginazione(bool orizzontale)
{
    return QPageLayout(QPageSize(QPageSize::A4), orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

void Report::ImpaginaHtml(QTextDocument& documento, const QString& html, bool orizzontale)
{
    QFont carattere = documento.defaultFont();
    carattere.setPointSizeF(9);
    documento.setDefaultFont(carattere);
    documento.setUndoRedoEnabled(false);
    // A word is never broken inside ("Blo/cca/nte" cannot be read): lines wrap between words, and
    // the pages keep each word whole (AdattaAllaPagina).
    QTextOption opzione = documento.defaultTextOption();
    opzione.setWrapMode(QTextOption::WordWrap);
    documento.setDefaultTextOption(opzione);
    const HtmlTagliato tagliato = TagliaTabelleLunghe(html);
    documento.setHtml(tagliato.html);
    AllineaColonneTagliate(documento, tagliato, Impaginazione(orizzontale));
    SeparaBordiCollassati(documento);
}

void Report::MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool orizzontale)
{
    Q_UNUSED(documento);
    Q_UNUSED(orizzontale);
    throw Errore(ErroreStampa, QStringLiteral("Anteprima di stampa non disponibile"));
}

void Report::Stampa(QTextDocument& documento, bool orizzontale)
{
    Q_UNUSED(documento);
    Q_UNUSED(orizzontale);
    throw Errore(ErroreStampa, QStringLiteral("Stampante non disponibile"));
}

void Report::DisegnaPagine(const QTextDocument& documento, QPagedPaintDevice& dispositivo)
{
    AdattaEDisegna(*Copia(documento), dispositivo);
}

void Report::AdattaEDisegna(QTextDocument& documento, QPagedPaintDevice& dispositivo)
{
    QPainter pittore;
    if (!pittore.begin(&dispositivo)) {
        throw Errore(ErroreStampa, QStringLiteral("Impossibile disegnare le pagine della stampa"));
    }
    const QRect area = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiY());
    // A band at the foot of each page for its number.
    const qreal piede = dispositivo.logicalDpiY() * 0.35;
    const QSizeF corpo(area.width(), area.height() - piede);
    // Given its pages before its layout is made for the device, a copy is laid out on them at once;
    // then fitted to the device in one change, laid out once.
    documento.setPageSize(corpo);
    documento.documentLayout()->setPaintDevice(&dispositivo);
    ModificaRimpaginata(documento, [&] {
        PreparaPerIlDispositivo(documento, corpo.width());
        return true;
    });
    AdattaImpaginato(documento, corpo.width());
    TieniRigheIntere(documento);
    const int pagine = documento.pageCount();

    QFont carattere = documento.defaultFont();
    carattere.setPointSizeF(8);
    for (int pagina = 0; pagina < pagine; ++pagina) {
        if (pagina > 0) {
            dispositivo.newPage();
        }
        pittore.save();
        pittore.translate(0, -pagina * corpo.height());
        documento.drawContents(&pittore, QRectF(QPointF(0, pagina * corpo.height()), corpo));
        pittore.restore();
        pittore.setFont(carattere);
        pittore.drawText(QRectF(0, corpo.height(), corpo.width(), piede), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Pagina %1 di %2").arg(pagina + 1).arg(pagine));
    }
    pittore.end();
    // The device may not outlive this call; the document must not keep it.
    documento.documentLayout()->setPaintDevice(nullptr);
}

void Report::ScriviPdf(const QTextDocument& documento, const QString& percorso, bool orizzontale)
{
    AdattaEScriviPdf(*Copia(documento), percorso, orizzontale);
}

void Report::AdattaEScriviPdf(QTextDocument& documento, const QString& percorso, bool orizzontale)
{
    QBuffer contenuto;
    contenuto.open(QIODevice::WriteOnly);
    {
        QPdfWriter scrittore(&contenuto);
        // At lower resolutions the glyph positions are rounded so coarsely that PDF readers split
        // the words when they extract the text.
        scrittore.setResolution(1200);
        scrittore.setCreator(QStringLiteral("Orvalda"));
        scrittore.setTitle(documento.metaInformation(QTextDocument::DocumentTitle));
        scrittore.setPageLayout(Impaginazione(orizzontale));
        AdattaEDisegna(documento, scrittore);
    }
    FileSicuro::Scrivi(percorso, contenuto.data());
}

} // namespace platform
