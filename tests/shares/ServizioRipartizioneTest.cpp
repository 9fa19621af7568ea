/*
 * Tests how one expense document is split into shares over the activities of a pratica, through
 * the free functions that list, save and delete those shares. A request built by Nuova or Cambia
 * goes to SalvaQuotaR, which either returns a refusal with its text and title, or writes the share
 * and moves the document's remaining amount. The tests then compare the rows read back by Quote
 * and the figure from Rimanente. Shares seeded with QuotaSu leave the remaining amount as it was,
 * so a test that needs the two to agree sets the amount itself.
 */
#include <vector>

#include "ProgettoRipartizione.h"
#include "platform/Errore.h"
#include "shares/ServizioQuoteParte.h"

using namespace shares;

namespace {

class ServizioRipartizione : public prova::ProgettoRipartizione
{
protected:
    // Leaves modalita at its default, which SalvaQuotaR takes as an insertion. The macro-voce is
    // fixed at 2, and the texts from descrizione on stay the same whatever activity and item are
    // asked for.
    static RichiestaQuotaR Nuova(const char* importo, long attivita = 10, int voce = 1,
                                 const char* progr = "000001")
    {
        RichiestaQuotaR r;
        r.progrGiustificativo = QString::fromLatin1(progr);
        r.idAttivita = attivita;
        r.codMacroVoce = 2;
        r.codVoceCosto = voce;
        r.testoImporto = QString::fromUtf8(importo);
        r.descrizione = QStringLiteral("FATTURA DI PROVA");
        r.data = QStringLiteral("20/11/2018");
        r.progrAttivita = QStringLiteral("0");
        r.annoInizio = QStringLiteral("2018");
        r.testoMacroVoce = QStringLiteral("B2 - REALIZZAZIONE");
        r.testoVoce = QStringLiteral("1 - TUTORAGGIO");
        return r;
    }
    // A change names the share by its key alone. Activity, cost item and document stay unset, so
    // the service has to find them from the stored share.
    static RichiestaQuotaR Cambia(long codice, const char* importo)
    {
        RichiestaQuotaR r;
        r.modalita = Modalita::Modifica;
        r.codGiustificativo = codice;
        r.testoImporto = QString::fromUtf8(importo);
        return r;
    }
    // Every share as "activity|macro-voce|voce|amount".
    QStringList Quote()
    {
        return Righe(QStringLiteral("SELECT IdAttivita, Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro FROM "
                                    "QuoteParte ORDER BY CodGiustificativo"));
    }
};

// Put together from the texts Nuova sets: description, date, progrAttivita and annoInizio as "0 -
// 2018", then the two item texts joined by a point. The blank before the full stop belongs to the
// expected text, since the comparison is exact.
const QString Duplicata = QStringLiteral(
    "Esiste già una quota parte del giustificativo FATTURA DI PROVA, del 20/11/2018, sull'attività formativa "
    "0 - 2018 e per la sotto-voce di spesa B2 - REALIZZAZIONE.1 - TUTORAGGIO . Selezionare una sotto-voce di "
    "spesa diversa, oppure annullare l'operazione di inserimento e cambiare attività formativa o "
    "giustificativo.");

} // namespace

TEST_F(ServizioRipartizione, ElenchiDelleVociPerCodiceVisuale)
{
    QStringList macro;
    for (const VoceVisuale& v : MacroVociVisuali(*c)) {
        macro << QString::number(v.codice) + QLatin1Char('|') + v.testo;
    }
    // The order follows the visual code, A1 before B2, and not the stored number, which would put
    // 2 ahead of 20.
    EXPECT_EQ(macro, (QStringList{"20|A1 - DIREZIONE", "2|B2 - REALIZZAZIONE", "29|C1 - PERSONALE",
                                  "62|D1 - COSTI INDIRETTI"}));
    QStringList voci;
    for (const VoceVisuale& v : VociVisuali(*c, 2)) {
        voci << v.testo;
    }
    EXPECT_EQ(voci, (QStringList{"0 - REALIZZAZIONE", "1 - TUTORAGGIO", "3 - MATERIALI"}));
    EXPECT_TRUE(VociVisuali(*c, 17).empty());
}

