/*
 * Feeds a table view with one row per recognised quota, from a vector that Imposta replaces as a
 * whole. Each cell has two faces in data: the display role gives Testo's formatted string, while
 * ValoreRole asks Valore for the number or date behind it and falls back to that string.
 * ImpostaCellaCorrente stores the current cell, which the colour roles read back, so the highlight
 * moves only when the caller reports the move. Column constants, headers and widths share one
 * order and must change together.
 */
#include "auditor/ui/ModelloQuoteRiconosciute.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>

#include "frame/Formattazione.h"
#include "platform/Centesimi.h"

namespace auditor {

namespace {

const QString FormatoImporto = QStringLiteral("###,##0.00");

QString Importo(const QVariant& valore)
{
    return frame::FormattaImporto(valore, FormatoImporto);
}

QString Campo(const QVariant& valore)
{
    return frame::FormattaCampo(valore, QStringLiteral("str"));
}

// Text that cannot be read as a date becomes an empty string, not an invalid QVariant. The result
// is therefore still valid, and data returns it without falling back to the displayed text.
QVariant ValoreData(const QVariant& valore)
{
    const QVariant data = frame::LeggiData(valore.toString());
    return data.isValid() ? data : QVariant(QString());
}

// An absent or empty amount stays an invalid QVariant, so it is kept apart from a real zero; a
// present one is rounded to cents, for example 12.344 to 12.34.
QVariant ValoreImporto(const QVariant& valore)
{
    return valore.isValid() && !valore.isNull() && !valore.toString().isEmpty()
               ? QVariant(platform::ArrotondaCentesimi(valore.toDouble()))
               : QVariant();
}

bool Presente(const QVariant& valore)
{
    return valore.isValid() && !valore.isNull() && !valore.toString().isEmpty();
}

// The sum exists only when both parts do: with VAT 22.00 and the other charges empty the cell is
// blank, not 22.00, while 22.00 and 0 give 22.00 because a zero counts as present.
QVariant IvaAltri(const QuotaRiconosciuta& q)
{
    if (!Presente(q.iva) || !Presente(q.altriOneri)) {
        return {};
    }
    platform::SommaImporti somma;
    somma.Aggiungi(q.iva);
    somma.Aggiungi(q.altriOneri);
    return somma.Valore();
}

bool Cedolino(const QuotaRiconosciuta& q)
{
    return q.tipoDocumento == QLatin1String("CEDOLINO");
}

// Indexed by column number in headerData, so a new column needs its entry at the same position;
// the compiler does not notice a missing one, because the array takes its size from the list.
const char* const Intestazioni[] = {"",
                                    "",
                                    "Soggetto Intestatario",
                                    "Gruppo di spesa",
                                    "Voce di spesa",
                                    "Descrizione",
                                    "Tipologia documento",
                                    "Numero documento",
                                    "Data doc./Mese rif.",
                                    "Riferimento/Fornitore",
                                    "Importo documento",
                                    "Quota parte",
                                    "Imponibile",
                                    "IVA/Altri oneri",
                                    "Data pagamento",
                                    "Modalità pagamento",
                                    "Importo ammissibile",
                                    "N° documenti vidimati"};

} // namespace

ModelloQuoteRiconosciute::ModelloQuoteRiconosciute(QObject* parent) : QAbstractTableModel(parent) {}

void ModelloQuoteRiconosciute::Imposta(std::vector<QuotaRiconosciuta> quote)
{
    beginResetModel();
    m_quote = std::move(quote);
    // The current cell is cleared inside the reset, since the old position would otherwise
    // highlight an unrelated row of the new list.
    m_riga = -1;
    m_colonna = -1;
    endResetModel();
}

void ModelloQuoteRiconosciute::ImpostaCellaCorrente(int riga, int colonna)
{
    const int prima = m_riga;
    m_riga = riga;
    m_colonna = colonna;
    // The new position is already stored when the signals go out, so a view that repaints at once
    // reads the new colours. Both rows are announced: moving from row 2 to row 5 clears the first
    // and paints the second. A row of -1, meaning no current cell, is skipped.
    for (int r : {prima, riga}) {
        if (r >= 0 && r < rowCount()) {
            emit dataChanged(index(r, 0), index(r, NumeroColonne - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
        }
    }
}

double ModelloQuoteRiconosciute::Larghezza(int colonna)
{
    static const double larghezze[NumeroColonne] = {1.0 / 100, 0,        1.0 / 6, 1.0 / 16, 1.0 / 21, 1.0 / 6,
                                                    1.0 / 6,   1.0 / 6,  1.0 / 6, 1.0 / 6,  1.0 / 8,  1.0 / 8,
                                                    1.0 / 8,   1.0 / 6,  1.0 / 6, 1.0 / 6,  2.0 / 12, -1};
    return colonna >= 0 && colonna < NumeroColonne ? larghezze[colonna] : 0;
}

int ModelloQuoteRiconosciute::rowCount(const QModelIndex& genitore) const
{
    // A table has no child rows, so any valid parent gets 0, as Qt expects of a flat model.
    return genitore.isValid() ? 0 : static_cast<int>(m_quote.size());
}

int ModelloQuoteRiconosciute::columnCount(const QModelIndex& genitore) const
{
    return genitore.isValid() ? 0 : NumeroColonne;
}

QString ModelloQuoteRiconosciute::Testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= rowCount()) {
        return {};
    }
    const QuotaRiconosciuta& q = Quota(riga);
    switch (colonna) {
    case Vuota:
        return {};
    case Progr:
        return q.progrGiustificativo;
    case SoggettoIntestatario:
        return q.soggettoIntestatario;
    case GruppoSpesa:
        return Campo(q.codMacroVoce);
    case VoceSpesa:
        return Campo(q.codVoceCosto);
    case Descrizione:
        return q.descrizioneVoce;
    case TipologiaDocumento:
        return q.tipoDocumento;
    case NumeroDocumento:
        return frame::FormattaCampoPerTipo(q.numFattura, QStringLiteral("str"));
    case DataDocumento:
        // A payslip is identified by its reference month instead of a document date; Valore makes
        // the same choice, so both roles agree.
        return Cedolino(q) ? q.meseRiferimento : Campo(q.data);
    case Riferimento:
        return q.riferimento;
    case ImportoDocumento:
        return Importo(q.importoTotale);
    case QuotaParte:
        return Importo(q.quotaParte);
    case Imponibile:
        return Importo(q.imponibile);
    case IvaAltriOneri:
        return Importo(IvaAltri(q));
    case DataPagamento:
        return Campo(q.dataQuietanza);
    case ModalitaPagamento:
        return q.modalitaPagamento;
    case ImportoAmmissibile:
        return Importo(q.importoRiconosciuto);
    case DocumentiVidimati:
        return Campo(q.numDocVidimati);
    default:
        return {};
    }
}

QVariant ModelloQuoteRiconosciute::Valore(const QuotaRiconosciuta& q, int colonna) const
{
    switch (colonna) {
    case GruppoSpesa:
        return q.codMacroVoce;
    case VoceSpesa:
        return q.codVoceCosto;
    case DataDocumento:
        // This column mixes types: text for a payslip's month, a date for other documents, or an
        // empty string when the date is unreadable. Readers of ValoreRole must accept all of them.
        return Cedolino(q) ? QVariant(q.meseRiferimento) : ValoreData(q.data);
    case ImportoDocumento:
        return ValoreImporto(q.importoTotale);
    case QuotaParte:
        return ValoreImporto(q.quotaParte);
    case Imponibile:
        return ValoreImporto(q.imponibile);
    case IvaAltriOneri:
        return IvaAltri(q);
    case DataPagamento:
        return ValoreData(q.dataQuietanza);
    case ImportoAmmissibile:
        return ValoreImporto(q.importoRiconosciuto);
    case DocumentiVidimati:
        return q.numDocVidimati;
    default:
        return {};
    }
}

QVariant ModelloQuoteRiconosciute::data(const QModelIndex& indice, int ruolo) const
{
    if (!indice.isValid() || indice.row() >= rowCount()) {
        return {};
    }
    const int colonna = indice.column();
    switch (ruolo) {
    case Qt::DisplayRole:
        return Testo(indice.row(), colonna);
    case ValoreRole: {
        const QVariant valore = Valore(Quota(indice.row()), colonna);
        // Columns with no case in Valore, such as the description, and empty amounts arrive here
        // as invalid and take the displayed text instead.
        return valore.isValid() ? valore : QVariant(Testo(indice.row(), colonna));
    }
    case Qt::TextAlignmentRole: {
        const bool destra = colonna == NumeroDocumento || colonna == ImportoDocumento || colonna == QuotaParte ||
                            colonna == Imponibile || colonna == IvaAltriOneri || colonna == ImportoAmmissibile;
        const Qt::Alignment orizzontale = colonna == Progr ? Qt::AlignHCenter : destra ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(Qt::AlignVCenter | orizzontale);
    }
    case Qt::BackgroundRole:
        // The whole current row is tinted, with the current cell in the palette's highlight
        // colour; the blank first column keeps its normal look.
        if (indice.row() != m_riga || colonna == Vuota) {
            return {};
        }
        return colonna == m_colonna ? QApplication::palette().color(QPalette::Highlight) : QColor(255, 255, 192);
    case Qt::ForegroundRole:
        if (indice.row() == m_riga && colonna == m_colonna && colonna != Vuota) {
            return QApplication::palette().color(QPalette::Window);
        }
        // Black is set explicitly because the row's pale yellow is fixed too, and a palette with
        // light text would be hard to read on it.
        return indice.row() == m_riga && colonna != Vuota ? QVariant(QColor(Qt::black)) : QVariant();
    default:
        return {};
    }
}

QVariant ModelloQuoteRiconosciute::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento != Qt::Horizontal || sezione < 0 || sezione >= NumeroColonne) {
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    }
    if (ruolo == Qt::DisplayRole) {
        // The headers contain accented characters, so the bytes are decoded explicitly as UTF-8.
        return QString::fromUtf8(Intestazioni[sezione]);
    }
    if (ruolo == Qt::FontRole && sezione >= 1) {
        QFont grassetto;
        grassetto.setBold(true);
        return grassetto;
    }
    return {};
}

} // namespace auditor
