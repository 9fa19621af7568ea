#pragma once

namespace platform {

// The program's event loop and its end. The end may be asked for before the loop runs, when the
// home window is closed while the start-up is still at work (inside one of its own waits): the loop
// then never starts, so that the program does not run on, holding its database, without a window.
class CicloProgramma
{
public:
    // Ends the program with the code: the running loop (and any loop inside it) returns now, a
    // loop not started yet does not start.
    void Termina(int codice);
    // Runs the event loop unless the end was already asked for; returns the program's exit code.
    int Esegui();
    bool Terminato() const { return m_terminato; }

private:
    bool m_terminato = false;
    int m_codice = 0;
};

} // namespace platform
