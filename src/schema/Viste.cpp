#include "schema/Viste.h"

#include <QSet>

#include "schema/Definizioni.h"
#include "schema/Schema.h"

namespace schema {

namespace {

// Documents with their decoded type, payment method, seat commune and, for a credit note, the
// invoice it reduces. Every document once, with empty decodes where a code is missing.
const QString SqlGiustificativi = QStringLiteral(R"(SELECT Giustificativi.GrupOpe, Giustificativi.Operatore,
 Giustificativi.ProgrGiustificativo, Giustificativi.TipoGiustif, TipoGiustif.Descr, Giustificativi.Descrizione,
 Giustificativi.NumFattura, Giustificativi.Data, Giustificativi.MeseRiferimento, Giustificativi.Riferimento,
 Giustificativi.Riferimento_CodFisc, Giustificativi.DataQuietanza, Giustificativi.ImponibileTotEuro,
 Giustificativi.IVATotEuro, Giustificativi.AltriOneriEuro, Giustificativi.ImportoTotaleEuro,
 Giustificativi.ImportoRimanenteEuro, Giustificativi.CodPag, ModPag.DesPagVideo, ModPag.DesPagStampa,
 Giustificativi.AltroPag, Giustificativi.GrupOpePartner, Giustificativi.OperatorePartner,
 Giustificativi.DenominazioneSede, Giustificativi.CodComSede, Comuni.Denominazione, Comuni.Prov,
 Giustificativi.CAPSede, Giustificativi.IndirSede, Giustificativi.PrefSede, Giustificativi.TelSede,
 Giustificativi.PrefFaxSede, Giustificativi.FaxSede, Giustificativi.RiferimentoSede, Giustificativi.EmailSede,
 Giustificativi.Accredito_ProgrGiustificativo, Fattura.NumFattura AS Accredito_NumFattura,
 Fattura.Data AS Accredito_Data
FROM Giustificativi
 LEFT JOIN TipoGiustif ON TipoGiustif.CodTipo = Giustificativi.TipoGiustif
 LEFT JOIN ModPag ON ModPag.CodPag = Giustificativi.CodPag
 LEFT JOIN Comuni ON Comuni.CodComune = Giustificativi.CodComSede
 LEFT JOIN Giustificativi AS Fattura ON Fattura.GrupOpe = Giustificativi.GrupOpe
  AND Fattura.Operatore = Giustificativi.Operatore
  AND Fattura.ProgrGiustificativo = Giustificativi.Accredito_ProgrGiustificativo)");

// The recognised amount and the counts of stamped documents, missing from the earlier print query.
const QString ConteggiVidimati = QStringLiteral(
    ", QuoteParte.ImportoRiconosciuto, QuoteParte.NumDocVidimati, QuoteParte.NumDocVidimatiTotOper");

// The print queries of the shares differ only in their last columns and their filter. The date
// shown is the document's, or its reference month ("mm/yyyy") for a pay statement; the order date
// is the first day of that month.
QString SqlStampa(const QString& colonneFinali, const QString& filtro)
{
    return QStringLiteral(R"(SELECT Corsi.IdAttivita, Corsi.GrupOpe, Corsi.Operatore,
 Operatore.Denominazione AS "Operatore.Denominazione", Giustificativi.GrupOpePartner,
 Giustificativi.OperatorePartner, PartnerOper.Denominazione AS "PartnerOper.Denominazione", Corsi.NumPratica,
 Corsi.AnnGest, Corsi.DenCorso, Corsi.CodDiret, Corsi.CodAsse, Corsi.CodMisura, Corsi.CodAzione,
 Corsi.CodSubAzione, MacroVoci_Costo.Cod_MacroVoce, QuoteParte.Cod_VoceCosto,
 MacroVoci_Costo.Descrizione AS "MacroVoci_Costo.Descrizione",
 Giustificativi.Descrizione AS "Giustificativi.Descrizione", Giustificativi.TipoGiustif, TipoGiustif.Descr,
 Giustificativi.NumFattura,
 CASE WHEN Giustificativi.Data IS NULL THEN Giustificativi.MeseRiferimento ELSE Giustificativi.Data END AS DATA,
 Giustificativi.Riferimento, Giustificativi.ImportoTotaleEuro, QuoteParte.QuotaParteEuro,
 Giustificativi.ImponibileTotEuro,
 (IFNULL(Giustificativi.IVATotEuro, 0) + IFNULL(Giustificativi.AltriOneriEuro, 0)) AS IVAeOneri,
 Giustificativi.IVATotEuro, Giustificativi.AltriOneriEuro, Giustificativi.DataQuietanza, Giustificativi.CodPag,
 ModPag.DesPagStampa, ModPag.DesPagVideo, Voci_Costo_Istruttoria.Descrizione AS "Voci_Costo_Istruttoria.Descrizione",
 Voci_Costo_QuoteParte.Descrizione AS "Voci_Costo_QuoteParte.Descrizione",
 date(CASE WHEN Giustificativi.Data IS NULL
  THEN substr(Giustificativi.MeseRiferimento, 4, 4) || '-' || substr(Giustificativi.MeseRiferimento, 1, 2) || '-01'
  ELSE Giustificativi.Data END) AS DataOrdine%1
FROM QuoteParte
 LEFT JOIN MacroVoci_Costo ON MacroVoci_Costo.Cod_MacroVoce = QuoteParte.Cod_MacroVoce
 LEFT JOIN Voci_Costo_Istruttoria ON Voci_Costo_Istruttoria.Cod_MacroVoce = QuoteParte.Cod_MacroVoce
  AND Voci_Costo_Istruttoria.Cod_VoceCosto = QuoteParte.Cod_VoceCosto
 LEFT JOIN Voci_Costo_QuoteParte ON Voci_Costo_QuoteParte.Cod_MacroVoce = QuoteParte.Cod_MacroVoce
  AND Voci_Costo_QuoteParte.Cod_VoceCosto = QuoteParte.Cod_VoceCosto
 INNER JOIN Corsi ON Corsi.IdAttivita = QuoteParte.IdAttivita
 INNER JOIN Giustificativi ON Giustificativi.GrupOpe = QuoteParte.GrupOpe
  AND Giustificativi.Operatore = QuoteParte.Operatore
  AND Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo
 LEFT JOIN PartnerOper ON PartnerOper.GrupOpe = Giustificativi.GrupOpePartner
  AND PartnerOper.Operatore = Giustificativi.OperatorePartner
 LEFT JOIN TipoGiustif ON TipoGiustif.CodTipo = Giustificativi.TipoGiustif
 LEFT JOIN ModPag ON ModPag.CodPag = Giustificativi.CodPag
 INNER JOIN Operatore ON Operatore.GrupOpe = Giustificativi.GrupOpe AND Operatore.Operatore = Giustificativi.Operatore
%2ORDER BY Giustificativi.GrupOpePartner, Giustificativi.OperatorePartner, MacroVoci_Costo.Cod_MacroVoce,
 DataOrdine, Giustificativi.TipoGiustif, Giustificativi.Riferimento)")
        .arg(colonneFinali, filtro);
}

// The share's state and flags, missing from the earlier summary query.
const QString FlagQuoteParte = QStringLiteral(",\n QuoteParte.PeriodoStampato, QuoteParte.Delegata, "
                                              "QuoteParte.CostoPersonale, QuoteParte.Cofinanziamento");

const QString SqlRiepilogo = QStringLiteral(R"(SELECT QuoteParte.GrupOpe, QuoteParte.Operatore,
 Operatore.Denominazione AS "Operatore.Denominazione", QuoteParte.ProgrGiustificativo, Qry_Giustificativi.TipoGiustif,
 Qry_Giustificativi.Descr, Qry_Giustificativi.Descrizione AS "Qry_Giustificativi.Descrizione",
 Qry_Giustificativi.NumFattura, Qry_Giustificativi.Data, Qry_Giustificativi.MeseRiferimento,
 Qry_Giustificativi.Riferimento, Qry_Giustificativi.Riferimento_CodFisc, Qry_Giustificativi.DataQuietanza,
 Qry_Giustificativi.ImponibileTotEuro, Qry_Giustificativi.IVATotEuro, Qry_Giustificativi.AltriOneriEuro,
 Qry_Giustificativi.ImportoTotaleEuro, Qry_Giustificativi.ImportoRimanenteEuro, Qry_Giustificativi.CodPag,
 Qry_Giustificativi.DesPagVideo, Qry_Giustificativi.DesPagStampa, Qry_Giustificativi.AltroPag,
 Qry_Giustificativi.GrupOpePartner, Qry_Giustificativi.OperatorePartner, Qry_Giustificativi.DenominazioneSede,
 Qry_Giustificativi.CodComSede, Qry_Giustificativi.Denominazione AS "Qry_Giustificativi.Denominazione",
 Qry_Giustificativi.Prov, Qry_Giustificativi.CAPSede, Qry_Giustificativi.IndirSede, Qry_Giustificativi.PrefSede,
 Qry_Giustificativi.TelSede, Qry_Giustificativi.PrefFaxSede, Qry_Giustificativi.FaxSede,
 Qry_Giustificativi.RiferimentoSede, Qry_Giustificativi.EmailSede, QuoteParte.IdAttivita, Corsi.TipoAttivita,
 Corsi.IdCorsoPadre, Corsi.IdCorsoPrincipale, Corsi.ProgrAttivita, Corsi.AnnoInizio, Corsi.ProgrAccorp,
 Corsi.CodDiret, Corsi.AnnGest, Corsi.DenCorso, Corsi.NumPratica, Corsi.NumDetermina, Corsi.DataDetermina,
 QuoteParte.Cod_MacroVoce, MacroVoci_Costo.Descrizione AS "MacroVoci_Costo.Descrizione", QuoteParte.Cod_VoceCosto,
 Voci_Costo_QuoteParte.Descrizione AS "Voci_Costo_QuoteParte.Descrizione", QuoteParte.CodGiustificativo,
 QuoteParte.QuotaParteEuro, Qry_Giustificativi.Accredito_ProgrGiustificativo, Qry_Giustificativi.Accredito_NumFattura,
 Qry_Giustificativi.Accredito_Data, QuoteParte.ImportoRiconosciuto, QuoteParte.NumDocVidimati,
 QuoteParte.PeriodoStampato, QuoteParte.Delegata, QuoteParte.CostoPersonale, QuoteParte.Cofinanziamento
FROM QuoteParte
 INNER JOIN Qry_Giustificativi ON Qry_Giustificativi.GrupOpe = QuoteParte.GrupOpe
  AND Qry_Giustificativi.Operatore = QuoteParte.Operatore
  AND Qry_Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo
 INNER JOIN Operatore ON Operatore.GrupOpe = QuoteParte.GrupOpe AND Operatore.Operatore = QuoteParte.Operatore
 LEFT JOIN MacroVoci_Costo ON MacroVoci_Costo.Cod_MacroVoce = QuoteParte.Cod_MacroVoce
 LEFT JOIN Voci_Costo_QuoteParte ON Voci_Costo_QuoteParte.Cod_MacroVoce = QuoteParte.Cod_MacroVoce
  AND Voci_Costo_QuoteParte.Cod_VoceCosto = QuoteParte.Cod_VoceCosto
 INNER JOIN Corsi ON Corsi.IdAttivita = QuoteParte.IdAttivita)");

// Heading of the final-report print: the print row, the project's activities, the operator with
// its two seats' communes and the report's auditor.
const QString SqlIntestazioneR1 =
    QStringLiteral(R"(SELECT R1_TipoStampa.TipoStampa, Corsi.AnnGest, Corsi.CodAsse,
 Corsi.CodMisura, Corsi.CodAzione, Corsi.NumPratica, Operatore.GrupOpe, Operatore.Operatore,
 Operatore.Denominazione AS "Operatore.Denominazione", Operatore.IndirSL,
 Comuni.Denominazione AS "Comuni.Denominazione", Comuni.Prov AS "Comuni.Prov", Operatore.PrefSL, Operatore.TelSL,
 Operatore.PrefFaxSL, Operatore.FaxSL, Operatore.RiferimentoSL, Operatore.EmailSL, Operatore.IndirAmm,
 Comuni_1.Denominazione AS "Comuni_1.Denominazione", Comuni_1.Prov AS "Comuni_1.Prov", Operatore.PrefAmm,
 Operatore.TelAmm, Operatore.PrefFaxAmm, Operatore.FaxAmm, Operatore.RiferAmm, Operatore.EmailAmm,
 RevisoreAnagrafica.Nome, RevisoreAnagrafica.Cognome, RevisoreAnagrafica.Societa, RevisoreAnagrafica.Prefisso_Tel,
 RevisoreAnagrafica.Numero_Tel, RevisoreAnagrafica.E_mail, Corsi.IdAttivita, R1_TipoStampa.Versione,
 R1_TipoStampa.DataDiStampa
FROM Operatore
 LEFT JOIN Comuni ON Comuni.CodComune = Operatore.CodComSL
 LEFT JOIN Comuni AS Comuni_1 ON Operatore.CodComAmm = Comuni_1.CodComune
 INNER JOIN Corsi ON Operatore.Operatore = Corsi.Operatore AND Operatore.GrupOpe = Corsi.GrupOpe
 INNER JOIN Rendiconti ON Corsi.NumPratica = Rendiconti.NumPratica
 LEFT JOIN RevisoreAnagrafica ON Rendiconti.IdRevisore = RevisoreAnagrafica.IdRevisore
 INNER JOIN R1_TipoStampa ON R1_TipoStampa.NumPratica = Rendiconti.NumPratica)");

// The final report of each project with its operator: the earlier design's section 2 text, read by
// the print dialog's full validation. A report whose project has no activity is left out.
const QString SqlOperRend = QStringLiteral(R"(SELECT Rendiconti.GrupOpe, Rendiconti.Operatore, Rendiconti.AnnGest,
 Progetti.CodDiret, Rendiconti.NumPratica, Operatore.Denominazione, Rendiconti.RelazioneAttivita
FROM Rendiconti
 INNER JOIN (SELECT DISTINCT GrupOpe, Operatore, AnnGest, CodDiret, NumPratica FROM Corsi) AS Progetti
  ON Progetti.GrupOpe = Rendiconti.GrupOpe AND Progetti.Operatore = Rendiconti.Operatore
  AND Progetti.AnnGest = Rendiconti.AnnGest AND Progetti.NumPratica = Rendiconti.NumPratica
 LEFT JOIN Operatore ON Operatore.GrupOpe = Rendiconti.GrupOpe AND Operatore.Operatore = Rendiconti.Operatore)");

// Auditors with their commune; an auditor without a known commune is listed all the same.
const QString SqlRevisori =
    QStringLiteral(R"(SELECT RevisoreAnagrafica.IdRevisore, RevisoreAnagrafica.CodiceFiscale,
 RevisoreAnagrafica.Nome, RevisoreAnagrafica.Cognome, RevisoreAnagrafica.Societa, RevisoreAnagrafica.Indirizzo,
 RevisoreAnagrafica.Cod_Comune, Comuni.Denominazione, Comuni.Cap AS "Comuni.Cap", Comuni.Prov, Comuni.Prefisso,
 RevisoreAnagrafica.Cap AS "RevisoreAnagrafica.Cap", RevisoreAnagrafica.Prefisso_Tel, RevisoreAnagrafica.Numero_Tel,
 RevisoreAnagrafica.Prefisso_Fax, RevisoreAnagrafica.Numero_Fax, RevisoreAnagrafica.E_mail,
 RevisoreAnagrafica.Num_DM_Iscrizione, RevisoreAnagrafica.Data_DM_Iscrizione,
 RevisoreAnagrafica.Num_Pubbli_Iscrizione, RevisoreAnagrafica.Data_Pubbli_Iscrizione,
 RevisoreAnagrafica.RevisoreRegionale
FROM RevisoreAnagrafica
 LEFT JOIN Comuni ON Comuni.CodComune = RevisoreAnagrafica.Cod_Comune)");

// Enrolments with the person's decoded data; a person whose codes decode to nothing is kept.
const QString SqlDestinatari = QStringLiteral(R"(SELECT Corsi.IdAttivita, PersoneAnagrafica.Cognome,
 PersoneAnagrafica.Nome, PersoneAnagrafica.Sesso, PersoneIscrizioni.CodFiscale, PersoneAnagrafica.DataNascitaGG,
 PersoneAnagrafica.DataNascitaMM, PersoneAnagrafica.DataNascitaAAAA, PersoneAnagrafica.ComuneNasc,
 Comuni.Denominazione AS ComNasc, PersoneAnagrafica.EsteroNasc, PersoneAnagrafica.CittaEsteraNasc,
 PersoneAnagrafica.ComuneRes, Comuni_1.Denominazione AS ComRes, PersoneAnagrafica.IndirizzoRes,
 PersoneAnagrafica.CAPRes, PersoneAnagrafica.ComuneDom, Comuni_2.Denominazione AS ComDom,
 PersoneAnagrafica.IndirizzoDom, PersoneAnagrafica.CAPDom, PersoneAnagrafica.Obiettivo2,
 PersoneAnagrafica.PhasingOut, PersoneAnagrafica.Prefisso, PersoneAnagrafica.Telefono,
 PersoneAnagrafica.TitoloStudio, TitStudio.Descrizione AS "TitStudio.Descrizione", PersoneAnagrafica.CondAtt,
 CondAttuale.DescrCondAtt, PersoneAnagrafica.CodCitt, Cittadinanza_Persone.DescrCitt, PersoneAnagrafica.CodSvantag,
 TipoSvantaggio.Descrizione AS "TipoSvantaggio.Descrizione", PersoneAnagrafica.CodScuola,
 TipoScuolaAbb.Descrizione AS "TipoScuolaAbb.Descrizione", Corsi.GrupOpe, Corsi.Operatore, Corsi.AnnGest,
 Corsi.NumPratica, Corsi.Rendicontato, Corsi.DataFine
FROM PersoneAnagrafica
 LEFT JOIN TitStudio ON TitStudio.TitoloStudio = PersoneAnagrafica.TitoloStudio
 LEFT JOIN CondAttuale ON CondAttuale.CondAtt = PersoneAnagrafica.CondAtt
 LEFT JOIN Cittadinanza_Persone ON Cittadinanza_Persone.CodCitt = PersoneAnagrafica.CodCitt
 LEFT JOIN TipoSvantaggio ON TipoSvantaggio.CodSvantag = PersoneAnagrafica.CodSvantag
 LEFT JOIN TipoScuolaAbb ON TipoScuolaAbb.CodScuola = PersoneAnagrafica.CodScuola
 LEFT JOIN Comuni ON Comuni.CodComune = PersoneAnagrafica.ComuneNasc
 LEFT JOIN Comuni AS Comuni_1 ON Comuni_1.CodComune = PersoneAnagrafica.ComuneRes
 LEFT JOIN Comuni AS Comuni_2 ON Comuni_2.CodComune = PersoneAnagrafica.ComuneDom
 INNER JOIN PersoneIscrizioni ON PersoneAnagrafica.CodFiscale = PersoneIscrizioni.CodFiscale
 INNER JOIN Corsi ON Corsi.IdAttivita = PersoneIscrizioni.IdAttivita
ORDER BY PersoneIscrizioni.CodFiscale)");

// The cost statement of the periodic declaration: its print rewrites the text with the period's
// filter before each use; the template holds it without filter.
const QString SqlContoEconomico = QStringLiteral(R"(SELECT QuoteParte.GrupOpe, QuoteParte.Operatore,
 Operatore.Denominazione, QuoteParte.IdAttivita, Corsi.DenCorso,
 MacroVoci_Costo.Descrizione AS "MacroVoci_Costo.Descrizione", SUM(QuoteParte.QuotaParteEuro) AS TotaleVoce,
 Voci_Costo_QuoteParte.Descrizione AS "Voci_Costo_QuoteParte.Descrizione", QuoteParte.Cod_MacroVoce,
 QuoteParte.Cod_VoceCosto
FROM QuoteParte
 LEFT JOIN MacroVoci_Costo ON MacroVoci_Costo.Cod_MacroVoce = QuoteParte.Cod_MacroVoce
 LEFT JOIN Operatore ON QuoteParte.Operatore = Operatore.Operatore AND QuoteParte.GrupOpe = Operatore.GrupOpe
 LEFT JOIN Voci_Costo_QuoteParte ON Voci_Costo_QuoteParte.Cod_VoceCosto = QuoteParte.Cod_VoceCosto
  AND Voci_Costo_QuoteParte.Cod_MacroVoce = QuoteParte.Cod_MacroVoce
 INNER JOIN Giustificativi ON Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo
  AND Giustificativi.Operatore = QuoteParte.Operatore AND Giustificativi.GrupOpe = QuoteParte.GrupOpe
 LEFT JOIN Corsi ON Corsi.IdAttivita = QuoteParte.IdAttivita
GROUP BY QuoteParte.GrupOpe, QuoteParte.Operatore, Operatore.Denominazione, QuoteParte.IdAttivita, Corsi.DenCorso,
 MacroVoci_Costo.Descrizione, Voci_Costo_QuoteParte.Descrizione, QuoteParte.Cod_MacroVoce, QuoteParte.Cod_VoceCosto
ORDER BY QuoteParte.Cod_MacroVoce, QuoteParte.Cod_VoceCosto)");

// The partners of each activity, with their validity in it.
// The shares with their document's payment date, one row per share: the base of the cost
// summary's and the periodic declaration's totals.
// The approved cost rows of the activities, by macro cost item.
const QString SqlCosti = QStringLiteral(R"(SELECT IdAttivita, Cod_MacroVoce, Cod_VoceCosto, Tot_Euro
FROM Corsi_Spese_Approvate)");

const QString SqlQPAttivita = QStringLiteral(R"(SELECT QuoteParte.CodGiustificativo, QuoteParte.GrupOpe,
 QuoteParte.Operatore, QuoteParte.ProgrGiustificativo, QuoteParte.IdAttivita, QuoteParte.Cod_MacroVoce,
 QuoteParte.Cod_VoceCosto, QuoteParte.QuotaParteEuro, QuoteParte.PeriodoStampato, QuoteParte.ImportoRiconosciuto,
 QuoteParte.Delegata, QuoteParte.CostoPersonale, QuoteParte.Cofinanziamento, Giustificativi.DataQuietanza
FROM QuoteParte
 INNER JOIN Giustificativi ON Giustificativi.GrupOpe = QuoteParte.GrupOpe
  AND Giustificativi.Operatore = QuoteParte.Operatore
  AND Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo)");

// The sum of the shares of each activity and macro-voce that has shares.
const QString SqlSommaQP = QStringLiteral(R"(SELECT QuoteParte.IdAttivita, QuoteParte.Cod_MacroVoce,
 SUM(QuoteParte.QuotaParteEuro) AS SommaQp
FROM QuoteParte
GROUP BY QuoteParte.IdAttivita, QuoteParte.Cod_MacroVoce)");

// The approved cost lines with whether their cost-centre group counts in the calculation.
const QString SqlCorsiSpeseApprovate = QStringLiteral(R"(SELECT Corsi_Spese_Approvate.IdAttivita,
 Corsi_Spese_Approvate.Cod_MacroVoce, Corsi_Spese_Approvate.Cod_VoceCosto,
 Corsi_Spese_Approvate.StatoAvanzamentoSpesa, Corsi_Spese_Approvate.Cod_Gruppo, Corsi_Spese_Approvate.Cod_Spesa,
 Corsi_Spese_Approvate.Tot_Euro, Corsi_Spese_Approvate.TotEuro, Centri_di_Costo.Concorre_Calcolo
FROM Corsi_Spese_Approvate
 LEFT JOIN Centri_di_Costo ON Centri_di_Costo.Cod_Gruppo = Corsi_Spese_Approvate.Cod_Gruppo)");

// The macro cost pairs of each activity: its approved cost codes mapped through the call's map.
const QString SqlMacrovoci = QStringLiteral(R"(SELECT DISTINCT Qry_Corsi_Spese_Approvate.IdAttivita,
 CdC_Ms.Cod_Gruppo_M, CdC_Ms.Cod_Spesa_M
FROM Qry_Corsi_Spese_Approvate
 INNER JOIN Corsi ON Corsi.IdAttivita = Qry_Corsi_Spese_Approvate.IdAttivita
 INNER JOIN CdC_Ms ON CdC_Ms.Cod_Gruppo = Qry_Corsi_Spese_Approvate.Cod_Gruppo
  AND CdC_Ms.Cod_Spesa = Qry_Corsi_Spese_Approvate.Cod_Spesa
  AND CdC_Ms.CodDiret = Corsi.CodDiret AND CdC_Ms.AnnGest = Corsi.AnnGest)");

// The approved amount of each activity per macro cost item: the sum of its approved lines.
const QString SqlSez1Preventivo = QStringLiteral(R"(SELECT Corsi_Spese_Approvate.IdAttivita,
 Corsi_Spese_Approvate.Cod_MacroVoce AS Cod_Macrovoce, SUM(Corsi_Spese_Approvate.Tot_Euro) AS Preventivo
FROM Corsi_Spese_Approvate
GROUP BY Corsi_Spese_Approvate.IdAttivita, Corsi_Spese_Approvate.Cod_MacroVoce)");

// The declared amount of each activity per macro cost item: as the course-level section 1 keeps it
// in Consuntivi (one row per macro cost pair, the pair's group being the macro cost item) for an
// activity stated there; for an activity whose own section 1 was saved instead (its SpeseIter row of
// state 40), the sum of its shares per macro cost item, which is what that section 1 shows. Without
// the second half the project's demonstrable expenses would stay 0 after the operator's section 1.
const QString SqlSez1Consuntivo = QStringLiteral(R"(SELECT Consuntivi.IdAttivita,
 Consuntivi.Cod_Gruppo_M AS Cod_Macrovoce, SUM(Consuntivi.Totale_Spesa_Euro) AS Consuntivo
FROM Consuntivi
GROUP BY Consuntivi.IdAttivita, Consuntivi.Cod_Gruppo_M
UNION ALL
SELECT QuoteParte.IdAttivita, QuoteParte.Cod_MacroVoce AS Cod_Macrovoce,
 SUM(QuoteParte.QuotaParteEuro) AS Consuntivo
FROM QuoteParte
 INNER JOIN Giustificativi ON Giustificativi.GrupOpe = QuoteParte.GrupOpe
  AND Giustificativi.Operatore = QuoteParte.Operatore
  AND Giustificativi.ProgrGiustificativo = QuoteParte.ProgrGiustificativo
WHERE QuoteParte.IdAttivita IN (SELECT SpeseIter.IdAttivita FROM SpeseIter WHERE SpeseIter.StatoAvanzamento = 40)
 AND QuoteParte.IdAttivita NOT IN (SELECT Consuntivi.IdAttivita FROM Consuntivi
  WHERE Consuntivi.IdAttivita IS NOT NULL)
GROUP BY QuoteParte.IdAttivita, QuoteParte.Cod_MacroVoce)");

// The documents with their type description, read by document key.
const QString SqlTipoGiustificativi = QStringLiteral(R"(SELECT Giustificativi.GrupOpe, Giustificativi.Operatore,
 Giustificativi.ProgrGiustificativo, Giustificativi.MeseRiferimento, Giustificativi.NumFattura,
 Giustificativi.Descrizione, TipoGiustif.Descr, Giustificativi.TipoGiustif, Giustificativi.Data,
 Giustificativi.Riferimento_CodFisc, Giustificativi.Riferimento, Giustificativi.ImportoTotaleEuro,
 Giustificativi.DataQuietanza, Giustificativi.ImportoRimanenteEuro
FROM Giustificativi
 LEFT JOIN TipoGiustif ON TipoGiustif.CodTipo = Giustificativi.TipoGiustif)");

// One row per share with the pratica of its activity, so that a document's shares can be summed
// over the activities of one pratica.
const QString SqlRiepilogoR = QStringLiteral(R"(SELECT QuoteParte.CodGiustificativo, QuoteParte.GrupOpe,
 QuoteParte.Operatore, QuoteParte.ProgrGiustificativo, QuoteParte.IdAttivita, Corsi.CodDiret, Corsi.AnnGest,
 Corsi.NumPratica, Corsi.NumDetermina, Corsi.DataDetermina, QuoteParte.Cod_MacroVoce, QuoteParte.Cod_VoceCosto,
 QuoteParte.QuotaParteEuro AS QuotaParte, QuoteParte.PeriodoStampato
FROM QuoteParte
 INNER JOIN Corsi ON Corsi.IdAttivita = QuoteParte.IdAttivita)");
// The register of the expense documents, one row per document, selected by its date.
const QString SqlStampaAnagrafica = QStringLiteral(R"(SELECT Giustificativi.GrupOpe, Giustificativi.Operatore,
 Operatore.Denominazione AS "Operatore.Denominazione", Giustificativi.ProgrGiustificativo, Giustificativi.TipoGiustif,
 TipoGiustif.Descr, Giustificativi.NumFattura, Giustificativi.Data, Giustificativi.MeseRiferimento,
 Giustificativi.Riferimento, Giustificativi.Riferimento_CodFisc, Giustificativi.Descrizione,
 Giustificativi.ImponibileTotEuro, Giustificativi.IVATotEuro, Giustificativi.AltriOneriEuro,
 Giustificativi.ImportoTotaleEuro, Giustificativi.ImportoRimanenteEuro, Giustificativi.CodPag, ModPag.DesPagStampa,
 Giustificativi.DataQuietanza, Giustificativi.GrupOpePartner, Giustificativi.OperatorePartner,
 Giustificativi.DenominazioneSede
FROM Giustificativi
 LEFT JOIN TipoGiustif ON TipoGiustif.CodTipo = Giustificativi.TipoGiustif
 LEFT JOIN ModPag ON ModPag.CodPag = Giustificativi.CodPag
 LEFT JOIN Operatore ON Operatore.GrupOpe = Giustificativi.GrupOpe AND Operatore.Operatore = Giustificativi.Operatore)");

// One row per cost item with the codes shown to the user: the macro item's own display code and the
// item's number.
const QString SqlVociCostoVisual = QStringLiteral(R"(SELECT Voci_Costo_QuoteParte.Cod_MacroVoce,
 Voci_Costo_QuoteParte.Cod_VoceCosto, MacroVoci_Costo.Cod_MacroVoce_Visual,
 CAST(Voci_Costo_QuoteParte.Cod_VoceCosto AS TEXT) AS Cod_VoceCosto_Visual
FROM Voci_Costo_QuoteParte
 INNER JOIN MacroVoci_Costo ON MacroVoci_Costo.Cod_MacroVoce = Voci_Costo_QuoteParte.Cod_MacroVoce)");

const QString SqlElencoPartner = QStringLiteral(R"(SELECT CorsiPartner.IdAttivita, CorsiPartner.GrupOpe,
 CorsiPartner.Operatore, PartnerOper.Denominazione, PartnerOper.CodFisc, CorsiPartner.DataInizioVal,
 CorsiPartner.DataFineVal
FROM CorsiPartner
 INNER JOIN PartnerOper ON PartnerOper.GrupOpe = CorsiPartner.GrupOpe
  AND PartnerOper.Operatore = CorsiPartner.Operatore)");

// The partners of each activity with their registered seat; a partner whose seat is not loaded
// is listed all the same, so that every partner of the list above has its row here.
const QString SqlCorsiPartnerAtt = QStringLiteral(R"(SELECT CorsiPartner.IdAttivita, CorsiPartner.GrupOpe,
 CorsiPartner.Operatore, PartnerOper.Denominazione AS "PartnerOper.Denominazione", PartnerOper.CodFisc,
 PartnerOper.ProgSedeLeg, PartnerCompo.Denominazione AS "PartnerCompo.Denominazione", PartnerCompo.CodComune,
 PartnerCompo.Indirizzo
FROM CorsiPartner
 INNER JOIN PartnerOper ON PartnerOper.GrupOpe = CorsiPartner.GrupOpe
  AND PartnerOper.Operatore = CorsiPartner.Operatore
 LEFT JOIN PartnerCompo ON PartnerCompo.GrupOpe = PartnerOper.GrupOpe
  AND PartnerCompo.Operatore = PartnerOper.Operatore AND PartnerCompo.Componente = PartnerOper.ProgSedeLeg)");

// Values and hours recorded per activity, year, quadrimester and cost code, with the code's
// counting rule.
const QString SqlValAttEOre = QStringLiteral(R"(SELECT Val_Att_e_Ore.IdAttivita, Val_Att_e_Ore.AnnoSolare,
 Val_Att_e_Ore.Quadrimestre, Val_Att_e_Ore.Cod_Gruppo, Val_Att_e_Ore.Cod_Spesa, Val_Att_e_Ore.Cod_Conteggio,
 Val_Att_e_Ore.Val_Att, Val_Att_e_Ore.Ore
FROM Val_Att_e_Ore)");

// The confirmed periodic declarations, each with its activity and project.
const QString SqlDichiarazioniConfermate = QStringLiteral(R"(SELECT Conferma_Dichiarazioni.IdAttivita,
 Conferma_Dichiarazioni.AnnoSolare, Conferma_Dichiarazioni.Periodo, Corsi.GrupOpe, Corsi.Operatore, Corsi.CodDiret,
 Corsi.AnnGest, Corsi.NumPratica, Corsi.ProgrAttivita, Corsi.DenCorso
FROM Conferma_Dichiarazioni
 INNER JOIN Corsi ON Corsi.IdAttivita = Conferma_Dichiarazioni.IdAttivita)");

// The confirmations without a printed declaration of their project and period.
const QString SqlDichiarazioniNonStampate = QStringLiteral(R"(SELECT QryDichiarazioniConfermate.IdAttivita,
 QryDichiarazioniConfermate.ProgrAttivita, QryDichiarazioniConfermate.DenCorso,
 QryDichiarazioniConfermate.NumPratica AS "QryDichiarazioniConfermate.NumPratica",
 QryDichiarazioniConfermate.AnnGest AS "QryDichiarazioniConfermate.AnnGest",
 QryDichiarazioniConfermate.AnnoSolare AS "QryDichiarazioniConfermate.AnnoSolare",
 QryDichiarazioniConfermate.Periodo AS "QryDichiarazioniConfermate.Periodo"
FROM QryDichiarazioniConfermate
WHERE NOT EXISTS (SELECT 1 FROM Dichiarazioni_Stampate
 WHERE Dichiarazioni_Stampate.NumPratica = QryDichiarazioniConfermate.NumPratica
  AND Dichiarazioni_Stampate.AnnGest = QryDichiarazioniConfermate.AnnGest
  AND Dichiarazioni_Stampate.AnnoSolare = QryDichiarazioniConfermate.AnnoSolare
  AND Dichiarazioni_Stampate.Periodo = QryDichiarazioniConfermate.Periodo))");

// The participants' statistics of an activity, each count with the description of its code (a
// code missing from its table keeps an empty description).
const QString SqlCorsiSintSogg = QStringLiteral(R"(SELECT CorsiSintSogg.IdAttivita, CorsiSintSogg.Sesso,
 CASE CorsiSintSogg.Sesso WHEN 'M' THEN 'Maschi' WHEN 'F' THEN 'Femmine' ELSE CorsiSintSogg.Sesso END AS Descrizione,
 CorsiSintSogg.Qta
FROM CorsiSintSogg)");
const QString SqlCorsiSintTitStudio = QStringLiteral(R"(SELECT CorsiSintTitStudio.IdAttivita,
 CorsiSintTitStudio.TitoloStudio, TitStudio.Descrizione, CorsiSintTitStudio.Qta
FROM CorsiSintTitStudio
 LEFT JOIN TitStudio ON TitStudio.TitoloStudio = CorsiSintTitStudio.TitoloStudio)");
const QString SqlCorsiSintCitt = QStringLiteral(R"(SELECT CorsiSintCitt.IdAttivita, CorsiSintCitt.CodCitt,
 Cittadinanza_Persone.DescrCitt, CorsiSintCitt.Qta
FROM CorsiSintCitt
 LEFT JOIN Cittadinanza_Persone ON Cittadinanza_Persone.CodCitt = CorsiSintCitt.CodCitt)");
const QString SqlCorsiSintEta = QStringLiteral(R"(SELECT CorsiSintEta.IdAttivita, CorsiSintEta.FascEta,
 FasciaEta.Descrizione, CorsiSintEta.Qta
FROM CorsiSintEta
 LEFT JOIN FasciaEta ON FasciaEta.FascEta = CorsiSintEta.FascEta)");
const QString SqlCorsiSintOccup = QStringLiteral(R"(SELECT CorsiSintOccup.IdAttivita, CorsiSintOccup.CondAttuale,
 CondAttuale.DescrCondAtt, CorsiSintOccup.Qta
FROM CorsiSintOccup
 LEFT JOIN CondAttuale ON CondAttuale.CondAtt = CorsiSintOccup.CondAttuale)");

} // namespace

QString SqlStampaGiustificativiDelega()
{
    return SqlStampa(ConteggiVidimati + QStringLiteral(", QuoteParte.PeriodoStampato, QuoteParte.Delegata"),
                     QStringLiteral("WHERE QuoteParte.Delegata = 'S'\n"));
}

QString SqlStampaGiustificativiPersonale()
{
    return SqlStampa(ConteggiVidimati +
                         QStringLiteral(", QuoteParte.PeriodoStampato, QuoteParte.CostoPersonale"),
                     QStringLiteral("WHERE QuoteParte.CostoPersonale = 'S'\n"));
}

QString SqlStampaGiustificativiCofinanziamento()
{
    return SqlStampa(
        ConteggiVidimati +
            QStringLiteral(", QuoteParte.PeriodoStampato, QuoteParte.Delegata, QuoteParte.Cofinanziamento"),
        QStringLiteral("WHERE QuoteParte.Cofinanziamento = 'S'\n"));
}

QString SqlStampaGiustificativi()
{
    // The declaration print selects its shares by PeriodoStampato, so the column is listed here too.
    return SqlStampa(ConteggiVidimati + QStringLiteral(", QuoteParte.PeriodoStampato"), QString());
}

QString SqlStampaGiustificativiPrecedente()
{
    return SqlStampa(QStringLiteral(", QuoteParte.PeriodoStampato"), QString());
}

QString SqlRiepilogoQuoteParte()
{
    return SqlRiepilogo;
}

QString SqlRiepilogoQuotePartePrecedente()
{
    QString sql = SqlRiepilogo;
    return sql.remove(FlagQuoteParte);
}

const std::vector<Vista>& Viste()
{
    static const std::vector<Vista> viste = {
        {"Qry_Giustificativi", SqlGiustificativi},
        {"Qry_RiepilogoQuoteParte", SqlRiepilogo},
        {"QryStampaGiustificativiDelega", SqlStampaGiustificativiDelega()},
        {"QryStampaGiustificativiPersonale", SqlStampaGiustificativiPersonale()},
        {"QryStampaGiustificativiCofinanziamento", SqlStampaGiustificativiCofinanziamento()},
        {"QryStampaGiustificativi", SqlStampaGiustificativi()},
        {"QR1_1_Intest", SqlIntestazioneR1},
        {"QryRevAnag", SqlRevisori},
        {"Qry_Destinatari", SqlDestinatari},
        {"QryStampaContoEconomico", SqlContoEconomico},
        {"Qry_ElencoPartner", SqlElencoPartner},
        {"QryCorsiPartnerAtt", SqlCorsiPartnerAtt},
        {"Qry_Val_Att_e_Ore", SqlValAttEOre},
        {"QryDichiarazioniConfermate", SqlDichiarazioniConfermate},
        {"QryDichiarazioniNonStampate", SqlDichiarazioniNonStampate},
        {"QryQPAttivita", SqlQPAttivita},
        {"QryCosti", SqlCosti},
        {"Qry_Voci_Costo_QuoteParte_Visual", SqlVociCostoVisual},
        {"QryTipoGiustificativi", SqlTipoGiustificativi},
        {"QryRiepilogoR", SqlRiepilogoR},
        {"QryStampaAnagraficaGiustificativi", SqlStampaAnagrafica},
        {"QrySommaQP", SqlSommaQP},
        {"Qry_Corsi_Spese_Approvate", SqlCorsiSpeseApprovate},
        {"QryMacrovoci", SqlMacrovoci},
        {"QrySez1_Preventivo", SqlSez1Preventivo},
        {"QrySez1_Consuntivo", SqlSez1Consuntivo},
        {"QryCorsiSintSogg", SqlCorsiSintSogg},
        {"QryCorsiSintTitStudio", SqlCorsiSintTitStudio},
        {"QryCorsiSintCitt", SqlCorsiSintCitt},
        {"QryCorsiSintEta", SqlCorsiSintEta},
        {"QryCorsiSintOccup", SqlCorsiSintOccup},
        {"QryOperRend", SqlOperRend},
    };
    return viste;
}

const Vista* TrovaVista(const QString& nome)
{
    for (const Vista& vista : Viste()) {
        if (nome.compare(QLatin1String(vista.nome), Qt::CaseInsensitive) == 0) {
            return &vista;
        }
    }
    return nullptr;
}

void CostruisciVista(platform::Database& database, const Vista& vista)
{
    database.Esegui(TestoVista(vista));
}

QString TestoVista(const Vista& vista)
{
    return QStringLiteral("CREATE VIEW %1 AS %2").arg(Identificatore(QLatin1String(vista.nome)), vista.sql);
}

void AggiornaVisteSuperate(platform::Database& database)
{
    // A file of an earlier build may hold a text that reads the section-1 declared amounts from the
    // paid shares alone, or from the course-level tables alone; the view reads the course-level
    // statement where there is one.
    for (const char* nome : {"QrySez1_Consuntivo"}) {
        const Vista* vista = TrovaVista(QLatin1String(nome));
        const QVariant testo = database.ValoreScalare(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"),
            {QLatin1String(nome)});
        if (testo.isValid() && !testo.isNull() && testo.toString() != TestoVista(*vista)) {
            RiscriviVista(database, QLatin1String(nome), vista->sql);
        }
    }
}

void CreaVisteMancanti(platform::Database& database)
{
    platform::Transazione transazione(database);
    // The names of the views the database has, read once rather than one statement for each.
    QSet<QString> presenti;
    {
        platform::Istruzione elenco(database, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
        while (elenco.Avanza()) {
            presenti.insert(NomeSenzaMaiuscole(elenco.Testo(0)));
        }
    }
    for (const Vista& vista : Viste()) {
        if (!presenti.contains(NomeSenzaMaiuscole(QLatin1String(vista.nome)))) {
            CostruisciVista(database, vista);
        }
    }
    transazione.Conferma();
}

} // namespace schema
