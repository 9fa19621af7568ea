#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QAbstractItemModel>
#include <QString>

#include "questionnaires/Questionari.h"
#include "questionnaires/RegoleGriglia.h"

namespace questionnaires {

// The objectives and actions of the catalogue as a two-level tree, with an activity's answers.
// The actions of an objective are read from the catalogue handed over at load, the first time the
// objective is expanded; until then the objective holds one "...da caricare" row.
class ModelloObiettivi : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Colonna
    {
        ColCodice,
        ColSegno,
        ColDescrizione,
        ColValore,
        NumeroColonne
    };
    // The mark as text, "1", "0" or empty.
    static constexpr int SegnoRole = Qt::UserRole + 1;

    explicit ModelloObiettivi(QObject* parent = nullptr);
    ~ModelloObiettivi() override;

    // The objectives of the catalogue, collapsed, with the stored answers kept for their actions.
    void Carica(std::vector<VoceCatalogo> catalogo, const std::vector<RispostaGriglia>& risposte);
    // Loads the actions of an objective in place of its placeholder; false when already loaded.
    bool CaricaAzioni(const QModelIndex& obiettivo);
    bool AzioniCaricate(const QModelIndex& obiettivo) const;
    // Every row in the order the grid shows them when all is expanded, and back.
    std::vector<RigaGriglia> Righe() const;
    QModelIndex IndiceRiga(int riga, int colonna = 0) const;
    int NumeroRiga(const QModelIndex& indice) const;
    RigaGriglia Riga(const QModelIndex& indice) const;
    // The objective row whose code is given, or an invalid index.
    QModelIndex TrovaObiettivo(const QString& codice) const;

    void ImpostaSegno(const QModelIndex& indice, const QString& segno);
    void ImpostaValore(const QModelIndex& indice, const QString& valore);
    void ImpostaDescrizione(const QModelIndex& indice, const QString& descrizione);
    // After the stored answers were deleted: no row ticked or valued, "Altro" rows back to the
    // catalogue text; then the given row ticked.
    void AzzeraRisposte(const QModelIndex& daSpuntare);
    bool EnAzione(const QString& codice) const;
    bool EnTipoA(const QString& codice) const;

    // The answers of the grid: code, mark, description and value of each ticked or valued action,
    // including the stored answers of objectives not expanded yet. Equal answers, equal text.
    QString Istantanea() const;

    void ImpostaBloccata(bool bloccata) { m_bloccata = bloccata; }
    // The final questionnaire's grid: the values shown and kept are the final ones (ValComboF).
    void ImpostaFinale(bool finale) { m_finale = finale; }
    // Empties the value of every row, marks and descriptions kept.
    void SvuotaValori();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Nodo;
    Nodo* NodoDi(const QModelIndex& indice) const;
    QModelIndex IndiceDi(Nodo* nodo, int colonna) const;
    void Cambiato(Nodo* nodo);
    const VoceCatalogo* Voce(const QString& codice) const;
    const QString& ValoreDi(const RispostaGriglia& risposta) const;

    std::unique_ptr<Nodo> m_radice;
    std::vector<VoceCatalogo> m_catalogo;
    std::map<QString, RispostaGriglia> m_risposte;
    bool m_bloccata = false;
    bool m_finale = false;
};

} // namespace questionnaires
