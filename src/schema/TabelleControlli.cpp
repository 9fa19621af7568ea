// Tables of the operations' check lists, the monitoring reports, the services of activities and
// participants, the withdrawal reasons and the activity phases. The program can build each of
// them itself; each has one key, named "ID".

#include "schema/Definizioni.h"

namespace schema {

namespace {

// Short names for the two positional flags that follow type and size in a field row, so the
// columns of the tables below stay narrow. Position alone decides which flag a value sets:
// {"PeriodoAttuazIni", Testo, 10, No, Si} turns the first off and the second on, and swapping them
// still compiles. A row that stops early, such as {"NumSequenzaItem", Byte}, leaves size and both
// flags at the defaults of Campo.
constexpr bool Si = true;
// Written out where a later value in the same row has to be reached or set: DataStampaTX needs its
// first flag stated before it can give the second flag and its last value, an empty string. The
// unnamed namespace keeps both names private to this source, so they cannot clash with the same
// words elsewhere.
constexpr bool No = false;

} // namespace

// Hands out the descriptions from which CostruisciTabella creates a table and CreaCampiMancanti
// completes an existing one, so a change to an entry affects new and old databases alike. A field
// added to campi ends up in its listed place in a new table, but after all existing columns in an
// old one; queries should therefore name columns rather than count them. SQLite refuses to append
// a NOT NULL column without a non-null default, and one such refusal undoes the whole upgrade.
const std::vector<Tabella>& TabelleControlli()
{
    using enum Tipo;
    // Built once, at the first call, and constant afterwards. Designated members must keep the
    // order in which Tabella declares them. Names in chiave must match campi letter for letter,
    // because CreaCampiMancanti looks them up with case to skip key fields. Composite keys set
    // what one row stands for: FasiAttivita accepts activity 7, phase 1 at states 17 and 18, but
    // not twice at 18. Fields in aggiunti stay out of a plain CreaTabella: OperazioneCheckList
    // starts with 28 columns, and CreaCampiMancanti appends DataStampaTX as the 29th.
    // ServiziDestinatarioStampa repeats the eight fields of ServiziDestinatario, then adds nine.
    static const std::vector<Tabella> tabelle = {
        // The start-up shows its own message when one of the two check-list tables cannot be built.
        {.nome = "OperazioneNumCheckList",
         .campi = {{"IdOperazione", Lungo, 0, Si},
                   {"Periodo", Testo, 1, Si, No},
                   {"NumCheckList", Lungo, 0, Si},
                   {"AssePor4", Testo, 10, Si, No},
                   {"IdConvenzione", Lungo, 0, Si},
                   {"Denominazione", Testo, 255, Si, No},
                   {"PeriodoAttuazIni", Testo, 10, No, Si},
                   {"PeriodoAttuazFine", Testo, 10, No, Si},
                   {"ImportoApprovato", Doppio, 0, Si}},
         .chiave = {"IdOperazione", "Periodo"},
         .nomeChiave = "ID",
         .intervalli = true,
         .fallimento = Fallimento::Silenzioso},

        // DataStampaTX, the 29th field, is added by the structure upgrade when missing.
        {.nome = "OperazioneCheckList",
         .campi = {{"IdOperazione", Lungo, 0, Si},
                   {"Periodo", Testo, 1, Si, No},
                   {"CodItem", Intero, 0, Si},
                   {"DescControllo", Memo, 0, Si, No},
                   {"NumSequenzaItem", Byte},
                   {"IdIndice", Byte, 0, Si},
                   {"CodIndice", Testo, 2, Si, No},
                   {"DescIndice", Testo, 100},
                   {"IdIndicatore", Byte, 0, Si},
                   {"CodIndicatore", Testo, 4, Si, No},
                   {"DescIndicatore", Testo, 100},
                   {"NumCheckList", Lungo, 0, Si},
                   {"CodTipoCheckList", Testo, 3, Si, No},
                   {"FlagLuogoControllo", Testo, 1, Si, No},
                   {"DataCreazione", Data},
                   {"MatrUtente", Testo, 10},
                   {"Id_Convenzione", Lungo, 0, Si},
                   {"TipoRata", Testo, 1},
                   {"ProgrRata", Byte},
                   {"Verifica", Testo, 2},
                   {"Esito", Testo, 2},
                   {"Motivazione", Testo, 255},
                   {"Raccomandazioni", Testo, 255},
                   {"FlagStampata", Testo, 1, Si, No},
                   {"DataStampa", Data},
                   {"FlagBloccante", Testo, 1, Si, No},
                   {"VoceCompleta", Testo, 1, Si, No},
                   {"SchedaCompleta", Testo, 1}},
         .aggiunti = {{"DataStampaTX", Testo, 8, No, Si, ""}},
         .chiave = {"IdOperazione", "Periodo", "CodItem"},
         .nomeChiave = "ID",
         .intervalli = true,
         .fallimento = Fallimento::Silenzioso},

        {.nome = "RitiroDestinatario",
         .campi = {{"CodMotivo", Testo, 2, Si, No}, {"Descrizione", Testo, 100, No, No}},
         .chiave = {"CodMotivo"},
         .nomeChiave = "ID",
         .intervalli = true},

        {.nome = "ServiziProgetto",
         .campi = {{"IdAttivita", Lungo, 0, Si},
                   {"StatoAvanzamento", Byte, 0, Si},
                   {"ProgrServizio", Byte, 0, Si},
                   {"CodServizio", Testo, 2, Si, No},
                   {"DescServizio", Testo, 100},
                   {"OreServizio", Lungo, 0, Si},
                   {"NumDestServizio", Lungo, 0, Si},
                   {"TipoServizio", Testo, 1, Si, No},
                   {"ImportoServizio", Doppio, 0, Si},
                   {"UMservizio", Testo, 1, Si, No},
                   {"ProdottoOreDestinatari", Lungo, 0, Si},
                   {"ImportoTotaleServizio", Doppio, 0, Si}},
         .chiave = {"IdAttivita", "StatoAvanzamento", "ProgrServizio"},
         .nomeChiave = "ID",
         .intervalli = true},

        {.nome = "VerbaliMonitoraggio",
         .campi = {{"NumPratica", Testo, 20, Si, No},
                   {"NumVerbale", Lungo, 0, Si},
                   {"DataVerbale", Data},
                   {"TipoVerbaleDesc", Testo, 255, Si, No},
                   {"NoteIspettore", Memo},
                   {"Osservazioni", Memo},
                   {"EsitoIspezione", Testo, 2},
                   {"IdConvenzione", Doppio, 0, Si}},
         .chiave = {"NumPratica", "NumVerbale"},
         .nomeChiave = "ID",
         .intervalli = true},

        {.nome = "ServiziDestinatario",
         .campi = {{"IdAttivita", Lungo, 0, Si},
                   {"CodFiscale", Testo, 16, Si, No},
                   {"ProgrServizio", Byte, 0, Si},
                   {"CodServizio", Testo, 2, Si, No},
                   {"DescServizio", Testo, 100},
                   {"OreServizio", Lungo, 0, Si},
                   {"TipoServizio", Testo, 1, Si, No},
                   {"FlagServizio", Testo, 1, Si, No}},
         .chiave = {"IdAttivita", "CodFiscale", "ProgrServizio"},
         .nomeChiave = "ID",
         .intervalli = true},

        {.nome = "ServiziDestinatarioStampa",
         .campi = {{"IdAttivita", Lungo, 0, Si},
                   {"CodFiscale", Testo, 16, Si, No},
                   {"ProgrServizio", Byte, 0, Si},
                   {"CodServizio", Testo, 2, Si, No},
                   {"DescServizio", Testo, 100},
                   {"OreServizio", Lungo, 0, Si},
                   {"TipoServizio", Testo, 1, Si, No},
                   {"FlagServizio", Testo, 1, Si, No},
                   {"Cognome", Testo, 30},
                   {"Nome", Testo, 30},
                   {"DataNascita", Data},
                   {"Ritirato", Testo, 1},
                   {"MotivoRitiroStampa", Testo, 50},
                   {"DataRitiro", Data},
                   {"SostituitoDaStampa", Testo, 50},
                   {"SostituisceStampa", Testo, 50},
                   {"NumPratica", Testo, 50}},
         .chiave = {"IdAttivita", "CodFiscale", "ProgrServizio"},
         .nomeChiave = "ID",
         .intervalli = true},

        {.nome = "ServiziDiGruppo",
         .campi = {{"IdAttivita", Lungo, 0, Si},
                   {"ProgrServizio", Byte, 0, Si},
                   {"CodServizio", Testo, 2, Si, No},
                   {"DescServizio", Testo, 100},
                   {"OreServizio", Lungo, 0, Si},
                   {"TipoServizio", Testo, 1, Si, No},
                   {"NumDestServizio", Lungo, 0, Si}},
         .chiave = {"IdAttivita", "ProgrServizio"},
         .nomeChiave = "ID",
         .intervalli = true},

        {.nome = "FasiAttivita",
         .campi = {{"IdAttivita", Lungo, 0, Si},
                   {"NumFase", Byte, 0, Si},
                   {"StatoAvanzamento", Byte, 0, Si},
                   {"ParUnitaOreMesi", Intero},
                   {"ParImportoUnitario", Doppio},
                   {"ParImportoTotale", Doppio},
                   {"DestinatariM", Lungo},
                   {"DestinatariF", Lungo},
                   {"DestinatariTot", Lungo}},
         .chiave = {"IdAttivita", "NumFase", "StatoAvanzamento"},
         .nomeChiave = "ID",
         .intervalli = true},
    };
    // The reference stays valid until the program ends, since the vector is static and never grows
    // or changes. Callers may therefore keep pointers to single entries, as CreaTabella does with
    // a Tabella pointer across its attempts; returning a copy would leave pointers into a
    // temporary.
    return tabelle;
}

} // namespace schema
