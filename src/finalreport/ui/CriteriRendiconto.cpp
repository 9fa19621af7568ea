/*
 * Creates a frame of six captioned labels and writes the current selection into them. Crea must
 * come before Mostra, because a default-constructed struct holds only null pointers and Mostra
 * follows them unchecked. Copies of the struct point to the same widgets.
 */
#include "finalreport/ui/CriteriRendiconto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "frame/ui/CostruzioneFinestre.h"

namespace finalreport {

// With a null parent the returned Frame6 belongs to nobody until the caller puts it into a window
// or a layout. The names are matched to the captions by position, so their order must be that of
// the label fields.
CriteriRendiconto CriteriRendiconto::Crea(const std::array<QString, 6>& nomiDidascalie, QWidget* parent)
{
    CriteriRendiconto criteri;
    criteri.Frame6 = frame::Controllo(new QGroupBox(QStringLiteral(" Criteri Selezionati "), parent),
                                      QStringLiteral("Frame6"));
    criteri.lblAnnoGest = frame::EtichettaValore(QStringLiteral("lblAnnoGest"));
    criteri.lblDirettiva = frame::EtichettaValore(QStringLiteral("lblDirettiva"));
    criteri.lblNprat = frame::EtichettaValore(QStringLiteral("lblNprat"));
    criteri.lblNumDetermina = frame::EtichettaValore(QStringLiteral("lblNumDetermina"));
    criteri.lblDataDetermina = frame::EtichettaValore(QStringLiteral("lblDataDetermina"));
    criteri.lblNProt = frame::EtichettaValore(QStringLiteral("lblNProt"));
    auto* griglia = new QGridLayout(criteri.Frame6);
    frame::DisponiCoppie(
        *griglia,
        {{frame::Etichetta(QStringLiteral("Anno Gest."), nomiDidascalie[0]), criteri.lblAnnoGest},
         {frame::Etichetta(QStringLiteral("Dirett./ Bando"), nomiDidascalie[1]), criteri.lblDirettiva},
         {frame::Etichetta(QStringLiteral("N. prat."), nomiDidascalie[2]), criteri.lblNprat},
         {frame::Etichetta(QStringLiteral("N.determina"), nomiDidascalie[3]), criteri.lblNumDetermina},
         {frame::Etichetta(QStringLiteral("del"), nomiDidascalie[4]), criteri.lblDataDetermina},
         {frame::Etichetta(QStringLiteral("N. prot. Atto di Adesione"), nomiDidascalie[5]), criteri.lblNProt}},
        3);
    return criteri;
}

// Writes the context's texts as they are, the call code included: "007" stays "007". The labels
// don't follow later changes of the context, so call it again after one.
void CriteriRendiconto::Mostra(const platform::Contesto& ctx) const
{
    lblAnnoGest->setText(ctx.AnnGest);
    lblDirettiva->setText(ctx.CodDiret);
    lblNprat->setText(ctx.NumPratica);
    lblNumDetermina->setText(ctx.NumDetermina);
    lblDataDetermina->setText(ctx.DataDetermina);
    lblNProt->setText(ctx.NumProtAtto);
}

} // namespace finalreport
