#include <gtest/gtest.h>

#include "basedata/CaricamentoAvvio.h"
#include "platform/FineProgramma.h"
#include "schema/Modello.h"
#include "support/ContestoDiProva.h"
#include "support/DatabaseDiProva.h"

using supporto::ContestoDiProva;
using supporto::DatabaseDiProva;

namespace {

struct Situazione
{
    const char* nome;
    bool operatore;
    const char* ultimoFlag; // last row of the transfer history, nullptr for none
    const char* scelta;     // ModalitaAvvio the start-mode window leaves
    QStringList finestre;   // windows opened, in order
    bool termina;
    bool messaggioFileMancanti;
    bool primaInstallazione;
};

} // namespace

TEST(CaricaBaseDati, DecisioneDiAvvio)
{
    const Situazione casi[] = {
        {"installata", true, nullptr, "", {}, false, false, false},
        {"installata, esportazione annullata", true, "F", "", {}, false, false, false},
        {"vuota, importazione", false, nullptr, "Avvio_Importa", {"attesa", "modalita"}, false, false, true},
        {"vuota, nuova installazione", false, nullptr, "", {"attesa", "modalita", "scarico"}, true, true, true},
        {"esportata, forzata", true, "E", "Forzatura", {"modalita"}, false, false, false},
        {"esportata, importazione", true, "E", "Avvio_Importa", {"modalita", "attesa"}, false, false, true},
        {"esportata, nessuna scelta", true, "E", "", {"modalita", "attesa"}, true, false, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ContestoDiProva c;
        DatabaseDiProva db;
        schema::CostruisciSchema(db.db());
        if (caso.operatore) {
            db->Esegui(QStringLiteral("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1, 'ENTE')"));
        }
        if (caso.ultimoFlag != nullptr) {
            db->Esegui(QStringLiteral("INSERT INTO U_StoricoImpExp (Flag, Data) VALUES ('E', '01/01/2026')"));
            db->Esegui(QStringLiteral("INSERT INTO U_StoricoImpExp (Flag, Data) VALUES (?, '02/01/2026')"),
                       {QString::fromUtf8(caso.ultimoFlag)});
        }
        c->DatabaseAperto = db.Cedi();

        QStringList aperte;
        basedata::FinestreCaricamento finestre;
        finestre.ApriModalitaAvvio = [&] {
            aperte << "modalita";
            c->ModalitaAvvio = QString::fromUtf8(caso.scelta);
        };
        finestre.ApriScaricoProgetti = [&] { aperte << "scarico"; };
        finestre.MostraAttesa = [&](const QString& titolo) {
            aperte << "attesa";
            EXPECT_EQ(titolo, "Orvalda - Installazione");
        };

        bool terminato = false;
        try {
            basedata::CaricaBaseDati(*c, finestre);
        } catch (const platform::FineProgramma&) {
            terminato = true;
        }
        EXPECT_EQ(terminato, caso.termina);
        EXPECT_EQ(aperte, caso.finestre);
        EXPECT_EQ(c->PrimaInstallazione, caso.primaInstallazione);
        if (caso.messaggioFileMancanti) {
            ASSERT_EQ(c.messaggi.Mostrati().size(), 1u);
            EXPECT_EQ(c.messaggi.Ultimo().testo,
                      "Non tutti i file .Tx1 sono presenti, Base Dati non caricabile. \n\n"
                      "Se è la prima volta che l'applicativo viene eseguito, è necessario prima scaricare una "
                      "base dati (piano corsi finanziati) da Internet.\n"
                      "Rieseguire lo scarico della base dati da Internet.");
            EXPECT_EQ(c.messaggi.Ultimo().titolo, "Orvalda");
            EXPECT_EQ(c.messaggi.Ultimo().icona, platform::Icona::Critico);
        } else {
            EXPECT_TRUE(c.messaggi.Mostrati().empty());
        }
    }
}
