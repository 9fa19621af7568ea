#include "frame/RegolePratica.h"

namespace frame {

QVariant LeggiUltimaDataFine(platform::Database& database, long idAttivita)
{
    // End dates are ISO text, so the text order is the date order.
    platform::Istruzione query(database,
                               QStringLiteral("SELECT DataFine FROM Corsi WHERE IdCorsoPrincipale = ? "
                                              "AND DataFine IS NOT NULL ORDER BY DataFine DESC LIMIT 1"));
    query.Lega(1, static_cast<qlonglong>(idAttivita));
    if (!query.Avanza()) {
        return QVariant();
    }
    return query.Valore(0);
}

bool EsisteRichiestaRevisorePratica(platform::Database& database, const QString& numPratica)
{
    // A project may have rows of several management years; any request counts.
    platform::Istruzione query(database, QStringLiteral("SELECT 1 FROM Rendiconti WHERE NumPratica = ? "
                                                        "AND DataRichiestaRevisore IS NOT NULL "
                                                        "AND DataRichiestaRevisore <> '' LIMIT 1"));
    query.Lega(1, numPratica);
    return query.Avanza();
}

} // namespace frame
