#include "exchange/FusioneGiustificativi.h"

#include "ImportazioneDiProva.h"
#include "exchange/ParteLibera.h"
#include "frame/RoutineComuni.h"
#include "support/FinestreDiProva.h"

namespace {

using exchange::RispostaNo;
using exchange::RispostaNoTutti;
using exchange::RispostaSi;
using exchange::RispostaSiTutti;

const QString NonImportato = "Sovrascrittura: Non importato per scelta utente.";

class Fusione : public prova::ImportazioneDiProva
{
protected:
    Fusione()
    {
        Prepara(QStringLiteral("/tmp/file"), false);
        Esegui("INSERT INTO PartnerOper (GrupOpe, Operatore, Denominazione) VALUES ('B', 7, 'PARTNER SRL')");
    }
    // The stored documents: number, type, holder, total, free part and description.
    QStringList Giustificativi()
    {
        return RigheQuery("SELECT ProgrGiustificativo, TipoGiustif, GrupOpePartner || OperatorePartner, "
                          "ImportoTotaleEuro, ImportoRimanenteEuro, Descrizione, DenominazioneSede "
                          "FROM Giustificativi ORDER BY ProgrGiustificativo");
    }
};

// Which stored document a staged one is, by type.
TEST_F(Fusione, IdentitaPerTipo)
{
    const QVariant null;
    InserisciGiustificativo("000003", {{"GrupOpePartner", "B"}, {"OperatorePartner", 7}});
    InserisciGiustificativo("000004", {{"TipoGiustif", 2}, {"NumFattura", "X"}, {"Data", "2020-01-01"},
                                       {"MeseRiferimento", "02/2023"}});
    InserisciGiustificativo("000005", {{"TipoGiustif", 3}, {"NumFattura", "D-1"}});
    // An invoice of another holder is the same invoice, and takes the new holder.
    InserisciProvv(1, {{"Descrizione", "FATTURA"}});
    // A pay statement is found by counterpart, month and holder, whatever its number and date.
    InserisciProvv(2, {{"TipoGiustif", 2}, {"NumFattura", null}, {"Data", null}, {"MeseRiferimento", "02/2023"},
                       {"IVATotEuro", null}, {"AltriOneriEuro", null}, {"Descrizione", "CEDOLINO"}});
    // Another document of another holder is another document.
    InserisciProvv(3, {{"TipoGiustif", 3}, {"NumFattura", "D-1"}, {"GrupOpePartner", "B"}, {"OperatorePartner", 7},
                       {"Descrizione", "ALTRO DEL PARTNER"}});
    InserisciProvv(4, {{"TipoGiustif", 3}, {"NumFattura", "D-1"}, {"Descrizione", "ALTRO"}});

    ASSERT_TRUE(exchange::ImportaGiustificativi(corsa));
    EXPECT_EQ(Giustificativi(), (QStringList{"000003|1|A123|122.0|122.0|FATTURA|ENTE DI PROVA",
                                             "000004|2|A123|100.0|100.0|CEDOLINO|ENTE DI PROVA",
                                             "000005|3|A123|122.0|122.0|ALTRO|ENTE DI PROVA",
                                             "000006|3|B7|122.0|122.0|ALTRO DEL PARTNER|PARTNER SRL"}));
    // A pay statement without VAT and other charges: its VAT stays empty, the rest are numbers.
    EXPECT_EQ(Valore("SELECT IVATotEuro IS NULL AND AltriOneriEuro = 0 FROM Giustificativi WHERE "
                     "ProgrGiustificativo = '000004'")
                  .toInt(),
              1);
    EXPECT_EQ(stato.contatori.NumImportatiA, 4);
    EXPECT_EQ(stato.contatori.NumRecordAcquisiti, 4);
    EXPECT_EQ(ErroriProvv(), (QStringList{"", "", "", ""}));
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM GIUSTIFICATIVI_PROVV WHERE IMPORTABILE = 1").toInt(), 4);
}

TEST_F(Fusione, Numerazione)
{
    struct Caso
    {
        QStringList esistenti;
        QStringList attesi;
    };
    const std::vector<Caso> casi = {
        {{}, {"000001", "000002"}},
        {{"000000"}, {"000001", "000002"}},
        {{"000041", "000007"}, {"000042", "000043"}},
        // The numbers after the first are counted on from it, carrying into the next digit.
        {{"000098"}, {"000099", "000100"}},
        {{"099998"}, {"099999", "100000"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.esistenti.join(",").toStdString());
        Esegui("DELETE FROM Giustificativi");
        Esegui("DELETE FROM GIUSTIFICATIVI_PROVV");
        for (const QString& progr : caso.esistenti) {
            InserisciGiustificativo(progr, {{"NumFattura", "LOCALE-" + progr}});
        }
        InserisciProvv(1, {{"NumFattura", "N-1"}});
        InserisciProvv(2, {{"NumFattura", "N-2"}});
        ASSERT_TRUE(exchange::ImportaGiustificativi(corsa));
        EXPECT_EQ(Valore("SELECT group_concat(ProgrGiustificativo) FROM (SELECT ProgrGiustificativo FROM "
                         "Giustificativi WHERE NumFattura LIKE 'N-%' ORDER BY NumFattura)")
                      .toString(),
                  caso.attesi.join(','));
    }
}

// Past the last six-digit number the merge fails with its box, and the pipeline undoes it.
TEST_F(Fusione, ProgressiviEsauriti)
{
    InserisciGiustificativo("999998", {{"NumFattura", "ULTIMO"}});
    InserisciProvv(1, {{"NumFattura", "N-1"}});
    InserisciProvv(2, {{"NumFattura", "N-2"}});
    EXPECT_FALSE(exchange::ImportaGiustificativi(corsa));
    // The first new document, numbered 999999, is undone with the rest.
    EXPECT_EQ(Valore("SELECT group_concat(ProgrGiustificativo) FROM Giustificativi").toString(), "999998");
    const auto& ultimo = c.messaggi.Ultimo();
    EXPECT_TRUE(ultimo.testo.startsWith(QString::number(frame::ErroreProgressivoEsaurito) + " - "))
        << ultimo.testo.toStdString();
    EXPECT_EQ(ultimo.titolo, "Errore durante l'importazione.");
    EXPECT_EQ(ultimo.icona, platform::Icona::Informazione);
}

TEST_F(Fusione, GemelloBloccatoESovrascritture)
{
    InserisciGiustificativo("000001", {{"NumFattura", "F-1"}});
    InserisciQuota("000001", 10.0, "2023-1");
    InserisciGiustificativo("000002", {{"NumFattura", "F-2"}});
    InserisciQuota("000002", 30.0);
    InserisciGiustificativo("000003", {{"NumFattura", "F-3"}});
    stato.FermaSuSovrascrittura = true;
    opzioni.sovrascritture = {RispostaSiTutti};
    InserisciProvv(1, {{"NumFattura", "F-2"}, {"ProgrGiustificativo", "000102"}, {"Descrizione", "NUOVA"}});
    InserisciProvv(2, {{"NumFattura", "F-1"}, {"Descrizione", "NUOVA"}});
    InserisciProvv(3, {{"NumFattura", "F-3"}, {"Descrizione", "NUOVA"}});

    ASSERT_TRUE(exchange::ImportaGiustificativi(corsa));
    // One question: "SI TUTTI" answers the rest; the frozen twin is refused without one.
    EXPECT_EQ(opzioni.chiavi, std::vector<QString>{"A - 123 - 000102"});
    EXPECT_EQ(Giustificativi(), (QStringList{"000001|1|A123|100.0|100.0|LOCALE|<NULL>",
                                             "000002|1|A123|122.0|92.0|NUOVA|ENTE DI PROVA",
                                             "000003|1|A123|122.0|122.0|NUOVA|ENTE DI PROVA"}));
    EXPECT_EQ(ErroriProvv(), (QStringList{"", "Giustificativo bloccato: Non aggiornabile.", ""}));
    EXPECT_EQ(Valore("SELECT group_concat(IMPORTABILE) FROM GIUSTIFICATIVI_PROVV").toString(), "1,0,1");
    EXPECT_EQ(stato.contatori.NumImportatiA, 2);
}

// A stored twin that the file gives as it is: an empty text and a missing one, an empty amount and
// zero, are the same, and what the file does not carry (total, free part, holder's name, fax prefix)
// is not compared. It is left as it is and counted unchanged, without the overwrite question, also
// when locked; any other difference is an overwrite, asked and written.
TEST_F(Fusione, GemelloInvariato)
{
    const QVariant null;
    struct Caso
    {
        const char* nome;
        std::map<QString, QVariant> provv;
        bool bloccato;
        bool invariato;
    };
    const std::vector<Caso> casi = {
        {"vuoti e derivati", {}, false, true},
        {"bloccato", {}, true, true},
        {"descrizione", {{"Descrizione", "ALTRA"}}, false, false},
        {"un centesimo", {{"IVATotEuro", 22.01}}, false, false},
        {"altri oneri", {{"AltriOneriEuro", 0.01}}, false, false},
        {"testo al posto del vuoto", {{"AltroPag", "0"}}, false, false},
        {"vuoto al posto di un importo", {{"ImponibileTotEuro", null}}, false, false},
        {"bloccato e diverso", {{"Descrizione", "ALTRA"}}, true, false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Esegui("DELETE FROM Giustificativi");
        Esegui("DELETE FROM QuoteParte");
        Esegui("DELETE FROM GIUSTIFICATIVI_PROVV");
        stato.contatori = {};
        stato.RispostaSovrascrittura.clear();
        stato.FermaSuSovrascrittura = true;
        opzioni.chiavi.clear();
        opzioni.sovrascritture = {RispostaSi};
        // The staged invoice's stored twin as the document editor keeps it: NULL for its empty texts
        // and other charges, its own total, free part, holder's name and fax prefix.
        InserisciGiustificativo("000001", {{"Descrizione", "CANCELLERIA"},
                                           {"Riferimento", "FORNITORE SRL"},
                                           {"DataQuietanza", "2023-03-20"},
                                           {"IVATotEuro", 22.0},
                                           {"AltriOneriEuro", null},
                                           {"ImportoTotaleEuro", 122.0},
                                           {"ImportoRimanenteEuro", 7.5},
                                           {"CodPag", "1"},
                                           {"AltroPag", null},
                                           {"MeseRiferimento", null},
                                           {"CodComSede", "001272"},
                                           {"CAPSede", "10100"},
                                           {"IndirSede", "VIA ROMA 1"},
                                           {"PrefSede", "011"},
                                           {"TelSede", "1234567"},
                                           {"PrefFaxSede", "099"},
                                           {"RiferimentoSede", "MARIO ROSSI"},
                                           {"EmailSede", "info@esempio.it"},
                                           {"DenominazioneSede", "NOME DI PRIMA"}});
        if (caso.bloccato) {
            InserisciQuota("000001", 10.0, "2023-1");
        }
        InserisciProvv(1, caso.provv);
        const QString stored = "SELECT * FROM Giustificativi";
        const QStringList prima = RigheQuery(stored);

        ASSERT_TRUE(exchange::ImportaGiustificativi(corsa));
        const bool rifiutato = caso.bloccato && !caso.invariato;
        EXPECT_EQ(opzioni.chiavi.size(), caso.invariato || rifiutato ? 0u : 1u);
        EXPECT_EQ(stato.contatori.NumInvariatiA, caso.invariato ? 1 : 0);
        EXPECT_EQ(stato.contatori.NumRecordInvariati, caso.invariato ? 1 : 0);
        EXPECT_EQ(stato.contatori.NumImportatiA, caso.invariato || rifiutato ? 0 : 1);
        EXPECT_EQ(ErroriProvv(), QStringList{rifiutato ? "Giustificativo bloccato: Non aggiornabile." : ""});
        EXPECT_EQ(RigheQuery(stored) == prima, caso.invariato || rifiutato);
    }
}

TEST_F(Fusione, SequenzeDiRisposte)
{
    struct Caso
    {
        std::deque<QString> risposte;
        qsizetype domande;
        QStringList errori;
    };
    const std::vector<Caso> casi = {
        {{RispostaSi, RispostaNo, RispostaSi}, 3, {"", NonImportato, "", ""}},
        {{RispostaNoTutti}, 1, {NonImportato, NonImportato, NonImportato, ""}},
        {{RispostaNo, RispostaSiTutti}, 2, {NonImportato, "", "", ""}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.risposte.front().toStdString());
        Esegui("DELETE FROM Giustificativi");
        Esegui("DELETE FROM GIUSTIFICATIVI_PROVV");
        stato.RispostaSovrascrittura.clear();
        stato.FermaSuSovrascrittura = true;
        opzioni.chiavi.clear();
        opzioni.sovrascritture = caso.risposte;
        for (int i = 1; i <= 3; ++i) {
            InserisciGiustificativo(QString("00000%1").arg(i), {{"NumFattura", QString("F-%1").arg(i)}});
            InserisciProvv(i, {{"NumFattura", QString("F-%1").arg(i)}, {"Descrizione", "NUOVA"}});
        }
        InserisciProvv(4, {{"NumFattura", "F-9"}}); // new: added whatever the answers
        ASSERT_TRUE(exchange::ImportaGiustificativi(corsa));
        EXPECT_EQ(static_cast<qsizetype>(opzioni.chiavi.size()), caso.domande);
        EXPECT_EQ(ErroriProvv(), caso.errori);
        const int sovrascritti = static_cast<int>(caso.errori.count(""));
        EXPECT_EQ(Valore("SELECT COUNT(*) FROM Giustificativi WHERE Descrizione = 'NUOVA'").toInt(),
                  sovrascritti - 1);
        EXPECT_EQ(Valore("SELECT COUNT(*) FROM Giustificativi").toInt(), 4);
    }
}

// Without the box every twin is overwritten; its free part is the new total less its shares and
// credit notes, even below zero; twice the same document overwrites it twice.
TEST_F(Fusione, SovrascritturaSenzaDomandaEParteLibera)
{
    InserisciGiustificativo("000001");
    InserisciQuota("000001", 100.0);
    InserisciGiustificativo("000002", {{"TipoGiustif", 4}, {"NumFattura", "NC"}, {"ImportoTotaleEuro", 30.25},
                                       {"Accredito_ProgrGiustificativo", "000001"}});
    stato.FermaSuSovrascrittura = false;
    InserisciProvv(1, {{"ImponibileTotEuro", 50.0}, {"IVATotEuro", 0.0}, {"AltriOneriEuro", QVariant()}});
    InserisciProvv(2, {{"ImponibileTotEuro", 150.0}, {"IVATotEuro", 0.1}, {"AltriOneriEuro", 0.2}});
    ASSERT_TRUE(exchange::ImportaGiustificativi(corsa));
    EXPECT_TRUE(opzioni.chiavi.empty());
    EXPECT_EQ(Valore("SELECT ImportoTotaleEuro || '|' || ImportoRimanenteEuro FROM Giustificativi WHERE "
                     "ProgrGiustificativo = '000001'")
                  .toString(),
              "150.3|20.05");
    EXPECT_EQ(stato.contatori.NumImportatiA, 2);
}

// A written document holds each staged value as binding the value read from the staged row gives
// it, whatever the value's kind, for a new document and an overwritten one alike. The expected row
// is that binding, into a table of the same column kinds as Giustificativi.
TEST_F(Fusione, ValoriProvvisoriScrittiComeLetti)
{
    // The staged columns of the same name as a written one, less those the merge computes.
    const auto colonne = [&](const QString& tabella) {
        QStringList nomi;
        platform::Istruzione elenco(db(), "PRAGMA table_info(\"" + tabella + "\")");
        while (elenco.Avanza()) {
            nomi << elenco.Testo(1);
        }
        return nomi;
    };
    const QStringList calcolate = {"ProgrGiustificativo", "AltriOneriEuro", "ImportoTotaleEuro",
                                   "ImportoRimanenteEuro", "DenominazioneSede"};
    const QStringList scritte = colonne("Giustificativi");
    QStringList copiate;
    for (const QString& nome : colonne("GIUSTIFICATIVI_PROVV")) {
        if (scritte.contains(nome) && !calcolate.contains(nome)) {
            copiate << nome;
        }
    }
    ASSERT_EQ(copiate.size(), 26);
    const std::map<QString, QVariant> valori = {
        {"Descrizione", ""},
        {"Riferimento", QString::fromUtf8("Caffè «Società» €")},
        {"Data", "2023-03-15 00:00:00"},
        {"DataQuietanza", QVariant()},
        {"IVATotEuro", 22},
        {"CodPag", " 5 "},
        {"AltroPag", 1.5},
        {"CodComSede", 1272},
        {"CAPSede", "010100"},
        {"IndirSede", QByteArray("\x00\xff", 2)},
        {"PrefSede", 11.0},
        {"TelSede", "+39 011"},
        {"PrefFaxSede", "011"},
        {"FaxSede", qlonglong(9007199254740993LL)},
        {"RiferimentoSede", "1e3"},
        {"EmailSede", " a@b.it "},
    };
    Esegui("CREATE TEMP TABLE Atteso AS SELECT * FROM Giustificativi WHERE 0");
    const auto controlla = [&](const QString& progr) {
        Esegui("DELETE FROM Atteso");
        Esegui("INSERT INTO Atteso (ProgrGiustificativo) VALUES ('" + progr + "')");
        platform::Istruzione provv(db(), "SELECT " + copiate.join(", ") + " FROM GIUSTIFICATIVI_PROVV");
        ASSERT_TRUE(provv.Avanza());
        for (int i = 0; i < copiate.size(); ++i) {
            platform::Istruzione scrivi(db(), "UPDATE Atteso SET " + copiate[i] + " = ?");
            scrivi.Lega(1, provv.Valore(i)).Esegui();
        }
        provv.Reimposta();
        for (const QString& colonna : copiate) {
            SCOPED_TRACE(colonna.toStdString());
            const QString sql =
                "SELECT typeof(%1) || ':' || quote(%1) FROM %2 WHERE ProgrGiustificativo = '" + progr + "'";
            EXPECT_EQ(Valore(sql.arg(colonna, "Giustificativi")).toString(),
                      Valore(sql.arg(colonna, "Atteso")).toString());
        }
    };
    InserisciProvv(1, valori);
    ASSERT_TRUE(exchange::ImportaGiustificativi(corsa));
    ASSERT_EQ(ErroriProvv(), QStringList{""});
    controlla("000001");

    // The same document again, with other values, overwrites it.
    Esegui("DELETE FROM GIUSTIFICATIVI_PROVV");
    std::map<QString, QVariant> altri = valori;
    altri["Descrizione"] = "SECONDA";
    altri["CAPSede"] = 10200;
    altri["IndirSede"] = QVariant();
    altri["EmailSede"] = "x@y.it";
    InserisciProvv(1, altri);
    stato.FermaSuSovrascrittura = false;
    ASSERT_TRUE(exchange::ImportaGiustificativi(corsa));
    ASSERT_EQ(ErroriProvv(), QStringList{""});
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Giustificativi").toInt(), 1);
    EXPECT_EQ(Valore("SELECT Descrizione FROM Giustificativi").toString(), "SECONDA");
    controlla("000001");
}

TEST_F(Fusione, TitolareSenzaNomeRifiutato)
{
    InserisciProvv(1, {{"GrupOpePartner", "C"}, {"OperatorePartner", 9}});
    ASSERT_TRUE(exchange::ImportaGiustificativi(corsa));
    EXPECT_EQ(ErroriProvv(), QStringList{"20- Operatore Partner non valido."});
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Giustificativi").toInt(), 0);
}

TEST_F(Fusione, RecuperaProgressivoDefinitivo)
{
    InserisciGiustificativo("000040");
    InserisciProvv(1, {{"ProgrGiustificativo", "000007"}});
    InserisciProvv(2, {{"ProgrGiustificativo", "000008"}, {"ERRORE", "9- Numero Fattura non valorizzato."}});
    // A credit note maps to the stored note of its identity, not to the file's number.
    InserisciGiustificativo("000041", {{"TipoGiustif", 4}, {"NumFattura", "NC-1"}});
    InserisciGiustificativo("000009", {{"NumFattura", "ALTRO"}});
    InserisciProvv(3, {{"ProgrGiustificativo", "000009"}, {"TipoGiustif", 4}, {"NumFattura", "NC-1"}});
    InserisciProvv(5, {{"ProgrGiustificativo", "000011"}, {"TipoGiustif", 4}, {"NumFattura", "NC-2"}});
    InserisciProvv(4, {{"ProgrGiustificativo", "000010"}, {"NumFattura", "SENZA GEMELLO"}});
    EXPECT_EQ(exchange::RecuperaProgressivoDefinitivo(corsa, "000007"), "000040");
    EXPECT_EQ(exchange::RecuperaProgressivoDefinitivo(corsa, "000008"), "");
    EXPECT_EQ(exchange::RecuperaProgressivoDefinitivo(corsa, "000009"), "000041");
    EXPECT_EQ(exchange::RecuperaProgressivoDefinitivo(corsa, "000011"), "");
    EXPECT_EQ(exchange::RecuperaProgressivoDefinitivo(corsa, "000099"), "");
    EXPECT_THROW(exchange::RecuperaProgressivoDefinitivo(corsa, "000010"), platform::Errore);
}

// Stored twins of one identity (or three): the lookup gives the lowest number, whatever order they
// were stored in; a single document is found as it is, and no document gives none.
TEST_F(Fusione, IdentitaConGemelliDaNumero)
{
    const QVariant null;
    // Stored from the highest number down, so that the identity's index holds them in that order.
    InserisciGiustificativo("000009", {{"NumFattura", "F-1"}});
    InserisciGiustificativo("000007", {{"NumFattura", "F-1"}});
    InserisciGiustificativo("000008", {{"NumFattura", "F-1"}});
    InserisciGiustificativo("000006", {{"TipoGiustif", 2}, {"MeseRiferimento", "02/2023"}});
    InserisciGiustificativo("000005", {{"TipoGiustif", 2}, {"MeseRiferimento", "02/2023"}});
    InserisciGiustificativo("000004", {{"TipoGiustif", 3}, {"NumFattura", "D-1"}});
    InserisciGiustificativo("000003", {{"TipoGiustif", 4}, {"NumFattura", "NC-1"}});
    InserisciGiustificativo("000002", {{"TipoGiustif", 4}, {"NumFattura", "NC-1"}});
    InserisciProvv(1, {{"ProgrGiustificativo", "000101"}, {"NumFattura", "F-1"}});
    InserisciProvv(2, {{"ProgrGiustificativo", "000102"}, {"TipoGiustif", 2}, {"NumFattura", null},
                       {"Data", null}, {"MeseRiferimento", "02/2023"}});
    InserisciProvv(3, {{"ProgrGiustificativo", "000103"}, {"TipoGiustif", 3}, {"NumFattura", "D-1"}});
    InserisciProvv(4, {{"ProgrGiustificativo", "000104"}, {"TipoGiustif", 4}, {"NumFattura", "NC-1"}});
    InserisciProvv(5, {{"ProgrGiustificativo", "000105"}, {"NumFattura", "F-9"}});
    exchange::ProgressiviDefinitivi progressivi(db());
    EXPECT_EQ(progressivi.RecuperaProgressivoDefinitivo("000101"), "000007");
    EXPECT_EQ(progressivi.RecuperaProgressivoDefinitivo("000102"), "000005");
    EXPECT_EQ(progressivi.RecuperaProgressivoDefinitivo("000103"), "000004");
    EXPECT_EQ(progressivi.RecuperaProgressivoDefinitivo("000104"), "000002");
    EXPECT_THROW(progressivi.RecuperaProgressivoDefinitivo("000105"), platform::Errore);
    // The same lookups, asked again by one object, answer the same.
    const std::vector<exchange::RigaProvv> righe = exchange::LeggiRigheProvv(db(), "NUM_RIGA IN (1, 5)");
    ASSERT_EQ(righe.size(), 2U);
    exchange::IdentitaGiustificativi identita(db());
    for (int volta = 0; volta < 2; ++volta) {
        const std::optional<exchange::GiustificativoTrovato> trovato = identita.Trova(righe[0]);
        ASSERT_TRUE(trovato.has_value());
        EXPECT_EQ(trovato->progr, "000007");
        EXPECT_FALSE(identita.Trova(righe[1]).has_value());
    }
}

// After a merge that found no stored twin, a staged document written as a new one is that
// document; one of no known type keeps the file's number, and one whose identity has an empty value
// matches no document, new or not. A twin found makes every number a lookup again, with the same
// answers.
TEST_F(Fusione, NuoviGiustificativiDellaFusione)
{
    const QVariant null;
    struct Caso
    {
        bool gemello;
        std::optional<QString> nuovoRiga1; // what the run recorded for the first staged row
    };
    for (const Caso& caso : {Caso{false, QStringLiteral("000041")}, Caso{true, std::nullopt}}) {
        SCOPED_TRACE(caso.gemello);
        Esegui("DELETE FROM Giustificativi");
        Esegui("DELETE FROM GIUSTIFICATIVI_PROVV");
        stato.IniziaCorsa(QStringLiteral("/tmp/file"), QString(), false, false);
        InserisciGiustificativo("000040", {{"NumFattura", "F-0"}});
        InserisciProvv(1, {{"ProgrGiustificativo", "000001"}, {"NumFattura", "F-1"}});
        InserisciProvv(2, {{"ProgrGiustificativo", "000002"}, {"TipoGiustif", 7}, {"NumFattura", "F-7"}});
        InserisciProvv(3, {{"ProgrGiustificativo", "000003"}, {"NumFattura", null}});
        InserisciProvv(4, {{"ProgrGiustificativo", "000004"}, {"NumFattura", caso.gemello ? "F-0" : "F-4"}});
        ASSERT_TRUE(exchange::ImportaGiustificativi(corsa));
        EXPECT_EQ(stato.nuovi.Numero(Valore("SELECT rowid FROM GIUSTIFICATIVI_PROVV WHERE NUM_RIGA = 1").toLongLong()),
                  caso.nuovoRiga1);
        exchange::ProgressiviDefinitivi progressivi(db(), &stato.nuovi);
        for (int volta = 0; volta < 2; ++volta) {
            EXPECT_EQ(progressivi.RecuperaProgressivoDefinitivo("000001"), "000041");
            EXPECT_EQ(exchange::RecuperaProgressivoDefinitivo(corsa, "000001"), "000041");
            EXPECT_EQ(exchange::RecuperaProgressivoDefinitivo(corsa, "000002"), "000002");
            EXPECT_THROW(exchange::RecuperaProgressivoDefinitivo(corsa, "000003"), platform::Errore);
            EXPECT_EQ(exchange::RecuperaProgressivoDefinitivo(corsa, "000004"), caso.gemello ? "000040" : "000044");
        }
    }
    // A new run forgets the last one's documents.
    stato.IniziaCorsa(QStringLiteral("/tmp/file"), QString(), false, false);
    exchange::GiustificativiNuovi nuovi;
    nuovi.Scritto(5, "000123");
    nuovi.Scritto(6, "12345");
    nuovi.Scritto(7, "00012A");
    EXPECT_EQ(nuovi.Numero(5), "000123");
    EXPECT_EQ(nuovi.Numero(6), std::nullopt);
    EXPECT_EQ(nuovi.Numero(7), std::nullopt);
    nuovi.Trovato();
    nuovi.Scritto(8, "000124");
    EXPECT_EQ(nuovi.Numero(5), std::nullopt);
    EXPECT_EQ(nuovi.Numero(8), std::nullopt);
}

// One object asked for many numbers, in the file's order and out of it, answers as a lookup of
// each: the first staged row of the number (by NUM_RIGA, not by insertion) without error; a number
// staged as a whole number is not its six-digit text.
TEST_F(Fusione, ProgressiviDefinitiviInOrdineESparsi)
{
    InserisciGiustificativo("000040");
    InserisciGiustificativo("000041", {{"NumFattura", "F-2"}});
    InserisciGiustificativo("000042", {{"NumFattura", "F-3"}});
    InserisciProvv(9, {{"ProgrGiustificativo", "000002"}, {"NumFattura", "F-3"}});
    InserisciProvv(3, {{"ProgrGiustificativo", "000002"}, {"NumFattura", "F-2"}});
    InserisciProvv(1, {{"ProgrGiustificativo", "000001"}});
    InserisciProvv(2, {{"ProgrGiustificativo", "000003"}, {"ERRORE", "9- Numero Fattura non valorizzato."}});
    InserisciProvv(4, {{"ProgrGiustificativo", "000003"}, {"NumFattura", "F-3"}});
    InserisciProvv(5, {{"ProgrGiustificativo", 5}, {"NumFattura", "F-2"}});
    InserisciProvv(6, {{"ProgrGiustificativo", "000006"}, {"TipoGiustif", 7}});
    const std::vector<std::pair<QString, QString>> richieste = {
        {"000001", "000040"}, {"000002", "000041"}, {"000002", "000041"}, {"000003", "000042"},
        {"000004", ""},       {"000001", "000040"}, {"000005", ""},       {"000006", "000006"},
        {"000003", "000042"}, {"000099", ""},       {"000006", "000006"}, {"00000", ""}};
    exchange::ProgressiviDefinitivi progressivi(db());
    for (const auto& [numero, atteso] : richieste) {
        EXPECT_EQ(progressivi.RecuperaProgressivoDefinitivo(numero), atteso) << qPrintable(numero);
        EXPECT_EQ(exchange::RecuperaProgressivoDefinitivo(corsa, numero), atteso) << qPrintable(numero);
    }
}

TEST_F(Fusione, ParteLibera)
{
    InserisciGiustificativo("000001", {{"ImponibileTotEuro", 100.0}, {"IVATotEuro", QVariant()},
                                       {"AltriOneriEuro", QVariant()}, {"ImportoTotaleEuro", 100.0}});
    InserisciQuota("000001", 0.1);
    InserisciQuota("000001", 0.2, "2023-1");
    InserisciGiustificativo("000002", {{"TipoGiustif", 4}, {"NumFattura", "NC"}, {"ImportoTotaleEuro", 30.0},
                                       {"Accredito_ProgrGiustificativo", "000001"}});
    // A credit note of another operator counts for the availability only.
    InserisciGiustificativo("000003", {{"GrupOpe", "B"}, {"TipoGiustif", 4}, {"NumFattura", "NC"},
                                       {"ImportoTotaleEuro", 5.0}, {"Accredito_ProgrGiustificativo", "000001"}});
    exchange::ParteLibera parte(corsa);
    EXPECT_DOUBLE_EQ(parte.TotaliGiustificativo("000001", 200.0), 169.7);
    EXPECT_DOUBLE_EQ(parte.VerificaDisponibilita("000001"), 64.7);
    parte.AggiornaImportoRimanente("000001", "A", 123);
    EXPECT_DOUBLE_EQ(Valore("SELECT ImportoRimanenteEuro FROM Giustificativi WHERE ProgrGiustificativo = "
                            "'000001'")
                         .toDouble(),
                     69.7);
    EXPECT_THROW(parte.VerificaDisponibilita("000099"), platform::Errore);
}

} // namespace
