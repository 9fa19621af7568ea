/*
 * Drives the document editor against the demo data set, from loaded reference data to the rows
 * left in Giustificativi. The fixture fills the database and the shared context `c`, and its
 * helper opens the editor, fills it and saves. The editor and its sub-windows run inside blocking
 * calls, so the code that answers each window is registered before the call or click that opens
 * it. The test saves four documents in sequence, the last a credit note against the first, then
 * reopens the invoice to change its seat. The order matters, because the credit note needs the
 * stored invoice and the final check needs the reduced remainder.
 */
#include <functional>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "../../rules/ProgettoDiProva.h"
#include "basedata/Caricamento.h"
#include "basedata/InstallaAggiorna.h"
#include "basedata/TabelleDecodifica.h"
#include "documents/ServizioGiustificativi.h"
#include "documents/ui/ElencoConRicerca.h"
#include "documents/ui/Fatture.h"
#include "documents/ui/SedeGiust.h"
#include "support/FinestreDiProva.h"
#include "support/LocaleTemporaneo.h"

using namespace documents;

namespace {

// The demo data set, loaded as the demo database is built: its reference tables, then every
// base-data file through the program's loaders.
class FattureSulDemo : public prova::ProgettoDiProva
{
protected:
    // A failed ASSERT_TRUE here leaves SetUp before Conferma, and GoogleTest then skips the test
    // body, so the test does not run on half-loaded data.
    void SetUp() override
    {
        const QString cartella = QStringLiteral(ORVALDA_CARTELLA_DEMO);
        basedata::AvanzamentoCaricamento avanzamento;
        basedata::CorsaCaricamento corsa{c.ctx(), avanzamento, QString(), QString(), QString()};
        platform::Transazione transazione(db());
        for (const basedata::TabellaDecodifica& tabella : basedata::ElencoTabelleDecodifica()) {
            // Of the decoding tables just the one read from MODPAG.TXT is loaded, whatever the
            // case of its name; the payment codes picked later depend on it.
            if (tabella.file.compare(QLatin1String("MODPAG.TXT"), Qt::CaseInsensitive) == 0) {
                basedata::AggTabellaDecodifica(c.ctx(), avanzamento,
                                               basedata::TrovaFile(cartella, tabella.file), tabella, true);
            }
        }
        for (const basedata::PassoCaricamento& passo :
             basedata::PassiCaricamento(basedata::CaricatoriBaseDati())) {
            // A step carries either a loader that reads a file or a function that needs none. The
            // steps share `corsa`, which also holds the error text printed when a loader returns
            // false.
            if (passo.caricatore) {
                ASSERT_TRUE(passo.caricatore(corsa, basedata::TrovaFile(cartella, passo.file), passo.tabella))
                    << corsa.ErroreCaricamento.toStdString();
            } else if (passo.senzaFile) {
                passo.senzaFile(corsa);
            }
        }
        transazione.Conferma();
        // The same number appears in the front page row inserted below; the two must be changed
        // together.
        c->NumPratica = QStringLiteral("DEMO-55-2018-001");
        c->DenominazioneOperatore = QStringLiteral("ENTE DI FORMAZIONE ORVALDA - DATI DIMOSTRATIVI FITTIZI");
        c->Valuta = QStringLiteral("EURO");
        // The caller's name decides which context field receives the editor's outcome: with
        // CERCADAMAIN it is EsitoFatturePerCercaDaMain, which Registra reads.
        c->ChiamanteFatture = QStringLiteral("CERCADAMAIN");
        // The front page's administrative seat, which the home window makes the user complete first.
        Esegui("INSERT INTO Rendiconti_Frontespizio_Sez3 (GrupOpe, Operatore, AnnGest, NumPratica, "
               "CodComAmmRend, "
               "CAPAmmRend, IndirAmmRend, PrefAmmRend, TelAmmRend, RiferAmmRend) VALUES ('Z', 9001, '2018', "
               "'DEMO-55-2018-001', 'ZZ0001', '00001', 'VIA DELL''ESEMPIO 1', '0001', '123456', 'MARIA "
               "ESEMPIO')");
    }

