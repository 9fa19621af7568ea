#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace exchange {

// What the older overwrite question shows and the answer it leaves ("SI", "TUTTI" or "NO"; left
// as it was when the window is closed without a button).
struct AvvisoSovrascrittura
{
    QString attivita1;
    QString attivita2;
    QString attivita3;
    QString attivita4;
    QString quadrimestre;
    QString anno;
    QString risposta;
};

// "Avviso di sovrascrittura": whether the data of an activity and four-month period already in the
// database are to be overwritten by the import file's. The exchange import asks through its own
// dialog; this question belongs to the four-month layout, which no window opens.
class Sovrascritt : public QDialog
{
    Q_OBJECT
public:
    explicit Sovrascritt(AvvisoSovrascrittura& avviso, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* CmdSI;
    QPushButton* CmdSITutti;
    QPushButton* CmdNO;

private:
    void Rispondi(const QString& risposta);

    AvvisoSovrascrittura& m_avviso;
};

} // namespace exchange
