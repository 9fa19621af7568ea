#include "documents/RegistroGiustificativi.h"

#include "../rules/ProgettoDiProva.h"
#include "documents/MenuGiustificativi.h"
#include "platform/Errore.h"
#include "support/LocaleTemporaneo.h"

using namespace documents;

namespace {

struct Doc
{
    const char* progr;
    int tipo;
    const char* riferimento = "";
    const char* codFisc = "";
    double totale = 0;
    double rimanente = 0;
    const char* quietanza = nullptr;
    const char* descrizione = "";
    const char* numero = "";
    const char* accredito = nullptr;
};

class Registro : public prova::ProgettoDiProva
{
protected:
    void Aggiungi(const Doc& d)
    {
        db().Esegui(QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, "
                                   "TipoGiustif, Riferimento, Riferimento_CodFisc, ImportoTotaleEuro, "
                                   "ImportoRimanenteEuro, DataQuietanza, Descrizione, NumFattura, "
                                   "Accredito_ProgrGiustificativo, Data, MeseRiferimento, GrupOpePartner, "
                                   "OperatorePartner) VALUES ('Z', 9001, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "'2024-03-01', '03/2024', 'B', 77)"),
                    {QString::fromLatin1(d.progr), d.tipo, QString::fromUtf8(d.riferimento),
                     QString::fromUtf8(d.codFisc), d.totale, d.rimanente,
                     d.quietanza ? QVariant(QString::fromLatin1(d.quietanza)) : QVariant(),
                     QString::fromUtf8(d.descrizione), QString::fromLatin1(d.numero),
                     d.accredito ? QVariant(QString::fromLatin1(d.accredito)) : QVariant()});
    }
    double Rimanente(const char* progr)
    {
        return db()
            .ValoreScalare(
                QStringLiteral(
                    "SELECT ImportoRimanenteEuro FROM Giustificativi WHERE ProgrGiustificativo = ?"),
                {QString::fromLatin1(progr)})
            .toDouble();
    }
    // The document as the register lists it.
    std::optional<RigaRegistro> LeggiRiga(const char* progr)
    {
        for (int tipo = 1; tipo <= 4; ++tipo) {
            for (const RigaRegistro& r : RigheRegistro(c.ctx(), tipo, false, ModoElenco::DaMain)) {
                if (r.ProgrGiustificativo == QLatin1String(progr)) {
                    return r;
                }
            }
        }
        ADD_FAILURE() << progr;
        return RigaRegistro{};
    }
    static QStringList Numeri(const std::vector<RigaRegistro>& righe)
    {
        QStringList numeri;
        for (const RigaRegistro& r : righe) {
            numeri << r.ProgrGiustificativo;
        }
        return numeri;
    }
};

const QString Forfettaria = QStringLiteral("GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO");

} // namespace

TEST_F(Registro, TipiOrdineEFlatRateDellOperatore)
{
    EXPECT_EQ(TipoPiuBassoDellOperatore(c.ctx()), 0);
    Aggiungi({"000003", 3, "BETA"});
    Aggiungi({"000000", 3, "ZETA"});
    Aggiungi({"000002", 3, "ALFA"});
    Aggiungi({"000009", 4, "NOTA"});
    // Another operator's document is never listed.
    Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif) "
           "VALUES ('Z', 9002, '000001', 1)");
    EXPECT_EQ(TipoPiuBassoDellOperatore(c.ctx()), 3);
    EXPECT_EQ(TipiGiustificativo(c.ctx(), ModoElenco::DaMain),
              (QStringList{"1 - FATTURA", "2 - CEDOLINO", "3 - ALTRO DOCUMENTO", "4 - NOTA DI CREDITO"}));
    EXPECT_EQ(TipiGiustificativo(c.ctx(), ModoElenco::Cerca),
              (QStringList{"1 - FATTURA", "2 - CEDOLINO", "3 - ALTRO DOCUMENTO"}));
    EXPECT_EQ(Numeri(RigheRegistro(c.ctx(), 3, false, ModoElenco::DaMain)),
              (QStringList{"000000", "000002", "000003"}));
    EXPECT_EQ(Numeri(RigheRegistro(c.ctx(), 3, true, ModoElenco::DaMain)),
              (QStringList{"000002", "000003", "000000"}));
    // The picker never lists the operator's flat-rate document.
    EXPECT_EQ(Numeri(RigheRegistro(c.ctx(), 3, false, ModoElenco::Cerca)), (QStringList{"000002", "000003"}));
    EXPECT_EQ(CaricaTipoGiustificativo(c.ctx(), "000002"), "3 - ALTRO DOCUMENTO");
    EXPECT_EQ(CaricaTipoGiustificativo(c.ctx(), "000077"), "1 - FATTURE");
}

