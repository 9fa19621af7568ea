/*
 * Feeds the rows of a cost summary to a Qt table view. Carica replaces the row vector inside a
 * model reset, and the view then asks for sizes, texts and styling through the overridden methods.
 * Testo is the one place where a cell becomes text, so data and outside callers get the same
 * string. Each record's macroVoce flag decides whether its row is painted as a total.
 */
#include "shares/ui/ModelloRiepilogo.h"

#include <algorithm>

#include "frame/Formattazione.h"
#include "shares/ui/ColoriGriglia.h"

namespace shares {

void ModelloRiepilogo::Carica(std::vector<RigaRiepilogo> righe)
{
    // The swap must sit between the two reset calls: the view drops its old indexes and asks for
    // the row count again, which may have changed.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

int ModelloRiepilogo::rowCount(const QModelIndex& parent) const
{
    // An empty summary keeps one empty row under the headers.
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(m_righe.size()));
}

int ModelloRiepilogo::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

QString ModelloRiepilogo::Testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= static_cast<int>(m_righe.size())) {
        return QString();
    }
    const RigaRiepilogo& r = m_righe[riga];
    switch (colonna) {
    case 1:
        return QString::number(r.codMacroVoce);
    case 2:
        return r.codVoceCosto ? QString::number(*r.codVoceCosto) : QString();
    case 3:
        return r.descrizione;
    case 4:
        return frame::FormattaImporto(r.importo, QStringLiteral("###,##0.00"));
    default:
        return QString();
    }
}

QVariant ModelloRiepilogo::data(const QModelIndex& indice, int ruolo) const
{
    if (!indice.isValid()) {
        return {};
    }
    const int riga = indice.row();
    const int colonna = indice.column();
    // The placeholder row of an empty summary has no record behind it, so the bounds test must
    // come before the record is read: with no rows, 0 < 0 fails and row 0 is styled as plain.
    const bool totale = riga < static_cast<int>(m_righe.size()) && m_righe[riga].macroVoce;
    switch (ruolo) {
    case Qt::DisplayRole:
        return Testo(riga, colonna);
    case Qt::TextAlignmentRole:
        if (colonna == 1 || colonna == 2) {
            return int(Qt::AlignCenter);
        }
        return int((colonna == 4 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (colonna == 0) {
            return ColoreColonnaFissa();
        }
        return totale ? QVariant(GialloChiaro()) : QVariant();
    case Qt::FontRole:
        // Column 2 keeps the normal font even on a total row.
        if (totale && colonna != 0 && colonna != 2) {
            return CarattereGrassetto();
        }
        return {};
    default:
        return {};
    }
}

QVariant ModelloRiepilogo::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento != Qt::Horizontal) {
        return {};
    }
    if (ruolo == Qt::DisplayRole) {
        static const char* const intestazioni[NumeroColonne] = {"", "   ", "   ", "Descrizione voce di costo",
                                                                "Importo totale"};
        return sezione >= 0 && sezione < NumeroColonne ? QString::fromUtf8(intestazioni[sezione]) : QString();
    }
    if (ruolo == Qt::FontRole && sezione > 0) {
        return CarattereGrassetto();
    }
    if (ruolo == Qt::TextAlignmentRole) {
        if (sezione == 1 || sezione == 2) {
            return int(Qt::AlignCenter);
        }
        return int((sezione == 4 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

} // namespace shares
