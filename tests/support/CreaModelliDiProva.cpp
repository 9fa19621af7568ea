#include <cstdio>
#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>

#include "platform/Database.h"
#include "platform/Errore.h"
#include "schema/Modello.h"
#include "support/ChiaviDerivate.h"
#include "support/ModelliDiProva.h"

// Writes, into the folder given, the databases the tests start from, for each key they use: the
// schema alone and the schema with the template's rows, and the key derivations of their files.
// Each database is complete before it takes its name, so an interrupted build leaves none half
// written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: crea_modelli_prova <cartella>\n");
        return 2;
    }
    const QDir cartella(QString::fromLocal8Bit(argv[1]));
    if (!cartella.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cartella non creata: %s\n", argv[1]);
        return 1;
    }
    try {
        for (const QString& chiave : supporto::ChiaviModelliDiProva()) {
            for (const supporto::Contenuto contenuto :
                 {supporto::Contenuto::Schema, supporto::Contenuto::SchemaERighe}) {
                const QString percorso = cartella.filePath(supporto::NomeModelloDiProva(contenuto, chiave));
                const QString temporaneo = percorso + QStringLiteral(".nuovo");
                QFile::remove(temporaneo);
                {
                    platform::Database database;
                    database.Crea(temporaneo, chiave);
                    schema::CostruisciSchema(database);
                    if (contenuto == supporto::Contenuto::SchemaERighe) {
                        schema::ScriviRigheModello(database);
                    }
                    database.Chiudi();
                }
                std::error_code errore;
                std::filesystem::rename(std::filesystem::path(temporaneo.toStdString()),
                                        std::filesystem::path(percorso.toStdString()), errore);
                if (errore) {
                    std::fprintf(stderr, "%s: %s\n", qPrintable(percorso), errore.message().c_str());
                    return 1;
                }
            }
        }
        if (!supporto::ScriviChiaviDerivate(cartella.filePath(supporto::FileChiaviDerivate))) {
            std::fprintf(stderr, "%s: non scritto\n", qPrintable(supporto::FileChiaviDerivate));
            return 1;
        }
    } catch (const platform::Errore& errore) {
        std::fprintf(stderr, "%s\n", qPrintable(errore.Descrizione()));
        return 1;
    }
    return 0;
}
