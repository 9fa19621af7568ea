#pragma once

#include <QWidget>

#include "platform/PaginaWeb.h"

class QLabel;

namespace platform {

class MotoreBrowser;
class PaginaMotore;

// The embedded browser. Its engine (Qt WebEngine) is a plugin beside the executable, loaded the
// first time a browser is made, so that a start that shows no page does not pay for it. Without
// the plugin the browser shows why in its place and opens nothing. Server certificates are always
// verified; plain http goes only towards this computer, for the address opened and for every request
// of its page (the redirects its server answers, its frames, pictures, scripts and posts) alike: a
// page sent on elsewhere in plain http is not shown, as if its address had been named.
// A browser made inside a window already on the screen (the identity login reads its page without
// showing it), or loading a page while hidden in a window on the screen, keeps its page in a window
// of its own, never shown, until the browser itself is shown:
// a page put into an open window makes Qt re-create that window's native window to draw it through
// OpenGL, and the window comes back at the screen's corner (Qt still placing boxes and clicks at its
// old place) and without the focus.
class Browser : public QWidget, public PaginaWeb
{
    Q_OBJECT

public:
    // The plugin's name without its suffix, looked for in Qt's library paths (the executable's
    // folder first among them).
    static inline const QString NomeMotore = QStringLiteral("orvalda_browser");

    explicit Browser(QWidget* parent = nullptr);

    // Whether a page may make a request (its frames, links, forms, pictures, scripts, web sockets):
    // what travels on the network follows the rule of the program's own requests (encrypted
    // anywhere, plain only towards this computer), a web socket as the page that opens it; what a
    // page holds in itself (data:, blob:, about:blank) sends nothing; any other scheme (a local
    // file) is refused.
    static bool RichiestaAmmessa(const QUrl& indirizzo);

    TestoPagina Apri(const QUrl& indirizzo, int secondiAttesa) override;
    // Shows the address without waiting for it.
    void Carica(const QUrl& indirizzo);

    bool Disponibile() const { return m_pagina != nullptr; }
    // Why the browser shows no page ("" when it can).
    QString MotoreMancante() const { return m_mancante; }
    // The engine's version; "" without the engine.
    QString Versione() const;

protected:
    void showEvent(QShowEvent* evento) override;
    // The window the page is drawn in keeps its activation when Qt replaces its native window.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // Makes the window of its own for the page, empty.
    void CreaRiparo();
    // Before a page is loaded: a browser hidden in a window on the screen moves its page away first.
    void PreparaCaricamento();

    MotoreBrowser* m_motore = nullptr;
    // The window of its own that holds the page while the browser is not shown; nullptr when the
    // page is in the browser's place.
    QWidget* m_riparo = nullptr;
    PaginaMotore* m_pagina = nullptr;
    QLabel* m_avviso = nullptr;
    // The window showing the page is active, or shown to be, or lost the focus to none of the
    // program's windows: so it stays when Qt replaces its native window.
    bool m_finestraAttiva = false;
    QString m_mancante;
};

// The message of a browser whose engine cannot be loaded.
QString TestoMotoreMancante();

// The engine's version without making a page; "" when the engine cannot be loaded.
QString VersioneMotore();

// The engine's options for QTWEBENGINE_CHROMIUM_FLAGS from the user's own (empty when none):
// without options of the user's, run as root, its sandbox refuses to start; its log lines are kept
// off the user's terminal unless the user's options or debug mode ask for them.
QByteArray OpzioniMotore(const QByteArray& opzioniUtente, bool amministratore, bool modalitaDebug);

// Sets up the embedded browser before the application object exists: the engine's options, and
// (debug mode apart) no engine's report or page's console message on the terminal.
void PreparaBrowser(bool modalitaDebug);

} // namespace platform
