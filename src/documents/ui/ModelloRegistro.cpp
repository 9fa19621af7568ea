/*
 * Presents the register rows to Qt views as a flat, read-only table. Imposta replaces the whole
 * content at once, and data then serves each cell in two forms: formatted text for display and,
 * under ValoreRole, the stored value, so that dates and amounts can be compared without parsing
 * their text.
 */
#include "documents/ui/ModelloRegistro.h"

namespace documents {

void ModelloRegistro::Imposta(std::vector<RigaRegistro> righe)
{
    // The swap must stay between the two reset calls, which make attached views drop their old
    // indexes and read the new rows.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// Searches from the top and returns the first exact match, or -1. The result is a row of this
// model, so a view behind a sorting proxy has to map it.
int ModelloRegistro::RigaDi(const QString& progr) const
{
    for (std::size_t i = 0; i < m_righe.size(); ++i) {
        if (m_righe[i].ProgrGiustificativo == progr) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ModelloRegistro::rowCount(const QModelIndex& genitore) const
{
    // A valid parent is a cell, and cells have no children here; returning the row count for it
    // would make the table look like a tree.
    return genitore.isValid() ? 0 : static_cast<int>(m_righe.size());
}

int ModelloRegistro::columnCount(const QModelIndex& genitore) const
{
    return genitore.isValid() ? 0 : NumeroColonne;
}

QVariant ModelloRegistro::data(const QModelIndex& indice, int ruolo) const
{
    if (!indice.isValid() || indice.row() >= rowCount()) {
        return {};
    }
    const RigaRegistro& r = m_righe[static_cast<std::size_t>(indice.row())];
    const auto colonna = static_cast<Colonna>(indice.column());
    // Alignment is answered before the role check below, which would otherwise reject it. Only the
    // two amount columns are aligned to the right.
    if (ruolo == Qt::TextAlignmentRole) {
        const bool destra = colonna == ImportoTotaleEuro || colonna == ImportoRimanenteEuro;
        return QVariant::fromValue(Qt::AlignVCenter | (destra ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (ruolo != Qt::DisplayRole && ruolo != ValoreRole) {
        return {};
    }
    // Only dates and amounts differ between the two roles; the other columns return the same text
    // for both.
    const bool testo = ruolo == Qt::DisplayRole;
    switch (colonna) {
    case NumFattura:
        return r.NumFattura;
    case Data:
        return testo ? QVariant(TestoData(r.Data)) : QVariant(r.Data);
    case Riferimento:
        return r.Riferimento;
    case MeseRiferimento:
        return r.MeseRiferimento;
    case Descrizione:
        return r.Descrizione;
    case ProgrGiustificativo:
        return r.ProgrGiustificativo;
    case Riferimento_CodFisc:
        return r.Riferimento_CodFisc;
    case DataQuietanza:
        return testo ? QVariant(TestoData(r.DataQuietanza)) : QVariant(r.DataQuietanza);
    case ImportoTotaleEuro:
        return testo ? QVariant(TestoImporto(r.ImportoTotaleEuro)) : QVariant(r.ImportoTotaleEuro);
    case ImportoRimanenteEuro:
        return testo ? QVariant(TestoImporto(r.ImportoRimanenteEuro)) : QVariant(r.ImportoRimanenteEuro);
    // This enumerator is the column count and not a column, so it yields an empty value.
    case NumeroColonne:
        break;
    }
    return {};
}

QVariant ModelloRegistro::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    // Headings are picked by position, so their order must match the Colonna enumerators; a new
    // column needs its heading at the same index.
    static const QStringList intestazioni = {
        QStringLiteral("Num. Documento"),    QStringLiteral("Data"),
        QStringLiteral("Riferimento"),       QStringLiteral("Cedolino del mese"),
        QStringLiteral("Descrizione"),       QStringLiteral("Id Giustificativo"),
        QStringLiteral("Cod.Fisc. / P.IVA"), QStringLiteral("Data quietanza"),
        QStringLiteral("Importo totale"),    QStringLiteral("Importo rimanente")};
    if (ruolo == Qt::DisplayRole && orientamento == Qt::Horizontal && sezione >= 0 &&
        sezione < intestazioni.size()) {
        return intestazioni.at(sezione);
    }
    // Row headers end up here, and Qt's default numbers them from one: row 0 shows 1.
    return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
}

} // namespace documents
