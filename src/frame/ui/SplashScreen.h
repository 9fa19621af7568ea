#pragma once

#include <QDialog>

class QLabel;
class QFrame;

namespace frame {

// The splash screen shown while the program starts; it has no controls that act.
class SplashScreen : public QDialog
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    QLabel* m_label3;
    QLabel* m_label2;
    QLabel* m_label1;
    QFrame* m_shape1;
    QLabel* m_lblVersione;
    QLabel* m_lblCaricamento;
};

} // namespace frame
