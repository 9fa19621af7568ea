/*
 * Runs the share service against a filled test database and checks both its answer and what it
 * leaves in the tables. A request built by Richiesta goes to SalvaQuota, which returns either a
 * refusal or the key of the saved share; CancellaQuota returns a refusal or nothing. Saving and
 * deleting also move the document's ImportoRimanenteEuro, so most checks read that amount
 * afterwards. The loading functions work on the context as well: they read the selected activity
 * and call from it and write values such as the window back, so the order of calls matters.
 */
#include <optional>
#include <vector>

#include "ProgettoQuote.h"
#include "platform/Errore.h"
#include "basedata/TabelleDecodifica.h"
#include "shares/ServizioQuoteParte.h"

using namespace shares;

namespace {

// Adds a ready-made request to the project fixture. Key 0 means a new share and another key means
// a change to that share. The cost item is 2/1 unless a test alters the request, and the amount
// stays text, as typed, because reading it is part of what the service has to do.
class ServizioQuote : public prova::ProgettoQuote
{
protected:
    RichiestaQuota Richiesta(const char* importo, long modifica = 0, const char* progr = "000001")
    {
        RichiestaQuota r;
        r.modalita = modifica == 0 ? Modalita::Inserzione : Modalita::Modifica;
        r.codGiustificativo = modifica;
        r.progrGiustificativo = QString::fromLatin1(progr);
        r.codMacroVoce = 2;
        r.codVoceCosto = 1;
        r.testoImporto = QString::fromUtf8(importo);
        // These two labels are not looked up: they return word for word in the message about a
        // share that is already open, see QuotaAperta.
        r.testoMacroVoce = QStringLiteral("2 - REALIZZAZIONE");
        r.testoVoce = QStringLiteral("1 - TUTORAGGIO");
        return r;
    }
};

const QString QuotaRimanente = QStringLiteral(
    "Non è possibile specificare un importo superiore a quello indicato alla voce Quota Rimanente.");
const QString SommaNegativa =
    QStringLiteral("La somma delle quote parte sulla stessa attività/giustificativo/voce-di-spesa, non puo' "
                   "essere negativa.");
// The line break after TUTORAGGIO and the spaces around the second one belong to the expected
// text, which is compared exactly.
const QString QuotaAperta = QStringLiteral(
    "Sul progetto 1 - 2018 e per la Voce di Costo 2 - REALIZZAZIONE.1 - TUTORAGGIO\n, esiste già una quota "
    "parte "
    "non stampata del giustificativo selezionato. se l'esigenza è quella di modificarne l'importo, occorre "
    "intervenire su questa. \n In caso contrario selezionare una voce di costo diversa, oppure annullare "
    "l'operazione di inserimento.");

} // namespace

