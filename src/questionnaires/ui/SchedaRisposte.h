#pragma once

#include <map>
#include <optional>

#include <QObject>
#include <QString>
#include <QVariantMap>

#include "platform/Messaggi.h"
#include "questionnaires/SchedaSemestrale.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace questionnaires {

// The answer sheet of the semi-annual questionnaire: the 106 controls built from the sheet's list
// onto the tab pages, their input rules, and their values in and out.
class SchedaRisposte : public QObject
{
    Q_OBJECT

public:
    // pagine: the six tab pages; the tools frame goes at the foot of the first.
    SchedaRisposte(platform::Messaggi& messaggi, QWidget* const (&pagine)[6], QObject* parent = nullptr);

    QWidget* Controllo(const QString& nome) const;
    QGroupBox* Cornice(const QString& nome) const;

    // Back to the state in which the window creates the sheet.
    void Azzera();
    // Sets the controls from a stored record, one after the other in the list's order, so that the
    // click rules run as for the user and each box is filled after the control that opens it.
    void Carica(const QVariantMap& riga);
    // What each control shows: bool for check boxes and options, the text for the boxes.
    ValoriSchermo Valori() const;
    // The columns the save writes. Throws platform::Errore when a number does not convert.
    QVariantMap Colonne() const;

    static QString Testo(const QWidget* casella);
    static void ImpostaTesto(QWidget* casella, const QString& testo);

private:
    void Costruisci(QWidget* const (&pagine)[6]);
    void CollegaRegole();

    platform::Messaggi& m_messaggi;
    std::map<QString, QWidget*> m_controlli;
    std::map<QString, QGroupBox*> m_cornici;
};

} // namespace questionnaires
