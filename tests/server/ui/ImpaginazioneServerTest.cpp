/*
 * Lays out each download window in its various modes and passes it to VerificaImpaginazione, first
 * at the normal font and then at the enlarged one. Each window lives in its own block, while the
 * context and the services are shared within one font size, so what one block sets is still there
 * for the next ones. The order of the blocks therefore matters: the new installation has to come
 * before the operator is set.
 */
#include <optional>

#include <gtest/gtest.h>

#include <QListWidget>

#include "support/ServiziDiProva.h"
#include "AttesaFinestra.h"
#include "server/ui/FrmAggTabDecod.h"
#include "server/ui/FrmListPrat.h"
#include "server/ui/FrmPwd.h"
#include "server/ui/PannelloAttesa.h"
#include "server/ui/frmFlagAgg.h"
#include "server/ui/frmMailAggZelmo2.h"
#include "support/ControlloImpaginazione.h"

using strumenti::Comportamento;

// Every window of the downloads in each of its modes, at the normal and at the larger font.
TEST(ImpaginazioneServer, OgniFinestraInOgniModo)
{
    for (const bool ingranditi : {false, true}) {
        SCOPED_TRACE(ingranditi ? "150%" : "100%");
        // The optional makes the enlarged font last for one round only. It is set before any
        // window is built and, being declared first, is released after all of them.
        std::optional<supporto::CaratteriIngranditi> grandi;
        if (ingranditi) {
            grandi.emplace();
        }
        supporto::ServiziDiProva s;
        {
            server::FrmPwd nuova(s.ctx());
            supporto::VerificaImpaginazione(nuova, QStringLiteral("nuova installazione"));
        }
        {
            // FrmPwd picks its mode from these values when it is built. The long name also makes
            // the operator's line a demanding one for the layout.
            s.ctx().GrupOpe = QStringLiteral("A");
            s.ctx().Operatore = QStringLiteral("1");
            s.ctx().DenominazioneOperatore =
                QStringLiteral("ENTE DI FORMAZIONE ORVALDA - DATI DIMOSTRATIVI FITTIZI");
            server::FrmPwd nota(s.ctx());
            supporto::VerificaImpaginazione(nota, QStringLiteral("operatore noto"));
        }
        {
            server::frmMailAggZelmo2 alternativo(s.ctx());
            supporto::VerificaImpaginazione(alternativo);
        }
        {
            server::frmFlagAgg scelta(s.ctx());
            supporto::VerificaImpaginazione(scelta);
        }
        {
            // After its one download (refused here, so nothing is written) the window stays as shown.
            s.servizi.ImpostaComportamento("tabelle", Comportamento::ParolaErrore);
            server::FrmAggTabDecod tabelle(s.ctx());
            tabelle.Form_Activate();
            supporto::VerificaImpaginazione(tabelle, QStringLiteral("scarico tabelle"));
            // After the download the panel is hidden again, so it is shown by hand to check the
            // layout of the waiting state.
            tabelle.PanAttesa->show();
            supporto::VerificaImpaginazione(tabelle, QStringLiteral("attesa"));
        }
        {
            server::FrmListPrat lista(s.ctx(), nullptr, &s.pagina);
            // Leaving the identification keeps the window from asking the services for a list; the
            // rows are then passed in directly.
            supporto::QuandoVisibile<server::FrmPwd>([](server::FrmPwd& pwd) { pwd.CmdEsci_Click(); });
            lista.Form_Activate();
            lista.CaricaListaPratiche(QStringLiteral("03-2021 - 1 - PROGETTO DI PROVA UNO\r\n"
                                                     "55-2018 - 2 - PROGETTO DI PROVA DUE\r\n"));
            // Sets the panel's state explicitly, so that the list is checked without it and then
            // with it.
            lista.PanAttesa->hide();
            supporto::VerificaImpaginazione(lista, QStringLiteral("elenco"));
            lista.PanAttesa->show();
            supporto::VerificaImpaginazione(lista, QStringLiteral("attesa"));
        }
    }
}
