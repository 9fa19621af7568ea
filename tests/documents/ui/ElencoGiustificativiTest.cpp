/*
 * Exercises one list window in its two modes: the register (DaMain), which browses, edits and
 * deletes documents, and the picker (Cerca), which hands one document back to a caller. Choices,
 * saved keys and outcomes travel through fields of the shared context c, so the tests set those
 * fields before a window opens and read them after it acts. The editor is replaced by a callback
 * in ApritoriGiustificativi, and answers to questions are queued before the click that raises
 * them. For a picker opened through a function, the steps are registered first and run while it is
 * open.
 */
#include "documents/ui/ElencoGiustificativi.h"

#include <optional>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "../../rules/ProgettoDiProva.h"
#include "documents/ui/ModelloRegistro.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"
#include "support/LocaleTemporaneo.h"

using namespace documents;

namespace {

// Seeds six documents over four types: three invoices (000001 to 000003), one payslip (000005),
// one flat-rate document of type 3 (000000) and one credit note (000004) tied to invoice 000001.
// Invoice 000002 has no payment date, and its tax code contains ROSSI while its name does not.
// Expected row numbers throughout the tests follow from this set.
class ElencoFinestra : public prova::ProgettoDiProva
{
protected:
    ElencoFinestra()
    {
        c->DenominazioneProgetto = QStringLiteral(" CORSO DI PROVA");
        Documento("000000", 3, "FORFAIT OPERATORE", "", 0, "2024-01-31");
        Documento("000001", 1, "DITTA ROSSI", "01234567890", 100, "2024-02-10");
        Documento("000002", 1, "BIANCHI SRL", "ROSSI0000000000", 200, nullptr);
        Documento("000003", 1, "VERDI", "22222222222", 300, "2024-02-12");
        Documento("000004", 4, "NOTA", "01234567890", 30, "2024-02-13", "000001");
        Documento("000005", 2, "ROSSI MARIO", "RSSMRA80A01H501U", 50, "2024-02-28");
    }
    void Documento(const char* progr, int tipo, const char* riferimento, const char* codFisc, double totale,
                   const char* quietanza, const char* fattura = nullptr)
    {
        // The amount is bound twice, so the remaining amount starts equal to the total. A null
        // quietanza or fattura becomes an empty QVariant and is stored as SQL NULL, meaning unpaid
        // or tied to no invoice. The document date is the same for all rows, and the number is N
        // followed by the key.
        db().Esegui(QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, "
                                   "TipoGiustif, NumFattura, Data, Riferimento, Riferimento_CodFisc, "
                                   "ImportoTotaleEuro, ImportoRimanenteEuro, DataQuietanza, "
                                   "Accredito_ProgrGiustificativo, Descrizione) VALUES ('Z', 9001, ?, ?, ?, "
                                   "'2024-02-01', ?, ?, ?, ?, ?, ?, 'SPESA')"),
                    {QString::fromLatin1(progr), tipo, QStringLiteral("N") + QString::fromLatin1(progr),
                     QString::fromLatin1(riferimento), QString::fromLatin1(codFisc), totale, totale,
                     quietanza ? QVariant(QString::fromLatin1(quietanza)) : QVariant(),
                     fattura ? QVariant(QString::fromLatin1(fattura)) : QVariant()});
    }
    static QStringList Numeri(const ElencoGiustificativi& finestra)
    {
        QStringList numeri;
        for (const RigaRegistro& r : finestra.Righe()) {
            numeri << r.ProgrGiustificativo;
        }
        return numeri;
    }
    // A negative current row means no selection and yields an empty string, which keeps the index
    // into Righe() valid.
    static QString Corrente(const ElencoGiustificativi& finestra)
    {
        const int riga = finestra.RigaCorrente();
        return riga < 0 ? QString() : finestra.Righe()[static_cast<std::size_t>(riga)].ProgrGiustificativo;
    }
    // Changing the index from code does not make a QComboBox emit its user-activation signal, so
    // the handler is called directly. This also lets a test pass the index already selected just
    // to reload the list after changing the table. Index 0 is type 1, index 1 is type 2, and so
    // on.
    static void ScegliTipo(ElencoGiustificativi& finestra, int indice)
    {
        finestra.cmb_Fattura->setCurrentIndex(indice);
        finestra.cmb_Fattura_Click();
    }
};

} // namespace

