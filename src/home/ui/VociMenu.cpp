/*
 * Holds the helpers that menu windows use to build their rows, light up labels, place the province
 * logo and announce a feature that is not available. AggiungiVoceMenu wires a label's enter and
 * leave signals to a callback, for which EvidenziaVoceMenu does the restyling according to the
 * context's options. Positions are worked out in twips and turned into pixels by Pixel.
 */
#include "home/ui/VociMenu.h"

#include <cmath>

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include "home/RegoleHome.h"
#include "home/ui/ImmaginiProv.h"
#include "home/ui/Main.h"

namespace home {

// Rounds to the nearest pixel: 1515 twips give 101, 20 give 1 and 23 give 2.
int Pixel(int twip)
{
    return static_cast<int>(std::lround(twip / 15.0));
}

// Restyles the whole list at each call, which is how the label lit before goes back to plain. Each
// option touches only its own property, so with colour alone switched on, bold and underline stay
// as they were.
void EvidenziaVoceMenu(const platform::Contesto& ctx, const QList<QLabel*>& etichette, const QString& nome)
{
    if (ctx.OptSottolinea == 0 && ctx.OptAumenta == 0 && !ctx.OptCambia) {
        return;
    }
    for (QLabel* etichetta : etichette) {
        const bool evidenziata = etichetta->objectName() == nome;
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

void AggiungiVoceMenu(QWidget* finestra, QGridLayout* griglia, int riga, QToolButton* pulsante,
                      EtichettaMenu* etichetta, const std::function<void()>& comando,
                      const std::function<void(const QString&)>& evidenzia)
{
    pulsante->setIconSize(QSize(32, 32));
    pulsante->installEventFilter(finestra);
    etichetta->setCursor(Qt::PointingHandCursor);
    QPalette colori = etichetta->palette();
    colori.setColor(QPalette::WindowText, QColor(0, 0, 255));
    etichetta->setPalette(colori);
    QObject::connect(pulsante, &QToolButton::clicked, finestra, comando);
    QObject::connect(etichetta, &EtichettaMenu::Cliccata, finestra, comando);
    // The name is copied now, so the label must have its object name before this call; a later
    // change would not reach the highlight.
    const QString nome = etichetta->objectName();
    QObject::connect(etichetta, &EtichettaMenu::Sopra, finestra, [evidenzia, nome] { evidenzia(nome); });
    QObject::connect(etichetta, &EtichettaMenu::Fuori, finestra,
                     [evidenzia] { evidenzia(QStringLiteral("XX")); });
    griglia->addWidget(pulsante, riga, 0);
    griglia->addWidget(etichetta, riga, 1);
}

void MostraLogoProvincia(QLabel* imgProv, ImmaginiProv& immagini, const QString& provincia)
{
    const QPixmap logo = immagini.Logo(provincia);
    if (logo.isNull()) {
        imgProv->hide();
        return;
    }
    // The geometry comes in the home window's coordinates, while imgProv is placed relative to the
    // band. A left edge of 7785 becomes 7785 - 7635 = 150 twips, or 10 pixels from the band's left
    // side.
    const GeometriaLogo geometria = CalcolaGeometriaLogo(logo.width(), logo.height());
    // The band's own origin: its right edge at 9150 and its top at 1620 twips of the home window's layout.
    imgProv->setGeometry(Pixel(geometria.sinistra - (9150 - 1515)), Pixel(geometria.alto - 1620),
                         Pixel(geometria.larghezza), Pixel(geometria.altezza));
    imgProv->setPixmap(logo);
    imgProv->show();
}

void MostraNonDisponibile(platform::Messaggi& messaggi, const QString& funzione)
{
    messaggi.Mostra(QStringLiteral("La funzione \"%1\" non è ancora disponibile in questa versione del "
                                   "programma.")
                        .arg(funzione),
                    QString(), platform::Icona::Informazione);
}

} // namespace home
