#pragma once

#include <QObject>

#include "platform/Messaggi.h"

class QPlainTextEdit;

namespace questionnaires {

// The long descriptions of the questionnaires: "#" (the record delimiter) and Enter refused with
// "Carattere non ammesso.", and no more than the box's maximum length, typed or pasted.
class FiltroTestoLungo : public QObject
{
public:
    FiltroTestoLungo(platform::Messaggi& messaggi, QPlainTextEdit* casella, int massimo);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Limita();

    platform::Messaggi& m_messaggi;
    QPlainTextEdit* m_casella;
    int m_massimo;
};

} // namespace questionnaires