TEST_F(Registro, TrovaRiferimentoPrimaDelCodiceFiscale)
{
    Aggiungi({"000001", 1, "ALFA", "ROSSI SPA"});
    Aggiungi({"000002", 1, "Città d'Arte", "X"});
    Aggiungi({"000003", 1, "Rossini", "Y"});
    Aggiungi({"000004", 1, "ROSSELLI", "Z"});
    const auto righe = RigheRegistro(c.ctx(), 1, false, ModoElenco::DaMain);
    // The counterpart of a later row wins over the tax code of the first one.
    const Trovato rossi = TrovaGiustificativo(righe, "rossi");
    EXPECT_EQ(rossi.riga, 2);
    EXPECT_EQ(rossi.campo, CampoRicerca::Riferimento);
    EXPECT_EQ(TrovaNelRegistro(righe, rossi.campo, "ROSS", rossi.riga + 1), 3);
    // Only the tax code holds it.
    const Trovato spa = TrovaGiustificativo(righe, "spa");
    EXPECT_EQ(spa.riga, 0);
    EXPECT_EQ(spa.campo, CampoRicerca::Riferimento_CodFisc);
    // Accented letters without regard to case, the apostrophe as it is, no wildcards.
    EXPECT_EQ(TrovaGiustificativo(righe, "CITTÀ D'").riga, 1);
    EXPECT_EQ(TrovaGiustificativo(righe, "%").riga, -1);
    EXPECT_EQ(TrovaGiustificativo(righe, "R_SS").riga, -1);
    EXPECT_EQ(TrovaNelRegistro(righe, CampoRicerca::Nessuno, "ROSS", 0), -1);
}

TEST_F(Registro, RifiutiDellaCancellazione)
{
    Aggiungi(
        {"000001", 3, "", "", 0, 0, nullptr, "GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO 10"});
    Aggiungi({"000002", 1});
    Quota("000002", 1, "2024-03-10", 1, 1, 5);
    Aggiungi({"000003", 1});
    Aggiungi({"000004", 4, "", "", 10, 10, nullptr, "", "", "000003"});
    Aggiungi({"000005", 2});
    struct Caso
    {
        const char* progr;
        ModoElenco modo;
        const char* inizio;
        const char* titolo;
        platform::Icona icona;
    };
    const Caso casi[] = {
        {"000001", ModoElenco::DaMain,
         "Il giustificativo selezionato è necessario per la gestione forfetaria", "TORVEXIN",
         platform::Icona::Informazione},
        {"000002", ModoElenco::DaMain, "Attenzione, esistono quote parte del giustificativo",
         "Giustificativi", platform::Icona::Critico},
        {"000002", ModoElenco::Cerca, "Attenzione, esistono quote parte riferite al giustificativo",
         "Giustificativi", platform::Icona::Critico},
        {"000003", ModoElenco::DaMain, "Attenzione, esistono una o più note di accredito collegate",
         "Giustificativi", platform::Icona::Critico},
    };
    for (const Caso& caso : casi) {
        RigaRegistro riga = *LeggiRiga(caso.progr);
        const auto rifiuto = VerificaCancellazione(c.ctx(), riga, caso.modo);
        ASSERT_TRUE(rifiuto.has_value()) << caso.progr;
        EXPECT_TRUE(rifiuto->messaggio.startsWith(QString::fromUtf8(caso.inizio)))
            << rifiuto->messaggio.toStdString();
        EXPECT_EQ(rifiuto->titolo, caso.titolo);
        EXPECT_EQ(rifiuto->icona, caso.icona);
    }
    EXPECT_EQ(VerificaCancellazione(c.ctx(), *LeggiRiga("000001"), ModoElenco::DaMain)->messaggio,
              "Il giustificativo selezionato è necessario per la gestione forfetaria dei costi indiretti di "
              "funzionamento.\r\nNon è possibile rimuoverlo.");
    EXPECT_EQ(
        VerificaCancellazione(c.ctx(), *LeggiRiga("000002"), ModoElenco::Cerca)->messaggio,
        "Attenzione, esistono quote parte riferite al giustificativo selezionato già dichiarate su uno o più "
        "progetti.\r\nIl giustificativo non può essere cancellato. Occorre prima eliminare le sue quote "
        "parte.");
    // The picker refuses a partner's flat-rate document only through its shares.
    EXPECT_FALSE(VerificaCancellazione(c.ctx(), *LeggiRiga("000001"), ModoElenco::Cerca).has_value());
    EXPECT_FALSE(VerificaCancellazione(c.ctx(), *LeggiRiga("000005"), ModoElenco::DaMain).has_value());
}

