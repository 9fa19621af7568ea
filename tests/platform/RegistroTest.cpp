#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/Registro.h"

using namespace platform;

TEST(Registro, SezioniConPercorsiEValoriPersistenti)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("registro.conf"));
    const QString sezioneCartella = QStringLiteral("TORVEXIN_/home/utente\\dati");
    {
        Registro registro(file);
        EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), QString());
        EXPECT_EQ(registro.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("x")),
                  QStringLiteral("x"));
        registro.Scrivi(Registro::SezionePrincipale, QStringLiteral("E-Mail"), QStringLiteral("a@b.it"));
        registro.Scrivi(sezioneCartella, QStringLiteral("MDB"), QStringLiteral("/home/utente/dati/db"));
    }
    Registro riaperto(file);
    EXPECT_EQ(riaperto.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")),
              QStringLiteral("a@b.it"));
    EXPECT_EQ(riaperto.Leggi(sezioneCartella, QStringLiteral("MDB")), QStringLiteral("/home/utente/dati/db"));
    EXPECT_EQ(riaperto.Leggi(QStringLiteral("TORVEXIN_"), QStringLiteral("MDB")), QString())
        << "a folder section does not spill into its parent";

    riaperto.Elimina(Registro::SezionePrincipale, QStringLiteral("E-Mail"));
    EXPECT_EQ(riaperto.Leggi(Registro::SezionePrincipale, QStringLiteral("E-Mail")), QString());
}