    // Entries are matched by the code that CodicePagamento extracts from their text, for document
    // types as well as payments. An unknown code records a failure and leaves the selection as it
    // was, without stopping the test.
    static void Scegli(QComboBox* lista, const char* codice)
    {
        for (int i = 0; i < lista->count(); ++i) {
            if (CodicePagamento(lista->itemText(i)) == QLatin1String(codice)) {
                lista->setCurrentIndex(i);
                return;
            }
        }
        ADD_FAILURE() << "voce " << codice;
    }

    // Opens the editor as the document list does, fills it and presses "Conferma".
    bool Registra(const std::function<void(Fatture&)>& compila)
    {
        c->NuovoGiustificativo = true;
        // Registered before ApriFatture, which does not return until the editor closes. `compila`
        // is captured by value, so the handler owns its copy.
        supporto::QuandoAperta<Fatture>([this, compila](Fatture& f) {
            compila(f);
            supporto::Clicca(f, "Cmd_Salva");
            // An editor still visible after "Conferma" has refused the save. The last message
            // becomes the failure text, and the dialog is closed by hand so that ApriFatture can
            // return.
            if (f.isVisible()) {
                ADD_FAILURE() << c.messaggi.Ultimo().testo.toStdString();
                f.done(QDialog::Rejected);
            }
        });
        // Both halves are needed: ApriFatture also returns true after a cancelled edit, as the end
        // of the test shows, and then the outcome is empty.
        return ApriFatture(*c, nullptr) && c->EsitoFatturePerCercaDaMain == QLatin1String("FATTURE");
    }

    // As a member it is in place before SetUp and lasts for the whole test, so loading and typing
    // share the same Italian settings.
    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
};

} // namespace