TEST_F(ElencoFinestra, ImpaginazioneDeiModi)
{
    for (const bool grandi : {false, true}) {
        // Constructed before the windows of the same pass, so they are laid out with the enlarged
        // characters and are gone before the setting is dropped.
        std::optional<supporto::CaratteriIngranditi> caratteri;
        if (grandi) {
            caratteri.emplace();
        }
        ElencoGiustificativi registro(*c, ModoElenco::DaMain);
        registro.show();
        support::VerificaImpaginazione(registro, QStringLiteral("registro"));
        ScegliTipo(registro, 1);
        support::VerificaImpaginazione(registro, QStringLiteral("registro vuoto"));
        for (const char* chiamante : {"RENDICON", "RENDICONR"}) {
            // The caller's name must be in the context before the picker is built, because the
            // picker adapts to it: for RENDICONR, for instance, lblCorso is hidden.
            c->ChiamanteCerca = QString::fromLatin1(chiamante);
            ElencoGiustificativi picker(*c, ModoElenco::Cerca);
            picker.show();
            support::VerificaImpaginazione(picker, QString::fromLatin1(chiamante));
        }
    }
}

TEST_F(ElencoFinestra, ColonneEFormatiDellaLista)
{
    // The expected amounts use a dot for thousands and a comma for decimals, so the locale is
    // pinned for the test instead of being left to the machine.
    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
    Documento("000006", 1, "GRANDE", "", 1234567.5, "2024-03-01");
    ElencoGiustificativi finestra(*c, ModoElenco::DaMain);
    finestra.show();
    auto* modello = finestra.GrdElencoGiustif->model();
    // Checks the consistency of the model's indexes, parents and counts on construction, and again
    // whenever the model signals a change while the tester lives.
    QAbstractItemModelTester tester(modello);
    ASSERT_EQ(modello->columnCount(), 10);
    QStringList intestazioni;
    for (int colonna = 0; colonna < modello->columnCount(); ++colonna) {
        intestazioni << modello->headerData(colonna, Qt::Horizontal).toString();
    }
    EXPECT_EQ(intestazioni, (QStringList{"Num. Documento", "Data", "Riferimento", "Cedolino del mese",
                                         "Descrizione", "Id Giustificativo", "Cod.Fisc. / P.IVA",
                                         "Data quietanza", "Importo totale", "Importo rimanente"}));
    // The row is looked up by key, so the cell checks do not depend on where the added document
    // sorts. The fixed rows 0 and 1 below are 000001 and the unpaid 000002, whose payment date
    // shows as empty text.
    const int riga = static_cast<int>(Numeri(finestra).indexOf("000006"));
    auto cella = [&](int colonna) { return modello->index(riga, colonna).data().toString(); };
    EXPECT_EQ(cella(ModelloRegistro::Data), "01/02/2024");
    EXPECT_EQ(cella(ModelloRegistro::DataQuietanza), "01/03/2024");
    EXPECT_EQ(cella(ModelloRegistro::ImportoTotaleEuro), "1.234.567,50");
    EXPECT_EQ(modello->index(0, ModelloRegistro::ImportoTotaleEuro).data().toString(), "100,00");
    EXPECT_EQ(modello->index(1, ModelloRegistro::DataQuietanza).data().toString(), "");
    // ValoreRole returns the bare number behind the formatted text: 1234567.5 where the cell shows
    // 1.234.567,50.
    EXPECT_EQ(
        modello->index(riga, ModelloRegistro::ImportoTotaleEuro).data(ModelloRegistro::ValoreRole).toDouble(),
        1234567.5);
}

