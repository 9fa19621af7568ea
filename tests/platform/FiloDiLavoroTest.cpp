#include "platform/FiloDiLavoro.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include "platform/Errore.h"
#include "platform/FineProgramma.h"

namespace {

// The work waits, on its own thread, for an event that only this thread's loop delivers: run here, it
// would wait for nothing until its deadline.
TEST(FiloDiLavoro, IlLavoroCorreAParteMentreQuestoFiloConsegnaISuoiEventi)
{
    std::atomic<bool> consegnato = false;
    bool vistoDalLavoro = false;
    std::thread::id filoDelLavoro;
    QTimer::singleShot(0, [&consegnato] { consegnato = true; });

    platform::EseguiInUnAltroFilo([&] {
        filoDelLavoro = std::this_thread::get_id();
        const QDeadlineTimer scadenza(60000);
        while (!consegnato && !scadenza.hasExpired()) {
            QThread::msleep(5);
        }
        vistoDalLavoro = consegnato;
    });

    EXPECT_TRUE(vistoDalLavoro) << "nessun evento consegnato mentre il lavoro correva";
    EXPECT_NE(filoDelLavoro, std::this_thread::get_id());
}

// What the work throws reaches the caller whole, on the caller's thread.
TEST(FiloDiLavoro, LeEccezioniDelLavoroArrivanoAlChiamante)
{
    try {
        platform::EseguiInUnAltroFilo([] {
            throw platform::Errore(61, QStringLiteral("Spazio su disco esaurito"), QStringLiteral("ENOSPC"));
        });
        ADD_FAILURE() << "nessuna eccezione";
    } catch (const platform::Errore& errore) {
        EXPECT_EQ(errore.Numero(), 61);
        EXPECT_EQ(errore.Descrizione(), "Spazio su disco esaurito");
        EXPECT_EQ(errore.Dettaglio(), "ENOSPC");
    }
    try {
        platform::EseguiInUnAltroFilo([] { throw platform::FineProgramma{3, QStringLiteral("fine")}; });
        ADD_FAILURE() << "nessuna eccezione";
    } catch (const platform::FineProgramma& fine) {
        EXPECT_EQ(fine.codice, 3);
        EXPECT_EQ(fine.motivo, "fine");
    }
}

} // namespace