TEST_F(FattureSulDemo, FatturaCedolinoAltroDocumentoENotaDiCredito)
{
    ASSERT_TRUE(Registra([](Fatture& f) {
        Scegli(f.cmb_Fattura, "1");
        f.txtNumFattura->setText("FT-2018/15");
        f.MaskData->setText("15/11/2018");
        f.Txt_descr->setPlainText("MATERIALE DI CONSUMO PER IL LABORATORIO");
        f.txt_Fornitore->setText("FORNITURE FITTIZIE SRL");
        f.txtRiferimento_CodFisc->setText("00000000001");
        f.txtImponibileTotEuro->setText("1.000,00");
        f.txtIVATotEuro->setText("220,00");
        f.maskDataQuietanza->setText("30/11/2018");
        Scegli(f.CmbCodPag, "1");
    }));
    // Taken now because the next save puts its own key in the same context field.
    const QString fattura = c->ProgrGiustificativoSalvato;
    ASSERT_TRUE(Registra([](Fatture& f) {
        // A type 2 document has a reference month instead of a number and date, so its row is
        // expected with an empty NumFattura and a NULL Data.
        Scegli(f.cmb_Fattura, "2");
        f.txtMeseRif->setText("11/2018");
        f.txt_Fornitore->setText("DOCENTE FITTIZIO");
        f.txtRiferimento_CodFisc->setText("DCNFTZ70A01Z000X");
        f.txtImponibileTotEuro->setText("2.350,40");
        Scegli(f.CmbCodPag, "1");
    }));
    ASSERT_TRUE(Registra([](Fatture& f) {
        Scegli(f.cmb_Fattura, "3");
        f.txtNumFattura->setText("RIC-7");
        f.MaskData->setText("20/11/2018");
        f.Txt_descr->setPlainText("RICEVUTA PER NOLEGGIO AULA");
        f.txt_Fornitore->setText("ASSOCIAZIONE FITTIZIA");
        f.txtRiferimento_CodFisc->setText("00000000002");
        // An amount without decimals is accepted: 300 plus 2,00 of other charges gives the stored
        // total 302, with the blank VAT stored as 0.
        f.txtImponibileTotEuro->setText("300");
        f.txtAltriOneriEuro->setText("2,00");
        Scegli(f.CmbCodPag, "5");
        f.TxtAltroPag->setText("COMPENSAZIONE");
    }));
    ASSERT_TRUE(Registra([fattura](Fatture& f) {
        // No payment code is chosen for the credit note, yet its row is expected with code 1.
        Scegli(f.cmb_Fattura, "4");
        f.txtNumFattura->setText("NC-2018/2");
        f.MaskData->setText("05/12/2018");
        f.txt_Fornitore->setText("FORNITURE FITTIZIE SRL");
        f.txtRiferimento_CodFisc->setText("00000000001");
        supporto::QuandoAperta<ElencoFatture>([fattura](ElencoFatture& elenco) {
            for (int riga = 0; riga < elenco.NumeroRighe(); ++riga) {
                // Column 4 holds the document key, so the invoice is found by key and not by its
                // position in the list.
                if (elenco.Cella(riga, 4) == fattura) {
                    elenco.ImpostaRiga(riga);
                }
            }
            supporto::Clicca(elenco, "CmdConferma");
        });
        supporto::Clicca(f, "cmdCercaFattura");
        EXPECT_EQ(f.txtNumFatturaRif->text(), "FT-2018/15");
        f.txtImponibileTotEuro->setText("100,00");
        f.txtIVATotEuro->setText("22,00");
    }));
    // The invoice totals 1000 + 220 = 1220. The credit note takes 100 + 22 = 122 from it, leaving
    // 1098, while the note keeps its own 122 as remainder. The seat columns come from the operator
    // name and front page set in SetUp.
    EXPECT_EQ(
        Righe(
            "SELECT TipoGiustif, NumFattura, Data, MeseRiferimento, IVATotEuro, AltriOneriEuro, "
            "ImportoTotaleEuro, ImportoRimanenteEuro, CodPag, AltroPag, Accredito_ProgrGiustificativo, "
            "GrupOpePartner, DenominazioneSede, IndirSede FROM Giustificativi ORDER BY ProgrGiustificativo"),
        (QStringList{
            "1|FT-2018/15|2018-11-15|<NULL>|220|0|1220|1098|1||<NULL>|Z|ENTE DI FORMAZIONE ORVALDA - "
            "DATI DIMOSTRATIVI FITTIZI|VIA DELL'ESEMPIO 1",
            "2||<NULL>|11/2018|<NULL>|0|2350.4|2350.4|1||<NULL>|Z|ENTE DI FORMAZIONE ORVALDA - DATI "
            "DIMOSTRATIVI FITTIZI|VIA DELL'ESEMPIO 1",
            "3|RIC-7|2018-11-20|<NULL>|0|2|302|302|5|COMPENSAZIONE|<NULL>|Z|ENTE DI FORMAZIONE ORVALDA - "
            "DATI DIMOSTRATIVI FITTIZI|VIA DELL'ESEMPIO 1",
            "4|NC-2018/2|2018-12-05|<NULL>|22|0|122|122|1||" + fattura +
                "|Z|ENTE DI FORMAZIONE ORVALDA - DATI DIMOSTRATIVI FITTIZI|VIA DELL'ESEMPIO 1"}));

    // The seat window edits the stored invoice's seat from the editor.
    c->NuovoGiustificativo = false;
    // With NuovoGiustificativo false, the key and the type label tell the editor which stored
    // document to load, so they are set before it opens.
    c->ChiaveGiustificativo = fattura;
    c->TipoGiustificativoScelto = QStringLiteral("1 - FATTURA");
    supporto::QuandoAperta<Fatture>([this](Fatture& f) {
        supporto::QuandoAperta<SedeGiust>([](SedeGiust& sede) {
            sede.TxtIndir->setText("VIA DELLE PROVE 2");
            supporto::Clicca(sede, "CmdConfer");
        });
        supporto::Clicca(f, "cmdIntest");
        EXPECT_EQ(c->ModalitaSedeGiust, "Intestatario");
        // The answer is prepared before the click because cancelling asks for confirmation.
        c.messaggi.Rispondi(platform::Risposta::Si);
        supporto::Clicca(f, "cmd_Annulla");
    });
    EXPECT_TRUE(ApriFatture(*c, nullptr));
    EXPECT_EQ(c->EsitoFatturePerCercaDaMain, "");
    // The new address survives the cancelled editor, since the seat window stores it on its own
    // confirmation; the remainder stays 1098.
    EXPECT_EQ(Righe(QStringLiteral("SELECT IndirSede, ImportoRimanenteEuro FROM Giustificativi WHERE "
                                   "ProgrGiustificativo = '%1'")
                        .arg(fattura)),
              QStringList{"VIA DELLE PROVE 2|1098"});
}
