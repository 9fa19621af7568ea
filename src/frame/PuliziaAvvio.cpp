#include "frame/PuliziaAvvio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame/CopiaSicurezza.h"
#include "frame/CopieBaseDati.h"
#include "frame/Manutenzione.h"
#include "platform/FileSicuro.h"
#include "platform/Percorsi.h"
#include "platform/Registro.h"
#include "schema/AggiornaStruttura.h"

namespace frame {

void RegistraCartellaArchivio(platform::Contesto& ctx, const QString& cartella)
{
    ctx.registro.Scrivi(platform::Registro::SezionePrincipale, ChiaveCartellaUltimoArchivio,
                        platform::PercorsoNativo(cartella));
}

QStringList RimuoviResiduiAvvio(platform::Contesto& ctx)
{
    QStringList rimossi;
    // Both are made and removed by one step of a run that holds the database: at start, with the
    // database's lock taken, they can only be a dead run's.
    for (const QString& nome : {schema::NomeCopiaLavoro, FileCompattazione}) {
        const QString percorso = ctx.PercorsoInCartellaProgramma(nome);
        if (QFileInfo(percorso).isFile() && QFile::remove(percorso)) {
            rimossi << percorso;
        }
    }
    const QString dati = platform::PercorsoInterno(ctx.CartellaDati);
    QStringList cartelle = {ctx.CartellaProgramma(), dati,
                            QFileInfo(platform::PercorsoInterno(ctx.PercorsoDatabase)).absolutePath(),
                            platform::PercorsoInterno(ctx.registro.Leggi(
                                platform::Registro::SezionePrincipale, ChiaveCartellaUltimoArchivio)),
                            platform::PercorsoInterno(CartellaCopieBaseDati(ctx))};
    // The archive folders of the loads, where a killed run may have left the temporary file of a
    // failed database kept aside ("BAD/TORVEXIN.bad") or of a file being archived.
    for (const QString& base : {ctx.CartellaProgramma(), dati}) {
        if (!base.isEmpty()) {
            for (const QString& archivio : CartelleArchivioCaricamenti) {
                cartelle << QDir(base).filePath(archivio);
            }
        }
    }
    for (const QString& cartella :
         {CartellaTabelleCaricate, CartellaAnticipi, CartellaCertificazioni, CartellaCopieTrasmissioni}) {
        cartelle << ctx.PercorsoInCartellaProgramma(cartella);
    }
    cartelle << QDir(dati.isEmpty() ? ctx.CartellaProgramma() : dati).filePath(CartellaCopiaRipristino);
    QStringList viste;
    for (const QString& cartella : cartelle) {
        if (cartella.isEmpty()) {
            continue;
        }
        const QString assoluta = QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
        if (viste.contains(assoluta)) {
            continue;
        }
        viste << assoluta;
        rimossi << platform::FileSicuro::RimuoviResidui(assoluta, {NomeEstrazione});
    }
    return rimossi;
}

QStringList ProteggiCopieBaseDati(platform::Contesto& ctx)
{
    constexpr QFileDevice::Permissions altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;
    QStringList protette;
    for (const QString& copia : CopieBaseDati(ctx)) {
        const QFileInfo info(copia);
        // A link could point at a file that is not the program's.
        if (!info.isFile() || info.isSymLink() || (QFile::permissions(copia) & altri) == QFileDevice::Permissions()) {
            continue;
        }
        if (QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            protette << copia;
        }
    }
    return protette;
}

} // namespace frame
