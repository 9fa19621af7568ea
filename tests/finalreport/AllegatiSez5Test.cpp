/*
 * Checks the annexes of section 5: the lists of recipients and services, the decoding of
 * withdrawals and replacements, the print table with its run of reports, and the statistics
 * summaries. The fixtures fill the database in their constructors. The tests then choose activity,
 * person or dossier through the context, call the free functions and compare the returned rows,
 * the stored values or the last message. The statistics fixture adds its rows on top of the
 * recipients' ones. The two tests on rules take plain values and need no database.
 */
#include "finalreport/AllegatiSez5.h"

#include "PraticaRendiconto.h"
#include "finalreport/AllegatiAnagrafe.h"
#include "schema/Viste.h"

namespace {

using platform::Risposta;

// Activity 10: ANNA (no birth date), BRUNO (withdrawn for a known reason, replaced by CARLA who is
// enrolled in activity 11 only), DARIO (withdrawn for a reason missing from the table, replaces a
// person enrolled nowhere); services for ANNA and BRUNO and one for a tax code with no enrolment.
class AllegatiSez5 : public prova::PraticaRendiconto
{
protected:
    AllegatiSez5()
    {
        Esegui("INSERT INTO RitiroDestinatario (CodMotivo, Descrizione) VALUES ('01', 'RINUNCIA VOLONTARIA')");
        // An empty QVariant leaves the column NULL, which the print table shows as <null>. The
        // insertion order differs from the order by surname (BIANCHI, ROSSI, VERDI), so a missing
        // sort would be noticed.
        Iscrivi(10, "CFANNA", "ROSSI", "ANNA", QVariant(), "N");
        Iscrivi(10, "CFBRUNO", "BIANCHI", "BRUNO", "1980-01-02", "S", "01", "2021-03-04", "CFCARLA");
        Iscrivi(10, "CFDARIO", "VERDI", "DARIO", "1990-05-06", "S", "77", QVariant(), QVariant(), "CFNESSUNO");
        // CARLA belongs to another activity: she must stay out of the lists of activity 10, yet
        // her name must be found when BRUNO's replacement is described.
        Iscrivi(11, "CFCARLA", "NERI", "CARLA", "1985-07-08", "N");
        Servizio(10, "CFANNA", 1, "OR", "ORIENTAMENTO", 4);
        Servizio(10, "CFANNA", 2, "FO", "FORMAZIONE", 40);
        Servizio(10, "CFBRUNO", 1, "OR", "ORIENTAMENTO", 2);
        // No enrolment exists for this tax code, so the row shows what the print does with a
        // service it cannot match to a person.
        Servizio(10, "CFIGNOTO", 1, "OR", "ORIENTAMENTO", 3);
        Servizio(11, "CFCARLA", 1, "OR", "ORIENTAMENTO", 5);
    }
    // The optional values follow the order of the columns. To set a late one, such as the person
    // replaced, the ones before it must be passed as empty QVariants.
    void Iscrivi(int attivita, const char* cf, const char* cognome, const char* nome, const QVariant& nascita,
                 const char* ritirato, const QVariant& motivo = QVariant(), const QVariant& dataRitiro = QVariant(),
                 const QVariant& sostituitoDa = QVariant(), const QVariant& sostituisce = QVariant())
    {
        Esegui("INSERT INTO PersoneIscrizioni (IdAttivita, CodFiscale, Cognome, Nome, DataNascita, Ritirato, "
               "MotivoRitiro, DataRitiro, SostituitoDa, Sostituisce) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {attivita, cf, cognome, nome, nascita, ritirato, motivo, dataRitiro, sostituitoDa, sostituisce});
    }
    void Servizio(int attivita, const char* cf, int progr, const char* codice, const char* descrizione, int ore)
    {
        Esegui("INSERT INTO ServiziDestinatario (IdAttivita, CodFiscale, ProgrServizio, CodServizio, DescServizio, "
               "OreServizio, TipoServizio, FlagServizio) VALUES (?, ?, ?, ?, ?, ?, 'I', 'S')",
               {attivita, cf, progr, codice, descrizione, ore});
    }
    // The print table, one text line per row in key order.
    QStringList TabellaStampa()
    {
        // The order of the columns here is the order of the fields in the expected lines, so a
        // change in one needs the same change in the other. Sorting by the key keeps the
        // comparison free of the order in which rows were written.
        platform::Istruzione q(db(), "SELECT IdAttivita, CodFiscale, ProgrServizio, CodServizio, Cognome, Nome, "
                                     "DataNascita, Ritirato, MotivoRitiroStampa, DataRitiro, SostituitoDaStampa, "
                                     "SostituisceStampa, NumPratica FROM ServiziDestinatarioStampa "
                                     "ORDER BY CodFiscale, ProgrServizio");
        QStringList righe;
        while (q.Avanza()) {
            QStringList campi;
            for (int i = 0; i < q.NumeroColonne(); ++i) {
                // NULL gets its own mark, or it would look the same as an empty text once the
                // fields are joined.
                campi << (q.EnNullo(i) ? QStringLiteral("<null>") : q.Testo(i));
            }
            righe << campi.join('|');
        }
        return righe;
    }
};

} // namespace

// In these rows a button is enabled only when the action is the admitted one and its own rows
// exist. For A, 03, 01 with services but no groups the codes match 3 and 1, so services gives true
// and groups false. With D2 both stay off although both kinds of rows exist.
TEST(RegoleAllegati, AbilitazioneDiServiziEGruppi)
{
    struct Caso
    {
        const char *asse, *misura, *azione;
        bool servizi, gruppi;
        bool attesoServizi, attesoGruppi;
    };
    const Caso casi[] = {
        {"A", "3", "1", true, true, true, true},
        {"A", "03", "01", true, false, true, false}, // codes compare as numbers
        {"A", "3", "1", false, true, false, true},
        {"D2", "3", "1", true, true, false, false},
        {"A", "3", "4", true, true, false, false},
        {"A", "2", "1", true, true, false, false},
        {"A", "", "", true, true, false, false},
    };
    for (const Caso& caso : casi) {
        const finalreport::PulsantiAllegati p =
            finalreport::AbilitaPulsantiAllegati(caso.asse, caso.misura, caso.azione, caso.servizi, caso.gruppi);
        EXPECT_EQ(p.servizi, caso.attesoServizi) << caso.asse << caso.misura << caso.azione;
        EXPECT_EQ(p.gruppi, caso.attesoGruppi) << caso.asse << caso.misura << caso.azione;
    }
}

TEST(RegoleAllegati, LaColonnaUditoreSoloPerMisura3Azione4)
{
    using L = std::array<double, 5>;
    // Exact equality of doubles works because both sides come from the same divisions. The shares
    // add up to about 0.98 with the auditor column and 0.95 without it, so they never exceed the
    // whole width.
    EXPECT_EQ(finalreport::LarghezzeColonneDestinatari("3", "4"), (L{1.0 / 5, 1.0 / 4, 1.0 / 5, 1.0 / 6, 1.0 / 6}));
    EXPECT_EQ(finalreport::LarghezzeColonneDestinatari("03", "4"), (L{1.0 / 5, 1.0 / 4, 1.0 / 5, 1.0 / 6, 1.0 / 6}));
    // Measure 3 alone and action 4 alone are both tried, since only the pair brings the column in.
    // Otherwise its width is 0 and the name columns get larger shares.
    for (const auto& [misura, azione] : {std::pair{"3", "1"}, std::pair{"4", "4"}, std::pair{"", ""}}) {
        EXPECT_EQ(finalreport::LarghezzeColonneDestinatari(misura, azione),
                  (L{1.0 / 5, 1.0 / 3, 1.0 / 4, 1.0 / 6, 0.0}))
            << misura << azione;
    }
}

TEST_F(AllegatiSez5, ElencoPerCognomeConDataMancanteInMezzo)
{
    // The other two keep their own value of the flag, which must come out as an empty cell and not
    // as an S.
    Esegui("UPDATE PersoneIscrizioni SET Uditore = 'S' WHERE CodFiscale = 'CFDARIO'");
    // ANNA without a birth date sorts between BIANCHI and VERDI: the rows after her still come.
    const finalreport::RigheGriglia righe = finalreport::CaricaElencoDestinatari(c.ctx());
    ASSERT_EQ(righe.size(), 3);
    // The first cell of each row is empty. Dates turn from year first to day first, so 1980-01-02
    // becomes 02/01/1980; with day and month both under 13, a swap would show only in this
    // comparison.
    EXPECT_EQ(righe[0], (QStringList{"", "CFBRUNO", "BIANCHI", "BRUNO", "02/01/1980", ""}));
    EXPECT_EQ(righe[1], (QStringList{"", "CFANNA", "ROSSI", "ANNA", "", ""}));
    EXPECT_EQ(righe[2], (QStringList{"", "CFDARIO", "VERDI", "DARIO", "06/05/1990", "S"}));
    // An activity without enrolments gives an empty list.
    c->IdAttivita = 12;
    EXPECT_TRUE(finalreport::CaricaElencoDestinatari(c.ctx()).isEmpty());
}

TEST_F(AllegatiSez5, ServiziEServiziDiGruppo)
{
    // The person is chosen through the context and not by an argument, so this must be set before
    // the calls that follow.
    c->CodFiscaleDestinatario = "CFANNA";
    EXPECT_EQ(finalreport::CaricaServiziDestinatario(c.ctx()),
              (finalreport::RigheGriglia{{"", "1", "OR", "ORIENTAMENTO", "4", "I", "S"},
                                         {"", "2", "FO", "FORMAZIONE", "40", "I", "S"}}));
    EXPECT_TRUE(finalreport::EsistonoServiziDestinatario(c.ctx()));
    EXPECT_FALSE(finalreport::EsistonoServiziDiGruppo(c.ctx()));
    // The rows go in with number 2 before number 1 and must come back sorted. The NULL description
    // becomes an empty cell, and the row of activity 11 must not appear.
    Esegui("INSERT INTO ServiziDiGruppo (IdAttivita, ProgrServizio, CodServizio, DescServizio, OreServizio, "
           "TipoServizio, NumDestServizio) VALUES (10, 2, 'LB', 'LABORATORIO', 12, 'G', 3), "
           "(10, 1, 'GR', NULL, 6, 'G', 2), (11, 1, 'XX', 'ALTRO', 1, 'G', 1)");
    EXPECT_TRUE(finalreport::EsistonoServiziDiGruppo(c.ctx()));
    EXPECT_EQ(finalreport::CaricaServiziDiGruppo(c.ctx()),
              (finalreport::RigheGriglia{{"", "1", "GR", "", "6", "2"}, {"", "2", "LB", "LABORATORIO", "12", "3"}}));
}

TEST_F(AllegatiSez5, DecodificheDelRitiroEDelleSostituzioni)
{
    EXPECT_EQ(finalreport::DescrizioneMotivoRitiro(c.ctx(), "01"), "RINUNCIA VOLONTARIA");
    // A reason missing from the table falls back to its bare code, so the user still sees
    // something.
    EXPECT_EQ(finalreport::DescrizioneMotivoRitiro(c.ctx(), "77"), "77");
    // The current activity is 10 and CARLA is enrolled in 11 only: the search for a name is not
    // limited to the current activity.
    EXPECT_EQ(finalreport::DescrizionePersona(c.ctx(), "CFCARLA"), "CFCARLA - NERI - CARLA");
    EXPECT_EQ(finalreport::DescrizionePersona(c.ctx(), "CFNESSUNO"),
              "CFNESSUNO - Cognome e nome non presenti nella base dati.");

    c->CodFiscaleDestinatario = "CFBRUNO";
    finalreport::DatiDestinatario dati = finalreport::MostraDatiDestinatario(c.ctx());
    // Code, names and descriptions get a leading space, while dates and the withdrawal flag do
    // not. A description that is missing stays fully empty, without the space.
    EXPECT_EQ(dati.codFiscale, " CFBRUNO");
    EXPECT_EQ(dati.cognome, " BIANCHI");
    EXPECT_EQ(dati.dataNascita, "02/01/1980");
    EXPECT_EQ(dati.ritirato, "S");
    EXPECT_EQ(dati.motivazione, " RINUNCIA VOLONTARIA");
    EXPECT_EQ(dati.dataRitiro, "04/03/2021");
    EXPECT_EQ(dati.sostituitoDa, " CFCARLA - NERI - CARLA");
    EXPECT_EQ(dati.sostituisce, "");

    c->CodFiscaleDestinatario = "CFANNA";
    dati = finalreport::MostraDatiDestinatario(c.ctx());
    EXPECT_EQ(dati.dataNascita, "");
    EXPECT_EQ(dati.motivazione, "");
    // The two missing dates differ: the withdrawal date shows a blank mask, the birth date an
    // empty text.
    EXPECT_EQ(dati.dataRitiro, "__/__/____");
    EXPECT_EQ(dati.sostituitoDa, "");

    c->CodFiscaleDestinatario = "CFDARIO";
    dati = finalreport::MostraDatiDestinatario(c.ctx());
    EXPECT_EQ(dati.motivazione, " 77");
    EXPECT_EQ(dati.sostituisce, " CFNESSUNO - Cognome e nome non presenti nella base dati.");
}

TEST_F(AllegatiSez5, TabellaDiStampaDeiPercorsi)
{
    // A leftover of an earlier print, under an activity that is not the current one. It must
    // disappear too, so clearing only the rows of the current activity would not be enough.
    Esegui("INSERT INTO ServiziDestinatarioStampa (IdAttivita, CodFiscale, ProgrServizio, CodServizio, OreServizio, "
           "TipoServizio, FlagServizio) VALUES (99, 'VECCHIO', 1, 'OR', 1, 'I', 'S')");
    Servizio(10, "CFDARIO", 1, "OR", "ORIENTAMENTO", 1);
    c->CodFiscaleDestinatario = "CFBRUNO";
    // "Corrente" takes only the person set in the context, here BRUNO with his single service.
    finalreport::StampaPercorsi(c.ctx(), "Corrente");
    // The table keeps dates with the year first and texts without the leading space, unlike the
    // values shown on screen.
    EXPECT_EQ(TabellaStampa(), (QStringList{"10|CFBRUNO|1|OR|BIANCHI|BRUNO|1980-01-02|S|RINUNCIA VOLONTARIA|"
                                            "2021-03-04|CFCARLA - NERI - CARLA|<null>|P1"}));

    // "Tutti" ignores the chosen person. The table is rebuilt, so BRUNO's row from the previous
    // call appears once and not twice, and CARLA's service stays out because it belongs to
    // activity 11.
    finalreport::StampaPercorsi(c.ctx(), "Tutti");
    EXPECT_EQ(TabellaStampa(),
              (QStringList{"10|CFANNA|1|OR|ROSSI|ANNA|<null>|N|<null>|<null>|<null>|<null>|P1",
                           "10|CFANNA|2|FO|ROSSI|ANNA|<null>|N|<null>|<null>|<null>|<null>|P1",
                           "10|CFBRUNO|1|OR|BIANCHI|BRUNO|1980-01-02|S|RINUNCIA VOLONTARIA|2021-03-04|"
                           "CFCARLA - NERI - CARLA|<null>|P1",
                           // The table's 50 characters cut the description of a person enrolled nowhere.
                           "10|CFDARIO|1|OR|VERDI|DARIO|1990-05-06|S|77|<null>|<null>|"
                           "CFNESSUNO - Cognome e nome non presenti nella base|P1",
                           // A service without its enrolment keeps the personal fields empty.
                           "10|CFIGNOTO|1|OR|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|P1"}));
}

TEST_F(AllegatiSez5, TuttiChiedeDelNumeroDiSchedeEStampaOgniIscritto)
{
    // No one is enrolled in activity 12. The question is still asked, with 0 sheets, and a Yes
    // gives 0 without calling the print.
    c->IdAttivita = 12;
    int chiamate = 0;
    const auto stampa = [&](const QString&) { return ++chiamate > 0; };
    c.messaggi.Rispondi(Risposta::Si);
    EXPECT_EQ(finalreport::StampaPercorsiTutti(c.ctx(), stampa), 0);
    EXPECT_EQ(c.messaggi.Ultimo().testo.toStdString(),
              "l'Anteprima di stampa non è disponibile per questa funzionalità.\r\nConfermando l'operazione "
              "verrà effettuata la stampa (direttamente su carta) di numero 0 schede.\r\nProseguire?");
    EXPECT_EQ(c.messaggi.Ultimo().pulsanti, platform::Pulsanti::SiNo);
    EXPECT_EQ(chiamate, 0);

    c->IdAttivita = 10;
    c.messaggi.Rispondi(Risposta::No);
    // A refusal gives -1, distinct from the 0 of a confirmed run with nothing to print. The print
    // table is still empty, so it is filled only after the answer.
    EXPECT_EQ(finalreport::StampaPercorsiTutti(c.ctx(), stampa), -1);
    EXPECT_TRUE(TabellaStampa().isEmpty());

    // The second report fails: the third still prints, and the user learns how many did.
    QStringList stampati;
    c.messaggi.Rispondi(Risposta::Si);
    EXPECT_EQ(finalreport::StampaPercorsiTutti(c.ctx(),
                                               [&](const QString& cf) {
                                                   // The second report leaves this flag false. It must
                                                   // be true again when the third one starts, so the
                                                   // loop has to set it before each report.
                                                   EXPECT_TRUE(c->StampaEseguita);
                                                   stampati << cf;
                                                   if (stampati.size() == 2) {
                                                       c->StampaEseguita = false;
                                                   }
                                                   return stampati.size() != 2;
                                               }),
              2);
    // The order is by tax code and not by surname, which would put BRUNO first.
    EXPECT_EQ(stampati, (QStringList{"CFANNA", "CFBRUNO", "CFDARIO"}));
    EXPECT_EQ(c.messaggi.Ultimo().testo, "Stampa incompleta: sono state stampate 2 schede su 3.");
    // Two services of ANNA, one of BRUNO and one of the person without enrolment make 4 rows.
    // DARIO has no service and is printed all the same, because the sheets follow the enrolments
    // and not the rows of the table.
    EXPECT_EQ(TabellaStampa().size(), 4);
}

TEST_F(AllegatiSez5, CriteriSelezionatiTraSpazi)
{
    c->DataDetermina = "20/05/2018";
    // The leading zero is there to be dropped: 055 must be shown as 55.
    c->CodDiret = "055";
    const finalreport::CriteriAllegati criteri = finalreport::MostraCriteriSelezionati(c.ctx());
    EXPECT_EQ(criteri.numPratica, " P1 ");
    EXPECT_EQ(criteri.direttiva, " 55 ");
    EXPECT_EQ(criteri.dataDetermina, " 20/05/2018 ");
    // The project title gets a space only in front, while the other criteria have one on both
    // sides.
    EXPECT_EQ(criteri.progetto, " CORSO UNO");
    // The title is looked up by dossier number, and an unknown number gives an empty text without
    // any space.
    c->NumPratica = "ALTRA";
    EXPECT_EQ(finalreport::MostraCriteriSelezionati(c.ctx()).progetto, "");
}

TEST_F(AllegatiSez5, RoutineSenzaChiamanteDelRiconosciuto)
{
    // Two shares of the same document number and activity, told apart by their code: the update of
    // share 5 must leave the 8 of share 6 alone.
    Esegui("INSERT INTO QuoteParte (CodGiustificativo, GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, "
           "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, ImportoRiconosciuto) "
           "VALUES (5, 'Z', 9001, '000001', 10, 1, 1, 100, 7), (6, 'Z', 9001, '000001', 10, 1, 2, 50, 8)");
    // The amount arrives as typed, with a decimal comma: "99,5" is stored as 99.5.
    finalreport::AggiornaQuotaParteRiconosciuto(c.ctx(), 5, "99,5", "3");
    EXPECT_EQ(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = 5").toDouble(), 99.5);
    EXPECT_EQ(Valore("SELECT NumDocVidimati FROM QuoteParte WHERE CodGiustificativo = 5").toInt(), 3);
    EXPECT_EQ(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = 6").toDouble(), 8.0);
    // Empty texts write NULL and not zero, so the amount goes back to not recognised.
    finalreport::AggiornaQuotaParteRiconosciuto(c.ctx(), 5, "", "");
    EXPECT_FALSE(Valore("SELECT ImportoRiconosciuto FROM QuoteParte WHERE CodGiustificativo = 5").isValid());
    // No share chosen: nothing changes.
    finalreport::AggiornaQuotaParteRiconosciuto(c.ctx(), 0, "1", "1");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM QuoteParte WHERE ImportoRiconosciuto = 1").toInt(), 0);

    EXPECT_TRUE(finalreport::ControllaImportoRiconosciuto(c.ctx(), "", 10));
    // The limit itself is allowed: 10,00 against 10 passes without a message and 10,01 is the
    // first value refused. An empty text passes as well.
    EXPECT_TRUE(finalreport::ControllaImportoRiconosciuto(c.ctx(), "10,00", 10));
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    EXPECT_FALSE(finalreport::ControllaImportoRiconosciuto(c.ctx(), "10,01", 10));
    EXPECT_EQ(c.messaggi.Ultimo().testo,
              "L'importo riconosciuto non puo' superare l'importo assegnato alla quota parte.");
}

// The statistics annex: reported activities, the kind of their action and their statistics.
class AllegatoStatistico : public AllegatiSez5
{
protected:
    AllegatoStatistico()
    {
        // Activity 12 joins the same dossier, so two reported activities can be listed together.
        // Activity 11 is left out of the update below and must not be listed.
        Attivita(12, "P1", 3, "CORSO TRE");
        Esegui("UPDATE Corsi SET Rendicontato = 'S', ProgrAccorp = 0, CodMisura = '02', DataInizio = '2021-01-10', "
               "DataFine = '2021-06-30' WHERE IdAttivita IN (10, 12)");
        // This action has no row in the table Azione, unlike that of activity 10. It shows that an
        // activity is not lost when its action cannot be decoded.
        Esegui("UPDATE Corsi SET CodAzione = '09' WHERE IdAttivita = 12");
        Esegui("INSERT INTO Azione (CodAsse, CodMisura, CodAzione, AnnGest, Descrizione, Cod_Tat) "
               "VALUES ('A', '02', '01', '2018', 'AZIONE', '3')");
        Esegui("INSERT INTO TitStudio (TitoloStudio, Descrizione) VALUES ('03', 'DIPLOMA')");
        Esegui("INSERT INTO CorsiSintSogg (IdAttivita, Sesso, Qta) VALUES (10, 'M', 4), (10, 'F', 5), (11, 'M', 1)");
        // Code 99 is missing from TitStudio on purpose, to see a summary row without a
        // description.
        Esegui("INSERT INTO CorsiSintTitStudio (IdAttivita, TitoloStudio, Qta) VALUES (10, '03', 9), (10, '99', 1)");
    }
};

TEST_F(AllegatoStatistico, AttivitaRendicontateAncheSenzaAzione)
{
    const std::vector<finalreport::AttivitaAllegato> attivita = finalreport::CaricaProgetti(c.ctx());
    ASSERT_EQ(attivita.size(), 2u);
    EXPECT_EQ(attivita[0].idAttivita, 10);
    EXPECT_EQ(attivita[0].voce, "1 - 2018 - 0 - CORSO UNO");
    EXPECT_EQ(attivita[1].idAttivita, 12);
    EXPECT_EQ(finalreport::LeggiTipoAzione(c.ctx(), 10), "3");
    // A missing action and, on the next line, a missing activity both give an empty kind, so the
    // caller cannot tell the two apart.
    EXPECT_EQ(finalreport::LeggiTipoAzione(c.ctx(), 12), "");
    EXPECT_EQ(finalreport::LeggiTipoAzione(c.ctx(), 999), "");
    const finalreport::DateAttivita date = finalreport::MostraDateProgetto(c.ctx(), 10);
    EXPECT_EQ(date.inizio, "10/01/2021");
    EXPECT_EQ(date.fine, "30/06/2021");
}

TEST_F(AllegatoStatistico, SintesiPerQueryConDescrizioniMancantiVuote)
{
    // Women come first although the men were inserted first, and the quantity stored under
    // activity 11 must not be mixed in.
    EXPECT_EQ(finalreport::AggiornaSintesi(c.ctx(), "QryCorsiSintSogg", 10),
              (finalreport::RigheGriglia{{"10", "Femmine", "F", "5"}, {"10", "Maschi", "M", "4"}}));
    // The row with the unknown code stays, with an empty description. Dropping it would take its
    // quantity out of the annex without notice.
    EXPECT_EQ(finalreport::AggiornaSintesi(c.ctx(), "QryCorsiSintTitStudio", 10),
              (finalreport::RigheGriglia{{"10", "DIPLOMA", "03", "9"}, {"10", "", "99", "1"}}));
    EXPECT_TRUE(finalreport::AggiornaSintesi(c.ctx(), "QryCorsiSintCitt", 10).isEmpty());
    // Corsi does hold activity 10, but it is not one of the summaries, so the result is empty.
    EXPECT_TRUE(finalreport::AggiornaSintesi(c.ctx(), "Corsi", 10).isEmpty());
}

TEST_F(AllegatoStatistico, LeVisteDelleSintesiNasconoSuUnaBaseCheNonLeHa)
{
    // The names come from the same list the program uses, so a summary added there is covered
    // without touching this test. The plain DROP also expects every view to exist at the start.
    for (const finalreport::QuerySintesi& sintesi : finalreport::QuerieSintesi()) {
        db().Esegui(QStringLiteral("DROP VIEW %1").arg(QLatin1String(sintesi.nome)));
    }
    schema::CreaVisteMancanti(db());
    for (const finalreport::QuerySintesi& sintesi : finalreport::QuerieSintesi()) {
        EXPECT_TRUE(db().EsisteVista(QLatin1String(sintesi.nome))) << sintesi.nome;
        // The column names come from the list as well, which ties each entry to the view that is
        // created for it.
        platform::Istruzione q(db(), QStringLiteral("SELECT IdAttivita, \"%1\", \"%2\", Qta FROM %3")
                                         .arg(QLatin1String(sintesi.descrizione), QLatin1String(sintesi.codice),
                                              QLatin1String(sintesi.nome)));
        EXPECT_EQ(q.NumeroColonne(), 4);
    }
}
