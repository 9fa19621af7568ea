/*
 * Builds the application's exceptions and turns them into text for display. Each error carries a
 * number, an Italian description and an optional technical detail; the number and description are
 * also joined into the runtime_error message, while the detail stays apart from it. Failed system
 * calls go through one translation from errno value to error number and sentence, and a few fixed
 * errors have factories of their own. The text functions at the end read only the number and the
 * description, so the detail never reaches their output.
 */
#include "platform/Errore.h"

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFileInfo>

namespace platform {

// The base class gets the joined text in UTF-8, so what() for number 4198 and description "X"
// gives "4198 - X".
Errore::Errore(long numero, const QString& descrizione)
    : std::runtime_error(QString::number(numero).append(" - ").append(descrizione).toStdString()),
      m_numero(numero), m_descrizione(descrizione)
{}

Errore::Errore(long numero, const QString& descrizione, const QString& dettaglio)
    : Errore(numero, descrizione)
{
    m_dettaglio = dettaglio;
}

// The errno value comes in as an argument, so later calls that change errno cannot alter the
// result. The action follows "impossibile", sometimes with the path after it and sometimes ending
// the sentence, so it must read well both ways: "scrivere" gives "impossibile scrivere /a/b" or
// just "impossibile scrivere".
Errore Errore::DaSistema(int numeroSistema, const QString& percorso, const QString& azione,
                         const QString& dettaglio)
{
    const QString nativo = QDir::toNativeSeparators(percorso);
    // A detail given by the caller wins over the system's text for the number.
    const QString grezzo =
        dettaglio.isEmpty() ? QString::fromLocal8Bit(std::strerror(numeroSistema)) : dettaglio;
    switch (numeroSistema) {
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform defines the quota error, hence the guard; where it exists it counts as a
    // full disk.
    case EDQUOT:
#endif
        return Errore(DiscoPieno,
                      QStringLiteral("Spazio su disco esaurito: impossibile %1 %2. Liberare spazio sul disco "
                                     "e ripetere l'operazione.")
                          .arg(azione, nativo),
                      grezzo);
    case EROFS:
        return Errore(
            PermessoNegato,
            QStringLiteral("Il disco che contiene %1 è di sola lettura: impossibile %2.").arg(nativo, azione),
            grezzo);
    case EACCES:
    case EPERM: {
        // Tell a read-only file from a folder that cannot be written.
        const QFileInfo info(percorso);
        QString testo;
        // Folders are tested first because exists() is true for them too. A missing file, or one
        // that looks writable, falls to the general message naming both file and folder.
        if (info.isDir()) {
            testo = QStringLiteral("La cartella %1 è di sola lettura o non accessibile: impossibile %2. "
                                   "Verificare i permessi della cartella.")
                        .arg(nativo, azione);
        } else if (info.exists() && !info.isWritable()) {
            testo = QStringLiteral("Il file %1 è di sola lettura o non accessibile: impossibile %2. "
                                   "Verificare i permessi del file.")
                        .arg(nativo, azione);
        } else {
            testo = QStringLiteral("Permesso negato: impossibile %1 %2. Verificare i permessi del file e "
                                   "della cartella che lo contiene.")
                        .arg(azione, nativo);
        }
        return Errore(PermessoNegato, testo, grezzo);
    }
    case EIO:
        return Errore(
            ErroreIngressoUscita,
            QStringLiteral("Errore di lettura o scrittura sul disco: impossibile %1 %2.").arg(azione, nativo),
            grezzo);
    case ENOENT:
        return Errore(ErroreAccessoFile,
                      QStringLiteral("Impossibile %1 %2: il file o la cartella che lo contiene non esiste.")
                          .arg(azione, nativo),
                      grezzo);
    case ENOTDIR:
        return Errore(ErroreAccessoFile,
                      QStringLiteral("Impossibile %1 %2: una parte del percorso non è una cartella.")
                          .arg(azione, nativo),
                      grezzo);
    default:
        // The system's own text is English on most machines: the user reads its number, the debug
        // mode its text.
        return Errore(ErroreAccessoFile,
                      QStringLiteral("Impossibile %1 %2 (errore di sistema %3).").arg(azione, nativo).arg(numeroSistema),
                      grezzo);
    }
}

Errore Errore::Conversione(const QString& valore)
{
    Q_UNUSED(valore);
    return Errore(TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente"));
}

Errore Errore::Traboccamento()
{
    return Errore(Overflow, QStringLiteral("Overflow"));
}

Errore Errore::IndiceNonValido()
{
    return Errore(IndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo"));
}

// For number 4198 and description "X" this gives "Errore 4198 -> X".
QString TestoErrore(const Errore& errore)
{
    return QStringLiteral("Errore ") + QString::number(errore.Numero()) + QStringLiteral(" -> ") +
           errore.Descrizione();
}

QString NumeroEDescrizione(const Errore& errore)
{
    return QString::number(errore.Numero()) + QStringLiteral(" - ") + errore.Descrizione();
}

} // namespace platform
