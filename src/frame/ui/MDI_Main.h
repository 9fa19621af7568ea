#pragma once

#include <functional>

#include <QMainWindow>

namespace frame {

// The backdrop window. Each time it becomes the active window it brings the home window (a
// separate top-level window) to the front, loading it the first time.
class MDI_Main : public QMainWindow
{
    Q_OBJECT
public:
    // mostraPrincipale loads the home window when needed and shows it modeless.
    explicit MDI_Main(std::function<void()> mostraPrincipale, QWidget* parent = nullptr);

public slots:
    void MDIForm_Activate();

protected:
    bool event(QEvent* evento) override;

private:
    std::function<void()> m_mostraPrincipale;
};

} // namespace frame
