// Reference tables, the participants of the activities and the questionnaires. The reference
// tables are filled by position from the region's files: their column order belongs to the
// schema, key columns first.

#include "schema/Definizioni.h"

namespace schema {

namespace {

// Turns a list of names into columns of type Libero, for the places where a table has a run of
// untyped columns. The result is usually handed to Unisci, which sets it after the typed ones:
// Regole is one Numero column followed by sixteen parameters, seventeen columns in all. The
// unnamed namespace keeps this helper local to the file, so a change here does not reach the
// tables of the other files.
std::vector<Campo> CampiLiberi(std::initializer_list<const char*> nomi)
{
    // Starts empty and grows in list order. An empty list gives no columns, and Unisci then
    // returns its first list unchanged.
    std::vector<Campo> campi;
    // The order of the list is kept as it stands, with no sorting by number. In
    // Corsi_QuestionarioTabF, for example, txtB_31 comes right after txtB_3 and before txtB_4, and
    // it takes that place among the columns. The names also skip numbers and carry suffixes
    // (ck1_11 is followed by ck1_12a), which is why they are written out rather than made by a
    // loop.
    for (const char* nome : nomi) {
        // Only the name and the type are given, so the length and the flags that other definitions
        // set keep their defaults. The names are literals and last for the whole run.
        campi.push_back({nome, Tipo::Libero});
    }
    return campi;
}

// Joins two column lists, the first one in front. Calls can be nested: for
// VociCostoDirettivaSportello the inner call puts Note after Valore1 to Valore4, and the outer
// call puts those five after the five key columns, which gives ten columns with Note last. Names
// are not compared, so a column present in both lists would be defined twice.
std::vector<Campo> Unisci(std::vector<Campo> campi, const std::vector<Campo>& altri)
{
    // The first list was taken by value, so this appends to a private copy and the caller's own
    // vector is not changed. It also means that the source range belongs to a different vector, as
    // insert requires, even if the same list were passed for both arguments.
    campi.insert(campi.end(), altri.begin(), altri.end());
    // A parameter taken by value is moved out on return, so the joined list is not copied again
    // here.
    return campi;
}

// Defines a table of counts per activity, split by one attribute. Sintesi("CorsiSintEta",
// "FascEta") gives the columns IdAttivita, FascEta and Qta with the key IdAttivita plus FascEta,
// so an activity has one count for each age band. The attribute name is also the column name that
// the matching view reads: QryCorsiSintOccup joins CorsiSintOccup.CondAttuale to
// CondAttuale.CondAtt, so the argument there is CondAttuale although the lookup column has a
// shorter name.
Tabella Sintesi(const char* nome, const char* attributo)
{
    // The attribute is used twice, as a column and as the second part of the key. Taking both from
    // one argument keeps them equal; a key that names a column the table does not have could not
    // be created. The key list holds QString values, hence the conversion, which leaves plain
    // ASCII names as they are.
    return {.nome = nome,
            .campi = {{"IdAttivita", Tipo::Lungo}, {attributo, Tipo::Testo}, {"Qta", Tipo::Numero}},
            .chiave = {"IdAttivita", QString::fromLatin1(attributo)}};
}

} // namespace

// Several definitions here are tied to the views in Viste.cpp by column name.
// Voci_Costo_Istruttoria and Voci_Costo_QuoteParte have the same key pair, and the share prints
// join both to show two descriptions of one cost item. Their joins rely on the full key: with
// Cod_VoceCosto alone, item 1 of every macro item would match and each share would be repeated.
// The lookup tables are joined in the same way on their single code, so the key on that code is
// what keeps a document or a person to one row.
const std::vector<Tabella>& TabelleRiferimento()
{
    using enum Tipo;
    // Column types are set table by table and may differ for the same name: CodDiret is Byte in
    // Direttiva and Periodi_Dichiarazione but Numero in SpeseAmmesse, and AnnGest has length 4 in
    // some tables and no length in others. Changing one definition does not change the rest. Asse,
    // Azione and Misura also give their key a name, and StatiEsteri is the one table here without
    // a key. PersoneIscrizioni keeps nine columns in a separate list, aggiunti, while its key uses
    // only the two in campi.
    static const std::vector<Tabella> tabelle = {
        // Reference tables loaded from the region's files.
        {.nome = "Asse",
         .campi = {{"CodAsse", Testo}, {"AnnGest", Testo}, {"Descrizione", Testo}},
         .chiave = {"CodAsse", "AnnGest"},
         .nomeChiave = "PrimaryKey"},
        {.nome = "Azione",
         .campi = {{"CodAsse", Testo},
                   {"CodMisura", Testo},
                   {"CodAzione", Testo},
                   {"AnnGest", Testo},
                   {"Descrizione", Testo},
                   {"Cod_Tat", Libero}},
         .chiave = {"CodAsse", "CodMisura", "CodAzione", "AnnGest"},
         .nomeChiave = "PrimaryKey"},
        {.nome = "CausaleSoppressione",
         .campi = {{"CodCausale", Numero}, {"Descrizione", Testo}},
         .chiave = {"CodCausale"}},
        {.nome = "Cittadinanza_Persone",
         .campi = {{"CodCitt", Testo}, {"DescrCitt", Testo}},
         .chiave = {"CodCitt"}},
        {.nome = "CondAttuale",
         .campi = {{"CondAtt", Testo}, {"DescrCondAtt", Testo}},
         .chiave = {"CondAtt"}},
        {.nome = "Direttiva",
         .campi = {{"CodDiret", Byte},
                   {"AnnGest", Testo, 4},
                   {"Descrizione", Testo},
                   {"RAmmesso", Libero},
                   {"StrutturaProgetto", Testo, 1},
                   {"Decentrato", Testo, 1},
                   {"FlagForfaitCIF", Testo, 1},
                   {"DataPubblicazioneBUR", Libero}},
         .chiave = {"CodDiret", "AnnGest"}},
        {.nome = "FasciaEta", .campi = {{"FascEta", Testo}, {"Descrizione", Testo}}, .chiave = {"FascEta"}},
        {.nome = "Misura",
         .campi = {{"CodAsse", Testo}, {"CodMisura", Testo}, {"AnnGest", Testo}, {"Descrizione", Testo}},
         .chiave = {"CodAsse", "CodMisura", "AnnGest"},
         .nomeChiave = "PrimaryKey"},
        {.nome = "ModPag",
         .campi = {{"CodPag", Numero}, {"DesPagVideo", Testo}, {"DesPagStampa", Testo}},
         .chiave = {"CodPag"}},
        {.nome = "TipoScuolaAbb",
         .campi = {{"CodScuola", Testo}, {"Descrizione", Testo}},
         .chiave = {"CodScuola"}},
        {.nome = "MacroVoci_Costo",
         .campi = {{"Cod_MacroVoce", Numero},
                   {"Descrizione", Testo},
                   {"Cod_MacroVoce_Visual", Libero},
                   {"Note", Libero}},
         .chiave = {"Cod_MacroVoce"}},
        {.nome = "Voci_Costo_QuoteParte",
         .campi = {{"Cod_MacroVoce", Numero}, {"Cod_VoceCosto", Numero}, {"Descrizione", Testo}},
         .chiave = {"Cod_MacroVoce", "Cod_VoceCosto"}},
        {.nome = "StatoAvanzamento",
         .campi = {{"Stato", Numero}, {"Descrizione", Testo}},
         .chiave = {"Stato"}},
        {.nome = "TipoSvantaggio",
         .campi = {{"CodSvantag", Testo}, {"Descrizione", Testo}},
         .chiave = {"CodSvantag"}},
        {.nome = "TitStudio",
         .campi = {{"TitoloStudio", Testo}, {"Descrizione", Testo}},
         .chiave = {"TitoloStudio"}},
        {.nome = "SpeseAmmesse",
         .campi =
             {{"CodDiret", Numero}, {"AnnGest", Testo}, {"Cod_MacroVoce", Numero}, {"Cod_VoceCosto", Numero}},
         .chiave = {"CodDiret", "AnnGest", "Cod_MacroVoce", "Cod_VoceCosto"}},
        {.nome = "VociCostoDirettivaSportello",
         .campi =
             Unisci({{"CodDiret", Numero},
                     {"AnnGest", Testo},
                     {"CodSportello", Numero},
                     {"Cod_MacroVoce", Numero},
                     {"Cod_VoceCosto", Numero}},
                    Unisci(CampiLiberi({"Valore1", "Valore2", "Valore3", "Valore4"}), {{"Note", Testo}})),
         .chiave = {"CodDiret", "AnnGest", "CodSportello", "Cod_MacroVoce", "Cod_VoceCosto"}},
        {.nome = "Periodi_Dichiarazione",
         .campi = {{"CodDiret", Byte},
                   {"AnnGest", Testo, 4},
                   {"Periodo", Numero},
                   {"DescrizioneStampa", Testo},
                   {"GiornoMeseFine", Testo}},
         .chiave = {"CodDiret", "AnnGest", "Periodo"}},
        {.nome = "Regole",
         .campi = Unisci(
             {{"CodiceRegola", Numero}},
             CampiLiberi({"Parametro1", "Parametro2", "Parametro3", "Parametro4", "Parametro5", "Parametro6",
                          "Parametro7", "Parametro8", "Parametro9", "Parametro10", "Parametro11",
                          "Parametro12", "Parametro13", "Parametro14", "Parametro15", "Parametro16"})),
         .chiave = {"CodiceRegola"}},

        // Tables that come filled with the template.
        {.nome = "TipoGiustif", .campi = {{"CodTipo", Numero}, {"Descr", Testo}}, .chiave = {"CodTipo"}},
        {.nome = "Comuni",
         .campi = {{"CodComune", Testo, 6},
                   {"Denominazione", Testo},
                   {"Prov", Testo},
                   {"Cap", Testo},
                   {"Prefisso", Testo}},
         .chiave = {"CodComune"}},
        {.nome = "Voci_Costo_Istruttoria",
         .campi = {{"Cod_MacroVoce", Numero}, {"Cod_VoceCosto", Numero}, {"Descrizione", Testo}},
         .chiave = {"Cod_MacroVoce", "Cod_VoceCosto"}},
        {.nome = "DirettiveMultiop",
         .campi = {{"CodDiret", Numero}, {"AnnGest", Testo, 4}},
         .chiave = {"CodDiret", "AnnGest"}},
        {.nome = "Periodo_Compilazione_QuestAPL",
         .campi =
             {{"CodDiret", Numero}, {"AnnGest", Testo, 4}, {"AnnoSolare", Testo, 4}, {"Periodo", Testo, 1}},
         .chiave = {"CodDiret", "AnnGest", "AnnoSolare", "Periodo"}},
        {.nome = "StatiEsteri", .campi = {{"DenomStato", Testo}}},
        {.nome = "SportelloDataDetermina",
         .campi =
             {{"CodDiret", Numero}, {"AnnGest", Testo, 4}, {"DataDetermina", Libero}, {"Sportello", Numero}},
         .chiave = {"CodDiret", "AnnGest", "DataDetermina", "Sportello"}},

        // Participants.
        {.nome = "PersoneAnagrafica",
         .campi = {{"CodFiscale", Testo, 16},
                   {"Cognome", Testo},
                   {"Nome", Testo},
                   {"DataNascitaGG", Testo, 2},
                   {"DataNascitaMM", Testo, 2},
                   {"DataNascitaAAAA", Testo, 4},
                   {"ComuneNasc", Testo},
                   {"EsteroNasc", Testo},
                   {"CittaEsteraNasc", Testo},
                   {"Sesso", Testo},
                   {"Eta", Numero},
                   {"ComuneRes", Testo},
                   {"EsteroRes", Testo},
                   {"CittaEsteraRes", Testo},
                   {"IndirizzoRes", Testo},
                   {"CAPRes", Testo},
                   {"ComuneDom", Testo},
                   {"IndirizzoDom", Testo},
                   {"CAPDom", Testo},
                   {"Obiettivo2", Testo},
                   {"PhasingOut", Testo},
                   {"Prefisso", Testo},
                   {"Telefono", Testo},
                   {"TitoloStudio", Testo},
                   {"CondAtt", Testo},
                   {"CodCitt", Testo},
                   {"CodSvantag", Testo},
                   {"CodScuola", Testo},
                   {"ConsensoInternet", Testo}},
         .chiave = {"CodFiscale"}},
        {.nome = "PersoneIscrizioni",
         .campi = {{"IdAttivita", Lungo}, {"CodFiscale", Testo, 16}},
         .aggiunti = {{"Cognome", Testo, 30},
                      {"Nome", Testo, 30},
                      {"DataNascita", Data},
                      {"Ritirato", Testo, 1},
                      {"MotivoRitiro", Testo, 2},
                      {"DataRitiro", Data},
                      {"SostituitoDa", Testo, 16},
                      {"Sostituisce", Testo, 16},
                      {"Uditore", Testo, 1}},
         .chiave = {"IdAttivita", "CodFiscale"}},
        Sintesi("CorsiSintCitt", "CodCitt"),
        Sintesi("CorsiSintEta", "FascEta"),
        Sintesi("CorsiSintOccup", "CondAttuale"),
        Sintesi("CorsiSintSogg", "Sesso"),
        Sintesi("CorsiSintTitStudio", "TitoloStudio"),

        // Questionnaires.
        {.nome = "Questionario",
         .campi = {{"Pk", Numero},
                   {"Fk_Pk", Numero},
                   {"Codice", Testo},
                   {"Descrizione", Testo},
                   {"Tipo", Testo, 1}},
         .chiave = {"Pk"}},
        {.nome = "Corsi_Questionario",
         .campi = {{"IdAttivita", Lungo},
                   {"Codice", Testo},
                   {"Descrizione", Testo},
                   {"ValCombo", Testo},
                   {"ValComboF", Testo}},
         .chiave = {"IdAttivita", "Codice"}},
        // One column per control of the questionnaire windows, holding what the control gives.
        {.nome = "Corsi_QuestionarioTab",
         .campi = Unisci(
             {{"IdAttivita", Lungo}},
             CampiLiberi({"ck1_1",    "ck1_2",       "ck1_3",    "ck1_4",       "ck1_5",     "ck1_6",
                          "ck1_7",    "ck1_8",       "ck1_9",    "ck1_10",      "ck1_11",    "ck1_12a",
                          "txt1_1a",  "txt1_2Perc",  "ck2_1",    "ck2_2",       "ck2_3",     "ck2_4a",
                          "txt2_1",   "txt2_2",      "txt2_3",   "txt2_4",      "txt2_4a",   "opt3_s",
                          "opt3_n",   "ck3_1i",      "ck3_1e",   "ck3_2i",      "ck3_2e",    "ck3_3i",
                          "ck3_3e",   "ck3_4i",      "ck3_4e",   "ck3_5ai",     "ck3_5e",    "ck3_6e",
                          "ck3_7e",   "ck3_8e",      "ck3_9e",   "ck3_10ae",    "txt3_1i",   "txt3_1di",
                          "txt3_1e",  "txt3_1de",    "txt3_2i",  "txt3_2di",    "txt3_2e",   "txt3_2de",
                          "txt3_3i",  "txt3_3di",    "txt3_3e",  "txt3_3de",    "txt3_4i",   "txt3_4di",
                          "txt3_4e",  "txt3_4de",    "txt3_5i",  "txt3_5ai",    "txt3_5di",  "txt3_5e",
                          "txt3_5de", "txt3_6e",     "txt3_6de", "txt3_7e",     "txt3_7de",  "txt3_8e",
                          "txt3_8de", "txt3_9e",     "txt3_9de", "txt3_10e",    "txt3_10ae", "txt3_10de",
                          "ck4_1p",   "ck4_1s",      "ck4_2p",   "ck4_2s",      "ck4_3p",    "ck4_3s",
                          "ck4_4p",   "ck4_4s",      "ck4_5p",   "ck4_5s",      "ck4_6ap",   "ck4_6as",
                          "txt4_1ap", "txt4_1as",    "opt5_s",   "opt5_n",      "ck5_1",     "ck5_2",
                          "ck5_2a",   "txt5_1Modif", "txt5_2a",  "txt5_3NPers", "txt5_4Att", "ck6_1",
                          "ck6_2",    "ck6_3",       "ck6_4",    "ck6_5",       "ck6_6",     "ck6_7",
                          "ck6_8",    "ck6_9",       "ck6_10a",  "txt6_1a"})),
         .chiave = {"IdAttivita"}},
        {.nome = "Corsi_QuestionarioTabF",
         .campi = Unisci(
             {{"IdAttivita", Lungo}},
             CampiLiberi({"TxtA1",   "OptA2",   "chkA3_0", "chkA3_1",   "chkA3_2", "chkA3_3", "TxtA4",
                          "chkB_0",  "chkB_1",  "chkB_2",  "chkB_3",    "chkB_4",  "chkB_5",  "chkB_6",
                          "chkB_7",  "chkB_8",  "chkB_9",  "chkB_10",   "chkB_11", "chkB_12", "chkB_13",
                          "chkB_14", "chkB_15", "chkB_16", "chkB_17",   "chkB_18", "chkB_19", "chkB_20",
                          "chkB_21", "chkB_22", "chkB_23", "chkB_24",   "chkB_25", "chkB_26", "chkB_27",
                          "chkB_28", "chkB_29", "chkB_30", "chkB_31",   "txtB_0",  "txtB_1",  "txtB_2",
                          "txtB_3",  "txtB_31", "txtB_4",  "txtB_5",    "txtB_6",  "TxtC_1",  "TxtC_2m",
                          "TxtC_2f", "TxtC_3m", "TxtC_3f", "TxtC_4m",   "TxtC_4f", "TxtC_5",  "TxtD_a",
                          "CmbD1",   "chkD_0",  "chkD_1",  "chkD_2",    "chkD_3",  "chkD_4",  "chkD_5",
                          "TxtD2_1", "TxtD2_m", "TxtD2_f", "TxtD2_Tot", "TxtD3",   "TxtD4",   "OptE",
                          "TxtE",    "chkG_0",  "chkG_1",  "chkG_2",    "chkG_3",  "chkG_4",  "chkG_5",
                          "chkG_6",  "chkG_7",  "chkG_8",  "chkG_9",    "TxtG_a",  "TxtH"})),
         .chiave = {"IdAttivita"}},
    };
    // Hands out the shared list itself, not a copy. A new table belongs in the initialiser above,
    // since a const vector cannot be extended afterwards. When a new column goes into a table
    // loaded by position, its place matters: in Azione a column added before Descrizione would
    // take the fifth value of each file row and push the description into the next column.
    return tabelle;
}

} // namespace schema