TEST_F(Registro, NotaCancellataRestituisceIlSuoImportoAllaFattura)
{
    Aggiungi({"000001", 1, "", "", 150, 100});
    Aggiungi({"000002", 4, "", "", 30, 30, nullptr, "", "", "000001"});
    Aggiungi({"000003", 2, "", "", 10, 10});
    CancellaGiustificativo(c.ctx(), *LeggiRiga("000002"));
    EXPECT_DOUBLE_EQ(Rimanente("000001"), 130);
    // Another type gives nothing back to anyone.
    CancellaGiustificativo(c.ctx(), *LeggiRiga("000003"));
    EXPECT_EQ(Righe("SELECT ProgrGiustificativo, ImportoRimanenteEuro FROM Giustificativi"),
              (QStringList{"000001|130"}));
}

TEST_F(Registro, CancellazioneFallitaLasciaLeDueRighe)
{
    Aggiungi({"000001", 1, "", "", 150, 100});
    Aggiungi({"000002", 4, "", "", 30, 30, nullptr, "", "", "000001"});
    Esegui("CREATE TRIGGER blocca BEFORE UPDATE ON Giustificativi BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    EXPECT_THROW(CancellaGiustificativo(c.ctx(), *LeggiRiga("000002")), platform::Errore);
    EXPECT_EQ(Righe("SELECT ProgrGiustificativo, ImportoRimanenteEuro FROM Giustificativi ORDER BY 1"),
              (QStringList{"000001|100", "000002|30"}));
}

TEST_F(Registro, VicinoDopoLaCancellazione)
{
    std::vector<RigaRegistro> righe(3);
    righe[0].ProgrGiustificativo = "000001";
    righe[1].ProgrGiustificativo = "000002";
    righe[2].ProgrGiustificativo = "000003";
    EXPECT_EQ(Vicino(righe, 0), "000002");
    EXPECT_EQ(Vicino(righe, 1), "000001");
    EXPECT_EQ(Vicino(righe, 2), "000002");
    righe.resize(1);
    EXPECT_EQ(Vicino(righe, 0), "");
}

TEST_F(Registro, ControlliDellaScelta)
{
    RigaRegistro pagato;
    pagato.GrupOpe = "Z";
    pagato.NumFattura = "F1";
    pagato.DataQuietanza = QDate(2024, 3, 10);
    pagato.ImportoRimanenteEuro = 0.01;
    pagato.GrupOpePartner = "B";
    pagato.OperatorePartner = "77";
    RigaRegistro nonPagato = pagato;
    nonPagato.DataQuietanza = QDate();
    RigaRegistro esaurito = pagato;
    esaurito.ImportoRimanenteEuro = 0.004;
    RigaRegistro cif = pagato;
    cif.NumFattura = "10_B77_CIF";
    cif.Descrizione = Forfettaria;
    cif.ImportoRimanenteEuro = 0;
    RigaRegistro cifAltraAttivita = cif;
    cifAltraAttivita.NumFattura = "11_B77_CIF";

    DatiScelta rendicon{.chiamante = "RENDICON",
                        .codMacroVoce = "61",
                        .idAttivita = 10,
                        .progrAttivita = " 3 ",
                        .annoInizio = "2019",
                        .quoteSullAttivita = 4,
                        .vociDiCosto = 5};
    DatiScelta indiretti = rendicon;
    indiretti.codMacroVoce = "62";
    DatiScelta tutteLeVoci = rendicon;
    tutteLeVoci.quoteSullAttivita = 5;
    DatiScelta rendiconr = tutteLeVoci;
    rendiconr.chiamante = "RENDICONR";

    struct Caso
    {
        const char* nome;
        bool vuota;
        const RigaRegistro* riga;
        const DatiScelta* dati;
        const char* titolo; // nullptr: accepted
    };
    const Caso casi[] = {
        {"lista vuota", true, nullptr, &rendicon, "Giustificativi"},
        {"nessuna riga", false, nullptr, &rendicon, "Giustificativi"},
        {"non quietanzato", false, &nonPagato, &rendicon, "Giustificativi"},
        {"0,01 rimasto", false, &pagato, &rendicon, nullptr},
        {"0,00 rimasto", false, &esaurito, &rendicon, "Verifica Dati"},
        {"n-1 quote", false, &pagato, &rendicon, nullptr},
        {"n quote", false, &pagato, &tutteLeVoci, "Verifica dati"},
        {"CIF su costi diretti", false, &cif, &rendicon, "Incoerenza Giustificativo/Costi Diretti"},
        {"voce 62 senza CIF", false, &pagato, &indiretti, "Incoerenza Forfetizzazione CIF"},
        {"voce 62 CIF di un'altra attività", false, &cifAltraAttivita, &indiretti,
         "Incoerenza Forfetizzazione CIF"},
        {"voce 62 con CIF, rimanente 0", false, &cif, &indiretti, nullptr},
        {"RENDICONR senza i controlli della voce", false, &cif, &rendiconr, nullptr},
        {"RENDICONR non quietanzato", false, &nonPagato, &rendiconr, "Giustificativi"},
    };
    for (const Caso& caso : casi) {
        const auto rifiuto = VerificaScelta(caso.vuota, caso.riga, *caso.dati);
        if (caso.titolo == nullptr) {
            EXPECT_FALSE(rifiuto.has_value()) << caso.nome << ": " << rifiuto->messaggio.toStdString();
        } else {
            ASSERT_TRUE(rifiuto.has_value()) << caso.nome;
            EXPECT_EQ(rifiuto->titolo, QString::fromUtf8(caso.titolo)) << caso.nome;
        }
    }
    EXPECT_EQ(
        VerificaScelta(false, &pagato, tutteLeVoci)->messaggio,
        "Il giustificativo selezionato è già stato imputato sul progetto 3 - 2019 per tutte le voci di costo "
        "disponibili.\n\rPertanto, non è più possibile riferire ad esso una quota parte.\n\rSelezionare un "
        "altro giustificativo o annullare l'attuale operazione di inserimento.");
    EXPECT_EQ(VerificaScelta(false, &nonPagato, rendicon)->messaggio,
              "Selezionare un giustificativo quietanzato.");
    EXPECT_EQ(
        VerificaScelta(true, nullptr, rendicon)->messaggio,
        "Nessun giustificativo da selezionare. Inserire un nuovo giustificativo o annullare l'operazione.");
}

TEST_F(Registro, ConteggiDellaSceltaDalRegistro)
{
    Aggiungi({"000001", 1, "", "", 10, 10, "2024-03-10"});
    Esegui("DELETE FROM Voci_Costo_QuoteParte");
    Esegui("INSERT INTO Voci_Costo_QuoteParte (Cod_MacroVoce, Cod_VoceCosto) VALUES (1, 1), (1, 2), (1, 3)");
    const int voci = 3;
    for (int voce = 1; voce < voci; ++voce) {
        Quota("000001", 1, "2024-03-10", 1, voce, 0.01);
    }
    // A share on another activity does not count.
    Quota("000001", 1, "2024-03-10", 1, voci, 0.01, QVariant(), 11);
    c->ChiamanteCerca = "RENDICON";
    c->Cod_MacroVoce = "61";
    const RigaRegistro riga = *LeggiRiga("000001");
    EXPECT_FALSE(ControllaScelta(c.ctx(), false, &riga).has_value());
    Quota("000001", 1, "2024-03-10", 1, voci, 0.01);
    ASSERT_TRUE(ControllaScelta(c.ctx(), false, &riga).has_value());
    EXPECT_EQ(ControllaScelta(c.ctx(), false, &riga)->titolo, "Verifica dati");
}

TEST_F(Registro, ValoreSceltoConITestiDellaLista)
{
    supporto::LocaleTemporaneo locale{supporto::LocaleTemporaneo::Italia()};
    RigaRegistro riga;
    riga.ProgrGiustificativo = "000042";
    riga.NumFattura = "01/02/2024";
    riga.Data = QDate(2024, 2, 1);
    riga.MeseRiferimento = "02/2024";
    riga.Descrizione = "Aule";
    riga.Riferimento = "DITTA";
    riga.Riferimento_CodFisc = "01234567890";
    riga.ImportoTotaleEuro = 1234567.5;
    riga.ImportoRimanenteEuro = 1234.5;
    const GiustificativoScelto scelto = ValoreScelto(riga, "3 - ALTRO DOCUMENTO");
    EXPECT_EQ(scelto.ProgrGiustificativo, "000042");
    EXPECT_EQ(scelto.TipoGiustif, "ALTRO DOCUMENTO");
    EXPECT_EQ(scelto.CodTipoGiustif, "3");
    EXPECT_EQ(scelto.NumFattura, "01/02/2024");
    EXPECT_EQ(scelto.Data, "01/02/2024");
    EXPECT_EQ(scelto.MeseRiferimento, "02/2024");
    EXPECT_EQ(scelto.Descrizione, "Aule");
    EXPECT_EQ(scelto.Riferimento, "DITTA");
    EXPECT_EQ(scelto.Riferimento_CodFisc, "01234567890");
    EXPECT_EQ(scelto.QuotaRimanente, "1.234,50");
    EXPECT_EQ(scelto.DataQuietanza, "");
    EXPECT_EQ(scelto.ImportoTotale, "1.234.567,50");

    riga.DataQuietanza = QDate(2024, 3, 9);
    ImpostaGiustificativoScelto(c.ctx(), riga, "1 - FATTURA");
    EXPECT_EQ(c->GiustSceltoProgr, "000042");
    EXPECT_EQ(c->GiustSceltoTipo, "FATTURA");
    EXPECT_EQ(c->GiustSceltoCodTipo, "1");
    EXPECT_EQ(c->GiustSceltoData, "01/02/2024");
    EXPECT_EQ(c->GiustSceltoImporto, "1.234.567,50");
    EXPECT_EQ(c->GiustSceltoDataQuietanza, "09/03/2024");
    EXPECT_EQ(c->GiustSceltoMeseRiferimento, "02/2024");
    EXPECT_EQ(c->GiustSceltoRifCodFisc, "01234567890");
}

TEST(MenuGiustificativi, VerificaStampante)
{
    struct Caso
    {
        std::function<int()> conta;
        QString atteso;
    };
    const Caso casi[] = {
        {[] { return 2; }, ""},
        {[] { return 0; }, "Non è stata individuata alcuna stampante predefinita."},
        {[]() -> int { throw platform::Errore(482, "stampante"); },
         "La stampante selezionata non è disponibile.\r\nVerificate che sia accesa e che sia connessa."},
        {[]() -> int { throw platform::Errore(5, "altro"); },
         "La stampante selezionata non è disponibile.\r\nVerificate che sia accesa, che sia connessa e la "
         "presenza di toner e carta."},
    };
    for (const Caso& caso : casi) {
        platform::Stampanti stampanti;
        stampanti.Conta = caso.conta;
        EXPECT_EQ(VerificaStampante(stampanti), caso.atteso);
    }
}

TEST(MenuGiustificativi, ContaLavoriStampantePerNomeEsatto)
{
    platform::Stampanti stampanti;
    stampanti.TitoliLavori = [](const QString& stampante) -> std::optional<QStringList> {
        if (stampante != "Ufficio") {
            return std::nullopt;
        }
        return QStringList{"Registro.pdf", "Mod. R/1"};
    };
    EXPECT_TRUE(ContaLavoriStampante(stampanti, "Ufficio", "Mod. R/1"));
    EXPECT_FALSE(ContaLavoriStampante(stampanti, "Ufficio", "mod. r/1"));
    EXPECT_FALSE(ContaLavoriStampante(stampanti, "Ufficio", "Mod. R"));
    EXPECT_FALSE(ContaLavoriStampante(stampanti, "Altra", "Mod. R/1"));
    EXPECT_EQ(TestoObiettivo("1", "", "3", "4"), "1..3.4");
}
