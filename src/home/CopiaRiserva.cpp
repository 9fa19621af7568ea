#include "home/CopiaRiserva.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include "frame/CopieBaseDati.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"

namespace home {

namespace {

const QStringList& Numeri = frame::NumeriCopiaRiserva;

// The markers present, by number ("001" to "003"), with their file: only the three markers count (a
// stray "004.lst" would otherwise stall the rotation), names compared without regard to case.
QMap<QString, QFileInfo> MarcatoriPresenti(const QDir& cartella)
{
    QMap<QString, QFileInfo> presenti;
    for (const QFileInfo& info : cartella.entryInfoList(QDir::Files)) {
        const QString nome = info.fileName().toUpper();
        for (const QString& numero : Numeri) {
            if (nome == numero + QLatin1String(".LST")) {
                presenti.insert(numero, info);
            }
        }
    }
    return presenti;
}

// The number of the copy the markers name as written last. The new marker is written before the
// old one is removed, so a run killed in between leaves two markers that follow each other in the
// rotation: the later of the two names the last copy. Otherwise the newest marker counts.
QString UltimaSegnata(const QMap<QString, QFileInfo>& presenti)
{
    if (presenti.size() == 2) {
        const QString primo = presenti.firstKey();
        const QString secondo = presenti.lastKey();
        return Numeri.at((Numeri.indexOf(primo) + 1) % 3) == secondo ? secondo : primo;
    }
    QString ultima;
    QDateTime quando;
    for (auto it = presenti.cbegin(); it != presenti.cend(); ++it) {
        const QDateTime modifica = it.value().lastModified();
        if (ultima.isEmpty() || modifica > quando) {
            ultima = it.key();
            quando = modifica;
        }
    }
    return ultima;
}

// The number of the newest complete copy. Copies are written in the order of the rotation, each
// renamed into place whole before its marker, so an exit killed in between leaves the copy after
// the marked one newer than the marker: that copy is the newest, and the rotation goes on after it
// (after a second such exit, after the next one). Without a marker the newest copy present counts.
// A copy written in the same instant as the marker is the marker's own.
QString UltimaCopia(const QDir& cartella, const QMap<QString, QFileInfo>& presenti)
{
    const auto scritta = [&cartella](const QString& numero) {
        const QFileInfo copia(cartella.filePath(frame::PrefissoCopiaRiserva + numero));
        return copia.isFile() ? copia.lastModified() : QDateTime();
    };
    QString ultima = UltimaSegnata(presenti);
    if (ultima.isEmpty()) {
        QDateTime quando;
        for (const QString& numero : Numeri) {
            const QDateTime copia = scritta(numero);
            if (copia.isValid() && (!quando.isValid() || copia > quando)) {
                ultima = numero;
                quando = copia;
            }
        }
        return ultima;
    }
    QDateTime quando = presenti.value(ultima).lastModified();
    for (int passo = 0; passo < Numeri.size() - 1; ++passo) {
        const QString seguente = Numeri.at((Numeri.indexOf(ultima) + 1) % Numeri.size());
        const QDateTime copia = scritta(seguente);
        if (!copia.isValid() || copia <= quando) {
            break;
        }
        ultima = seguente;
        quando = copia;
    }
    return ultima;
}

} // namespace

void CreaCopiaRiserva(platform::Contesto& ctx)
{
    QString cartellaDati = ctx.CartellaDati;
    if (cartellaDati.isEmpty()) {
        cartellaDati = ctx.CartellaProgramma();
    }
    // The data folder may end with either separator; QDir joins the names itself.
    const QDir cartella(
        QDir::fromNativeSeparators(cartellaDati).replace(QLatin1Char('\\'), QLatin1Char('/')));
    try {
        const QMap<QString, QFileInfo> presenti = MarcatoriPresenti(cartella);
        const QString ultima = UltimaCopia(cartella, presenti);
        const QString numero =
            ultima.isEmpty() ? Numeri.first() : Numeri.at((Numeri.indexOf(ultima) + 1) % 3);
        const QString origine = ctx.PercorsoDatabase;
        if (!QFileInfo::exists(origine)) {
            throw platform::Errore(platform::Errore::FileNonTrovato, QStringLiteral("File non trovato"));
        }
        // The oldest copy is replaced, whole or not at all; only then does the marker move, and the
        // old marker goes last, so that a kill at any step never makes the next exit replace a copy
        // a round early.
        const QString copia = cartella.filePath(frame::PrefissoCopiaRiserva + numero);
        // A whole copy of the user's data: readable by its owner only, like the database.
        platform::FileSicuro::Copia(origine, copia, ctx.SondaFile, true);
        platform::FileSicuro::Scrivi(cartella.filePath(numero + QStringLiteral(".lst")), ContenutoMarcatore,
                                     ctx.SondaFile);
        for (auto it = presenti.cbegin(); it != presenti.cend(); ++it) {
            if (it.key() != numero && !QFile::remove(it.value().absoluteFilePath())) {
                throw platform::Errore(
                    platform::Errore::ErroreAccessoFile,
                    QStringLiteral("Impossibile eliminare il file %1").arg(it.value().fileName()));
            }
        }
        platform::FileSicuro::SincronizzaCartella(cartella.absolutePath());
    } catch (const platform::Errore& errore) {
        ctx.messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Errore nella copia di riserva"),
                            platform::Icona::Esclamazione);
    }
}

} // namespace home
