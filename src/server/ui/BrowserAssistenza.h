#pragma once

#include <functional>

#include <QUrl>
#include <QWidget>

#include "platform/Contesto.h"

class QFrame;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace server {

// The support request: "Accedi" packs the database in use into the support archive and opens
// the support form, its query filled with the operator, the computer and the archive's path.
// The window sends nothing itself: the page does. Modeless beside the home window.
class Browser : public QWidget
{
    Q_OBJECT

public:
    // naviga opens an address in the page and tells whether it loaded; empty: the embedded
    // browser of the window.
    explicit Browser(platform::Contesto& ctx, QWidget* parent = nullptr,
                     std::function<bool(const QUrl&)> naviga = {});
    ~Browser() override;

    QFrame* Shape1;
    QLabel* Image2;
    QLabel* Label1;
    QPushButton* Command2;
    QPushButton* Command1;
    QWidget* WebBrowser1;

    QString DescrizioneSistema;
    QString VersioneBrowser;
    QString PercorsoArchivioAssistenza;
    QString ParametriAssistenza;

public slots:
    void Command2_Click();
    void Command1_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // The archives are copies of the database made only for the page, which closes with the
    // window: they are deleted then rather than left in the program folder.
    void EliminaArchivi();
    QStringList m_archivi;
    // Why the embedded page cannot be shown ("" when it can).
    QString m_browserMancante;

    platform::Contesto& m_ctx;
    std::function<bool(const QUrl&)> m_naviga;
};

} // namespace server
