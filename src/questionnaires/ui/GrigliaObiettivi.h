#pragma once

#include <QString>
#include <QTreeView>

#include "questionnaires/ui/ModelloObiettivi.h"

class QComboBox;

namespace questionnaires {

// What a questionnaire decides for its grid: whether a code may be ticked or valued.
class PoliticaGriglia
{
public:
    virtual ~PoliticaGriglia() = default;
    // The rule of one objective for the code of the current row; may clear the grid's answers.
    virtual bool VerificaUnSoloObiettivo(const QString& codice) = 0;
    // The final questionnaire's grid: its actions are all answered, so the mark takes no click;
    // every action takes a value except one still described "Altro (specificare)"; and a click on
    // the description chooses the row's value again.
    virtual bool GrigliaFinale() const { return false; }
};

// The objectives grid: codes, marks, descriptions and values, with the value list laid over the
// value cell of a ticked action.
class GrigliaObiettivi : public QTreeView
{
    Q_OBJECT

public:
    GrigliaObiettivi(PoliticaGriglia& politica, QWidget* parent = nullptr);

    ModelloObiettivi& Modello() { return m_modello; }
    QComboBox* Combo1() const { return m_combo; }

    // Clicks do nothing while locked; the value list does not show while values are locked.
    void ImpostaBloccata(bool bloccata);
    void ImpostaValoriBloccati(bool bloccati) { m_valoriBloccati = bloccati; }
    bool Bloccata() const { return m_bloccata; }
    void ImpostaNessunaAttivita(bool nessuna) { m_nessunaAttivita = nessuna; }

    // The click on a cell, as the operator's click.
    void grdQuest_Click(const QModelIndex& indice);
    // A choice in the value list (also Enter on the list).
    void Combo1_Click();
    void NascondiCombo();
    // Expands an objective, loading its actions the first time.
    void EspandiObiettivo(const QModelIndex& obiettivo);

private:
    void MostraCombo();
    void ClickFinale(const QModelIndex& indice, const RigaGriglia& riga);
    void GestisciEspansione(const QModelIndex& indice);
    void GestisciChiusura(const QModelIndex& indice);
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

    PoliticaGriglia& m_politica;
    ModelloObiettivi m_modello;
    QComboBox* m_combo;
    bool m_bloccata = false;
    bool m_valoriBloccati = false;
    bool m_nessunaAttivita = false;
};

} // namespace questionnaires