TEST_F(ServizioRipartizione, QuoteDelDocumentoSulleAttivitaDellaPratica)
{
    // Of the five shares seeded here only the first and the last match document 000001 and item
    // 2/1. The second has item 2/3, the fourth another document, and the third is on activity 31,
    // which is left out although document and item match.
    const long prima = QuotaSu("000001", 11, 30);
    QuotaSu("000001", 10, 20, "VUOTO", 2, 3);
    QuotaSu("000001", 31, 5);
    QuotaSu("000002", 10, 7);
    const long terza = QuotaSu("000001", 10, 40, "20231");
    const std::vector<QuotaPratica> elenco = ElencoQuoteGiustificativo(*c, QStringLiteral("000001"), 2, 1);
    ASSERT_EQ(elenco.size(), 2u);
    EXPECT_EQ(elenco[0].CodGiustificativo, prima);
    EXPECT_EQ(elenco[0].IdAttivita, 11);
    EXPECT_EQ(elenco[0].ProgrAttivita, QStringLiteral("1"));
    EXPECT_EQ(elenco[0].DenCorso, QStringLiteral("SECONDO PROGETTO"));
    EXPECT_EQ(elenco[1].CodGiustificativo, terza);
    EXPECT_EQ(elenco[1].PeriodoStampato, QStringLiteral("20231"));
    EXPECT_DOUBLE_EQ(elenco[1].ImportoRimanenteEuro, 250);
    EXPECT_TRUE(ElencoQuoteGiustificativo(*c, QString(), 2, 1).empty());

    const std::optional<DocumentoSpesa> primo = PrimoGiustificativo(*c);
    ASSERT_TRUE(primo);
    EXPECT_EQ(primo->ProgrGiustificativo, QStringLiteral("000001"));
    EXPECT_EQ(primo->DescrTipo, QStringLiteral("FATTURA"));
    EXPECT_EQ(LeggiTipoGiustificativo(*c, QStringLiteral("000002"))->MeseRiferimento,
              QStringLiteral("11/2018"));
    // An unknown document gives an empty result from both readers, not an exception and not a
    // remaining amount of 0.
    EXPECT_FALSE(LeggiGiustificativo(*c, QStringLiteral("000009")));
    EXPECT_FALSE(RimanenteGiustificativo(*c, QStringLiteral("000009")));
}

// One document spread over the activities: each save moves the document's remaining amount.
TEST_F(ServizioRipartizione, RipartizioneDelRimanente)
{
    const EsitoSalvataggio prima = SalvaQuotaR(*c, Nuova("100"));
    ASSERT_FALSE(prima.rifiuto);
    EXPECT_DOUBLE_EQ(Rimanente(), 150);
    // The window's rules are lighter: an amount of 0 is a share.
    EXPECT_FALSE(SalvaQuotaR(*c, Nuova("0", 10, 3)).rifiuto);
    EXPECT_EQ(SalvaQuotaR(*c, Nuova("150,01", 11)).rifiuto->testo,
              QStringLiteral("Non è possibile specificare un importo superiore a quello indicato alla voce "
                             "Quota Rimanente."));
    // The same cost item on another activity; an amount equal to the remainder leaves 0.
    EXPECT_FALSE(SalvaQuotaR(*c, Nuova("150", 11)).rifiuto);
    EXPECT_DOUBLE_EQ(*RimanenteGiustificativo(*c, QStringLiteral("000001")), 0);

    // A change may use what is left plus what the share already holds: 0 + 100 gives a ceiling of
    // 100,00, so 100,01 is refused. Lowering the share to 60 then leaves 0 + 100 - 60 = 40, and
    // deleting it gives back 60 more, for 100.
    const EsitoVerifica oltre = SalvaQuotaR(*c, Cambia(prima.codGiustificativo, "100,01")).rifiuto;
    ASSERT_TRUE(oltre);
    EXPECT_EQ(oltre->testo, QStringLiteral("Non è possibile specificare un importo superiore a E.100,00"));
    EXPECT_EQ(oltre->titolo, QStringLiteral("Verifica Dati"));
    EXPECT_FALSE(SalvaQuotaR(*c, Cambia(prima.codGiustificativo, "60")).rifiuto);
    EXPECT_DOUBLE_EQ(Rimanente(), 40);
    EXPECT_EQ(CancellaQuotaR(*c, prima.codGiustificativo), std::nullopt);
    EXPECT_DOUBLE_EQ(Rimanente(), 100);
    EXPECT_EQ(Quote(), (QStringList{"10|2|3|0", "11|2|1|150"}));
}