TEST_F(ElencoFinestra, PrimaAttivazioneSulTipoPiuBassoEListaVuota)
{
    // With type 3 alone left in the table, the window opens on that type instead of on the first
    // entry of the combo. With the table empty, further down, it falls back to 1 - FATTURA.
    Esegui("DELETE FROM Giustificativi WHERE TipoGiustif <> 3");
    ElencoGiustificativi soloAltri(*c, ModoElenco::DaMain);
    soloAltri.show();
    EXPECT_EQ(soloAltri.cmb_Fattura->currentText(), "3 - ALTRO DOCUMENTO");
    // The operator's flat-rate document is listed in the register.
    EXPECT_EQ(Numeri(soloAltri), QStringList{"000000"});

    Esegui("DELETE FROM Giustificativi");
    ElencoGiustificativi vuoto(*c, ModoElenco::DaMain);
    vuoto.show();
    EXPECT_EQ(vuoto.cmb_Fattura->currentText(), "1 - FATTURA");
    EXPECT_FALSE(vuoto.GrdElencoGiustif->isVisible());
    EXPECT_TRUE(vuoto.lblNessunGiust->isVisible());
    EXPECT_FALSE(vuoto.txt_cerca->isEnabled());
    EXPECT_FALSE(vuoto.Label34->isEnabled());
    supporto::Clicca(vuoto, "cmd_Modifica");
    supporto::ExpectMessaggio(
        c.messaggi,
        "Attenzione: per il tipo documento selezionato non è presente alcun giustificativo "
        "da modificare. ",
        "Modifica Giustificativo", platform::Icona::Critico);
    supporto::Clicca(vuoto, "Cmd_Cancella");
    supporto::ExpectMessaggio(
        c.messaggi,
        "Attenzione: per il tipo documento selezionato non è presente alcun giustificativo "
        "da cancellare. ",
        "Cancella Giustificativo", platform::Icona::Critico);
    // New opens the editor all the same.
    bool aperto = false;
    // The callback stands in for the editor: it records that it was called and returns true, as if
    // the user had confirmed, but leaves no saved key in the context.
    ApritoriGiustificativi apritori;
    apritori.Fatture = [&](QWidget*) { return aperto = true; };
    ElencoGiustificativi conEditor(*c, ModoElenco::DaMain, apritori);
    conEditor.show();
    supporto::Clicca(conEditor, "cmd_Nuovo");
    EXPECT_TRUE(aperto);
    EXPECT_TRUE(c->NuovoGiustificativo);
    EXPECT_EQ(c->ChiamanteFatture, "CERCADAMAIN");
    EXPECT_EQ(c->TipoGiustificativoScelto, "1 - FATTURA");
}

