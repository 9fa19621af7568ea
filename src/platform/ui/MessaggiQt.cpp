#include "platform/ui/MessaggiQt.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>

#include "platform/ui/FinestraDavanti.h"

namespace platform {

namespace {

QMessageBox::Icon IconaQt(Icona icona)
{
    switch (icona) {
    case Icona::Informazione:
        return QMessageBox::Information;
    case Icona::Esclamazione:
        return QMessageBox::Warning;
    case Icona::Critico:
        return QMessageBox::Critical;
    case Icona::Domanda:
        return QMessageBox::Question;
    case Icona::Nessuna:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons PulsantiQt(Pulsanti pulsanti)
{
    switch (pulsanti) {
    case Pulsanti::Ok:
        return QMessageBox::Ok;
    case Pulsanti::OkAnnulla:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Pulsanti::SiNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Pulsanti::SiNoAnnulla:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Pulsanti::RiprovaAnnulla:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case Pulsanti::InterrompiRiprovaIgnora:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Pulsanti::AnnullaRiprovaContinua:
        return QMessageBox::Cancel | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

Risposta RispostaDa(int pulsante)
{
    switch (pulsante) {
    case QMessageBox::Yes:
        return Risposta::Si;
    case QMessageBox::No:
        return Risposta::No;
    case QMessageBox::Cancel:
        return Risposta::Annulla;
    case QMessageBox::Retry:
        return Risposta::Riprova;
    case QMessageBox::Abort:
        return Risposta::Interrompi;
    case QMessageBox::Ignore:
        return Risposta::Ignora;
    default:
        return Risposta::Ok;
    }
}

} // namespace

QMessageBox* CreaFinestraMessaggio(const QString& testo, const QString& titolo, Icona icona,
                                   Pulsanti pulsanti)
{
    // The box is the question of the window in front: the modal window that asks it, even while a
    // page it printed has the keyboard (the active window is on its way back after a box, too).
    auto* finestra = new QMessageBox(IconaQt(icona), titolo, testo, PulsantiQt(pulsanti), FinestraDavanti());
    finestra->setTextFormat(Qt::PlainText);
    // The close box answers like the button that cancels, or like the only button.
    if (pulsanti == Pulsanti::SiNo) {
        finestra->setEscapeButton(QMessageBox::No);
    }
    // Qt has no standard "Continue" button: the third button of this set is renamed.
    if (pulsanti == Pulsanti::AnnullaRiprovaContinua) {
        finestra->button(QMessageBox::Ignore)->setText(QStringLiteral("Continua"));
    }
    return finestra;
}

Risposta MessaggiQt::MostraMessaggio(const QString& testo, const QString& titolo, Icona icona,
                                     Pulsanti pulsanti)
{
    QMessageBox* finestra = CreaFinestraMessaggio(testo, titolo, icona, pulsanti);
    const int esito = finestra->exec();
    delete finestra;
    return RispostaDa(esito);
}

void MessaggiQt::Beep()
{
    QApplication::beep();
}

} // namespace platform
