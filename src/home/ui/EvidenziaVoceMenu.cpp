/*
 * Restyles a whole set of labels in one pass, so moving the highlight also clears it from the
 * label that had it before.
 */
#include "home/ui/EvidenziaVoceMenu.h"

#include <QLabel>

namespace home {

void EvidenziaVoceMenu(const platform::Contesto& ctx, const QList<QLabel*>& etichette, const QString& nome)
{
    if (ctx.OptSottolinea == 0 && ctx.OptAumenta == 0 && !ctx.OptCambia) {
        return;
    }
    for (QLabel* etichetta : etichette) {
        const bool evidenziata = etichetta->objectName() == nome;
        // The font is changed on a copy and set back at the end, so attributes whose option is off
        // keep their present value.
        QFont carattere = etichetta->font();
        if (ctx.OptCambia) {
            QPalette colori = etichetta->palette();
            colori.setColor(QPalette::WindowText, evidenziata ? QColor(255, 0, 0) : QColor(0, 0, 255));
            etichetta->setPalette(colori);
        }
        if (ctx.OptAumenta != 0) {
            carattere.setBold(evidenziata);
        }
        if (ctx.OptSottolinea != 0) {
            carattere.setUnderline(evidenziata);
        }
        etichetta->setFont(carattere);
    }
}

} // namespace home
