#pragma once

#include <functional>

#include <QDialog>

#include "home/ServizioHome.h"
#include "platform/Contesto.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace home {

class ModelloRighe;

// The shape the commune and nation pickers share: a search box that finds the first row whose
// name begins with the typed text, a read-only list, "Conferma" and "Annulla".
class TabellaRicerca : public QDialog
{
    Q_OBJECT
public:
    struct Impostazione
    {
        QString nomeFinestra;
        QString titolo;
        QString etichetta;
        QString nomeCasella;
        QString nomeGriglia;
        QStringList intestazioni;
        QString nessunaCorrispondenza;
        QString nessunaScelta;
    };

    TabellaRicerca(platform::Contesto& ctx, Impostazione impostazione, Righe righe, QWidget* parent);

    QLabel* Label1;
    QLineEdit* txtRicerca;
    QPushButton* cmdCerca2;
    QTableView* griglia;
    QPushButton* CmdSele2;
    QPushButton* CmdEsci2;

public slots:
    void cmdCerca2_Click();
    void CmdSele2_Click();
    void CmdEsci2_Click();

protected:
    // Hands the chosen row back.
    virtual void Restituisci(const QStringList& riga) = 0;
    platform::Contesto& m_ctx;

private:
    Impostazione m_impostazione;
    ModelloRighe* m_modello;
};

} // namespace home
