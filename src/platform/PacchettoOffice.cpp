/*
 * Unpacks a zip into an ordered list of named parts and packs such a list into a new zip. Reading
 * goes in two steps: MotivoRifiuto judges the sizes listed in the archive, then each part is
 * unpacked and held to its own declaration. Writing passes each part through the caller's
 * contenuto, builds the archive in memory and hands over the finished bytes in one call. Zip
 * errors on either path become Errore exceptions.
 */
#include "platform/PacchettoOffice.h"

#include <algorithm>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include "platform/Convenzioni.h"
#include "platform/FileSicuro.h"

namespace platform {

namespace {

// This is also the most that can be unpacked beyond a part's declared size before LeggiPacchetto
// stops.
constexpr qint64 BloccoLettura = 64 * 1024;

// The ratio is rounded down, and a packed size of 0 counts as 1 so that the division is defined.
QString Volte(quint64 estratti, quint64 compressi)
{
    return LocaleProgramma().toString(static_cast<qulonglong>(estratti / std::max<quint64>(compressi, 1)));
}

// Why a package is not to be read, from the sizes its parts declare and the file's own size; "" when
// it may be.
QString MotivoRifiuto(const QList<QuaZipFileInfo64>& voci, qint64 dimensioneFile)
{
    quint64 totale = 0;
    for (const QuaZipFileInfo64& voce : voci) {
        if (voce.uncompressedSize > static_cast<quint64>(MassimoParteOffice)) {
            return QStringLiteral("la parte \"%1\" occuperebbe %2 una volta estratta, oltre il massimo di %3")
                .arg(voce.name, TestoDimensione(voce.uncompressedSize), TestoDimensione(MassimoParteOffice));
        }
        // Whole division sets the exact edge: 200,900 bytes packed into 1,000 give 200 and pass,
        // 201,000 give 201 and are refused.
        if (voce.uncompressedSize / std::max<quint64>(voce.compressedSize, 1) >
            static_cast<quint64>(RapportoMassimoOffice)) {
            return QStringLiteral("la parte \"%1\" occuperebbe %2 una volta estratta, %3 volte lo spazio che "
                                  "occupa nel file: un rapporto che nessun file reale raggiunge")
                .arg(voce.name, TestoDimensione(voce.uncompressedSize),
                     Volte(voce.uncompressedSize, voce.compressedSize));
        }
        // The part has already passed its 256 MiB limit and the sum is tested after each addition,
        // so totale never exceeds 768 MiB and cannot wrap around.
        totale += voce.uncompressedSize;
        if (totale > static_cast<quint64>(MassimoPacchettoOffice)) {
            return QStringLiteral("le sue parti occuperebbero più di %1 una volta estratte")
                .arg(TestoDimensione(MassimoPacchettoOffice));
        }
    }
    const quint64 file = static_cast<quint64>(std::max<qint64>(dimensioneFile, 1));
    if (totale / file > static_cast<quint64>(RapportoMassimoPacchettoOffice)) {
        return QStringLiteral(
                   "le sue parti occuperebbero %1 una volta estratte, %2 volte lo spazio che il file "
                   "occupa: un rapporto che nessun file reale raggiunge")
            .arg(TestoDimensione(totale), Volte(totale, file));
    }
    return QString();
}

} // namespace

PartiPacchetto LeggiPacchetto(const QString& percorso, const Errore& nonValido, const QString& nonLeggibile)
{
    // Tested before opening, because a failed open would not tell a missing file from a damaged
    // one.
    if (!QFileInfo::exists(percorso)) {
        throw Errore(Errore::FileNonTrovato,
                     QStringLiteral("File non trovato: %1").arg(QDir::toNativeSeparators(percorso)));
    }
    PartiPacchetto parti;
    QuaZip archivio(percorso);
    if (!archivio.open(QuaZip::mdUnzip)) {
        throw nonValido;
    }
    // Adds the colon and the final full stop itself, so the reasons passed in carry neither.
    const auto rifiuta = [&](const QString& motivo) {
        return Errore(nonValido.Numero(), (nonLeggibile.isEmpty() ? nonValido.Descrizione() : nonLeggibile) +
                                              QStringLiteral(": ") + motivo + QLatin1Char('.'));
    };
    // Every part is judged by the sizes it declares before a byte of any is unpacked.
    const QList<QuaZipFileInfo64> voci = archivio.getFileInfoList64();
    // An empty list can come from an empty archive or from a failed listing; the zip error tells
    // which.
    if (archivio.getZipError() != UNZ_OK) {
        throw nonValido;
    }
    if (const QString motivo = MotivoRifiuto(voci, QFileInfo(percorso).size()); !motivo.isEmpty()) {
        throw rifiuta(motivo);
    }
    // indice pairs the archive's current entry with its record in voci, as both follow the order
    // of the zip's directory.
    int indice = 0;
    for (bool altro = archivio.goToFirstFile(); altro; altro = archivio.goToNextFile(), ++indice) {
        if (indice >= voci.size()) {
            throw nonValido;
        }
        const QuaZipFileInfo64& voce = voci.at(indice);
        QuaZipFile parte(&archivio);
        if (!parte.open(QIODevice::ReadOnly)) {
            throw nonValido;
        }
        // Read a block at a time and held to the size declared: a part that says less than it
        // brings is stopped there.
        QByteArray dati;
        // The size reserved comes from the file, but MotivoRifiuto has already held it to
        // MassimoParteOffice.
        dati.reserve(static_cast<qsizetype>(voce.uncompressedSize));
        for (;;) {
            const QByteArray blocco = parte.read(BloccoLettura);
            // An empty block means the end of the part or a read error; the test after close
            // separates them.
            if (blocco.isEmpty()) {
                break;
            }
            if (static_cast<quint64>(dati.size() + blocco.size()) > voce.uncompressedSize) {
                throw rifiuta(
                    QStringLiteral("la parte \"%1\" contiene più dati di quanti ne dichiara").arg(voce.name));
            }
            dati.append(blocco);
        }
        // Closing comes before the test because the checksum of a fully read part is verified at
        // that moment.
        parte.close();
        if (parte.getZipError() != UNZ_OK || static_cast<quint64>(dati.size()) != voce.uncompressedSize) {
            throw nonValido;
        }
        parti.emplace_back(archivio.getCurrentFileName(), dati);
    }
    // goToNextFile returns false at the last entry and on an error alike, so the loop's end alone
    // does not prove that all parts were read.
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
    // Declared outside the inner scope because the archive writes into it and must be gone before
    // its bytes are used.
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
        // Closing writes the zip's directory, without which the bytes are not a readable archive,
        // so its error counts as much as a part's.
        archivio.close();
        if (archivio.getZipError() != ZIP_OK) {
            throw nonScritto;
        }
    }
    // Reached only with a complete archive; an exception before this point leaves the existing
    // file as it was.
    FileSicuro::Scrivi(percorso, pacchetto.data(), sonda);
}

} // namespace platform