// The save rules on the data they read: each case sets up the document and its shares of activity
// 10 on cost item 2/1, saves, and looks at the refusal and at the remaining amount left.
TEST_F(ServizioQuote, RegoleDelSalvataggio)
{
    // A share already stored on the same document, activity and cost item before the save. VUOTO
    // marks it as open, a period code as locked.
    struct Esistente
    {
        double importo;
        const char* periodo;
        QVariant riconosciuto = QVariant();
    };
    struct Caso
    {
        // Shown by SCOPED_TRACE when a check fails, so that the case can be found in the table.
        const char* nome;
        // Remaining amount stored before the save. It is not derived from the existing shares, so
        // each case must give a figure that fits them.
        double rimanente;
        bool forfetario;
        std::vector<Esistente> esistenti;
        bool modificaPrima; // modify the first existing share instead of inserting
        const char* importo;
        QString rifiuto; // empty: accepted
        QString titolo;
        QString focus;
        double rimanenteDopo;
    };
    const QString verificaDati = QStringLiteral("Verifica Dati");
    // An insert may use up to the remaining amount, a change up to remaining plus old share: 50 +
    // 100 = 150, so 180 is refused and 150 leaves 0. A negative share is accepted as long as the
    // sum on the item does not fall below 0: -30 beside 20 is refused, beside 30 it passes and
    // raises the remaining amount from 50 to 80. With 80 recognised, 60 is too low, while 80 is
    // allowed and leaves 50 + 100 - 80 = 70. A flat-rate document has no upper limit.
    const std::vector<Caso> casi = {
        {"300 su 250", 250, false, {}, false, "300,00", QuotaRimanente, verificaDati, "txt_importoEuro", 250},
        {"300 su forfetario", 250, true, {}, false, "300,00", {}, {}, {}, 0},
        {"seconda aperta",
         250,
         false,
         {{50, "VUOTO"}},
         false,
         "10",
         QuotaAperta,
         "Verifica dati",
         "cmbSottoVocediSpesa",
         250},
        {"accanto a sole bloccate", 250, false, {{50, "20231"}, {20, "20232"}}, false, "10", {}, {}, {}, 240},
        {"-30 su bloccate di 20",
         50,
         false,
         {{20, "20231"}},
         false,
         "-30,00",
         SommaNegativa,
         verificaDati,
         "txt_importoEuro",
         50},
        {"-30 su bloccate di 30", 50, false, {{30, "20231"}}, false, "-30,00", {}, {}, {}, 80},
        {"modifica 100 a 180",
         50,
         false,
         {{100, "VUOTO"}},
         true,
         "180,00",
         QStringLiteral("Non è possibile specificare un importo superiore a E.150,00"),
         verificaDati,
         "txt_importoEuro",
         50},
        {"modifica 100 a 150", 50, false, {{100, "VUOTO"}}, true, "150,00", {}, {}, {}, 0},
        {"riconosciuto 80, a 60",
         50,
         false,
         {{100, "VUOTO", 80.0}},
         true,
         "60,00",
         QStringLiteral("Non è possibile specificare un importo inferiore a quello riconosciuto dal Revisore "
                        "Contabile (euro80,00)"),
         QStringLiteral("TORVEXIN"),
         QString(),
         50},
        {"riconosciuto 80, a 80", 50, false, {{100, "VUOTO", 80.0}}, true, "80,00", {}, {}, {}, 70},
        {"vuoto",
         250,
         false,
         {},
         false,
         "",
         QStringLiteral("Attenzione manca l'importo della quota parte ."),
         QStringLiteral("Verifica dati"),
         "txt_importoEuro",
         250},
        {"zero",
         250,
         false,
         {},
         false,
         "0,00",
         QStringLiteral("Attenzione l'importo della quota parte non può essere 0"),
         QStringLiteral("Verifica dati"),
         "txt_importoEuro",
         250},
        {"incollato",
         250,
         false,
         {},
         false,
         "12,x",
         QStringLiteral("Formato dell'importo non valido"),
         QStringLiteral("Importo in Euro"),
         "txt_importoEuro",
         250},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from empty tables. The document created by the fixture goes too, as its
        // number is used again here.
        Esegui("DELETE FROM QuoteParte");
        Esegui("DELETE FROM Giustificativi");
        Documento("000001", 250, caso.rimanente,
                  caso.forfetario ? "GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO 1 - 2018"
                                  : "FATTURA");
        long prima = 0;
        for (const Esistente& e : caso.esistenti) {
            const long chiave = QuotaEsistente("000001", e.importo, e.periodo, 2, 1, e.riconosciuto);
            // Keeps the key of the first share only, the one a case with modificaPrima changes.
            prima = prima == 0 ? chiave : prima;
        }
        // Counted after the existing shares are in, so that the difference comes from the save
        // alone.
        const qlonglong quote = NumeroQuote();
        const EsitoSalvataggio esito =
            SalvaQuota(*c, Richiesta(caso.importo, caso.modificaPrima ? prima : 0));
        if (caso.rifiuto.isEmpty()) {
            // The message after << is evaluated only when the check fails, so the empty refusal is
            // not dereferenced on success.
            EXPECT_FALSE(esito.rifiuto) << esito.rifiuto->testo.toStdString();
            EXPECT_NE(esito.codGiustificativo, 0);
            // An insert adds one row, a change adds none.
            EXPECT_EQ(NumeroQuote(), quote + (caso.modificaPrima ? 0 : 1));
        } else {
            // ASSERT leaves the whole test at once, skipping the remaining cases, but it has to
            // stop here because the next lines dereference the refusal.
            ASSERT_TRUE(esito.rifiuto);
            EXPECT_EQ(esito.rifiuto->testo, caso.rifiuto);
            EXPECT_EQ(esito.rifiuto->titolo, caso.titolo);
            EXPECT_EQ(esito.rifiuto->icona, platform::Icona::Critico);
            EXPECT_EQ(esito.rifiuto->focus, caso.focus);
            EXPECT_EQ(NumeroQuote(), quote);
        }
        // Checked for both outcomes: after a refusal the stored amount must be the one the case
        // began with.
        EXPECT_DOUBLE_EQ(Rimanente(), caso.rimanenteDopo);
    }
}

