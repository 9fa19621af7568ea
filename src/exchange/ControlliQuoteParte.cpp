#include "exchange/ControlliQuoteParte.h"

#include "exchange/RigheQuoteParte.h"
#include "exchange/RigheProvvisorie.h"
#include "frame/Formattazione.h"

namespace exchange {

namespace {

using C = ColonnaQQPP;

int Posto(C colonna)
{
    return static_cast<int>(colonna);
}

// The row's key with the group letter and the operator number given.
QString Chiave(const RigaQQPP& riga, const QString& gruppo, const QString& operatore)
{
    return ChiaveQuotaParte(gruppo, operatore, riga.Testo(C::ProgrGiustificativo), riga.Testo(C::IdAttivita),
                            riga.Testo(C::Cod_MacroVoce), riga.Testo(C::Cod_VoceCosto));
}

// The staged row's own key.
QString ChiaveRiga(const RigaQQPP& riga)
{
    return Chiave(riga, riga.Testo(C::GrupOpe), riga.Testo(C::Operatore));
}

} // namespace

bool ControllaQQPP(CorsaImportazione& corsa)
{
    platform::Database& db = corsa.db();
    Ricerca documento(db, QStringLiteral("SELECT TipoGiustif, DataQuietanza FROM Giustificativi WHERE "
                                         "GrupOpe = ? AND Operatore = ? AND ProgrGiustificativo = ?"));
    Ricerca attivita(db, QStringLiteral("SELECT 1 FROM Corsi WHERE IdAttivita = ?"));
    // Suspect unless the document is there as an integer type other than 4 with some payment date,
    // and the activity is a whole number among those of Corsi (read once, as their key holds them).
    const QString sospette = QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM Giustificativi g WHERE g.GrupOpe = QUOTEPARTE_PROVV.GrupOpe AND "
        "g.Operatore = QUOTEPARTE_PROVV.Operatore AND g.ProgrGiustificativo = "
        "QUOTEPARTE_PROVV.ProgrGiustificativo "
        "AND typeof(g.TipoGiustif) = 'integer' AND g.TipoGiustif <> 4 AND "
        "COALESCE(CAST(g.DataQuietanza AS TEXT), '') <> '') OR "
        "typeof(IdAttivita) <> 'integer' OR IdAttivita NOT IN (SELECT IdAttivita FROM Corsi)");
    return ControllaQuoteProvv(
        corsa, sospette,
        [&](const RigaQQPP& riga) -> std::optional<RifiutoQQPP> {
            const std::optional<QVariantList> trovato =
                documento.Prima({riga[C::GrupOpe], riga[C::Operatore], riga[C::ProgrGiustificativo]});
            if (!trovato) {
                return RifiutoQQPP{Posto(C::ProgrGiustificativo), QStringLiteral("Giustificativo non presente.")};
            }
            if (frame::FormattaCampo(trovato->at(0), QStringLiteral("str")) == QLatin1String("4")) {
                // The table has no type column: the place after its last one.
                return RifiutoQQPP{Posto(C::FineColonneQQPP), QStringLiteral("Quota parte su nota di accredito.")};
            }
            if (frame::FormattaCampo(trovato->at(1), QStringLiteral("str")).isEmpty()) {
                return RifiutoQQPP{std::nullopt, QStringLiteral("Quota parte su giustif. non quietanzato.")};
            }
            if (!attivita.Prima({riga[C::IdAttivita]})) {
                return RifiutoQQPP{Posto(C::IdAttivita), QStringLiteral("Quota parte su corso non presente.")};
            }
            return std::nullopt;
        },
        &ChiaveRiga);
}

bool ControllaVociCosto(CorsaImportazione& corsa)
{
    Ricerca voce(corsa.db(), QStringLiteral("SELECT 1 FROM Voci_Costo_QuoteParte WHERE Cod_MacroVoce = ? AND "
                                            "Cod_VoceCosto = ?"));
    const QString sospette = QStringLiteral("NOT EXISTS (SELECT 1 FROM Voci_Costo_QuoteParte v WHERE "
                                            "v.Cod_MacroVoce = QUOTEPARTE_PROVV.Cod_MacroVoce "
                                            "AND v.Cod_VoceCosto = QUOTEPARTE_PROVV.Cod_VoceCosto)");
    return ControllaQuoteProvv(
        corsa, sospette,
        [&](const RigaQQPP& riga) -> std::optional<RifiutoQQPP> {
            if (!voce.Prima({riga[C::Cod_MacroVoce], riga[C::Cod_VoceCosto]})) {
                return RifiutoQQPP{Posto(C::Cod_MacroVoce), QStringLiteral("Codici spesa errati.")};
            }
            return std::nullopt;
        },
        [&](const RigaQQPP& riga) { return Chiave(riga, corsa.ctx.GrupOpe, corsa.ctx.Operatore); });
}

bool ControllaRendicontoTrasmesso(CorsaImportazione& corsa)
{
    Ricerca trasmesso(corsa.db(), QStringLiteral("SELECT 1 FROM Corsi WHERE IdAttivita = ? AND "
                                                 "RendicontoTrasmesso <> 0"));
    // The activities with their report printed, read once: an IdAttivita that is a whole number
    // (the one form the staging writes) is one of them exactly when the lookup finds it; any other
    // value is verified.
    const QString sospette =
        QStringLiteral("IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE RendicontoTrasmesso "
                       "<> 0) OR typeof(IdAttivita) NOT IN ('integer', 'null')");
    return ControllaQuoteProvv(
        corsa, sospette,
        [&](const RigaQQPP& riga) -> std::optional<RifiutoQQPP> {
            if (trasmesso.Prima({riga[C::IdAttivita]})) {
                return RifiutoQQPP{Posto(C::IdAttivita), QStringLiteral("Stampa definitiva Mod.R1 già effettuata.")};
            }
            return std::nullopt;
        },
        [&](const RigaQQPP& riga) { return Chiave(riga, corsa.ctx.GrupOpe, corsa.ctx.Operatore); });
}

} // namespace exchange
