#pragma once

#include <algorithm>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <zlib.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace supporto {

// A part as an Office package stores it: its bytes already packed (raw deflate) and the unpacked size
// and checksum its headers declare.
struct ParteCompressa
{
    QString nome;
    QByteArray compressi;
    quint64 dichiarati = 0;
    quint32 crc = 0;
};

// A part that unpacks to that many megabytes of zeros, packed about a thousand to one: one packed
// megabyte repeated (once the packer has the zeros behind it, each megabyte packs to the same
// bytes), so that a gigabyte's bomb is made in a moment and never unpacked here. Empty when the
// packer does not repeat itself.
inline ParteCompressa ZeriCompressi(const QString& nome, int megabyte)
{
    z_stream flusso{};
    deflateInit2(&flusso, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    const QByteArray zeri(1 << 20, '\0');
    const auto comprimi = [&](const QByteArray& dati, int fine) {
        QByteArray uscita;
        flusso.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dati.constData()));
        flusso.avail_in = static_cast<uInt>(dati.size());
        char blocco[65536];
        do {
            flusso.next_out = reinterpret_cast<Bytef*>(blocco);
            flusso.avail_out = sizeof blocco;
            deflate(&flusso, fine);
            uscita.append(blocco, static_cast<qsizetype>(sizeof blocco - flusso.avail_out));
        } while (flusso.avail_out == 0);
        return uscita;
    };
    const QByteArray primo = comprimi(zeri, Z_SYNC_FLUSH);
    const QByteArray ripetuto = comprimi(zeri, Z_SYNC_FLUSH);
    const QByteArray ancora = comprimi(zeri, Z_SYNC_FLUSH);
    const QByteArray fine = comprimi(QByteArray(), Z_FINISH);
    deflateEnd(&flusso);
    if (ripetuto != ancora) {
        return {};
    }
    ParteCompressa parte{nome, primo, quint64(megabyte) << 20, 0};
    const uLong crcMegabyte = crc32(0, reinterpret_cast<const Bytef*>(zeri.constData()), uInt(zeri.size()));
    parte.crc = static_cast<quint32>(crcMegabyte);
    for (int i = 1; i < megabyte; ++i) {
        parte.compressi += ripetuto;
        parte.crc = static_cast<quint32>(crc32_combine(parte.crc, crcMegabyte, 1 << 20));
    }
    parte.compressi += fine;
    return parte;
}

// That many parts of a megabyte of zeros each ("xl/media/zeri001.bin" ...), each packed about a
// thousand to one: small parts that together unpack to hundreds of megabytes. Empty as ZeriCompressi.
inline std::vector<ParteCompressa> MoltePartiDiZeri(int quante)
{
    const ParteCompressa modello = ZeriCompressi(QString(), 1);
    if (modello.compressi.isEmpty()) {
        return {};
    }
    std::vector<ParteCompressa> parti(static_cast<std::size_t>(quante), modello);
    for (int i = 0; i < quante; ++i) {
        parti[static_cast<std::size_t>(i)].nome =
            QStringLiteral("xl/media/zeri%1.bin").arg(i + 1, 3, 10, QLatin1Char('0'));
    }
    return parti;
}

// Copies the package, every part as it is but those given, which are written as given (in place of
// the part of that name, or after the others): their packed bytes and their declared sizes and
// checksums, whatever those bytes unpack to. False when a step fails.
inline bool SostituisciParti(const QString& origine, const QString& destinazione,
                             const std::vector<ParteCompressa>& nuove)
{
    QuaZip letto(origine);
    QuaZip scritto(destinazione);
    if (!letto.open(QuaZip::mdUnzip) || !scritto.open(QuaZip::mdCreate)) {
        return false;
    }
    const auto scriviNuova = [&](const ParteCompressa& nuova) {
        QuaZipFile uscita(&scritto);
        QuaZipNewInfo info(nuova.nome);
        info.uncompressedSize = static_cast<ulong>(nuova.dichiarati);
        if (!uscita.open(QIODevice::WriteOnly, info, nullptr, nuova.crc, Z_DEFLATED, Z_BEST_COMPRESSION,
                         true) ||
            uscita.write(nuova.compressi) != nuova.compressi.size()) {
            return false;
        }
        uscita.close();
        return uscita.getZipError() == ZIP_OK;
    };
    QStringList scritte;
    for (bool altra = letto.goToFirstFile(); altra; altra = letto.goToNextFile()) {
        const QString nome = letto.getCurrentFileName();
        const auto nuova = std::find_if(nuove.begin(), nuove.end(),
                                        [&](const ParteCompressa& parte) { return parte.nome == nome; });
        if (nuova != nuove.end()) {
            if (!scriviNuova(*nuova)) {
                return false;
            }
            scritte << nome;
            continue;
        }
        QuaZipFile ingresso(&letto);
        if (!ingresso.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray dati = ingresso.readAll();
        ingresso.close();
        QuaZipFile uscita(&scritto);
        if (!uscita.open(QIODevice::WriteOnly, QuaZipNewInfo(nome)) || uscita.write(dati) != dati.size()) {
            return false;
        }
        uscita.close();
        if (uscita.getZipError() != ZIP_OK) {
            return false;
        }
    }
    for (const ParteCompressa& nuova : nuove) {
        if (!scritte.contains(nuova.nome) && !scriviNuova(nuova)) {
            return false;
        }
    }
    scritto.close();
    return scritto.getZipError() == ZIP_OK;
}

} // namespace supporto