TEST_F(ServizioQuote, IlRimanenteSegueInserimentoModificaECancellazione)
{
    RichiestaQuota nuova = Richiesta("100,00");
    nuova.delegata = true;
    nuova.cofinanziamento = true;
    // 250 - 100 leaves 150. The returned key is used for the change and the deletion that follow.
    const EsitoSalvataggio inserita = SalvaQuota(*c, nuova);
    ASSERT_FALSE(inserita.rifiuto);
    EXPECT_DOUBLE_EQ(Rimanente(), 150);
    // A new share is free; the flags are written "S" or "N".
    EXPECT_EQ(
        Righe(QStringLiteral("SELECT CodGiustificativo, IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
                             "QuotaParteEuro, PeriodoStampato, Delegata, CostoPersonale, Cofinanziamento "
                             "FROM QuoteParte")),
        QStringList{QString::number(inserita.codGiustificativo) + QStringLiteral("|10|2|1|100|VUOTO|S|N|S")});

    // The old 100 is given back before the new 40 is taken: 150 + 100 - 40 = 210. The new request
    // does not set delegata, and the stored flag goes from S to N, so a change rewrites the flags
    // instead of keeping them.
    const EsitoSalvataggio modificata = SalvaQuota(*c, Richiesta("40", inserita.codGiustificativo));
    ASSERT_FALSE(modificata.rifiuto);
    EXPECT_EQ(modificata.codGiustificativo, inserita.codGiustificativo);
    EXPECT_DOUBLE_EQ(Rimanente(), 210);
    EXPECT_EQ(Valore("SELECT Delegata FROM QuoteParte").toString(), QStringLiteral("N"));

    // No refusal means that the share is gone, and its 40 brings the amount back to 250.
    EXPECT_FALSE(CancellaQuota(*c, inserita.codGiustificativo));
    EXPECT_DOUBLE_EQ(Rimanente(), 250);
    EXPECT_EQ(NumeroQuote(), 0);
}

TEST_F(ServizioQuote, UnaScritturaFallitaLasciaTuttoComEra)
{
    // Has to be stored before the triggers exist, or its own insert would be aborted.
    const long esistente = QuotaEsistente("000001", 100);
    // The helper leaves the document at 250; 150 is what a share of 100 leaves.
    Esegui("UPDATE Giustificativi SET ImportoRimanenteEuro = 150");
    // From here on writes to QuoteParte fail while writes to Giustificativi still work, so a
    // remaining amount changed without its share would be visible.
    Esegui("CREATE TRIGGER NoQuote BEFORE INSERT ON QuoteParte BEGIN SELECT RAISE(ABORT, 'scrittura "
           "rifiutata'); END");
    Esegui(
        "CREATE TRIGGER NoModifiche BEFORE UPDATE ON QuoteParte BEGIN SELECT RAISE(ABORT, 'rifiutata'); END");
    Esegui("CREATE TRIGGER NoCancellazioni BEFORE DELETE ON QuoteParte BEGIN SELECT RAISE(ABORT, "
           "'rifiutata'); END");
    // A second document is needed for the insert: 000001 already has an open share on 2/1, and the
    // service would refuse before it tried to write.
    Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, Descrizione, "
           "ImportoRimanenteEuro) "
           "VALUES ('Z', 9001, '000002', 'ALTRA', 80)");
    EXPECT_THROW(SalvaQuota(*c, Richiesta("30", 0, "000002")), platform::Errore);
    EXPECT_DOUBLE_EQ(Rimanente("000002"), 80);
    // 60 is within the limit of 150 + 100, so the rules let it pass and the failure comes from the
    // trigger.
    EXPECT_THROW(SalvaQuota(*c, Richiesta("60", esistente)), platform::Errore);
    EXPECT_THROW(CancellaQuota(*c, esistente), platform::Errore);
    // A half-done change would leave 150 + 100 - 60 = 190 here, a half-done deletion 250.
    EXPECT_DOUBLE_EQ(Rimanente(), 150);
    EXPECT_EQ(Righe(QStringLiteral("SELECT QuotaParteEuro FROM QuoteParte")),
              QStringList{QStringLiteral("100")});
    // The transaction must be closed after the exceptions too, or later work on this connection
    // would still run inside it.
    EXPECT_FALSE(db().InTransazione());
}

