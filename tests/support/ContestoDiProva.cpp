/*
 * Builds a context on the temporary folder, with its settings file and a clock fixed at 10:30 on
 * 14 March 2026.
 */
#include "support/ContestoDiProva.h"

namespace supporto {

// The registry path comes from cartella, which must stay declared before registro.
ContestoDiProva::ContestoDiProva(const QStringList& argomenti, const QString& contenutoIni)
    : cartella(contenutoIni),
      registro(std::make_unique<platform::Registro>(cartella.File(QStringLiteral("registro.conf"))))
{
    m_contesto = std::make_unique<platform::Contesto>(cartella.Percorso(), argomenti, messaggi, *registro,
                                                      selettori, apritoreUrl);
    m_contesto->FileINI.SetNomeFile(cartella.PercorsoIni());
    m_contesto->Adesso = [] { return QDateTime(QDate(2026, 3, 14), QTime(10, 30, 0)); };
}

} // namespace supporto
