#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "documents/RegistroGiustificativi.h"

namespace documents {

// The grid model of the document list: the shown columns of the register's rows, each cell's
// text formatted as the list shows it (dates "dd/mm/yyyy", amounts "###,###,###,##0.00").
class ModelloRegistro : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Colonna
    {
        NumFattura,
        Data,
        Riferimento,
        MeseRiferimento,
        Descrizione,
        ProgrGiustificativo,
        Riferimento_CodFisc,
        DataQuietanza,
        ImportoTotaleEuro,
        ImportoRimanenteEuro,
        NumeroColonne
    };
    // The raw value of a cell (a date, an amount).
    static constexpr int ValoreRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void Imposta(std::vector<RigaRegistro> righe);
    const std::vector<RigaRegistro>& Righe() const { return m_righe; }
    // The row of that document number; -1 when it is not listed.
    int RigaDi(const QString& progr) const;

    int rowCount(const QModelIndex& genitore = {}) const override;
    int columnCount(const QModelIndex& genitore = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo) const override;

private:
    std::vector<RigaRegistro> m_righe;
};

} // namespace documents
