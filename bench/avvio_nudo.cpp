// The bare Qt Widgets program bench_avvio compares the program's start with: an application
// object and one window with a label, shown. With --testo the window takes the size of its label's
// text, which sets up the fonts before the first paint, as every window with texts does; without it
// the window has a fixed size and no font is touched before the probe ends the process.

#include <cstring>

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication applicazione(argc, argv);
    QLabel finestra(QStringLiteral("Finestra"));
    finestra.setWindowTitle(QStringLiteral("Finestra"));
    if (argc > 1 && std::strcmp(argv[1], "--testo") == 0) {
        finestra.adjustSize();
    } else {
        finestra.resize(640, 480);
    }
    finestra.show();
    return QApplication::exec();
}
