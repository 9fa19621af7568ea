#pragma once

#include <memory>

#include <QDialog>

#include "platform/Contesto.h"
#include "platform/PaginaWeb.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace server {

class PannelloAttesa;

// The project list and new-project download: identification, identity login, the operator's
// projects on the server, then the reference tables and the chosen project unpacked into the
// program folder. It loads nothing: its openers load the files it leaves.
class FrmListPrat : public QDialog
{
    Q_OBJECT

public:
    // pagina: the browser of the identity login; null gives the window its own embedded browser.
    explicit FrmListPrat(platform::Contesto& ctx, QWidget* parent = nullptr,
                         platform::PaginaWeb* pagina = nullptr);
    ~FrmListPrat() override;

    QLabel* Label9;
    QListWidget* lstPratiche;
    QPushButton* CmdScar;
    QPushButton* Command1;
    PannelloAttesa* PanAttesa;

public slots:
    // The work of the first activation: identification, login and list.
    void Form_Activate();
    void CmdScar_Click();
    void Command1_Click();

public:
    void CaricaListaPratiche(const QString& risposta);
    bool ScaricaTabelleDecodifica();
    void Scarica_Pratica(const QString& voce);
    QString Zelmo2();
    // The login variants nothing calls: the short form, and the second page with its help alone.
    QString Zelmo2b();
    QString Zelmo3();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // Writes the data of an answer as the bundle file, unpacks it and removes it; false when nothing
    // was unpacked.
    bool ScompattaRisposta(const QString& carico);
    void AbilitaComandi(bool abilita);

    platform::Contesto& m_ctx;
    platform::PaginaWeb* m_pagina;
    bool m_primaAttivazione = true;
};

} // namespace server