TEST_F(ServizioRipartizione, StessaAttivitaEVoceRifiutataAncheSeBloccata)
{
    // Period 20231 marks this share as printed, yet it still counts as a duplicate for a new one
    // with the same activity and item.
    QuotaSu("000001", 10, 20, "20231");
    const EsitoVerifica doppia = SalvaQuotaR(*c, Nuova("10")).rifiuto;
    ASSERT_TRUE(doppia);
    EXPECT_EQ(doppia->testo, Duplicata);
    EXPECT_EQ(doppia->titolo, QStringLiteral("Verifica dati"));
    EXPECT_EQ(doppia->focus, QStringLiteral("CmbVocediSpesa"));
    // The duplicate comes first, before the amount is looked at.
    EXPECT_EQ(SalvaQuotaR(*c, Nuova("")).rifiuto->testo, Duplicata);
    // Activity 11 has no share on this item, so these requests get past the duplicate check and
    // reach the checks on the amount.
    EXPECT_EQ(SalvaQuotaR(*c, Nuova("", 11)).rifiuto->testo,
              QStringLiteral("Attenzione manca l'importo della quota parte ."));
    EXPECT_EQ(SalvaQuotaR(*c, Nuova("-5", 11)).rifiuto->testo,
              QStringLiteral("La somma delle quote parte sulla stessa attività/giustificativo/voce-di-spesa, "
                             "non puo' essere negativa."));
    EXPECT_EQ(Quote(), QStringList{"10|2|1|20"});
    EXPECT_DOUBLE_EQ(Rimanente(), 250);
}