TEST_F(ElencoFinestra, TrovaETrovaSuccessivo)
{
    ElencoGiustificativi finestra(*c, ModoElenco::DaMain);
    finestra.show();
    ASSERT_EQ(Numeri(finestra), (QStringList{"000001", "000002", "000003"}));
    supporto::Clicca(finestra, "cmdCerca2");
    supporto::ExpectMessaggio(c.messaggi, "Inserire un parametro di ricerca!", "ERRORE",
                              platform::Icona::Esclamazione);
    // "ROSSI" is the tax code of the second row but the counterpart of the first.
    finestra.txt_cerca->setText("rossi");
    QTest::keyClick(finestra.txt_cerca, Qt::Key_Return);
    EXPECT_EQ(Corrente(finestra), "000001");
    // The next search keeps to the counterpart.
    const std::size_t mostrati = c.messaggi.Mostrati().size();
    supporto::Clicca(finestra, "cmdCercaSucc");
    supporto::ExpectMessaggio(c.messaggi, "Nessun'altra corrispondenza trovata.",
                              "Trova Giustificativo successivo", platform::Icona::Nessuna);
    EXPECT_EQ(c.messaggi.Mostrati().size(), mostrati + 1);
    EXPECT_EQ(Corrente(finestra), "000001");

    // After a miss the next search answers without searching, even for a text that would match.
    finestra.txt_cerca->setText("NIENTE");
    supporto::Clicca(finestra, "cmdCerca2");
    supporto::ExpectMessaggio(c.messaggi, "Nessun giustificativo trovato ", "Trova Giustificativo",
                              platform::Icona::Nessuna);
    finestra.txt_cerca->setText("VERDI");
    supporto::Clicca(finestra, "cmdCercaSucc");
    supporto::ExpectMessaggio(c.messaggi, "Nessun'altra corrispondenza trovata.",
                              "Trova Giustificativo successivo", platform::Icona::Nessuna);
    // VERDI is the counterpart of 000003, so a real search would have moved there; the current row
    // stays where the earlier successful search left it.
    EXPECT_EQ(Corrente(finestra), "000001");

    // The order switch keeps the type.
    supporto::Clicca(finestra, "chkOrdinaRif");
    // By counterpart the order is BIANCHI SRL, DITTA ROSSI, VERDI, which gives 000002, 000001,
    // 000003. Clicking the box again restores the order by key.
    EXPECT_EQ(Numeri(finestra), (QStringList{"000002", "000001", "000003"}));
    supporto::Clicca(finestra, "chkOrdinaRif");
    EXPECT_EQ(Numeri(finestra), (QStringList{"000001", "000002", "000003"}));
}

TEST_F(ElencoFinestra, CancellazioneEVicino)
{
    ElencoGiustificativi finestra(*c, ModoElenco::DaMain);
    finestra.show();
    // No keeps the row.
    finestra.ImpostaRiga(1);
    c.messaggi.Rispondi(platform::Risposta::No);
    supporto::Clicca(finestra, "Cmd_Cancella");
    supporto::ExpectMessaggio(c.messaggi, "Confermi cancellazione giustificativo ?", "Giustificativi",
                              platform::Icona::Nessuna, platform::Pulsanti::SiNo);
    EXPECT_EQ(Numeri(finestra).size(), 3);

    // The invoice reduced by a credit note is refused.
    EXPECT_EQ(Corrente(finestra), "000002");
    finestra.ImpostaRiga(0);
    // Row 0 is invoice 000001, which credit note 000004 refers to through
    // Accredito_ProgrGiustificativo. The refusal is a critical message, and no answer is queued
    // for this click.
    supporto::Clicca(finestra, "Cmd_Cancella");
    EXPECT_EQ(c.messaggi.Ultimo().titolo, "Giustificativi");
    EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);

    // A middle row: the list stands on the one before.
    Esegui("UPDATE Giustificativi SET Accredito_ProgrGiustificativo = NULL");
    // The update before this line removes the link from the credit note, so that 000001 can be
    // deleted later. The extra invoice gives row 2 a neighbour on both sides, and choosing the
    // type again reloads the list, which would otherwise not show the new row.
    Documento("000007", 1, "ULTIMA", "", 1, nullptr);
    ScegliTipo(finestra, 0);
    // Rows are now 000001, 000002, 000003, 000007. Deleting row 2 removes 000003 and the selection
    // goes back to 000002, not on to 000007.
    finestra.ImpostaRiga(2);
    c.messaggi.Rispondi(platform::Risposta::Si);
    supporto::Clicca(finestra, "Cmd_Cancella");
    EXPECT_EQ(Numeri(finestra), (QStringList{"000001", "000002", "000007"}));
    EXPECT_EQ(Corrente(finestra), "000002");
    // The first row: the list stands on the one that followed.
    finestra.ImpostaRiga(0);
    c.messaggi.Rispondi(platform::Risposta::Si);
    supporto::Clicca(finestra, "Cmd_Cancella");
    EXPECT_EQ(Corrente(finestra), "000002");

    // The only row of a type: the list empties and shows its notice.
    ScegliTipo(finestra, 1);
    // Stops the test unless 000005 is the sole payslip, since the checks below hold only for a
    // list that becomes empty.
    ASSERT_EQ(Numeri(finestra), QStringList{"000005"});
    c.messaggi.Rispondi(platform::Risposta::Si);
    supporto::Clicca(finestra, "Cmd_Cancella");
    EXPECT_TRUE(Numeri(finestra).isEmpty());
    EXPECT_TRUE(finestra.lblNessunGiust->isVisible());
    EXPECT_FALSE(finestra.GrdElencoGiustif->isVisible());
}

