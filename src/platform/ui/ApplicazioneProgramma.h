#pragma once

#include <memory>

#include <QApplication>

namespace platform {

class FuocoDelGestore;
class Messaggi;

// The program's application object. An exception that a window's command lets escape (memory run
// out, an error no caller expected) cannot cross Qt's event loop: it is stopped where the event is
// delivered, the user is told in Italian that the operation could not be completed, and the program
// goes on; what the operation was writing was rolled back as the exception left it. The end of the
// program (FineProgramma) is let through to main.
// A window that closes hands the focus back to the window the user returns to, as a window manager
// would: without one (a bare X server, some remote desktops) the keyboard would reach no window.
// A window shown while a modal window blocks it goes under the modal window, as a window manager
// keeps it. A window shown that none blocks takes the keyboard. The windows given to a window that
// closes (the pages of its print) go to the window it was given to, and the keyboard, after a window
// closes, to the page of the window returned to that came in front last; after a page or a window
// that held pages closes, to the page still open that came in front last. The keyboard the window
// manager offers to a window a modal window blocks goes to the window in front (FuocoDelGestore).
// The keys every window shares (Tab out of a grid, Return on the focused button) are its
// TastieraProgramma's.
// Every window it shows takes the screen's colour map (UsaColoriDelloSchermo), so that captures of
// the screen read it as painted.
class ApplicazioneProgramma : public QApplication
{
public:
    ApplicazioneProgramma(int& argc, char** argv);
    ~ApplicazioneProgramma() override;

    // Where the message goes. Without one (the start-up, before the event loop runs) the exception
    // goes on to main, which ends the start with its message.
    void ImpostaMessaggi(Messaggi* messaggi) { m_messaggi = messaggi; }

    bool notify(QObject* destinatario, QEvent* evento) override;

private:
    // The event delivered, an exception that escapes its handler told to the user.
    bool Consegna(QObject* destinatario, QEvent* evento);
    // conPagine: the closed window was a page, or pages were given to it.
    void RidaiFuoco(QWidget& chiusa, bool conPagine);
    // A window shown that Qt activates.
    void ContaMostrata(const QWidget& finestra);
    // A window shown that a modal window blocks goes under it.
    static void TieniSottoLaModale(const QWidget& mostrata);
    // A window shown that no modal window blocks takes the keyboard.
    static void DaiFuocoAllaMostrata(QWidget& mostrata);

    Messaggi* m_messaggi = nullptr;
    std::unique_ptr<FuocoDelGestore> m_fuocoDelGestore;
    // How many times a window that takes the focus was shown.
    quint64 m_finestreMostrate = 0;
    // The time of the user's last key or click, as the window system gave it (0 before any).
    quint64 m_tempoUtente = 0;
};

// Tells the user that the operation was stopped by the exception being handled (call it inside a
// catch block): memory run out, the program's error with its number and text, or any other error
// of the program. Nothing heavy is done: after memory ran out only the message box is built.
void MostraOperazioneNonCompletata(Messaggi& messaggi);

} // namespace platform
