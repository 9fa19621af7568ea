/*
 * Answers what a call allows and which window its activities belong to, from fixed tables and from
 * counts in the database. CaricaSportello reads the window of the current activity, passes it
 * through CorreggiSportello and leaves the result in the context. VerificaVoceDelegabile reads the
 * window from there, so it depends on that load having been done. The other checks rest on the
 * call code or on the shares and approved expenses of an activity.
 */
#include "rules/RegoleBando.h"

#include <array>
#include <optional>

#include "rules/Comune.h"

namespace rules {

using namespace interno;

namespace {

// One call's correction of the downloaded call window: the years it applies to, an optional
// action code, and what it sets. Rows are applied in order; each that matches is applied.
struct Correzione
{
    // Compared as a number, so a call number written "03" in the context matches 3.
    int codDiret;
    std::array<int, 5> anni;        // unused places hold 0
    const char* codAzione;          // nullptr: any action
    bool soloSportello1SenzaCodice; // applies only to window 1 with an empty code
    std::optional<int> sportello;   // nullopt: unchanged
    const char* internoEsterno;     // nullptr: unchanged
};

// Calls without a row keep the downloaded values, for example 22-2020, or 18-2021 with an action
// other than "04" and "05". As the table stands, no input matches more than one row; a new row
// that overlaps another would work on the values the earlier one has set.
const std::array<Correzione, 13> Correzioni = {{
    {3, {{2021}}, nullptr, false, 1, nullptr},
    {18, {{2021}}, "04", false, 1, nullptr},
    {18, {{2021}}, "05", false, 2, nullptr},
    {71, {{2016}}, nullptr, true, std::nullopt, "I"},
    {71, {{2019, 2021}}, nullptr, false, 1, "X"},
    {22, {{2017, 2018, 2019}}, nullptr, false, 1, "E"},
    {22, {{2021, 2022}}, nullptr, false, 1, "E"},
    {55, {{2017}}, nullptr, false, 1, nullptr},
    {55, {{2018}}, nullptr, false, 2, nullptr},
    {34, {{2019}}, nullptr, false, 3, nullptr},
    {12, {{2017}}, nullptr, false, 1, nullptr},
    {18, {{2017}}, nullptr, false, 1, nullptr},
    {30, {{2019, 2020, 2021, 2022, 2023}}, nullptr, false, 1, nullptr},
}};

// The calls this version handles, call number in two digits.
const std::array<const char*, 37> BandiGestiti = {
    "03-2021", "12-2017", "12-2021", "14-2002", "14-2005", "14-2009", "14-2010", "14-2011",
    "14-2012", "14-2013", "14-2015", "18-2017", "18-2021", "22-2017", "22-2018", "22-2019",
    "22-2020", "22-2021", "22-2022", "22-2023", "30-2019", "30-2020", "30-2021", "30-2022",
    "30-2023", "34-2019", "35-2020", "47-2014", "55-2017", "55-2018", "63-2013", "64-2011",
    "64-2013", "71-2014", "71-2016", "71-2019", "71-2021",
};

// The calls whose shares may carry personnel costs, and co-financing.
const std::array<const char*, 5> BandiCostiPersonale = {"55-2017", "55-2018", "34-2019", "12-2017",
                                                        "18-2017"};
// The declared size must follow the number of entries: too small does not compile, too large
// leaves null pointers at the end.
const std::array<const char*, 3> BandiCofinanziamento = {"55-2017", "55-2018", "34-2019"};

template <std::size_t N> bool InElenco(const std::array<const char*, N>& elenco, const QString& chiave)
{
    // The comparison is exact, including leading zeros: "3-2021" does not match "03-2021".
    for (const char* voce : elenco) {
        if (chiave == QLatin1String(voce)) {
            return true;
        }
    }
    return false;
}

// The column name goes into the SQL text because a column cannot be a bound parameter, so flag
// must be a fixed name from the code; the values are bound. One matching share marked 'S' is
// enough, while NULL or another mark does not count.
bool EsisteQuotaConFlag(platform::Contesto& ctx, const char* flag, long idAttivita, const QString& progr,
                        int codMacroVoce, int codVoceCosto)
{
    return Conta(Db(ctx),
                 QStringLiteral(
                     "SELECT count(*) FROM QuoteParte WHERE IdAttivita = ? AND ProgrGiustificativo = ? "
                     "AND Cod_MacroVoce = ? AND Cod_VoceCosto = ? AND %1 = 'S'")
                     .arg(QLatin1String(flag)),
                 {static_cast<qlonglong>(idAttivita), progr, codMacroVoce, codVoceCosto}) > 0;
}

} // namespace

// Works on its own copy of the values and touches neither context nor database.
ValoriSportello CorreggiSportello(int codDiret, int annGest, const QString& codAzione, ValoriSportello valori)
{
    for (const Correzione& correzione : Correzioni) {
        if (correzione.codDiret != codDiret) {
            continue;
        }
        bool anno = false;
        for (const int a : correzione.anni) {
            // The test for 0 keeps unused places from matching when annGest itself is 0.
            anno = anno || (a != 0 && a == annGest);
        }
        if (!anno) {
            continue;
        }
        if (correzione.codAzione && codAzione != QLatin1String(correzione.codAzione)) {
            continue;
        }
        // For 71-2016, window 1 with an empty code gets "I"; window 2, or window 1 with a code
        // already present, stays as read.
        if (correzione.soloSportello1SenzaCodice &&
            (valori.sportello != 1 || !valori.internoEsterno.isEmpty())) {
            continue;
        }
        // The two values are set independently: 55-2018 changes window 1 to 2 and keeps the code,
        // while 22-2021 sets both, to 1 and "E".
        if (correzione.sportello) {
            valori.sportello = *correzione.sportello;
        }
        if (correzione.internoEsterno) {
            valori.internoEsterno = QLatin1String(correzione.internoEsterno);
        }
    }
    return valori;
}

void CaricaSportello(platform::Contesto& ctx)
{
    platform::Istruzione corso(
        Db(ctx), QStringLiteral("SELECT Sportello, InternoEsterno, DenCorso FROM Corsi WHERE IdAttivita = ?"));
    corso.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
    if (!corso.Avanza()) {
        throw NessunRecord();
    }
    // NULL is tested before the number is read, so a missing window stops with a message naming
    // the activity and does not go on as a number.
    if (corso.EnNullo(0)) {
        throw SportelloMancante(
            platform::Errore::TipoNonCorrispondente,
            QStringLiteral("Nei dati del progetto l'attività %1 (%2) non ha il numero di sportello del bando: "
                           "non è possibile proporre le voci di costo. Scaricare di nuovo il progetto con "
                           "\"Scarico Nuova Pratica/ Aggiornamento\" e, se il problema rimane, contattare il "
                           "servizio di assistenza K.M.V. riportando questo messaggio.")
                .arg(ctx.IdAttivita)
                .arg(corso.Testo(2).trimmed()));
    }
    ValoriSportello valori{static_cast<int>(corso.Intero(0)), corso.Testo(1)};
    // The action code is part of the match, so ctx.CodAzione, like the call number and year, must
    // be set before this runs.
    valori = CorreggiSportello(static_cast<int>(Numero(ctx.CodDiret)), static_cast<int>(Numero(ctx.AnnGest)),
                               ctx.CodAzione, valori);
    // The context is written only after every check has passed; an exception leaves the previous
    // window and code in place.
    ctx.Sportello = QString::number(valori.sportello);
    ctx.InternoEsterno = valori.internoEsterno;
}

// The number must have two digits as in the table. CodiceBando drops leading zeros, so its
// "3-2021" would not be found here.
bool VerificaBandoGestito(const QString& bando)
{
    return InElenco(BandiGestiti, bando);
}

QString CodiceBando(const platform::Contesto& ctx)
{
    bool ok = false;
    // Spaces and leading zeros disappear: " 03" with year 2021 gives "3-2021". A call number that
    // is not numeric is kept exactly as it is, spaces included.
    const int codDiret = ctx.CodDiret.trimmed().toInt(&ok);
    return (ok ? QString::number(codDiret) : ctx.CodDiret) + QLatin1Char('-') + ctx.AnnGest;
}

// The answer depends on the call alone; the item codes are accepted but do not affect it.
bool AmmetteCostiPersonale(const platform::Contesto& ctx, int codMacroVoce, int codVoceCosto)
{
    Q_UNUSED(codMacroVoce);
    Q_UNUSED(codVoceCosto);
    return InElenco(BandiCostiPersonale, CodiceBando(ctx));
}

// As with personnel costs, every cost item of a call gets the same answer.
bool AmmetteCofinanziamento(const platform::Contesto& ctx, int codMacroVoce, int codVoceCosto)
{
    Q_UNUSED(codMacroVoce);
    Q_UNUSED(codVoceCosto);
    return InElenco(BandiCofinanziamento, CodiceBando(ctx));
}

// An item counts as delegable when its Note for this call, year and window contains the word
// anywhere. With a window left over from another activity, the rows of the wrong window would be
// searched.
bool VerificaVoceDelegabile(platform::Contesto& ctx, int codMacroVoce, int codVoceCosto)
{
    return Conta(Db(ctx),
                 QStringLiteral(
                     "SELECT count(*) FROM VociCostoDirettivaSportello WHERE CodDiret = ? AND AnnGest = ? "
                     "AND codSportello = ? AND Cod_MacroVoce = ? AND Cod_VoceCosto = ? "
                     "AND Note LIKE '%DELEGABILE%'"),
                 {Numero(ctx.CodDiret), ctx.AnnGest, Numero(ctx.Sportello), codMacroVoce, codVoceCosto}) > 0;
}

// True for exactly one approved expense row: none gives false, and so do two or more.
bool VerificaSpeseApprovate(platform::Contesto& ctx, long idAttivita)
{
    return Conta(Db(ctx), QStringLiteral("SELECT count(*) FROM Corsi_Spese_Approvate WHERE IdAttivita = ?"),
                 {static_cast<qlonglong>(idAttivita)}) == 1;
}

// Looks only at shares of this document with the same activity, macro item and cost item; a
// delegated share under another item does not count.
bool EsisteQuotaDelegata(platform::Contesto& ctx, long idAttivita, const QString& progrGiustificativo,
                         int codMacroVoce, int codVoceCosto)
{
    return EsisteQuotaConFlag(ctx, "Delegata", idAttivita, progrGiustificativo, codMacroVoce, codVoceCosto);
}

bool EsisteQuotaCostoPersonale(platform::Contesto& ctx, long idAttivita, const QString& progrGiustificativo,
                               int codMacroVoce, int codVoceCosto)
{
    return EsisteQuotaConFlag(ctx, "CostoPersonale", idAttivita, progrGiustificativo, codMacroVoce,
                              codVoceCosto);
}

bool EsisteQuotaCofinanziamento(platform::Contesto& ctx, long idAttivita, const QString& progrGiustificativo,
                                int codMacroVoce, int codVoceCosto)
{
    return EsisteQuotaConFlag(ctx, "Cofinanziamento", idAttivita, progrGiustificativo, codMacroVoce,
                              codVoceCosto);
}

} // namespace rules
