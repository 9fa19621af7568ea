#pragma once

#include <QFrame>

#include "platform/Trasferimento.h"

class QLabel;
class QProgressBar;

namespace server {

// The wait panel of the download windows: a fixed caption, the stage of the request and the
// progress of the answer.
class PannelloAttesa : public QFrame
{
    Q_OBJECT

public:
    explicit PannelloAttesa(QWidget* parent = nullptr);

    // Shows the stages on LblInf2 and the chunks read on PrgBar.
    platform::OsservatoreTrasferimento Osservatore();
    void MostraInformazione(const QString& testo);
    void AzzeraBarra();

    QLabel* LblInf;
    QLabel* LblInf2;
    QFrame* PanBar;
    QProgressBar* PrgBar;
};

} // namespace server
