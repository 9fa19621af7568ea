// The bare Qt Widgets program bench_avvio compares the program's start with: an application
// object and one window with a label, shown.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication applicazione(argc, argv);
    QLabel finestra(QStringLiteral("Finestra"));
    finestra.setWindowTitle(QStringLiteral("Finestra"));
    finestra.resize(640, 480);
    finestra.show();
    return QApplication::exec();
}
