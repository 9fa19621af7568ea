#include "exchange/ControlloFileImport.h"

#include <cerrno>

#include "ImportazioneDiProva.h"
#include "exchange/CopiaImportazione.h"
#include "exchange/RegistroImportazione.h"
#include "exchange/ValidatoriImport.h"
#include "support/FileDiProva.h"
#include "support/FinestreDiProva.h"

namespace {

using platform::Icona;
using platform::Pulsanti;
using platform::Risposta;

class ControlloFile : public prova::ImportazioneDiProva
{
protected:
    // Runs the checks on a file of that name and content; the log's lines after its header.
    bool Controlla(const QString& nome, const QStringList& righe = {prova::RigaZ(), prova::RigaA()})
    {
        const QString percorso = ScriviFile(righe, nome);
        // A new log each time, under the same header.
        QFile::remove(PercorsoLog(exchange::SostPunto(nome) + ".log"));
        Prepara(percorso);
        EXPECT_TRUE(exchange::ApriFileLog(corsa));
        return exchange::ControllaFileImport(corsa);
    }
    QStringList Rifiuto(const QString& nome = QStringLiteral("TORVEXIN_71_2016_12-2016_2_A123.log"))
    {
        return RigheLog(nome).mid(7);
    }
};

TEST_F(ControlloFile, NomiDelFile)
{
    const QStringList formato{"Il nome del file deve rispettare il seguente formato:",
                              "TORVEXIN_CodDiret_AnnGest_NumPrat_NumProgr.GrupOperCodOper", ""};
    const QStringList operatore{"L'operatore indicato nel nome del file NON",
                                "corrisponde a quello presente nella base dati.", ""};
    struct Caso
    {
        const char* nome;
        QStringList log; // empty: the name passes
    };
    const Caso casi[] = {
        {"torvexin_71_2016_12-2016_2.A123", {}},
        {"TORVEXIN_071_2016_12-2016_2.A123", {}},
        {"TORVEXIN_71_2016 _12-2016_2.A123", formato},
        {"TORVEXIN_71_2016_12-2016_2.a123", operatore},
        {"TORVEXIN_71_2016_12-2016_2.A0123", operatore},
        {"TORVEXIN_71_2016_12-2016_2.A123.txt", operatore},
        {"TORVEXIN71.A123", formato},
        {"ALTRO_71_2016_12-2016_2.A123", formato},
        {"TORVEXIN_72_2016_12-2016_2.A123", formato},
        {"TORVEXIN_71_2015_12-2016_2.A123", formato},
        {"TORVEXIN_71_2016_12-2016_X.A123", formato},
        {"TORVEXIN_71_2016_12-2016_.A123", formato},
        {"TORVEXIN_71_2016_99-2016_2.A123", {"Numero di pratica non valido - 99-2016"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QString::fromUtf8(caso.nome);
        c.messaggi.Azzera();
        const bool accettato = Controlla(nome);
        EXPECT_EQ(accettato, caso.log.isEmpty());
        EXPECT_EQ(Rifiuto(exchange::SostPunto(nome) + ".log"), caso.log);
        if (accettato) {
            EXPECT_EQ(stato.NumPraticaImport, "12/2016");
            EXPECT_EQ(stato.NumProgrImport, 2);
        }
    }
}

TEST_F(ControlloFile, UnNomeIllegibileFinisceNelRiquadroDiErrore)
{
    struct Caso
    {
        const char* nome;
        const char* errore;
    };
    const Caso casi[] = {
        {"TORVEXIN_71_2016_12-2016_2A123",
         "5 - Chiamata di routine o argomento non validi: il nome del file non "
         "contiene tutte le parti del formato "
         "TORVEXIN_CodDiret_AnnGest_NumPrat_NumProgr.GrupOperCodOper"},
        {"TORVEXIN_71_2016.A123", nullptr},
        {"TORVEXIN_71", nullptr},
        {"TORVEXIN_7x_2016_12-2016_2.A123",
         "13 - Tipo non corrispondente: la direttiva \"7x\" del nome del file non è un numero"},
        {"TORVEXIN__2016_12-2016_2.A123", nullptr},
        {"TORVEXIN_71_2016_12-2016_40000.A123",
         "6 - Overflow: il progressivo \"40000\" del nome del file è troppo grande"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        c.messaggi.Azzera();
        const QString nome = QString::fromUtf8(caso.nome);
        EXPECT_FALSE(Controlla(nome));
        ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
        if (caso.errore != nullptr) {
            supporto::ExpectMessaggio(c.messaggi, QString::fromUtf8(caso.errore), "TORVEXIN", Icona::Critico);
        }
        EXPECT_EQ(c.messaggi.Ultimo().icona, Icona::Critico);
        // Nothing is logged for an error.
        EXPECT_EQ(Rifiuto(exchange::SostPunto(nome) + ".log"), QStringList());
    }
    EXPECT_FALSE(QFile::exists(CopiaImport()));
}

TEST_F(ControlloFile, PraticaConBarraRovesciaEAttivitaPrima)
{
    Esegui("UPDATE Corsi SET NumPratica = '12\\2016' WHERE NumPratica = '12/2016'");
    EXPECT_TRUE(Controlla("TORVEXIN_71_2016_12-2016_2.A123", {prova::RigaZ()}));
    EXPECT_EQ(stato.NumPraticaImport, "12\\2016");
    // The project's first activity by ProgrAttivita, not the first row found.
    EXPECT_EQ(stato.IdAttivitaImport, 5);
}

TEST_F(ControlloFile, RendicontoTrasmessoEVerbale)
{
    // One transmitted activity among the project's is enough.
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 1 WHERE IdAttivita = 7");
    EXPECT_FALSE(Controlla("TORVEXIN_71_2016_12-2016_2.A123"));
    EXPECT_EQ(Rifiuto(), QStringList{"Rendiconto già trasmesso per la pratica 12/2016"});
    Esegui("UPDATE Corsi SET RendicontoTrasmesso = 0");

    Esegui("INSERT INTO Rendiconti (GrupOpe, Operatore, AnnGest, NumPratica, NumVerbale) "
           "VALUES ('A', 123, '2016', '12/2016', NULL)");
    EXPECT_TRUE(Controlla("TORVEXIN_71_2016_12-2016_2.A123"));
    Esegui("UPDATE Rendiconti SET NumVerbale = 44");
    EXPECT_FALSE(Controlla("TORVEXIN_71_2016_12-2016_2.A123"));
    EXPECT_EQ(Rifiuto(), QStringList{"Verbale di svincolo saldo già compilato per la pratica 12/2016"});
}

TEST_F(ControlloFile, ImpaginazioneDelFile)
{
    const QString nome = QStringLiteral("TORVEXIN_71_2016_12-2016_2.A123");
    const QString percorso = QDir(file.path()).filePath(nome);

    EXPECT_FALSE(Controlla(nome, {}));
    EXPECT_EQ(Rifiuto(), QStringList{"Il file " + percorso + " è vuoto."});

    // Lines of blanks are not empty, hold no record and pass the layout.
    EXPECT_TRUE(Controlla(nome, {"   ", " "}));
    EXPECT_EQ(stato.contatori.NumRigheFile, 2);
    EXPECT_EQ(stato.contatori.NumRecordFile, 0);

    EXPECT_FALSE(Controlla(nome, {prova::RigaZ(), "#A#,#x#y#", prova::RigaA()}));
    EXPECT_EQ(Rifiuto(), (QStringList{"File: " + percorso, "il separatore dei campi non è sempre ','",
                                      "oppure", "il delimitatore dei campi non è sempre '#'"}));
    EXPECT_TRUE(Controlla(nome, {"#Z#,##,#y#", prova::RigaA()}));

    QStringList corta = prova::CampiA();
    corta.removeLast();
    EXPECT_FALSE(Controlla(nome, {prova::RigaZ(), prova::RigaA(), "", prova::Riga(corta), prova::RigaZ()}));
    EXPECT_EQ(Rifiuto(), QStringList{"Il numero dei campi non è corretto."});
    EXPECT_EQ(stato.contatori.NumRigheFile, 5);
    EXPECT_EQ(stato.contatori.NumRecordFile, 2);
}

TEST_F(ControlloFile, CopiaDiSicurezza)
{
    const auto prima = Contenuto();
    QFile vecchia(CopiaImport());
    ASSERT_TRUE(vecchia.open(QIODevice::WriteOnly));
    vecchia.write("copia di un'importazione precedente");
    vecchia.close();

    EXPECT_TRUE(Controlla("TORVEXIN_71_2016_12-2016_2.A123"));
    ASSERT_EQ(c.messaggi.Mostrati().size(), 2u);
    EXPECT_EQ(c.messaggi.Mostrati()[0].testo, "Creazione della copia di backup della base dati.");
    EXPECT_EQ(c.messaggi.Mostrati()[0].pulsanti, Pulsanti::Ok);
    EXPECT_EQ(c.messaggi.Mostrati()[1].testo, "Copia base dati effettuata");
    EXPECT_TRUE(stato.CopiaCompleta);
    EXPECT_EQ(QFile::permissions(CopiaImport()) & 0x0077, 0); // nobody but the owner
    // The copy is the database as it stood, and the database is open again.
    {
        platform::Database copia;
        copia.Apri(CopiaImport(), QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
        EXPECT_EQ(supporto::ContenutoDatabase(copia), prima);
    }
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_EQ(RigheLog().size(), 7); // nothing logged
}

TEST_F(ControlloFile, CopiaFallita)
{
    const QString copia = CopiaImport();
    c->SondaFile = [copia](const QString& passo, const QString& percorso) {
        return passo == "scrittura" && percorso.startsWith(copia) ? ENOSPC : 0;
    };
    const QString domanda = "La copia di sicurezza della base dati non è riuscita.\r\n"
                            "E' necessario effettuare una copia della base dati 'manualmente'.\r\n"
                            "Si dispone già di un backup dei dati?";
    for (const Risposta risposta : {Risposta::No, Risposta::Si}) {
        c.messaggi.Azzera();
        Risposte({Risposta::Ok, Risposta::Ok, risposta});
        EXPECT_EQ(Controlla("TORVEXIN_71_2016_12-2016_2.A123"), risposta == Risposta::Si);
        ASSERT_EQ(c.messaggi.Mostrati().size(), 3u);
        EXPECT_TRUE(c.messaggi.Mostrati()[1].testo.startsWith("Crea_DB_Backup - 61 - "));
        EXPECT_EQ(c.messaggi.Mostrati()[1].titolo, "DICHIARAZIONE DI SPESA");
        EXPECT_EQ(c.messaggi.Mostrati()[1].icona, Icona::Critico);
        supporto::ExpectMessaggio(c.messaggi, domanda, "Copia di sicurezza DB", Icona::Domanda,
                                  Pulsanti::SiNo);
        EXPECT_FALSE(stato.CopiaCompleta);
        EXPECT_FALSE(QFile::exists(copia));
        // The database is open again after the failure.
        EXPECT_EQ(Valore("SELECT COUNT(*) FROM Corsi").toInt(), 3);
        EXPECT_EQ(RigheLog().size(), 7);
    }
}

// The lookups that nothing calls, on the program's database.
TEST_F(ControlloFile, ComuneEGiustificativiPresenti)
{
    EXPECT_TRUE(exchange::ControllaComune(db(), QStringLiteral("ZZ0001")));
    EXPECT_FALSE(exchange::ControllaComune(db(), QStringLiteral("ZZ0001' OR '1'='1")));
    EXPECT_TRUE(exchange::NessunGiustificativo(db()));
    Esegui(
        "INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo) VALUES ('A', 123, '000001')");
    EXPECT_FALSE(exchange::NessunGiustificativo(db()));
}

TEST(SeparaCampiImport, ComeIlDivisoreDeiRecord)
{
    exchange::StatoImportazione stato;
    exchange::SeparaCampiImport(stato, QStringLiteral("#A#,#x#,##"));
    EXPECT_EQ(stato.CampiImport[0], "A");
    EXPECT_EQ(stato.CampiImport[1], "x");
    EXPECT_EQ(stato.CampiImport[2], "");
    exchange::SeparaCampiImport(stato, QStringLiteral("#B#,#null#,# y #"));
    EXPECT_EQ(stato.CampiImport[1], "null");
    EXPECT_EQ(stato.CampiImport[2], " y ");
    EXPECT_EQ(stato.CampiImport[3], "");
    EXPECT_EQ(supporto::NumeroErrore(
                  [&] { exchange::SeparaCampiImport(stato, prova::Riga(QStringList(52, "x"))); }),
              platform::Errore::IndiceFuoriIntervallo);
    EXPECT_EQ(exchange::NumPraticaPerFile(QStringLiteral("12/2016\\b c")), "12-2016-b c");
}

} // namespace
