#include "platform/PacchettoOffice.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include "platform/FileSicuro.h"

namespace platform {

PartiPacchetto LeggiPacchetto(const QString& percorso, const Errore& nonValido)
{
    if (!QFileInfo::exists(percorso)) {
        throw Errore(Errore::FileNonTrovato,
                     QStringLiteral("File non trovato: %1").arg(QDir::toNativeSeparators(percorso)));
    }
    PartiPacchetto parti;
    QuaZip archivio(percorso);
    if (!archivio.open(QuaZip::mdUnzip)) {
        throw nonValido;
    }
    for (bool altro = archivio.goToFirstFile(); altro; altro = archivio.goToNextFile()) {
        QuaZipFile parte(&archivio);
        if (!parte.open(QIODevice::ReadOnly)) {
            throw nonValido;
        }
        const QByteArray dati = parte.readAll();
        parte.close();
        if (parte.getZipError() != UNZ_OK) {
            throw nonValido;
        }
        parti.emplace_back(archivio.getCurrentFileName(), dati);
    }
    if (archivio.getZipError() != UNZ_OK) {
        throw nonValido;
    }
    return parti;
}

void SalvaPacchetto(const QString& percorso, const PartiPacchetto& parti,
                    const std::function<QByteArray(const QString& nome, const QByteArray& dati)>& contenuto,
                    const FileSicuro::Sonda& sonda)
{
    const Errore nonScritto(
        Errore::ErroreAccessoFile,
        QStringLiteral("Impossibile scrivere il file %1").arg(QDir::toNativeSeparators(percorso)));
    QBuffer pacchetto;
    {
        QuaZip archivio(&pacchetto);
        if (!archivio.open(QuaZip::mdCreate)) {
            throw nonScritto;
        }
        for (const auto& [nome, dati] : parti) {
            QuaZipFile parte(&archivio);
            if (!parte.open(QIODevice::WriteOnly, QuaZipNewInfo(nome))) {
                throw nonScritto;
            }
            parte.write(contenuto(nome, dati));
            parte.close();
            if (parte.getZipError() != ZIP_OK) {
                throw nonScritto;
            }
        }
        archivio.close();
        if (archivio.getZipError() != ZIP_OK) {
            throw nonScritto;
        }
    }
    FileSicuro::Scrivi(percorso, pacchetto.data(), sonda);
}

} // namespace platform