// The locks hold in the service whatever the buttons say.
TEST_F(ServizioQuote, BlocchiApplicatiDalServizio)
{
    // The open share is on 2/1 and the locked one on 2/3, so that each can be addressed by its own
    // cost item. Together they take 150 of the 250, hence the 100 set next.
    const long aperta = QuotaEsistente("000001", 100);
    const long bloccata = QuotaEsistente("000001", 50, "20242", 2, 3);
    Esegui("UPDATE Giustificativi SET ImportoRimanenteEuro = 100");
    const QString r1 = QStringLiteral("Per la pratica selezionata è già stato stampato il mod. R/1.\n"
                                      "Non è possibile modificare i dati delle quote parte.");
    const QString revisore =
        QStringLiteral("Il Revisore Contabile ha già specificato l'importo riconosciuto su "
                       "questa Macro Voce, non è possibile procedere.");

    // A transmitted report stops all three operations: insert, change and deletion.
    c->RendicontoTrasmesso = true;
    EXPECT_EQ(SalvaQuota(*c, Richiesta("10", 0)).rifiuto->testo, r1);
    EXPECT_EQ(SalvaQuota(*c, Richiesta("10", aperta)).rifiuto->testo, r1);
    EXPECT_EQ(CancellaQuota(*c, aperta)->testo, r1);
    // Cleared again because this lock would otherwise answer before the checks that follow.
    c->RendicontoTrasmesso = false;

    // The stored code 20242 appears in the message as 2/2024.
    EXPECT_EQ(
        CancellaQuota(*c, bloccata)->testo,
        QStringLiteral("Quota parte bloccata in quanto Trasmessa nella dichiarazione del periodo 2/2024"));
    RichiestaQuota suBloccata = Richiesta("10", bloccata);
    // The request has to name the share's own item 2/3, as Richiesta fills in 2/1.
    suBloccata.codVoceCosto = 3;
    EXPECT_TRUE(SalvaQuota(*c, suBloccata).rifiuto);

    // The amount is 0 and still locks the macro-voce: what counts is that the reviewer has entered
    // a value, not how large it is.
    Esegui("INSERT INTO QuoteParteMV (IdAttivita, Cod_MacroVoce, ImportoRiconosciutoMV) VALUES (10, 2, 0)");
    EXPECT_EQ(SalvaQuota(*c, Richiesta("10", aperta)).rifiuto->testo, revisore);
    EXPECT_EQ(CancellaQuota(*c, aperta)->testo, revisore);

    // After all the refusals both shares and the remaining amount must be as they were set up.
    EXPECT_EQ(Righe(QStringLiteral("SELECT QuotaParteEuro FROM QuoteParte ORDER BY CodGiustificativo")),
              (QStringList{QStringLiteral("100"), QStringLiteral("50")}));
    EXPECT_DOUBLE_EQ(Rimanente(), 100);
}

