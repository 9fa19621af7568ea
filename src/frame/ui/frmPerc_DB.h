#pragma once

#include <QDialog>
#include <QString>

#include "platform/Contesto.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace frame {

// Creates the folder of a new installation (one level) inside a chosen folder. The opener reads
// CartellaCreata() after exec().
class frmPerc_DB : public QDialog
{
    Q_OBJECT
public:
    explicit frmPerc_DB(platform::Contesto& ctx, QWidget* parent = nullptr);

    // The new folder followed by the separator; "" when none was created.
    const QString& CartellaCreata() const { return m_creata; }

    QLabel* Label1;
    // The folder that receives the new one (a box in place of a folder list), with the
    // button that picks it through the system's folder picker.
    QLineEdit* Dir1;
    QPushButton* cmdSfogliaDir1;
    QLabel* Label2;
    QLineEdit* txtDir;
    QPushButton* cmdCrea;
    QPushButton* cmdAnnulla;

public slots:
    void Dir1_Click();
    void cmdCrea_Click();
    void cmdAnnulla_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    platform::Contesto& m_ctx;
    QString m_creata;
};

} // namespace frame
