/*
 * Stages small import files and checks what the document lines leave behind: typed columns,
 * ERRORE, counters, error windows and the way a load ends. The fixture hands the given lines to
 * the shared preparation, sets the starting count and calls the staging function on its run
 * object; the tests then read GIUSTIFICATIVI_PROVV back with SQL and look at the recorded windows
 * and messages. State and options come from the fixture, so a test that loads more than once also
 * checks that rows of the load before are gone.
 */
#include "exchange/StagingGiustificativi.h"

#include "ImportazioneDiProva.h"
#include "exchange/DialogoImportazione.h"
#include "exchange/RigheProvvisorie.h"
#include "support/FinestreDiProva.h"

namespace {

using exchange::SceltaErrore;
using prova::RigaA;

class Staging : public prova::ImportazioneDiProva
{
protected:
    // Returns what the staging returns: false when the user blocks the load or an error ends it.
    // Refused lines alone leave it true.
    bool Carica(const QStringList& righe, bool fermaSuErrore = false)
    {
        // The count is set after the preparation, so the run starts from elaborate whatever the
        // preparation leaves in the state.
        PreparaStaging(righe, fermaSuErrore);
        // What the stages before added to the rows processed.
        stato.contatori.NumRigheElaborate = elaborate;
        return exchange::Carica_Dati_In_Appoggio_Giustificativi(corsa);
    }
    qint64 elaborate = 0;
    // Gives one text per row, columns joined by "|", in file order. colonne goes into the SQL as
    // it stands, so it may hold expressions such as typeof(Operatore).
    QStringList Righe(const QString& colonne = QStringLiteral("NUM_RIGA, ERRORE"))
    {
        return RigheQuery("SELECT " + colonne + " FROM GIUSTIFICATIVI_PROVV ORDER BY NUM_RIGA");
    }
};

// Each case is one line of the file: the positions changed, and either the line's ERRORE or the
// value stored in the column (NULL as "<NULL>").
TEST_F(Staging, RegolePerPosizione)
{
    struct Caso
    {
        std::map<int, QString> cambi;
        const char* errore;
        // Null when only ERRORE is checked; otherwise a column or an SQL expression over the row,
        // compared as text with valore.
        const char* colonna;
        const char* valore;
    };
    // 250 characters go in and 200 are stored without an error: a long Riferimento is cut, whereas
    // a Descrizione of 201 is refused.
    const QString lungo250 = QString(250, 'R');
    // The number opening an error is the refused position. Blanks are not treated alike: " 071"
    // passes at 2 and " b " is stored as B at 4, but "2016 " fails at 3. Position 18 depends on 9:
    // with type 2 an empty or zero amount is stored as NULL and "x" gets the same error as "5",
    // while under the default type "x" gets the format error. Position 21 takes ten characters,
    // not eleven, but also the exact text NON APPLICABILE.
    const std::vector<Caso> casi = {
        {{{2, "72"}}, "2- Direttiva non corretta", "GrupOpe", "<NULL>"},
        {{{2, " 071"}}, nullptr, "GrupOpe", "A"},
        {{{2, "x"}}, "2- Direttiva non corretta", nullptr, nullptr},
        {{{3, "2016 "}}, "3- AnnoGestione non corretto", nullptr, nullptr},
        {{{4, " b "}}, nullptr, "GrupOpe", "B"},
        {{{4, "E"}}, "4- Gruppo operatore non corretto", nullptr, nullptr},
        {{{5, "123456"}}, "5- Operatore non corretto.", nullptr, nullptr},
        {{{5, "12.5"}}, "5- Operatore non corretto.", nullptr, nullptr},
        {{{5, "12345"}}, nullptr, "Operatore", "12345"},
        {{{6, "12/2016 "}}, "6- Numero pratica non corretto", nullptr, nullptr},
        {{{7, "3"}}, "7- Progressivo file non corretto", nullptr, nullptr},
        {{{7, "x"}}, "7- Progressivo file non corretto", nullptr, nullptr},
        {{{8, "12345"}}, "8- Progressivo giustificativo non corretto.", nullptr, nullptr},
        {{{8, "00012A"}}, "8- Progressivo giustificativo non corretto.", nullptr, nullptr},
        {{{9, "4"}}, "9- Nota di Accredito non ammessa in un tipo #A#", "ProgrGiustificativo", "000001"},
        {{{9, ""}}, "9- Tipo giustificativo non corretto o assente.", nullptr, nullptr},
        {{{9, "X"}}, "9- Tipo giustificativo non corretto.", "TipoGiustif", "<NULL>"},
        {{{10, QString(21, 'N')}}, "10- Descrizione (obbligatria) assente.", nullptr, nullptr},
        {{{10, ""}}, nullptr, "NumFattura", ""},
        {{{11, ""}}, nullptr, "Data", "<NULL>"},
        {{{11, "03/15/2023"}}, "11- Formato data errato.", nullptr, nullptr},
        {{{12, QString(201, 'D')}}, "12- Descrizione troppo lunga.", nullptr, nullptr},
        {{{13, "13/2023"}}, "13- Formato Mese Riferimento errato.", nullptr, nullptr},
        {{{13, "03/2023"}}, nullptr, "MeseRiferimento", "03/2023"},
        {{{14, "   "}}, "14- Riferimento (obbligatrio) assente.", nullptr, nullptr},
        {{{14, lungo250}}, nullptr, "length(Riferimento)", "200"},
        {{{15, ""}}, "15- Riferimento cod. fisc. assente.", nullptr, nullptr},
        {{{15, "1234567890A"}}, "15- Riferimento cod. fisc. errato.", nullptr, nullptr},
        {{{15, "1234567890123"}}, "15- Cod. fiscale/p. iva del Riferimento non corretto.", nullptr, nullptr},
        {{{15, "RSSMRA80A01H501U"}}, nullptr, "Riferimento_CodFisc", "RSSMRA80A01H501U"},
        {{{16, ""}}, nullptr, "DataQuietanza", "<NULL>"},
        {{{17, "-1"}}, "17- Importo Imponibile Tot Euro minore di 0.", nullptr, nullptr},
        {{{17, ""}}, "17- Importo Imp.Tot assente o non corretto.", nullptr, nullptr},
        {{{17, "12,50"}}, "17- Importo Imp.Tot assente o non corretto.", nullptr, nullptr},
        {{{17, "1234.5"}}, nullptr, "ImponibileTotEuro", "1234.5"},
        {{{9, "2"}, {18, ""}}, nullptr, "IVATotEuro", "<NULL>"},
        {{{9, "2"}, {18, "0.00"}}, nullptr, "IVATotEuro", "<NULL>"},
        {{{9, "2"}, {18, "5"}}, "18- Tipo Giust=2 L'importo IVA Tot. deve essere vuoto.", nullptr, nullptr},
        {{{9, "2"}, {18, "x"}}, "18- Tipo Giust=2 L'importo IVA Tot. deve essere vuoto.", nullptr, nullptr},
        {{{18, "x"}}, "18- L'importo IVA Tot. Euro non è nel formato corretto.", nullptr, nullptr},
        {{{19, ""}}, nullptr, "AltriOneriEuro", "<NULL>"},
        {{{19, "-1"}}, "19- ImportoAltriOneri non puo' essere negativo.", nullptr, nullptr},
        {{{19, "a"}}, "19- ImportoAltriOneri formato scorretto.", nullptr, nullptr},
        {{{20, "12"}}, "20- Modalità di pagamento non corretta.", nullptr, nullptr},
        {{{20, "X"}}, "20- Modalità pagamento non corretta.", nullptr, nullptr},
        {{{20, ""}}, nullptr, "CodPag", "<NULL>"},
        {{{21, "NON APPLICABILE"}}, nullptr, "AltroPag", "NON APPLICABILE"},
        {{{21, "1234567890"}}, nullptr, "AltroPag", "1234567890"},
        {{{21, "12345678901"}}, "21- Modalità di pagamento alternativa scorretta", nullptr, nullptr},
        {{{21, " NON APPLICABILE"}}, "21- Modalità di pagamento alternativa scorretta", nullptr, nullptr},
        {{{22, "E"}}, "22- Gruppo operatore partner errato", nullptr, nullptr},
        {{{23, "x"}}, "23- Operatore partner non corretto.", nullptr, nullptr},
        {{{24, "ZZ0001"}}, "24- Codice comune Sede non corretto.", nullptr, nullptr},
        {{{25, ""}}, nullptr, "CAPSede", "<NULL>"},
        {{{25, "1010"}}, "25- CAP Sede non corretto.", nullptr, nullptr},
        {{{26, ""}}, "26- Indirizzo Sede non corretto.", nullptr, nullptr},
        {{{27, "01234"}}, "27- Prefisso Sede non corretto.", nullptr, nullptr},
        {{{27, ""}}, nullptr, "PrefSede", ""},
        {{{28, ""}}, "28- Telefono Sede non corretto.", nullptr, nullptr},
        {{{29, "011 123456"}}, nullptr, "FaxSede || '|' || PrefFaxSede", "011 123456|011"},
        {{{29, ""}}, nullptr, "PrefFaxSede", "<NULL>"},
        {{{29, "011-123"}}, "29- Numero Fax Sede non corretto.", nullptr, nullptr},
        {{{30, ""}}, "30- Riferimento Sede non corretto.", nullptr, nullptr},
        {{{31, "a@b"}}, "31- E-mail Sede non corretto.", nullptr, nullptr},
        {{{31, "Mail"}}, nullptr, "EmailSede", "Mail"},
    };
    // Each line that passes gives a document of its own: a second line of one document is refused.
    std::vector<std::map<int, QString>> cambi;
    for (std::size_t i = 0; i < casi.size(); ++i) {
        cambi.push_back(casi[i].cambi);
        // A passing case gets number 900000 plus its index: the second case, index 1, becomes
        // 900001. Refused cases may share the default number, because a refused line does not
        // reserve its document.
        if (casi[i].errore == nullptr && !cambi.back().contains(8)) {
            cambi.back()[8] = QStringLiteral("%1").arg(900000 + i, 6, 10, QLatin1Char('0'));
        }
    }
    QStringList righe{prova::RigaZ()};
    for (const auto& cambio : cambi) {
        righe << RigaA(cambio);
    }
    ASSERT_TRUE(Carica(righe));
    for (std::size_t i = 0; i < casi.size(); ++i) {
        const Caso& caso = casi[i];
        const qint64 numeroRiga = static_cast<qint64>(i) + 2;
        SCOPED_TRACE(RigaA(cambi[i]).toStdString());
        // For a passing line the invalid variant becomes a null string, and fromUtf8 of a null
        // pointer gives one too, so the two compare equal.
        const QVariant errore =
            Valore("SELECT ERRORE FROM GIUSTIFICATIVI_PROVV WHERE NUM_RIGA = ?", {numeroRiga});
        EXPECT_EQ(errore.isValid() ? errore.toString() : QString(), QString::fromUtf8(caso.errore));
        if (caso.colonna != nullptr) {
            // The column is written into the SQL because a bound parameter would be taken as a
            // value; only the line number is bound. Refused lines must have a row as well: type
            // "4" fails at 9 and still keeps document number 000001.
            platform::Istruzione s(db(),
                                   QStringLiteral("SELECT %1 FROM GIUSTIFICATIVI_PROVV WHERE NUM_RIGA = ?")
                                       .arg(QString::fromUtf8(caso.colonna)));
            s.Lega(1, numeroRiga);
            ASSERT_TRUE(s.Avanza());
            EXPECT_EQ(s.EnNullo(0) ? QStringLiteral("<NULL>") : s.Testo(0), QString::fromUtf8(caso.valore));
            s.Reimposta();
        }
    }
    // Refused lines count in both counters, the Z line in neither.
    EXPECT_EQ(stato.contatori.NumRecordA, static_cast<qint64>(casi.size()));
    EXPECT_EQ(stato.contatori.NumRigheElaborate, static_cast<qint64>(casi.size()));
    EXPECT_TRUE(opzioni.errori.empty());
}

TEST_F(Staging, RigaValidaConIValoriTipizzati)
{
    ASSERT_TRUE(Carica({RigaA()}));
    // typeof shows the storage class, which the joined text would hide, as 1 and '1' print alike.
    // Empty positions do not all end the same way: the fax is stored as an empty text, its prefix
    // as NULL. IMPORTABILE is 0 even for this valid line.
    EXPECT_EQ(Righe("NUM_RIGA, IMPORTABILE, ERRORE, GrupOpe, typeof(Operatore), ProgrGiustificativo, "
                    "typeof(TipoGiustif), NumFattura, Data, Descrizione, MeseRiferimento, Riferimento, "
                    "DataQuietanza, typeof(ImponibileTotEuro), IVATotEuro, AltriOneriEuro, CodPag, AltroPag, "
                    "GrupOpePartner, OperatorePartner, CodComSede, CAPSede, IndirSede, PrefSede, TelSede, "
                    "FaxSede, PrefFaxSede, RiferimentoSede, EmailSede, Accredito_ProgrGiustificativo"),
              QStringList{"1|0|<NULL>|A|integer|000001|integer|F-1|2023-03-15|CANCELLERIA||FORNITORE SRL|"
                          "2023-03-20|real|22.0|0.0|1||A|123|001272|10100|VIA ROMA 1|011|1234567||<NULL>|"
                          "MARIO ROSSI|info@esempio.it|<NULL>"});
}

// NUM_RIGA is the place of the line in the file, so empty, blank, B and C lines move it on without
// leaving a row. Of the eight lines below, the documents stand on 5, behind two leading spaces,
// and on 7.
TEST_F(Staging, NumeroRigaContaOgniRiga)
{
    // Rows of an earlier run go first, credit-note rows included.
    Esegui("INSERT INTO GIUSTIFICATIVI_PROVV (NUM_RIGA, IMPORTABILE, TipoGiustif) VALUES (1, 1, 4)");
    elaborate = 5;
    ASSERT_TRUE(Carica({prova::RigaZ(), "", "   ", "#B#,#x#", "  " + RigaA(), "#C#,#y#",
                        RigaA({{8, "000002"}}), prova::RigaZ()}));
    EXPECT_EQ(Righe("NUM_RIGA, ProgrGiustificativo"), (QStringList{"5|000001", "7|000002"}));
    EXPECT_EQ(stato.contatori.NumRecordA, 2);
    // Grows by the document lines, not by the eight lines read: 5 + 2 = 7.
    EXPECT_EQ(stato.contatori.NumRigheElaborate, 7);

    // A file without document lines leaves the table empty and the count as it was.
    elaborate = 7;
    ASSERT_TRUE(Carica({prova::RigaZ(), prova::RigaZ()}));
    EXPECT_TRUE(Righe().isEmpty());
    EXPECT_EQ(stato.contatori.NumRigheElaborate, 7);
}

TEST_F(Staging, FinestraDiErroreUnaVoltaPerRigaRifiutata)
{
    const QStringList righe{prova::RigaZ(), RigaA({{2, "72"}}), RigaA(), RigaA({{8, "000003"}, {17, "-1"}})};
    ASSERT_TRUE(Carica(righe, false));
    EXPECT_TRUE(opzioni.errori.empty());

    ASSERT_TRUE(Carica(righe, true));
    ASSERT_EQ(opzioni.errori.size(), 2u);
    // Up to position 8 the key is the line's own field, after it the document number staged.
    EXPECT_EQ(opzioni.errori[0],
              "La riga 2 con chiave 000001\r\npresenta il seguente errore:\r\n\r\n"
              "<<Direttiva non corretta>>\r\n\r\n"
              "Per ARRESTARE l'importazione premere 'Blocca'\r\n"
              "Per procedere e VISUALIZZARE gli eventuali successivi messaggi di errore "
              "premere 'Sì'\r\n"
              "Per PROCEDERE senza visualizzare gli eventuali successivi messaggi di errore "
              "premere 'No'");
    EXPECT_TRUE(
        opzioni.errori[1].startsWith("La riga 4 con chiave 000003\r\npresenta il seguente errore:\r\n\r\n"
                                     "<<Importo Imponibile Tot Euro minore di 0.>>\r\n"));
    // With no choice queued the run goes on past both windows and the flag stays set.
    EXPECT_TRUE(stato.FermaSuErrore);
    EXPECT_EQ(Righe(), (QStringList{"2|2- Direttiva non corretta", "3|<NULL>",
                                    "4|17- Importo Imponibile Tot Euro minore di 0."}));

    // "No" at the first error: the rest of the run shows none.
    opzioni.errori.clear();
    opzioni.scelte = {SceltaErrore::No};
    ASSERT_TRUE(Carica(righe, true));
    EXPECT_EQ(opzioni.errori.size(), 1u);
    EXPECT_FALSE(stato.FermaSuErrore);
    EXPECT_EQ(Righe().size(), 3);
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
}

// A document the file gives twice (the same operator and number in the exporting installation)
// would be merged twice: the later line is refused, naming the first; a first line refused on a
// field does not hold the document back.
TEST_F(Staging, DocumentoRipetutoNelFile)
{
    const QStringList righe{prova::RigaZ(),
                            RigaA(),
                            RigaA(),
                            RigaA({{8, "000002"}}),
                            RigaA({{4, " a "}, {12, "ALTRA DESCRIZIONE"}}),
                            RigaA({{5, "124"}}),
                            RigaA({{8, "000003"}, {11, "x"}}),
                            RigaA({{8, "000003"}}),
                            prova::RigaZ()};
    ASSERT_TRUE(Carica(righe, true));
    EXPECT_EQ(Righe(), (QStringList{"2|<NULL>", "3|8- Giustificativo già presente nel file alla riga 2.", "4|<NULL>",
                                    "5|8- Giustificativo già presente nel file alla riga 2.", "6|<NULL>",
                                    "7|11- Formato data errato.", "8|<NULL>"}));
    ASSERT_EQ(opzioni.errori.size(), 3u);
    EXPECT_TRUE(opzioni.errori[0].startsWith("La riga 3 con chiave 000001\r\npresenta il seguente errore:\r\n\r\n"
                                             "<<Giustificativo già presente nel file alla riga 2.>>\r\n"));
    // Each run starts afresh.
    ASSERT_TRUE(Carica({RigaA({{8, "000002"}})}));
    EXPECT_EQ(Righe(), QStringList{"1|<NULL>"});
}

TEST_F(Staging, BloccoAllaTerzaRigaRifiutata)
{
    opzioni.scelte = {SceltaErrore::Si, SceltaErrore::Si, SceltaErrore::Blocca};
    EXPECT_FALSE(
        Carica({RigaA({{2, "1"}}), RigaA(), RigaA({{3, "1"}}), RigaA({{4, "E"}}), RigaA(), RigaA({{5, "x"}})},
               true));
    EXPECT_EQ(opzioni.errori.size(), 3u);
    EXPECT_EQ(Righe(),
              (QStringList{"1|2- Direttiva non corretta", "2|<NULL>", "3|3- AnnoGestione non corretto"}));
    supporto::ExpectMessaggio(c.messaggi, "L'importazione è stata annullata.", "TORVEXIN",
                              platform::Icona::Nessuna);
    EXPECT_EQ(c.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(stato.MessaggioBloccoImport, exchange::BloccaImport);
}

TEST_F(Staging, TrappolaDiErrore)
{
    const QString troppi = prova::Riga(QStringList(52, "A"));
    const QString testo = "Carica_Dati_In_Appoggio_Giustificativi - 9 - Record con più di 51 campi\r\n"
                          "Impossibile continuare l'operazione.";
    EXPECT_FALSE(Carica({RigaA(), troppi, RigaA()}));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
    supporto::ExpectMessaggio(c.messaggi, testo, "TORVEXIN", platform::Icona::Critico);
    EXPECT_EQ(Righe(), QStringList{"1|<NULL>"});

    // In debug mode "resume" and one more try, then the same ending.
    supporto::ContestoDiProva debug({QStringLiteral("DEBUG")});
    // The open database is moved to the debug context for this run and handed back at the end, so
    // one context holds it at a time. State, options and viewer are shared with the first run.
    debug->DatabaseAperto = std::move(c->DatabaseAperto);
    debug->CodDiret = c->CodDiret;
    debug->AnnGest = c->AnnGest;
    exchange::CorsaImportazione corsaDebug{*debug, stato, opzioni, visualizzatore};
    // Carica works on the fixture's own run object, so the file and the state fields are set by
    // hand for the debug run.
    Prepara(ScriviFile({troppi}));
    stato.NumPraticaImport = QStringLiteral("12/2016");
    stato.NumProgrImport = 2;
    EXPECT_FALSE(exchange::Carica_Dati_In_Appoggio_Giustificativi(corsaDebug));
    // The record fails again on the one retry, hence the same text before and after "resume".
    ASSERT_EQ(debug.messaggi.Mostrati().size(), 3u);
    EXPECT_EQ(debug.messaggi.Mostrati()[0].testo, testo);
    EXPECT_EQ(debug.messaggi.Mostrati()[1].testo, "resume");
    EXPECT_EQ(debug.messaggi.Mostrati()[2].testo, testo);
    c->DatabaseAperto = std::move(debug->DatabaseAperto);
}

// The insert binds again only the values that changed from the line before: every row must be the
// one its line stages alone, whatever came before it (a refused line leaves most columns NULL).
TEST_F(Staging, OgniRigaComeSeFosseSola)
{
    const QStringList righe = {
        RigaA(),
        RigaA({{25, ""}, {29, "011 123456"}, {19, ""}, {8, "000002"}}),
        RigaA({{2, "72"}}),
        RigaA({{8, "000003"}}),
        RigaA({{11, "29/02/2024"}, {16, "01/01/0001"}, {4, " f"}, {5, "-0012"}, {17, "0.1"}, {19, "-0.00"}}),
        RigaA({{8, "000006"}, {9, "2"}, {10, ""}, {11, ""}, {13, "03/2023"}, {18, ""}, {22, "b"}}),
        RigaA({{8, "000007"}, {12, "Caff\u00E8 \u20AC 5"}, {17, "123456789012345678"}, {18, "-0.5"}, {31, "Mail"}}),
        RigaA({{11, "29/02/2023"}}),
        RigaA({{4, "\u00E0"}}),
        RigaA({{8, "000010"}}),
    };
    QStringList colonne;
    // Columns come from the enum, so one added between the two ends is compared too. NUM_RIGA must
    // stay outside this range, as it is 1 for a line loaded alone.
    for (int posto = static_cast<int>(exchange::ColonnaProvv::ERRORE);
         posto < static_cast<int>(exchange::ColonnaProvv::FineColonneProvv); ++posto) {
        // Tells NULL from an empty text and the integer 1 from the text '1'. quote(NULL) gives the
        // word NULL, so the joined text does not become NULL itself.
        colonne << QStringLiteral("typeof(%1) || ':' || quote(%1)")
                       .arg(exchange::NomeColonnaProvv(static_cast<exchange::ColonnaProvv>(posto)));
    }
    const QString elenco = colonne.join(QStringLiteral(", "));
    ASSERT_TRUE(Carica(righe));
    const QStringList insieme = Righe(elenco);
    ASSERT_EQ(insieme.size(), righe.size());
    for (qsizetype i = 0; i < righe.size(); ++i) {
        SCOPED_TRACE(righe[i].toStdString());
        ASSERT_TRUE(Carica({righe[i]}));
        EXPECT_EQ(Righe(elenco), QStringList{insieme[i]});
    }

    // The odd forms of the fifth line, as the rules read them.
    ASSERT_TRUE(Carica(righe));
    // "-0012" is stored as the integer -12, and "-0.00" is not taken as negative at position 19.
    EXPECT_EQ(
        RigheQuery("SELECT NUM_RIGA, ERRORE, Data, DataQuietanza, GrupOpe, typeof(Operatore), Operatore, "
                   "typeof(ImponibileTotEuro), ImponibileTotEuro, typeof(AltriOneriEuro) "
                   "FROM GIUSTIFICATIVI_PROVV WHERE NUM_RIGA = 5"),
        QStringList{"5|<NULL>|2024-02-29|0001-01-01|F|integer|-12|real|0.1|real"});
    EXPECT_EQ(
        RigheQuery("SELECT NUM_RIGA, ERRORE, GrupOpe FROM GIUSTIFICATIVI_PROVV WHERE NUM_RIGA IN (8, 9) "
                   "ORDER BY NUM_RIGA"),
        (QStringList{"8|11- Formato data errato.|A", "9|4- Gruppo operatore non corretto|<NULL>"}));
}

} // namespace
