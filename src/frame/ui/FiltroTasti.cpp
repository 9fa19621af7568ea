#include "frame/ui/FiltroTasti.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>

#include "frame/FiltriInput.h"
#include "platform/TestoAnsi.h"

namespace frame {

FiltroTasti::FiltroTasti(platform::Messaggi& messaggi, TipoFiltro tipo, QObject* parent)
    : QObject(parent), m_messaggi(messaggi), m_tipo(tipo)
{}

int FiltroTasti::Filtra(int codice, bool tastierino)
{
    switch (m_tipo) {
    case TipoFiltro::Descrittivo:
        return FiltraTastoDescrittivo(m_messaggi, codice);
    case TipoFiltro::Maiuscolo:
        return FiltraTastoMaiuscolo(m_messaggi, codice);
    case TipoFiltro::Numerico:
        return FiltraTastoNumerico(m_messaggi, codice);
    case TipoFiltro::Importo:
        return FiltraTastoImporto(m_messaggi, codice, tastierino);
    case TipoFiltro::Intero:
        return FiltraTastoIntero(m_messaggi, codice);
    case TipoFiltro::SoloNumeri:
        return SoloNumeri(m_messaggi, codice);
    }
    return codice;
}

bool FiltroTasti::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (m_inoltro || evento->type() != QEvent::KeyPress) {
        return QObject::eventFilter(oggetto, evento);
    }
    const auto* tasto = static_cast<QKeyEvent*>(evento);
    if (tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    int codice = 0;
    const QString testo = tasto->text();
    if (tasto->key() == Qt::Key_Backspace) {
        codice = TastoBackspace;
    } else if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) {
        codice = TastoInvio;
    } else if (testo.size() == 1 && testo.at(0).isPrint()) {
        codice = platform::TestoAnsi::CodiceAnsi(testo.at(0));
        // A character outside the code page goes through as its own code, above 255, where
        // no filter mistakes it for a digit or a delimiter.
        if (codice < 0) {
            codice = testo.at(0).unicode();
        }
    } else {
        return false;
    }

    const int risultato = Filtra(codice, tasto->modifiers().testFlag(Qt::KeypadModifier));
    if (risultato == 0) {
        return true;
    }
    if (risultato == codice) {
        return false;
    }
    // Deliver the changed character as if it had been typed, so that the box's undo, mask and
    // length limit treat it as any other key.
    const QChar sostituto = risultato <= 255 ? platform::TestoAnsi::CarattereAnsi(risultato)
                                             : QChar(static_cast<char16_t>(risultato));
    QKeyEvent nuovo(QEvent::KeyPress, static_cast<int>(sostituto.toUpper().unicode()), tasto->modifiers(),
                    QString(sostituto), tasto->isAutoRepeat(), tasto->count());
    m_inoltro = true;
    const auto fine = qScopeGuard([this] { m_inoltro = false; });
    QCoreApplication::sendEvent(oggetto, &nuovo);
    return true;
}

FiltroTasti* InstallaFiltroTasti(QLineEdit* casella, platform::Messaggi& messaggi, TipoFiltro tipo)
{
    auto* filtro = new FiltroTasti(messaggi, tipo, casella);
    casella->installEventFilter(filtro);
    return filtro;
}

} // namespace frame