TEST_F(ServizioQuote, CancellazioneRifiutataQuandoLeAltreSommanoSottoZero)
{
    // The shares sum to 100 - 80 = 20; without the open one -80 would be left, so the deletion is
    // refused.
    const long aperta = QuotaEsistente("000001", 100);
    QuotaEsistente("000001", -80, "20231");
    const EsitoVerifica rifiuto = VerificaCancellazioneQuota(*c, aperta);
    ASSERT_TRUE(rifiuto);
    EXPECT_EQ(rifiuto->titolo, QStringLiteral("Cancella Quota Parte"));
    // CancellaQuota makes the same check itself, so a caller that skips VerificaCancellazioneQuota
    // is refused as well.
    EXPECT_TRUE(CancellaQuota(*c, aperta));
    EXPECT_EQ(NumeroQuote(), 2);
    // Key 0 stands for no selected share.
    EXPECT_EQ(VerificaCancellazioneQuota(*c, 0)->testo,
              QStringLiteral("Attenzione: nessuna quota parte da cancellare."));
}

TEST_F(ServizioQuote, SommaDelleQuoteSullaChiaveInteraDelDocumento)
{
    QuotaEsistente("000001", 100);
    // On another cost item and still part of the sum, which covers the whole document: 100 + 20.50
    // = 120,50 in Italian format.
    QuotaEsistente("000001", 20.5, "VUOTO", 2, 3);
    // Another operator's document with the same number does not count.
    Esegui("INSERT INTO QuoteParte (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, Cod_MacroVoce, "
           "Cod_VoceCosto, QuotaParteEuro) VALUES ('Z', 9002, '000001', 10, 2, 1, 1000)");
    EXPECT_EQ(CalcolaSommaQuoteParte(*c, QStringLiteral("000001")), QStringLiteral("120,50"));
    // Stored after the sum was read, so it does not alter the 120,50.
    const long riconosciuta = QuotaEsistente("000001", 5, "VUOTO", 29, 1, 4.0);
    EXPECT_DOUBLE_EQ(LeggiImportoRiconosciuto(*c, riconosciuta), 4);
    // Keys are given in sequence, so the one before belongs to the share of operator 9002, which
    // has no recognised amount. The answer -1 keeps that case apart from a recognised 0.
    EXPECT_DOUBLE_EQ(LeggiImportoRiconosciuto(*c, riconosciuta - 1), -1);
}

TEST_F(ServizioQuote, ElencoDelleQuoteDiAttivitaEVoce)
{
    const long prima = QuotaEsistente("000001", 100);
    // On item 2/3 and therefore missing from the list asked for 2/1.
    QuotaEsistente("000001", 30, "20231", 2, 3);
    const long terza = QuotaEsistente("000001", 7, "20231");
    // Open and locked shares are listed together, here in the order in which they were stored.
    const std::vector<QuotaParte> elenco = ElencoQuote(*c, 10, 2, 1);
    ASSERT_EQ(elenco.size(), 2u);
    EXPECT_EQ(elenco[0].CodGiustificativo, prima);
    EXPECT_EQ(elenco[1].CodGiustificativo, terza);
    EXPECT_EQ(elenco[1].PeriodoStampato, QStringLiteral("20231"));
    EXPECT_EQ(elenco[0].Descrizione, QStringLiteral("FATTURA DI PROVA"));
    EXPECT_EQ(elenco[0].DescrTipo, QStringLiteral("FATTURA"));
    EXPECT_EQ(elenco[0].TipoGiustif, QStringLiteral("1"));
    // Still the full 250, because QuotaEsistente does not draw on the document.
    EXPECT_DOUBLE_EQ(elenco[0].ImportoRimanenteEuro, 250);
}

