#pragma once

#include <map>

#include <QObject>
#include <QString>
#include <QVariantMap>

#include "platform/Messaggi.h"
#include "questionnaires/SchedaFinale.h"

class QGroupBox;
class QWidget;

namespace questionnaires {

// The answer sheet of the final questionnaire: the controls of the final sheet's list on tabs 1
// to 5, their input rules, and their values in and out.
class SchedaRisposteFinale : public QObject
{
    Q_OBJECT

public:
    // pagine: the six tab pages; tab 0 holds the grid and is not touched.
    SchedaRisposteFinale(platform::Messaggi& messaggi, QWidget* const (&pagine)[6],
                         QObject* parent = nullptr);

    // A control by name: the list's names, with "OptA2_S", "OptA2_N", "OptE_S", "OptE_N" for the
    // pairs, and the frames "FrmA3" and "Frame1".
    QWidget* Controllo(const QString& nome) const;

    // Back to the state in which the window opens: nothing ticked or chosen, the governed boxes
    // closed.
    void Azzera();
    // Sets the controls from a stored record in the list's order, so that each rule runs as for a
    // click, before the boxes it governs are filled.
    void Carica(const QVariantMap& riga);
    // What each control shows, by control name.
    ValoriFinali Valori() const;
    // The columns the save writes. Throws platform::Errore when a count does not convert.
    QVariantMap Colonne() const;

    // Ticked: the value exactly 1 (the greyed state does not count).
    bool Spuntato(const QString& nome) const;
    // The state of a pair: true "SI", false "NO", an invalid QVariant for neither.
    QVariant Risposta(const QString& coppia) const;

private:
    void Costruisci(QWidget* const (&pagine)[6]);
    void CollegaRegole();
    QWidget* Crea(const VoceFinale& voce, QWidget* genitore);
    void Registra(const QString& nome, QWidget* controllo);
    void RegolaAltro(const QString& serie, int ultimo, const QString& casella);
    void RegolaOptA2();

    platform::Messaggi& m_messaggi;
    std::map<QString, QWidget*> m_controlli;
};

} // namespace questionnaires
