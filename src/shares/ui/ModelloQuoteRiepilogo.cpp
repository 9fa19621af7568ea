/*
 * Feeds the shares behind a summary row to a table and colours the user's current row and cell.
 * Three calls replace the content through Reimposta: Carica shows shares, SvuotaCelle blanks the
 * cells but keeps the number of rows, and SoloIntestazione leaves only the headings. The current
 * cell is held here, apart from the view's own, so a move has to be reported through
 * ImpostaCellaCorrente; -1 means none, and a reset goes back to it.
 */
#include "shares/ui/ModelloQuoteRiepilogo.h"

#include <QDate>
#include <QDateTime>

#include "frame/Formattazione.h"
#include "platform/Convenzioni.h"
#include "shares/ui/ColoriGriglia.h"

namespace shares {

namespace {

// The index is the column number that Testo and Allineamento also use, so a column moved here must
// be moved there too; column 0 is the fixed one, without text.
const char* const Intestazioni[ModelloQuoteRiepilogo::NumeroColonne] = {
    "",
    "   ",
    "   ",
    "Numero Documento",
    "Data giustificativo",
    "Mese di riferimento",
    "Riferimento",
    "Descrizione",
    "Identificativo interno del giustificativo",
    "Codice Fiscale o Partita IVA",
    "Data Quietanza",
    "Importo Quota Parte",
    "Importo totale",
    "Importo rimanente"};

int Allineamento(int colonna)
{
    if (colonna == 1 || colonna == 2) {
        return int(Qt::AlignCenter);
    }
    return int((colonna >= 11 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

// Dates as the program shows them (dd/mm/yyyy); anything else as stored.
QString TestoValore(const QVariant& valore)
{
    // A NULL from the database can arrive as a valid QVariant that is null; without the second
    // test a null number would show as 0 instead of blank.
    if (!valore.isValid() || valore.isNull()) {
        return QString();
    }
    if (valore.typeId() == QMetaType::QDate) {
        return platform::TestoData(valore.toDate());
    }
    if (valore.typeId() == QMetaType::QDateTime) {
        return platform::TestoData(valore.toDateTime().date());
    }
    return valore.toString();
}

QString Importo(const QVariant& valore)
{
    return frame::FormattaImporto(valore, QStringLiteral("###,##0.00"));
}

} // namespace

void ModelloQuoteRiepilogo::Reimposta(std::vector<QuotaRiepilogo> quote, int righeVuote)
{
    beginResetModel();
    m_quote = std::move(quote);
    // Counts only when there are no shares, since rowCount otherwise goes by m_quote.
    m_righeVuote = righeVuote;
    // The old position would point into other shares after the change, so the highlight is
    // dropped.
    m_rigaCorrente = -1;
    m_colonnaCorrente = -1;
    endResetModel();
}

void ModelloQuoteRiepilogo::Carica(std::vector<QuotaRiepilogo> quote)
{
    // With no shares the 1 leaves a single blank row under the headings.
    Reimposta(std::move(quote), 1);
}

void ModelloQuoteRiepilogo::SvuotaCelle()
{
    // Read before Reimposta empties the shares: 5 shares become 5 blank rows, and rows already
    // blank keep their number.
    const int righe = rowCount();
    Reimposta({}, righe);
}

void ModelloQuoteRiepilogo::SoloIntestazione()
{
    Reimposta({}, 0);
}

void ModelloQuoteRiepilogo::ImpostaCellaCorrente(int riga, int colonna)
{
    m_rigaCorrente = riga;
    m_colonnaCorrente = colonna;
    if (rowCount() > 0) {
        // Both the row left and the row entered change colour, so the whole grid is announced; the
        // test above avoids invalid indexes on an empty model.
        emit dataChanged(index(0, 0), index(rowCount() - 1, NumeroColonne - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
    }
}

void ModelloQuoteRiepilogo::AzzeraCellaCorrente()
{
    ImpostaCellaCorrente(-1, -1);
}

int ModelloQuoteRiepilogo::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) {
        return 0;
    }
    return m_quote.empty() ? m_righeVuote : static_cast<int>(m_quote.size());
}

int ModelloQuoteRiepilogo::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

QString ModelloQuoteRiepilogo::Testo(int riga, int colonna) const
{
    // Blank rows have no share behind them, so they end here with empty text.
    if (riga < 0 || riga >= static_cast<int>(m_quote.size())) {
        return QString();
    }
    const QuotaRiepilogo& q = m_quote[riga];
    switch (colonna) {
    case 1:
        return TestoValore(q.codMacroVoce);
    case 2:
        return TestoValore(q.codVoceCosto);
    case 3:
        return TestoValore(q.numFattura);
    case 4:
        return TestoValore(q.data);
    case 5:
        return TestoValore(q.meseRiferimento);
    case 6:
        return TestoValore(q.riferimento);
    case 7:
        return TestoValore(q.descrizione);
    case 8:
        return TestoValore(q.progrGiustificativo);
    case 9:
        return TestoValore(q.codFisc);
    case 10:
        return TestoValore(q.dataQuietanza);
    case 11:
        return Importo(q.quotaParte);
    case 12:
        return Importo(q.importoTotale);
    case 13:
        return Importo(q.importoRimanente);
    default:
        return QString();
    }
}

QVariant ModelloQuoteRiepilogo::data(const QModelIndex& indice, int ruolo) const
{
    if (!indice.isValid()) {
        return {};
    }
    const int riga = indice.row();
    const int colonna = indice.column();
    if (ruolo == Qt::DisplayRole) {
        return Testo(riga, colonna);
    }
    if (ruolo == Qt::TextAlignmentRole) {
        return Allineamento(colonna);
    }
    // Comes before the test on the current row, so the fixed column is coloured even when no cell
    // is current.
    if (colonna == 0) {
        return ruolo == Qt::BackgroundRole ? QVariant(ColoreColonnaFissa()) : QVariant();
    }
    // Nothing is painted before the user's first move, nor in the last column.
    if (m_rigaCorrente < 0 || colonna == NumeroColonne - 1) {
        return {};
    }
    const QPalette tavolozza = QGuiApplication::palette();
    const bool cella = riga == m_rigaCorrente && colonna == m_colonnaCorrente;
    if (ruolo == Qt::BackgroundRole) {
        if (cella) {
            return tavolozza.color(QPalette::Highlight);
        }
        return riga == m_rigaCorrente ? GialloChiaro() : tavolozza.color(QPalette::Base);
    }
    if (ruolo == Qt::ForegroundRole) {
        return cella ? tavolozza.color(QPalette::Base) : QColor(Qt::black);
    }
    return {};
}

QVariant ModelloQuoteRiepilogo::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento != Qt::Horizontal || sezione < 0 || sezione >= NumeroColonne) {
        return {};
    }
    if (ruolo == Qt::DisplayRole) {
        return QString::fromUtf8(Intestazioni[sezione]);
    }
    if (ruolo == Qt::FontRole && sezione > 0) {
        return CarattereGrassetto();
    }
    if (ruolo == Qt::TextAlignmentRole) {
        return Allineamento(sezione);
    }
    return {};
}

} // namespace shares