TEST_F(ElencoFinestra, RitornoDallEditor)
{
    ApritoriGiustificativi apritori;
    int aperture = 0;
    bool salva = true;
    // Plays the editor's part of the exchange: it stores the document, then leaves the outcome,
    // the key and the type text in the context and returns true. The flag salva is captured by
    // reference, so clearing it later turns the same callback into a cancelled editor that touches
    // nothing.
    apritori.Fatture = [&](QWidget*) {
        ++aperture;
        if (salva) {
            Documento("000008", 2, "NUOVO", "", 5, nullptr);
            c->EsitoFatturePerCercaDaMain = "FATTURE";
            c->ProgrGiustificativoSalvato = "000008";
            c->TipoGiustificativoSalvato = "2 - CEDOLINO";
        }
        return salva;
    };
    ElencoGiustificativi finestra(*c, ModoElenco::DaMain, apritori);
    finestra.show();
    finestra.ImpostaRiga(1);
    supporto::Clicca(finestra, "cmd_Modifica");
    EXPECT_FALSE(c->NuovoGiustificativo);
    // Modify passes the key of the current row, here row 1, and clears NuovoGiustificativo so the
    // editor can tell an edit from a new document.
    EXPECT_EQ(c->ChiaveGiustificativo, "000002");
    EXPECT_EQ(c->TipoGiustificativoScelto, "1 - FATTURA");
    // The list follows the saved document's type and stands on it.
    EXPECT_EQ(finestra.cmb_Fattura->currentText(), "2 - CEDOLINO");
    EXPECT_EQ(Corrente(finestra), "000008");
    // The list consumes the saved key and the outcome once it has used them; left in place, they
    // could be taken for the result of a later editor call.
    EXPECT_TRUE(c->ProgrGiustificativoSalvato.isEmpty());
    EXPECT_TRUE(c->EsitoFatturePerCercaDaMain.isEmpty());

    // A cancelled editor changes nothing.
    salva = false;
    // The list now holds the payslips 000005 and 000008. Moving to row 0 first makes a wrong jump
    // back to 000008 visible after the cancelled call. The count of two shows that Modify and New
    // both go through the same opener.
    finestra.ImpostaRiga(0);
    supporto::Clicca(finestra, "cmd_Nuovo");
    EXPECT_EQ(aperture, 2);
    EXPECT_EQ(finestra.cmb_Fattura->currentText(), "2 - CEDOLINO");
    EXPECT_EQ(Corrente(finestra), "000005");
}

