/*
 * Tests the check made before an entry of the auditor's menu opens: it returns nothing when the
 * entry may open, otherwise one refusal with title, text and icon. The fixture supplies a project
 * with nothing filled in yet, and the tests then add the missing data one statement at a time,
 * asking again after each. A refusal thus shows up only once the one before it is satisfied, which
 * pins down the order of the checks as well as their texts.
 */
#include "auditor/MenuRiconosciuto.h"

#include "PraticaRevisore.h"

namespace {

using auditor::ControllaVoceRiconosciuto;
using auditor::VoceRiconosciuto;
using platform::Icona;

class MenuRiconosciuto : public prova::PraticaRevisore
{
protected:
    // Joins title and text with "|" so that one comparison covers both; an empty string means the
    // entry may open. The icon is not included and is compared separately where it matters.
    QString Rifiuto(VoceRiconosciuto voce)
    {
        const auto rifiuto = ControllaVoceRiconosciuto(*c, voce);
        return rifiuto ? rifiuto->titolo + QLatin1Char('|') + rifiuto->testo : QString();
    }
};

TEST_F(MenuRiconosciuto, CheckListControllaConsuntivoRevisoreEOperazioneInOrdine)
{
    // Neither the statement nor the auditor: only the first refusal is told.
    const auto primo = ControllaVoceRiconosciuto(*c, VoceRiconosciuto::CheckList);
    // ASSERT rather than EXPECT: the test must stop here if there is no refusal, because the next
    // lines dereference it.
    ASSERT_TRUE(primo);
    EXPECT_EQ(primo->titolo, "Dati consuntivo non completi.");
    EXPECT_EQ(primo->testo, "Non risulta essere stato compilato il consuntivo.\r\nNon è possibile accedere a questa "
                            "sezione.");
    EXPECT_EQ(primo->icona, Icona::Informazione);

    Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 40)");
    EXPECT_EQ(Rifiuto(VoceRiconosciuto::CheckList),
              "Revisore non individuato.|Per la pratica non è ancora stato selezionato un revisore.\r\n"
              "Non è possibile accedere a questa sezione.");

    Esegui("UPDATE Rendiconti SET IdRevisore = '00001'");
    EXPECT_EQ(Rifiuto(VoceRiconosciuto::CheckList),
              "Identificativo Operazione Assente.|Per poter gestire la check list è necessario\r\neffettuare "
              "l'aggiornamento della pratica.\r\n\r\nManca l'Identificativo dell'Operazione");

    Esegui("UPDATE Corsi SET IdOperazione = 77");
    EXPECT_EQ(Rifiuto(VoceRiconosciuto::CheckList), QString());
}

TEST_F(MenuRiconosciuto, RiconosciutoRifiutatoLasciaLaModalitaRevisore)
{
    // Starts from a different mode, so the last check on it proves that the call switches the mode
    // even when it refuses.
    c->ModalitaSezione1 = QStringLiteral("CONSUNTIVO");
    const auto rifiuto = ControllaVoceRiconosciuto(*c, VoceRiconosciuto::Riconosciuto);
    ASSERT_TRUE(rifiuto);
    EXPECT_EQ(rifiuto->testo, "Per accedere a questa sezione è necessario che\r\nsia stato indicato il totale degli "
                              "anticipi/acconti ricevuti (Sezione 4 - Autocertificazione di Responsabilità.).");
    EXPECT_EQ(rifiuto->titolo, "TORVEXIN");
    EXPECT_EQ(rifiuto->icona, Icona::Critico);
    EXPECT_EQ(c->ModalitaSezione1, "RICONOSCIUTO");

    // Zero is enough: the check asks whether the total was entered, not whether it is positive.
    Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = 0");
    EXPECT_FALSE(ControllaVoceRiconosciuto(*c, VoceRiconosciuto::Riconosciuto));
}

TEST_F(MenuRiconosciuto, DatiVerbaleChiedeAnticipiPoiRiconosciutoDiOgniMacroVoce)
{
    const QString inizio = QStringLiteral("TORVEXIN|Per accedere a questa sezione è necessario che\r\n");
    Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (10, 60)");
    EXPECT_EQ(Rifiuto(VoceRiconosciuto::DatiVerbale),
              inizio + "sia stato indicato il totale degli anticipi/acconti ricevuti.");
    Esegui("UPDATE Rendiconti SET TotaleAnticipiEuro = 100");
    // An approved cost on macro item 17 with no recognised total for that item is what triggers
    // the second refusal; the QuoteParteMV row for the same activity and item lifts it.
    Esegui("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, StatoAvanzamentoSpesa) VALUES (10, 17, 1, 40)");
    EXPECT_EQ(Rifiuto(VoceRiconosciuto::DatiVerbale),
              inizio + "sia stato indicato il totale riconosciuto per ogni Macro Voce.");
    Esegui("INSERT INTO QuoteParteMV (IdAttivita, Cod_MacroVoce, ImportoRiconosciutoMV) VALUES (10, 17, 5)");
    EXPECT_EQ(Rifiuto(VoceRiconosciuto::DatiVerbale), QString());
}

TEST_F(MenuRiconosciuto, VociSenzaControlliDelMenu)
{
    // Runs on the bare fixture, with no statement, auditor or advances total, the state in which
    // the other entries refuse.
    for (const VoceRiconosciuto voce : {VoceRiconosciuto::AnagRev, VoceRiconosciuto::SeleRev,
                                        VoceRiconosciuto::MonitItinere, VoceRiconosciuto::StampaVerbale,
                                        VoceRiconosciuto::CertifRev}) {
        EXPECT_FALSE(ControllaVoceRiconosciuto(*c, voce));
    }
}

} // namespace
