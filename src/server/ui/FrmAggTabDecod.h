#pragma once

#include <QDialog>

#include "platform/Contesto.h"

class QLabel;

namespace server {

class PannelloAttesa;

// The download of the reference tables alone: one request at the first activation, the bundle
// unpacked into the program folder, then the window closes itself.
class FrmAggTabDecod : public QDialog
{
    Q_OBJECT

public:
    explicit FrmAggTabDecod(platform::Contesto& ctx, QWidget* parent = nullptr);

    PannelloAttesa* PanAttesa;
    QLabel* Label7;

public slots:
    void Form_Activate();
    // True when the tables were downloaded and unpacked.
    bool ScaricaTabelle();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    platform::Contesto& m_ctx;
    bool m_primaAttivazione = true;
};

} // namespace server
