#include "platform/FileSicuro.h"

#include <QFile>
#include <QSaveFile>

#include "platform/Errore.h"

namespace platform::FileSicuro {

namespace {

[[noreturn]] void Fallito(const QString& percorso, const QString& motivo)
{
    throw Errore(Errore::ErroreAccessoFile,
                 QStringLiteral("Impossibile scrivere il file %1: %2").arg(percorso, motivo));
}

} // namespace

void Scrivi(const QString& destinazione, const QByteArray& contenuto)
{
    QSaveFile file(destinazione);
    if (!file.open(QIODevice::WriteOnly)) {
        Fallito(destinazione, file.errorString());
    }
    if (file.write(contenuto) != contenuto.size()) {
        const QString motivo = file.errorString();
        file.cancelWriting();
        Fallito(destinazione, motivo);
    }
    if (!file.commit()) {
        Fallito(destinazione, file.errorString());
    }
}

void Copia(const QString& origine, const QString& destinazione)
{
    QFile sorgente(origine);
    if (!sorgente.open(QIODevice::ReadOnly)) {
        throw Errore(
            sorgente.exists() ? Errore::ErroreAccessoFile : Errore::FileNonTrovato,
            QStringLiteral("Impossibile leggere il file %1: %2").arg(origine, sorgente.errorString()));
    }
    QSaveFile file(destinazione);
    if (!file.open(QIODevice::WriteOnly)) {
        Fallito(destinazione, file.errorString());
    }
    // Databases can be large: copy in blocks rather than reading the whole file.
    constexpr qint64 kBlocco = 1 << 20;
    QByteArray blocco;
    while (!sorgente.atEnd()) {
        blocco = sorgente.read(kBlocco);
        if (blocco.isEmpty() && sorgente.error() != QFileDevice::NoError) {
            const QString motivo = sorgente.errorString();
            file.cancelWriting();
            throw Errore(Errore::ErroreAccessoFile,
                         QStringLiteral("Impossibile leggere il file %1: %2").arg(origine, motivo));
        }
        if (file.write(blocco) != blocco.size()) {
            const QString motivo = file.errorString();
            file.cancelWriting();
            Fallito(destinazione, motivo);
        }
    }
    if (!file.commit()) {
        Fallito(destinazione, file.errorString());
    }
}

} // namespace platform::FileSicuro
