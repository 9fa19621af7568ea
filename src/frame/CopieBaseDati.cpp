/*
 * Builds the names of the copies kept beside the database and lists the places where whole copies
 * may lie. CopieBaseDati joins the fixed names with a scan of the folders, then drops repeated
 * paths, so that a file reached both ways appears once.
 */
#include "frame/CopieBaseDati.h"

#include <QDir>
#include <QFileInfo>

#include "frame/CopiaSicurezza.h"
#include "frame/Manutenzione.h"
#include "platform/Percorsi.h"

namespace frame {

QString PercorsoConEstensione(const QString& percorsoDatabase, const QString& estensione)
{
    const QFileInfo info(percorsoDatabase);
    const QString nome = info.fileName();
    const qsizetype punto = nome.lastIndexOf(QLatin1Char('.'));
    // For "C:/Dati/TORVEXIN.mdb" and ".old" the name's 12 characters are cut off the end, leaving
    // "C:/Dati/", then "TORVEXIN" and ".old" are added. A dot in first place starts no extension:
    // ".mdb" gives ".mdb.old".
    QString percorso = percorsoDatabase.left(percorsoDatabase.size() - nome.size()) +
                       (punto > 0 ? nome.left(punto) : nome) + estensione;
    // "TORVEXIN.OLD" with ".old" would name the same file on Windows, hence the comparison without
    // case; the result is "TORVEXIN.OLD.old".
    if (percorso.compare(percorsoDatabase, Qt::CaseInsensitive) == 0) {
        percorso = percorsoDatabase + estensione;
    }
    return percorso;
}

QString PercorsoCopiaCaricamento(const QString& percorsoDatabase)
{
    return PercorsoConEstensione(percorsoDatabase, QStringLiteral(".old"));
}

QString PercorsoCopiaImportazione(const QString& percorsoDatabase)
{
    return percorsoDatabase + QStringLiteral("_IMPORT");
}

QStringList CopieBaseDati(platform::Contesto& ctx)
{
    QStringList copie;
    const QString cartellaDati =
        ctx.CartellaDati.isEmpty() ? ctx.CartellaProgramma() : platform::PercorsoInterno(ctx.CartellaDati);
    const QDir dati(cartellaDati);
    if (!ctx.PercorsoDatabase.isEmpty()) {
        const QString database = platform::PercorsoInterno(ctx.PercorsoDatabase);
        copie << database << PercorsoCopiaCaricamento(database) << PercorsoCopiaImportazione(database)
              << QDir(dati.filePath(CartellaCopiaRipristino)).filePath(QFileInfo(database).fileName());
    }
    copie << dati.filePath(NomeCopiaRicarica)
          << QDir(dati.filePath(CartellaScartati)).filePath(NomeBaseDatiScartata);
    for (const QString& numero : NumeriCopiaRiserva) {
        copie << dati.filePath(PrefissoCopiaRiserva + numero);
    }
    // The dated copies, the compaction's file and the copies the auditor's import makes are
    // databases under names of their own.
    QStringList cartelle = {ctx.CartellaProgramma(), cartellaDati, CartellaCopieBaseDati(ctx)};
    if (!ctx.PercorsoDatabase.isEmpty()) {
        cartelle << QFileInfo(platform::PercorsoInterno(ctx.PercorsoDatabase)).absolutePath();
    }
    for (const QString& cartella : cartelle) {
        const QDir dir(platform::PercorsoInterno(cartella));
        // QDir matches the filter without regard to case, so "COPIA.MDB" is found as well.
        for (const QString& nome : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden)) {
            copie << dir.filePath(nome);
        }
    }
    QStringList uniche;
    for (const QString& copia : copie) {
        // Paths are made absolute and cleaned before they are compared, since "Dati/../Dati/x.mdb"
        // and "Dati/x.mdb" would otherwise count as two. The first occurrence keeps its place, so
        // the database itself stays at the head.
        const QString pulita = QDir::cleanPath(QFileInfo(copia).absoluteFilePath());
        if (!uniche.contains(pulita)) {
            uniche << pulita;
        }
    }
    return uniche;
}

} // namespace frame