// Every lock the share service knows holds here too.
TEST_F(ServizioRipartizione, BlocchiDelServizio)
{
    const long bloccata = QuotaSu("000001", 10, 20, "20242");
    const long aperta = QuotaSu("000001", 11, 30);
    // The stored period has the year first and the message has it last: 20242 is worded 2/2024.
    const QString testoBloccata =
        QStringLiteral("Quota parte bloccata in quanto Trasmessa nella dichiarazione del periodo 2/2024");
    EXPECT_EQ(VerificaModificaQuotaR(*c, bloccata)->testo, testoBloccata);
    EXPECT_EQ(SalvaQuotaR(*c, Cambia(bloccata, "10")).rifiuto->testo, testoBloccata);
    EXPECT_EQ(CancellaQuotaR(*c, bloccata)->testo, testoBloccata);
    EXPECT_EQ(VerificaModificaQuotaR(*c, 0)->testo,
              QStringLiteral("Attenzione: nessuna quota parte da modificare."));
    EXPECT_EQ(VerificaCancellazioneQuotaR(*c, 0)->testo,
              QStringLiteral("Attenzione: nessuna quota parte da cancellare."));

    // The auditor's macro-voce of activity 11 locks its share, not those of activity 10.
    Esegui("INSERT INTO QuoteParteMV (IdAttivita, Cod_MacroVoce, ImportoRiconosciutoMV) VALUES (11, 2, 0)");
    // The row inserted above carries a recognised amount of 0, so it is the presence of the row
    // that locks, not its amount.
    const QString revisore =
        QStringLiteral("Il Revisore Contabile ha già specificato l'importo riconosciuto su "
                       "questa Macro Voce, non è possibile procedere.");
    EXPECT_EQ(VerificaModificaQuotaR(*c, aperta)->testo, revisore);
    EXPECT_EQ(CancellaQuotaR(*c, aperta)->testo, revisore);
    // Removed so that the next refusals come from the stato 60 row and not from this one.
    Esegui("DELETE FROM QuoteParteMV");

    // The recognised section compiled for activity 11 (stato 60) locks it; the current activity stays.
    Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (11, 60)");
    const QString riconosciuto =
        QStringLiteral("Per la pratica selezionata è già stata compilata\nla sezione del "
                       "Riconosciuto.\nNon è possibile modificare i dati delle quote parte.");
    // Item 3 is not yet used on activity 11, so this refusal cannot be the duplicate's.
    EXPECT_EQ(SalvaQuotaR(*c, Nuova("10", 11, 3)).rifiuto->testo, riconosciuto);
    EXPECT_EQ(CancellaQuotaR(*c, aperta)->testo, riconosciuto);
    EXPECT_EQ(c->IdAttivita, 10);
    // The lock belongs to one activity, so the same item goes through on activity 10 and takes the
    // remaining amount from 250 to 240.
    EXPECT_FALSE(SalvaQuotaR(*c, Nuova("10", 10, 3)).rifiuto);

    // This flag is set on the context and not on an activity, so it also stops activity 10, which
    // has just accepted a share.
    c->RendicontoTrasmesso = true;
    EXPECT_EQ(SalvaQuotaR(*c, Nuova("10", 10, 0)).rifiuto->testo,
              QStringLiteral("Per la pratica selezionata è già stato stampato il mod. R/1.\n"
                             "Non è possibile modificare i dati delle quote parte."));
    EXPECT_EQ(Quote(), (QStringList{"10|2|1|20", "11|2|1|30", "10|2|3|10"}));
    EXPECT_DOUBLE_EQ(Rimanente(), 240);
}

// The triggers abort writes on QuoteParte but not on Giustificativi. If the remaining amount were
// written first, only rolling back the whole transaction would bring back the 200 checked at the
// end.
TEST_F(ServizioRipartizione, UnaScritturaFallitaLasciaTuttoComEra)
{
    // Seeded before the triggers exist, as NoQuote would abort this insert too. The stored amount
    // is then set to agree with it: 250 - 50 = 200.
    const long esistente = QuotaSu("000001", 11, 50);
    Esegui("UPDATE Giustificativi SET ImportoRimanenteEuro = 200 WHERE ProgrGiustificativo = '000001'");
    Esegui("CREATE TRIGGER NoQuote BEFORE INSERT ON QuoteParte BEGIN SELECT RAISE(ABORT, 'rifiutata'); END");
    Esegui(
        "CREATE TRIGGER NoModifiche BEFORE UPDATE ON QuoteParte BEGIN SELECT RAISE(ABORT, 'rifiutata'); END");
    Esegui(
        "CREATE TRIGGER NoCancellazioni BEFORE DELETE ON QuoteParte BEGIN SELECT RAISE(ABORT, 'rifiutata'); "
        "END");
    EXPECT_THROW(SalvaQuotaR(*c, Nuova("30")), platform::Errore);
    EXPECT_THROW(SalvaQuotaR(*c, Cambia(esistente, "20")), platform::Errore);
    EXPECT_THROW(CancellaQuotaR(*c, esistente), platform::Errore);
    EXPECT_DOUBLE_EQ(Rimanente(), 200);
    EXPECT_EQ(Quote(), QStringList{"11|2|1|50"});
    // In SQLite, RAISE(ABORT) undoes the failing statement and leaves the transaction open, so the
    // service has to close it before the exception gets out.
    EXPECT_FALSE(db().InTransazione());
}
