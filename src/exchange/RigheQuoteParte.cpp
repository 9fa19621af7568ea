#include "exchange/RigheQuoteParte.h"

#include <optional>

#include "exchange/DialogoImportazione.h"
#include "frame/Formattazione.h"
#include "schema/Definizioni.h"

namespace exchange {

namespace {

using C = ColonnaQQPP;
constexpr int PrimaColonna = static_cast<int>(C::GrupOpe);
constexpr int FineColonne = static_cast<int>(C::FineColonneQQPP);

// Whether the rows the condition selects stand in NUM_RIGA order by rowid: every NUM_RIGA a whole
// number, none below the one of the row before. Their order "NUM_RIGA, rowid" is then the rowid's.
bool InOrdineDiRiga(platform::Database& db, const QString& condizione)
{
    platform::Istruzione s(
        db, QStringLiteral("SELECT NUM_RIGA FROM QUOTEPARTE_PROVV WHERE %1 ORDER BY rowid").arg(condizione));
    std::optional<qint64> precedente;
    while (s.Avanza()) {
        const QVariant numero = s.Valore(0);
        if (numero.typeId() != QMetaType::LongLong || (precedente && numero.toLongLong() < *precedente)) {
            s.Reimposta();
            return false;
        }
        precedente = numero.toLongLong();
    }
    return true;
}

} // namespace

QStringList ColonneValoriQQPP()
{
    static const QStringList nomi = [] {
        QStringList elenco;
        if (const schema::Tabella* tabella = schema::TrovaTabella(QStringLiteral("QUOTEPARTE_PROVV"))) {
            for (const schema::Campo& campo : tabella->campi) {
                elenco << QString::fromLatin1(campo.nome);
            }
        }
        return elenco;
    }();
    const QStringList attese = {QStringLiteral("NUM_RIGA"),        QStringLiteral("IMPORTABILE"),
                                QStringLiteral("ERRORE"),          QStringLiteral("GrupOpe"),
                                QStringLiteral("Operatore"),       QStringLiteral("ProgrGiustificativo"),
                                QStringLiteral("IdAttivita"),      QStringLiteral("Cod_MacroVoce"),
                                QStringLiteral("Cod_VoceCosto"),   QStringLiteral("QuotaParteEuro")};
    if (nomi != attese) {
        throw platform::Errore(platform::Errore::IndiceFuoriIntervallo,
                               QStringLiteral("Struttura di QUOTEPARTE_PROVV non riconosciuta."));
    }
    return nomi.mid(PrimaColonna - 1);
}

QString RigaQQPP::Testo(ColonnaQQPP colonna) const
{
    return frame::FormattaCampo((*this)[colonna], QStringLiteral("str"));
}

QString ChiaveQuotaParte(const QString& gruppo, const QString& operatore, const QString& progr,
                         const QString& idAttivita, const QString& macroVoce, const QString& voce)
{
    return QStringList{gruppo, operatore, progr, idAttivita, macroVoce, voce}.join(QStringLiteral(" - "));
}

bool PerOgniQuotaProvv(platform::Database& db, const QString& condizione,
                       const std::function<bool(const RigaQQPP&)>& visita, bool senzaOrdinare,
                       ColonnaQQPP primaLetta)
{
    const int prima = static_cast<int>(primaLetta);
    const QString colonne =
        (QStringList{QStringLiteral("NUM_RIGA"), QStringLiteral("IMPORTABILE"), QStringLiteral("ERRORE")} +
         ColonneValoriQQPP())
            .mid(prima - 1)
            .join(QStringLiteral(", "));
    // One statement for the whole walk. The visitor writes only the row it is given, which the
    // engine allows while the statement is open; the sorted rows are taken before the first one is
    // given, so such a write never changes which rows come next. Read by rowid, the rows after the
    // current one are read as they stand, which the visitor's writes leave as they were; a row written
    // no longer meets the condition, should the engine come back to it.
    const QString ordine = senzaOrdinare && InOrdineDiRiga(db, condizione)
                               ? QStringLiteral("rowid")
                               : QStringLiteral("NUM_RIGA, rowid");
    platform::Istruzione s(db, QStringLiteral("SELECT rowid, %1 FROM QUOTEPARTE_PROVV WHERE %2 ORDER BY %3")
                                   .arg(colonne, condizione, ordine));
    RigaQQPP riga;
    while (s.Avanza()) {
        riga.id = s.Intero(0);
        for (int posto = prima; posto < FineColonne; ++posto) {
            riga.valori[static_cast<std::size_t>(posto)] = s.Valore(posto - prima + 1);
        }
        if (!visita(riga)) {
            s.Reimposta();
            return false;
        }
    }
    return true;
}

bool ControllaQuoteProvv(CorsaImportazione& corsa, const QString& sospette,
                         const std::function<std::optional<RifiutoQQPP>(const RigaQQPP&)>& verifica,
                         const std::function<QString(const RigaQQPP&)>& chiave)
{
    platform::Database& db = corsa.db();
    platform::Transazione transazione(db);
    platform::Istruzione scrivi(db, QStringLiteral("UPDATE QUOTEPARTE_PROVV SET ERRORE = ? WHERE rowid = ?"));
    StatoImportazione& stato = corsa.stato;
    // A stop is tested after every row, sound ones included: once stopped, the first row still without
    // ERRORE is verified and ends the walk, whatever the suspects.
    const QString condizione = stato.ImportBloccato()
                                   ? QStringLiteral("ERRORE IS NULL")
                                   : QStringLiteral("ERRORE IS NULL AND (%1)").arg(sospette);
    const bool completo = PerOgniQuotaProvv(db, condizione, [&](const RigaQQPP& riga) {
        AvanzaRiga(corsa);
        // A stop asked in the window ends the walk before the row.
        if (stato.ImportBloccato()) {
            return false;
        }
        if (const std::optional<RifiutoQQPP> rifiuto = verifica(riga)) {
            const QString numero = rifiuto->colonna ? QString::number(*rifiuto->colonna) : QString();
            scrivi.Lega(1, numero + QStringLiteral("- ") + rifiuto->messaggio).Lega(2, riga.id).Esegui();
            if (stato.FermaSuErrore) {
                stato.ChiaveRigaImport = chiave(riga);
                MostraErroreRiga(corsa, riga.Testo(C::NUM_RIGA), stato.ChiaveRigaImport, rifiuto->messaggio);
            }
        }
        return !stato.ImportBloccato();
    });
    transazione.Conferma();
    return completo;
}

} // namespace exchange