TEST_F(ElencoFinestra, PickerSenzaNoteEForfaitConPreselezione)
{
    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
    c->ChiaveSelezionata = "000005";
    // Registered before the picker is opened, because ScegliGiustificativoQP returns only after
    // the window has closed; the steps have to run while that call is still in progress.
    supporto::QuandoAperta<ElencoGiustificativi>([this](ElencoGiustificativi& picker) {
        EXPECT_EQ(picker.objectName(), "Cerca");
        EXPECT_EQ(picker.lblDatoNprat->text(), " P1 ");
        EXPECT_EQ(picker.lblCorso->text(), " CORSO DI PROVA");
        // Three entries instead of the four seeded types: credit notes cannot be picked here. The
        // preselected key 000005 also decides the starting type, 2 - CEDOLINO.
        EXPECT_EQ(picker.cmb_Fattura->count(), 3);
        EXPECT_EQ(picker.cmb_Fattura->currentText(), "2 - CEDOLINO");
        EXPECT_EQ(Corrente(picker), "000005");
        // "Annulla" answered No keeps the picker open.
        c.messaggi.Rispondi(platform::Risposta::No);
        supporto::Clicca(picker, "CmdEsci2");
        supporto::ExpectMessaggio(c.messaggi, "Confermi annullamento operazione ? ",
                                  "Inserimento Quota Parte", platform::Icona::Nessuna,
                                  platform::Pulsanti::SiNo);
        EXPECT_TRUE(picker.isVisible());
        ScegliTipo(picker, 2);
        // The single document of type 3 is the flat-rate one, 000000. The register lists it, but
        // the picker leaves it out, so this type comes up empty.
        EXPECT_TRUE(Numeri(picker).isEmpty());
        ScegliTipo(picker, 0);
        EXPECT_EQ(Numeri(picker), (QStringList{"000001", "000002", "000003"}));
        // An unpaid document is listed but refused.
        picker.ImpostaRiga(1);
        supporto::Clicca(picker, "CmdSele2");
        supporto::ExpectMessaggio(c.messaggi, "Selezionare un giustificativo quietanzato.", "Giustificativi",
                                  platform::Icona::Critico);
        EXPECT_TRUE(picker.isVisible());
        // Row 0 is 000001, paid on 2024-02-10, so the same button now accepts it and closes the
        // picker.
        picker.ImpostaRiga(0);
        supporto::Clicca(picker, "CmdSele2");
    });
    // The choice comes back in two ways: as the returned value, with type split into code and name
    // and with amounts and dates already formatted, and through the context, where
    // ChiaveSelezionata moves from the preselected 000005 to 000001.
    const auto scelto = ScegliGiustificativoQP(c.ctx(), nullptr);
    ASSERT_TRUE(scelto.has_value());
    EXPECT_EQ(scelto->ProgrGiustificativo, "000001");
    EXPECT_EQ(scelto->CodTipoGiustif, "1");
    EXPECT_EQ(scelto->TipoGiustif, "FATTURA");
    EXPECT_EQ(scelto->ImportoTotale, "100,00");
    EXPECT_EQ(scelto->DataQuietanza, "10/02/2024");
    EXPECT_EQ(c->ChiaveSelezionata, "000001");
    EXPECT_EQ(c->EsitoDialogo, "OK");
    EXPECT_EQ(c->DialogoChiuso, "CERCA");

    // Cancelled: nothing chosen.
    c->DialogoChiuso.clear();
    // DialogoChiuso was emptied just before, so finding CERCA again proves that this second picker
    // set it. Here the cancel question is answered Si, which closes the window and yields an empty
    // optional.
    supporto::QuandoAperta<ElencoGiustificativi>([this](ElencoGiustificativi& picker) {
        c.messaggi.Rispondi(platform::Risposta::Si);
        supporto::Clicca(picker, "CmdEsci2");
    });
    EXPECT_FALSE(ScegliGiustificativoQP(c.ctx(), nullptr).has_value());
    EXPECT_EQ(c->EsitoDialogo, "ANNULLA");
    EXPECT_EQ(c->DialogoChiuso, "CERCA");
}