TEST_F(ServizioQuote, AttivitaDellaPraticaEDatiDellaScelta)
{
    Esegui(
        "INSERT INTO Componenti (GrupOpe, Operatore, Componente, TipoCompo, Denominazione, Indirizzo) VALUES "
        "('Z', 9001, 3, 'SC', 'SCUOLA DI PROVA CON UN NOME MOLTO PIU LUNGO DEL NECESSARIO', 'VIA UNO')");
    // The id gives progressive number 2; parent 10 and component 3 are what CaricaDatiAttivita has
    // to bring into the context.
    Attivita(12, "55", "2018", 2, "CORSO FIGLIO", "I", 10, 3);
    Esegui("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, AnnGest, NumPratica, DenCorso) VALUES "
           "(11, 'Z', 9001, '2018', 'ALTRA', 'DI UN ALTRO PROGETTO')");
    // The qualified name is needed: inside the fixture plain Attivita means the helper method that
    // inserts a row. The activity of pratica ALTRA is left out, so two remain.
    const std::vector<shares::Attivita> elenco = CaricaAttivita(*c);
    ASSERT_EQ(elenco.size(), 2u);
    // Made of progressive number, start year and title; the 0 is the last digit of id 10.
    EXPECT_EQ(elenco[0].Testo(), QStringLiteral("0 - 2018 - TIPO C"));
    EXPECT_EQ(elenco[1].IdAttivita, 12);

    CaricaDatiAttivita(*c, elenco[1]);
    EXPECT_EQ(c->IdAttivita, 12);
    EXPECT_EQ(c->ProgrAttivita, QStringLiteral("2"));
    EXPECT_EQ(c->AnnoInizio, QStringLiteral("2018"));
    EXPECT_EQ(c->DenCorso, QStringLiteral("CORSO FIGLIO"));
    EXPECT_EQ(c->IdCorsoPadre, 10);
    EXPECT_EQ(c->Componente, 3);
    // The name is cut after 35 characters, then type and address follow in full.
    EXPECT_EQ(c->DescrizioneComponente, QStringLiteral("SCUOLA DI PROVA CON UN NOME MOLTO P - SC - VIA UNO"));

    // Going back to an activity without parent or component must wipe the values of the previous
    // choice: the ids become -1 and the description empty.
    CaricaDatiAttivita(*c, elenco[0]);
    EXPECT_EQ(c->IdCorsoPadre, -1);
    EXPECT_EQ(c->Componente, -1);
    EXPECT_TRUE(c->DescrizioneComponente.isEmpty());
    // The space at the front is part of the title.
    EXPECT_EQ(TitoloProgetto(*c), QStringLiteral(" TIPO C"));
}

// The cost items offered per call and window.
TEST_F(ServizioQuote, VociDiCostoPerBandoESportello)
{
    // Macro-voce 62 is admitted for all three calls, so where it is missing from a result below,
    // the filter of the call has removed it.
    Ammetti(12, "2017", 1, {{2, 1}, {20, 1}, {29, 1}, {62, 99}});
    Ammetti(71, "2019", 1, {{2, 1}, {62, 99}});
    Ammetti(30, "2021", 1, {{2, 1}, {62, 99}});
    Ammetti(30, "2021", 2, {{29, 1}});
    Attivita(21, "12", "2017", 1, "A", "C");
    // Activities 22 and 23 are in window 2, while window 1 is the one that admits 2/1 and 62/99
    // for their calls.
    Attivita(22, "71", "2019", 2, "B", "C");
    Attivita(23, "30", "2021", 2, "C", "C");
    auto codici = [](const std::vector<VoceCosto>& voci) {
        std::vector<int> risultato;
        for (const VoceCosto& v : voci) {
            risultato.push_back(v.codice);
        }
        return risultato;
    };
    // Selects the activity through the context, as the loading functions read it from there.
    // CaricaMacroVoci also leaves the window it used in Sportello, so a check of that field refers
    // to the latest call.
    auto macroVoci = [&](long attivita, const char* codDiret, const char* anno) {
        c->IdAttivita = attivita;
        c->CodDiret = QString::fromLatin1(codDiret);
        c->AnnGest = QString::fromLatin1(anno);
        return codici(CaricaMacroVoci(*c));
    };
    // Replaces the approved expenses of activity 21 with the given number of rows, one for each
    // macro-voce from 1 upwards.
    auto speseApprovate = [&](int righe) {
        Esegui("DELETE FROM Corsi_Spese_Approvate");
        for (int i = 1; i <= righe; ++i) {
            db().Esegui(QStringLiteral("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, "
                                       "Cod_VoceCosto, StatoAvanzamentoSpesa) "
                                       "VALUES (21, ?, 1, 18)"),
                        {i});
        }
    };

    // With one approved row, for macro-voce 1, call 12-2017 offers 20 and 29. The second row, for
    // macro-voce 2, brings 2 into the list as well. 62 stays out both times.
    speseApprovate(1);
    EXPECT_EQ(macroVoci(21, "12", "2017"), (std::vector<int>{20, 29}));
    speseApprovate(2);
    EXPECT_EQ(macroVoci(21, "12", "2017"), (std::vector<int>{2, 20, 29}));

    // The call uses the activity's own window 2, so 29, admitted in window 1, does not appear.
    EXPECT_EQ(macroVoci(10, "55", "2018"), (std::vector<int>{2, 62}));
    EXPECT_EQ(c->Sportello, QStringLiteral("2"));
    // Relies on the context left by the call just above, activity 10 of call 55-2018; another
    // macroVoci call in between would change the result.
    EXPECT_EQ(codici(CaricaVoci(*c, 2)), (std::vector<int>{1, 3})); // voce 0 never
    EXPECT_EQ(codici(CaricaVoci(*c, 62)), (std::vector<int>{99}));
    EXPECT_EQ(CaricaVoci(*c, 62).front().Testo(), QStringLiteral("99 - FORFAIT"));

    // Window 1 is used although the activity is in window 2, and 62 is filtered out.
    EXPECT_EQ(macroVoci(22, "71", "2019"), (std::vector<int>{2}));
    EXPECT_EQ(c->Sportello, QStringLiteral("1"));

    // Window 1 again instead of the activity's 2, but without a filter: 62 stays, and 29, admitted
    // in window 2 only, is missing.
    EXPECT_EQ(macroVoci(23, "30", "2021"), (std::vector<int>{2, 62}));
    EXPECT_EQ(c->Sportello, QStringLiteral("1"));
}

