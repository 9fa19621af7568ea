/*
 * Joins the activity selection to the section 1 window through a callback.
 */
#include "section1/ui/SelezioneSezione1.h"

#include <QApplication>

#include "finalreport/ui/Sez1_SelCorso.h"

namespace section1 {

std::function<void()> AperturaSezione1DaSelezione(platform::Contesto& ctx, ApritoriSezione1 apritori)
{
    // The function owns its openers but holds ctx by reference, so ctx must outlive every copy of
    // it.
    return [&ctx, apritori = std::move(apritori)] {
        if (const std::optional<Modalita> modo = ModalitaDaTesto(ctx.ModalitaSezione1)) {
            ApriSez1_Consuntivo(ctx, *modo, apritori, QApplication::activeModalWidget());
        }
    };
}

void ApriSelezioneSezione1(platform::Contesto& ctx, const ApritoriSezione1& apritori, QWidget* parent)
{
    finalreport::ApriSez1_SelCorso(ctx, AperturaSezione1DaSelezione(ctx, apritori), parent);
}

} // namespace section1
