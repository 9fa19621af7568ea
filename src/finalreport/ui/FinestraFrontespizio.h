#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace frame {
class ModificheDigitate;
}

namespace finalreport {

// Sizes a window to its contents at least as wide as larghezza, word-wrapped texts included, and keeps
// its height fitted while it shows.
void DimensionaFinestra(QWidget& finestra, int larghezza);

// What the front-page windows and the advances share: "Conferma" and "Annulla/Esci" under their
// names, the help button and F1 telling where the guide lies, the red message of a report that can
// no longer change, and a close box or Esc that leaves only as "Annulla/Esci" does (Esc, once
// something was typed, only after the user confirms).
class FinestraFrontespizio : public QDialog
{
    Q_OBJECT
public:
    FinestraFrontespizio(platform::Contesto& ctx, const QString& nomeConferma, const QString& nomeAnnulla,
                         QWidget* parent = nullptr);

public slots:
    void cmdAiuto_Click();
    // Esc and the close box leave only as "Annulla/Esci" does.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

    // The row of the buttons: help, the window's own button (if any), then "Conferma" and "Annulla/Esci".
    QHBoxLayout* RigaPulsanti(QWidget* altro = nullptr);
    // "Per la pratica selezionata è già stato trasmesso il rendiconto finale. Dati non modificabili",
    // hidden until the window finds the report locked.
    QLabel* CreaMessaggioBlocco();
    // Sizes the window to its contents at least as wide as larghezza, word-wrapped texts included, and
    // keeps it fitted when a text or a row changes while it shows.
    void Dimensiona(int larghezza);
    // Closes after a save, or without one.
    void ChiudiSalvato();
    void Esci();

    platform::Contesto& m_ctx;
    QPushButton* m_conferma;
    QPushButton* m_annulla;
    QToolButton* m_aiuto;

private:
    frame::ModificheDigitate* m_digitate;
    bool m_chiusuraConsentita = false;
};

} // namespace finalreport
