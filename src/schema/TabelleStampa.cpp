// Tables of the final-report print, the auditor's recognised amounts and record, the payment
// instalments and the stamped documents. The program can build each of them itself.

#include <deque>
#include <string>

#include "schema/Definizioni.h"

namespace schema {

namespace {

// These stand for the two flags that end a column definition. The values are positional, so a
// numeric column has to write a length of 0 to reach them, as in {"ProgrRata", Lungo, 0, Si}.
constexpr bool Si = true;
constexpr bool No = false;

// Field names made by a loop need storage that outlives the definitions.
const char* Nome(const QString& nome)
{
    // A deque does not move its elements when it grows at the end. In a vector, growth would move
    // the strings, and a short name such as Rata1del, usually stored inside the string object,
    // would leave its earlier pointer dangling. There is no lock: the calls all come from the
    // one-time initialiser in TabelleStampa, which adds 83 names.
    static std::deque<std::string> nomi;
    nomi.push_back(nome.toStdString());
    // The pointer stays valid because the stored string is never changed or removed.
    return nomi.back().c_str();
}

// Gives 50 columns: 21 fixed ones, 27 for the instalments and two totals at the end.
std::vector<Campo> CampiVerbale()
{
    using enum Tipo;
    std::vector<Campo> campi = {
        {"NumPratica", Testo, 20, Si, No},
        {"AnnoGestione", Testo, 4, Si, No},
        {"GrupOpe", Testo, 1},
        {"Operatore", Lungo},
        {"DataStampa", Data},
        {"Denominazione", Testo, 100},
        {"IndirSL", Testo, 50},
        {"CAPSL", Testo, 5},
        {"DenComuneSL", Testo, 30},
        {"CodComSL", Testo, 6},
        {"ProvComSL", Testo, 2},
        {"DenCorso", Testo, 200},
        {"CodAsse", Testo, 2},
        {"CodMisura", Testo, 2},
        {"CodAzione", Testo, 2},
        {"CodSubAzione", Testo, 2},
        {"DataInizio", Data},
        {"DataFine", Data},
        {"DDsigla", Testo, 50},
        {"DDnum", Testo, 50},
        {"DDdel", Data},
    };
    // Nine instalments, each as sigla, del, euro.
    for (int rata = 1; rata <= 9; ++rata) {
        // For rata 1 the three names are Rata1sigla, Rata1del and Rata1euro.
        campi.push_back({Nome(QStringLiteral("Rata%1sigla").arg(rata)), Testo, 2});
        campi.push_back({Nome(QStringLiteral("Rata%1del").arg(rata)), Data});
        campi.push_back({Nome(QStringLiteral("Rata%1euro").arg(rata)), Doppio});
    }
    campi.push_back({"TotPreventivo", Doppio});
    campi.push_back({"TotaleAnticipi", Doppio});
    return campi;
}

// Gives 39 columns: three fixed ones, then four for each of the nine pairs of state and phase.
std::vector<Campo> CampiSpeseIterStampa()
{
    using enum Tipo;
    std::vector<Campo> campi = {{"NumPratica", Testo, 20, Si, No}, {"IdAttivita", Lungo}, {"NumFasi", Byte}};
    // Three phases at each of the states 18, 40 and 60, side by side.
    for (int stato : {18, 40, 60}) {
        for (int fase = 1; fase <= 3; ++fase) {
            // Each arg call fills the lowest marker still open, so the phase must come first:
            // phase 2 at state 40 gives F2_num_40, while the reverse order would give F40_num_2.
            campi.push_back({Nome(QStringLiteral("F%1_num_%2").arg(fase).arg(stato)), Intero});
            campi.push_back({Nome(QStringLiteral("F%1_numDonne_%2").arg(fase).arg(stato)), Intero});
            campi.push_back({Nome(QStringLiteral("F%1_Ore_%2").arg(fase).arg(stato)), Intero});
            campi.push_back({Nome(QStringLiteral("CostoOrario%1_%2").arg(fase).arg(stato)), Doppio});
        }
    }
    return campi;
}

// Gives 21 columns: the activity, a number and a description for each of four services, then
// twelve hour products.
std::vector<Campo> CampiServiziProgettoStampa()
{
    using enum Tipo;
    std::vector<Campo> campi = {{"IdAttivita", Lungo, 0, Si}};
    for (int servizio = 1; servizio <= 4; ++servizio) {
        campi.push_back({Nome(QStringLiteral("ProgrServizio%1").arg(servizio)), Byte, 0, Si});
        campi.push_back({Nome(QStringLiteral("DescServizio%1").arg(servizio)), Testo, 100});
    }
    for (int stato : {18, 40, 60}) {
        // The service is the inner loop, so the four columns of state 18 stand together, ahead of
        // those of 40 and 60. Service 3 at state 60 is ProdottoOreDestinatari3_60.
        for (int servizio = 1; servizio <= 4; ++servizio) {
            campi.push_back({Nome(QStringLiteral("ProdottoOreDestinatari%1_%2").arg(servizio).arg(stato)),
                             Intero, 0, Si});
        }
    }
    return campi;
}

} // namespace

const std::vector<Tabella>& TabelleStampa()
{
    using enum Tipo;
    // Only PraticaRata, VerbaleSvincoloSaldo and QuoteParteMV declare a key. R1_TipoStampa has
    // none, and the heading view QR1_1_Intest joins it by NumPratica, so two rows for one pratica
    // would double every heading row.
    static const std::vector<Tabella> tabelle = {
        {.nome = "PraticaRata",
         .campi = {{"NumPratica", Testo, 20, Si, No},
                   {"TipoRata", Testo, 1, Si, No},
                   {"ProgrRata", Lungo, 0, Si},
                   {"DataStampaMandato", Data},
                   {"ImportoRata", Doppio, 0, Si},
                   {"IdConvenzione", Lungo, 0, Si}},
         .chiave = {"NumPratica", "TipoRata", "ProgrRata"},
         .nomeChiave = "ID",
         .intervalli = true},

        // In debug mode a failed creation is tried once more.
        {.nome = "VerbaleSvincoloSaldo",
         .campi = CampiVerbale(),
         .chiave = {"NumPratica"},
         .nomeChiave = "ID",
         .intervalli = true,
         .fallimento = Fallimento::MessaggioRipresa},

        {.nome = "QuoteParteMV",
         .campi = {{"IdAttivita", Lungo, 0, Si},
                   {"Cod_MacroVoce", Byte, 0, Si},
                   {"ImportoRiconosciutoMV", Doppio, 0, Si}},
         .chiave = {"IdAttivita", "Cod_MacroVoce"},
         .nomeChiave = "ID",
         .intervalli = true},

        {.nome = "R1_TipoStampa",
         .campi = {{"NumPratica", Testo, 50},
                   {"TipoStampa", Testo, 50},
                   {"Versione", Testo, 50},
                   {"DataDiStampa", Testo, 50}},
         .intervalli = true},

        {.nome = "R1_2_SpeseIter", .campi = CampiSpeseIterStampa(), .intervalli = true},

        {.nome = "R1_2_184060",
         .campi = {{"NumPratica", Testo, 20, Si, No},
                   {"Cod_MacroVoce", Byte},
                   {"Descrizione", Testo, 100},
                   {"Tot_Euro18", Doppio},
                   {"Tot_Euro40", Doppio},
                   {"Tot_Euro60", Doppio}},
         .intervalli = true},

        {.nome = "R1_2_ServiziProgetto", .campi = CampiServiziProgettoStampa(), .intervalli = true},

        {.nome = "R1_4_Dichiarazione",
         .campi = {{"NumPratica", Testo, 20},
                   {"TotaleSpeseDimostrabili", Doppio},
                   {"TotaleAnticipi", Doppio}},
         .intervalli = true},

        {.nome = "DocumentiVidimatiOper",
         .campi = {{"GrupOpePartner", Testo, 1, No, No},
                   {"OperatorePartner", Lungo, 0, Si},
                   {"ProgrGiustificativo", Testo, 6, No, No},
                   {"NumDocVidimati", Lungo, 0, Si}},
         .intervalli = true},
    };
    return tabelle;
}

} // namespace schema