TEST_F(ElencoFinestra, PickerNotaDiCreditoDallEditorNonSelezionata)
{
    ApritoriGiustificativi apritori;
    // The editor reports a credit note as saved. Its outcome goes into EsitoFatturePerCerca, the
    // field for the picker, while the register uses EsitoFatturePerCercaDaMain. Key 000004 is
    // already in the table, so nothing is inserted.
    apritori.Fatture = [&](QWidget*) {
        c->EsitoFatturePerCerca = "FATTURE";
        c->ProgrGiustificativoSalvato = "000004";
        c->TipoGiustificativoSalvato = "4 - NOTA DI CREDITO";
        return true;
    };
    c->ChiamanteCerca = "RENDICON";
    ElencoGiustificativi picker(*c, ModoElenco::Cerca, apritori);
    picker.show();
    supporto::Clicca(picker, "cmd_Nuovo");
    EXPECT_EQ(c->ChiamanteFatture, "CERCA");
    supporto::ExpectMessaggio(
        c.messaggi,
        "La tipologia note di accredito non puo' essere utilizzata per l'assegnazione delle "
        "quote parte. Selezionare un giustificativo di tipo diverso.",
        "TORVEXIN", platform::Icona::Nessuna);
    // The picker stays on the invoice it had instead of following the saved type, but it still
    // clears the saved key, so the refused document is not offered again.
    EXPECT_EQ(picker.cmb_Fattura->currentText(), "1 - FATTURA");
    EXPECT_EQ(Corrente(picker), "000001");
    EXPECT_TRUE(c->ProgrGiustificativoSalvato.isEmpty());
}

TEST_F(ElencoFinestra, PickerPerLaRipartizione)
{
    QWidget chiamante;
    // Builds named labels as children of the calling widget, which therefore owns and deletes
    // them. For this caller the document to preselect is taken from the widget: the context key is
    // not set, yet the picker opens on 000005. The names must match exactly, since they are what
    // the picker has to go by.
    auto etichetta = [&chiamante](const char* nome, const char* testo) {
        auto* l = new QLabel(QString::fromLatin1(testo), &chiamante);
        l->setObjectName(QString::fromLatin1(nome));
    };
    etichetta("lblProgrGiustificativo", "000005");
    etichetta("lblCodTipo", "2");
    etichetta("lblTipo", "CEDOLINO");
    supporto::QuandoAperta<ElencoGiustificativi>([this](ElencoGiustificativi& picker) {
        EXPECT_FALSE(picker.lblCorso->isVisible());
        EXPECT_EQ(Corrente(picker), "000005");
        supporto::Clicca(picker, "CmdSele2");
    });
    // Unlike ScegliGiustificativoQP, this call's result is checked through the GiustScelto fields
    // of the context. The chosen row is the preselected payslip, with its dates already turned
    // into day/month/year text.
    ApriCerca(c.ctx(), "RENDICONR", &chiamante);
    EXPECT_EQ(c->GiustSceltoProgr, "000005");
    EXPECT_EQ(c->GiustSceltoTipo, "CEDOLINO");
    EXPECT_EQ(c->GiustSceltoCodTipo, "2");
    EXPECT_EQ(c->GiustSceltoData, "01/02/2024");
    EXPECT_EQ(c->GiustSceltoDataQuietanza, "28/02/2024");
    EXPECT_EQ(c->GiustSceltoRiferimento, "ROSSI MARIO");
    EXPECT_EQ(c->DialogoChiuso, "CERCA");

    // A delete leaves the neighbour in ChiaveCancellata; "Annulla" closes at once.
    supporto::QuandoAperta<ElencoGiustificativi>([this](ElencoGiustificativi& picker) {
        ScegliTipo(picker, 0);
        // Row 2 of the invoices is 000003, so the neighbour kept after the delete is the row
        // before it, 000002. The one queued Si answers the delete question; none is queued for the
        // cancel click, which for this caller asks nothing.
        picker.ImpostaRiga(2);
        c.messaggi.Rispondi(platform::Risposta::Si);
        supporto::Clicca(picker, "Cmd_Cancella");
        supporto::Clicca(picker, "CmdEsci2");
    });
    ApriCerca(c.ctx(), "RENDICONR", &chiamante);
    EXPECT_EQ(c->ChiaveCancellata, "000002");
    // The first picker left 000005 in this field. Finding it empty shows that a cancelled run does
    // not hand the earlier choice back to the caller.
    EXPECT_TRUE(c->GiustSceltoProgr.isEmpty());
}
