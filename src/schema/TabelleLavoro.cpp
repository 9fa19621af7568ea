// Staging tables of the expense-data import, tables of the accrued-amount prints and tables of
// older versions that some routines still name. The work tables that the export and the
// auditor's workbook import build and drop themselves stay out of the schema.

#include "schema/Definizioni.h"

namespace schema {

namespace {

// Columns whose values are kept as written: the staging tables hold the text of a file field,
// checked before the merge; the older tables are only named by routines no window reaches.
std::vector<Campo> Liberi(std::initializer_list<const char*> nomi)
{
    // The names go in unchanged and in list order, so the order written in a table definition is
    // the column order of the result. An empty list gives an empty vector, and a name given twice
    // is added twice because nothing here compares them.
    std::vector<Campo> campi;
    for (const char* nome : nomi) {
        // The names passed in this file are string literals, which last for the whole run, so a
        // pointer to one stays valid for as long as a table definition can be read. A name built
        // at run time would need storage of its own.
        campi.push_back({nome, Tipo::Libero});
    }
    return campi;
}

// Puts three columns of the import itself in front of the columns taken from the file. For
// QUOTEPARTE_PROVV the seven names listed give ten columns, with GrupOpe in fourth place; for
// GIUSTIFICATIVI_PROVV, 28 names give 31.
std::vector<Campo> Staging(std::initializer_list<const char*> nomi)
{
    // These three have real types because they do not hold file text. A file column must not reuse
    // one of their names, since the two lists are joined without a check for duplicates.
    std::vector<Campo> campi = {
        {"NUM_RIGA", Tipo::Numero}, {"IMPORTABILE", Tipo::SiNo}, {"ERRORE", Tipo::Testo}};
    // The result is held in a named vector because the insertion below needs a begin and an end
    // from the same container. Two separate calls to Liberi would give iterators of two different
    // vectors.
    const std::vector<Campo> valori = Liberi(nomi);
    campi.insert(campi.end(), valori.begin(), valori.end());
    return campi;
}

// Makes a table from a name and untyped columns only, with no key and no index. A table that needs
// one typed column cannot use it: CorsiNumCheckList is written out in full because its Periodo is
// Testo.
Tabella Legacy(const char* nome, std::initializer_list<const char*> campi)
{
    // Designated initialisers must follow the order in which the members of Tabella are declared;
    // the members left out take their defaults.
    return {.nome = nome, .campi = Liberi(campi)};
}

} // namespace

// Some of the older tables are still read by views in Viste.cpp: Consuntivi by QrySez1_Consuntivo,
// CdC_Ms by QryMacrovoci, Centri_di_Costo by Qry_Corsi_Spese_Approvate and Val_Att_e_Ore by
// Qry_Val_Att_e_Ore. SQLite accepts a view over a missing table or column and fails only when the
// view is read, so search the view texts before removing or renaming anything here.
const std::vector<Tabella>& TabelleLavoro()
{
    // Built on the first call and kept until the program ends; the language makes other threads
    // wait while that first call runs. Neither staging table declares a key, and the index on
    // ProgrGiustificativo is not unique, so the same document number can be staged on several
    // rows.
    static const std::vector<Tabella> tabelle = {
        {.nome = "GIUSTIFICATIVI_PROVV",
         .campi = Staging({"GrupOpe",
                           "Operatore",
                           "ProgrGiustificativo",
                           "TipoGiustif",
                           "Descrizione",
                           "NumFattura",
                           "Data",
                           "Riferimento",
                           "Riferimento_CodFisc",
                           "DataQuietanza",
                           "ImponibileTotEuro",
                           "IVATotEuro",
                           "AltriOneriEuro",
                           "CodPag",
                           "AltroPag",
                           "MeseRiferimento",
                           "GrupOpePartner",
                           "OperatorePartner",
                           "CodComSede",
                           "CAPSede",
                           "IndirSede",
                           "PrefSede",
                           "TelSede",
                           "PrefFaxSede",
                           "FaxSede",
                           "RiferimentoSede",
                           "EmailSede",
                           "Accredito_ProgrGiustificativo"}),
         // Credit notes and shares find their staged document by its number in the file.
         .indici = {QStringLiteral("CREATE INDEX \"GiustificativiProvvProgr\" ON \"GIUSTIFICATIVI_PROVV\" "
                                   "(\"ProgrGiustificativo\")")}},
        {.nome = "QUOTEPARTE_PROVV",
         .campi = Staging({"GrupOpe", "Operatore", "ProgrGiustificativo", "IdAttivita", "Cod_MacroVoce",
                           "Cod_VoceCosto", "QuotaParteEuro"})},

        Legacy("TblMaturatiParziali",
               {"IdAttivita", "Cod_Gruppo", "Cod_Spesa", "Cod_Gruppo_M", "Cod_Spesa_M", "Tot_Spesa"}),
        Legacy("CdC_Ms", {"Cod_Gruppo", "Cod_Spesa", "CodDiret", "AnnGest", "Cod_Gruppo_M", "Cod_Spesa_M"}),
        Legacy("TblStMaturati", {"IdAttivita", "Cod_Gruppo_M", "Cod_Spesa_M", "Tot_Spesa", "Tot_Spesa_Euro"}),

        Legacy("GiustifCorsi", {"GrupOpe", "Operatore", "ProgrGiustificativo", "IdAttivita", "CodVoceSpesa",
                                "CodSottoVoceSpesa", "QuotaParte", "AnnoSolare", "AnnoSolareQP",
                                "CodTrimestre", "AnnualitaCIF"}),
        Legacy("ElencoGiustif", {"GrupOpe", "Operatore", "ProgrGiustificativo", "AnnoSolare", "Stato"}),
        // The course-level section 1: declared and recognised amounts per activity and macro cost pair.
        Legacy("Consuntivi", {"IdAttivita", "IdCorsoPrincipale", "Cod_Gruppo_M", "Cod_Spesa_M", "Totale_Spesa",
                              "Totale_Spesa_Euro"}),
        Legacy("Consuntivi_Provvi", {"IdAttivita", "IdCorsoPrincipale", "Cod_Gruppo_M", "Cod_Spesa_M",
                                     "Totale_Spesa", "Totale_Spesa_Euro"}),
        Legacy("Riconosciuti", {"IdAttivita", "IdCorsoPrincipale", "Cod_Gruppo_M", "Cod_Spesa_M",
                                "Totale_Spesa", "Totale_Spesa_Euro"}),
        Legacy("Riconosciuti_Provvi", {"IdAttivita", "IdCorsoPrincipale", "Cod_Gruppo_M", "Cod_Spesa_M",
                                       "Totale_Spesa", "Totale_Spesa_Euro"}),
        Legacy("TblMaturati", {"IdAttivita", "Cod_Gruppo_M", "Cod_Spesa_M", "Tot_Spesa"}),
        Legacy("Centri_di_Costo", {"Cod_Gruppo", "Concorre_Calcolo"}),
        Legacy("DocentiAnagrafica",
               {"CodFiscale",      "Cognome",        "Nome",           "Sesso",           "DataNascGG",
                "DataNascMM",      "DataNascAAAA",   "ComuneNasc",     "EsteroNasc",      "CittaEsteraNasc",
                "ComuneRes",       "EsteroRes",      "CittaEsteraRes", "IndirRes",        "CAPRes",
                "PrefRes",         "TelRes",         "TitoloStudio",   "EsperienzeProf1", "EsperienzeProf2",
                "EsperienzeProf3", "CodFiscaleCalc", "CodFiscaleErr",  "CodFiscaleForz"}),
        Legacy("DocentiCorsi", {"IdAttivita", "CodFiscale"}),
        Legacy("AllieviAnagrafica",
               {"CodFiscale", "Cognome",      "Nome",           "Sesso",       "DataNascGG",
                "DataNascMM", "DataNascAAAA", "ComuneNasc",     "EsteroNasc",  "CittaEsteraNasc",
                "ComuneRes",  "EsteroRes",    "CittaEsteraRes", "IndirRes",    "CAPRes",
                "PrefRes",    "TelRes",       "Cittadinanza",   "Nazionalita", "ConsensoInternet"}),
        Legacy("AllieviIscrizioni",
               {"IdAttivita", "CodFiscale", "Ritirato", "Uditore", "Ammesso", "EsitoFinale", "OrePresenza",
                "CostoOrario", "CostoOrarioEuro", "PhaisingOut"}),
        Legacy("CorsiCheckList", {"IdAttivita", "Periodo", "Verifica", "Esito", "Motivazione",
                                  "Raccomandazioni", "VoceCompleta", "SchedaCompleta"}),
        {.nome = "CorsiNumCheckList",
         .campi = {{"IdAttivita", Tipo::Libero}, {"Periodo", Tipo::Testo}, {"NumCheckList", Tipo::Libero}}},
        Legacy("RptTotaliSpese", {"CodDiret", "AnnGest", "CodObiet", "CodAsse", "CodSubAsse", "NumPratica",
                                  "NumDetermina", "DataDetermina", "TotaleSpesa"}),
        Legacy("RptTotaliSpeseQuietanzate", {"CodDiret", "AnnGest", "CodObiet", "CodAsse", "CodSubAsse",
                                             "NumPratica", "NumDetermina", "DataDetermina", "TotaleSpesa"}),
        Legacy("Stampati", {"IdAttivita"}),
        Legacy("Val_Att_e_Ore", {"IdAttivita", "AnnoSolare", "Quadrimestre", "Cod_Gruppo", "Cod_Spesa", "Ore",
                                 "Val_Att", "Cod_Conteggio"}),
    };
    // The caller gets a reference to the one shared vector. As it is const and never rebuilt,
    // pointers to its tables stay valid between calls.
    return tabelle;
}

} // namespace schema