// The demo set's cost items admit shares on both demo projects' call windows.
TEST_F(ServizioQuote, IDatiDimostrativiAmmettonoVociPerEntrambiIProgetti)
{
    basedata::AvanzamentoCaricamento avanzamento;
    {
        // The three tables are loaded in one transaction, confirmed after the last of them. The
        // block ends it before the activities are added.
        platform::Transazione transazione(db());
        for (const basedata::TabellaDecodifica& tabella : basedata::ElencoTabelleDecodifica()) {
            // Selected by file name: cost items, their groups and the items admitted per call and
            // window are what the two loading functions need here.
            if (tabella.file == QLatin1String("VOCISPESA.txt") ||
                tabella.file == QLatin1String("GRUPPISPESA.txt") ||
                tabella.file == QLatin1String("VociCostoDirettivaSportello.txt")) {
                basedata::AggTabellaDecodifica(
                    *c, avanzamento, QStringLiteral(ORVALDA_CARTELLA_DEMO "/") + tabella.file, tabella, true);
            }
        }
        transazione.Conferma();
    }
    // Both ids end in 1, so both projects get progressive number 1; both are in window 1 of their
    // call.
    Attivita(1001, "55", "2018", 1, "TECNICHE DI SALDATURA", "C");
    Attivita(2001, "03", "2021", 1, "ORIENTAMENTO", "C");
    struct Progetto
    {
        long attivita;
        const char* codDiret;
        const char* anno;
    };
    for (const Progetto& p : {Progetto{1001, "55", "2018"}, Progetto{2001, "03", "2021"}}) {
        SCOPED_TRACE(p.attivita);
        c->IdAttivita = p.attivita;
        c->CodDiret = QString::fromLatin1(p.codDiret);
        c->AnnGest = QString::fromLatin1(p.anno);
        const std::vector<VoceCosto> macroVoci = CaricaMacroVoci(*c);
        // Has to stop the test when the list is empty, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(macroVoci.empty());
        // A macro-voce that is offered but has no voce would leave the user nothing to choose;
        // only the first one is tried for each project.
        EXPECT_FALSE(CaricaVoci(*c, macroVoci.front().codice).empty());
    }
}
