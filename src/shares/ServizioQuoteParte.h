#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "platform/Contesto.h"
#include "shares/QuotaParte.h"
#include "shares/RegoleQuoteParte.h"

// Reads and writes of the quote-parte entry window: the project's activities, the cost items a
// call admits, the share list, and the insert, modify and delete of a share. Every write is one
// transaction with the document's remaining amount and the flat-rate documents, and checks the
// locks itself. A database failure reaches the caller with the database as it was.
namespace shares {

// A cost item of a list: its code and description, shown as "code - description".
struct VoceCosto
{
    int codice = 0;
    QString descrizione;
    QString Testo() const { return QString::number(codice) + QStringLiteral(" - ") + descrizione; }
};

// Which macro-voci a call offers beyond those its window admits.
enum class FiltroMacroVoci
{
    Tutte,
    TranneIndiretti,    // all but 62
    SoloSpeseApprovate, // only 20, 21, 29 and 61
};

// The macro-voci the call offers: CaricaSportello, the call's rule (which may force window 1),
// then the admitted macro-voci in ascending order of code.
std::vector<VoceCosto> CaricaMacroVoci(platform::Contesto& ctx);
// The rule of the call key (e.g. "71-2019"): its filter and whether it forces window 1.
struct RegolaMacroVoci
{
    FiltroMacroVoci filtro = FiltroMacroVoci::TranneIndiretti;
    bool sportelloUno = false;
};
RegolaMacroVoci RegolaBando(const QString& chiaveBando, bool speseApprovateUniche);
// The voci of the macro-voce admitted for the call and window (ctx.Sportello), voce 0 excluded.
std::vector<VoceCosto> CaricaVoci(platform::Contesto& ctx, int codMacroVoce);

// An activity of the project list.
struct Attivita
{
    long IdAttivita = 0;
    QString ProgrAttivita;
    QString AnnoInizio;
    QString DenCorso;
    QString Testo() const
    {
        return ProgrAttivita.trimmed() + QStringLiteral(" - ") + AnnoInizio + QStringLiteral(" - ") +
               DenCorso;
    }
};
// The current pratica's activities, in ascending order of IdAttivita.
std::vector<Attivita> CaricaAttivita(platform::Contesto& ctx);
// Makes the activity the current one: IdAttivita, ProgrAttivita, AnnoInizio, DenCorso,
// IdCorsoPadre (-1 unless of type "I"), Componente (-1 without one) and DescrizioneComponente.
void CaricaDatiAttivita(platform::Contesto& ctx, const Attivita& attivita);
// " " and the title of the pratica's first Corsi row; empty when there is none.
QString TitoloProgetto(platform::Contesto& ctx);

// The shares of the activity and cost item, in ascending order of CodGiustificativo.
std::vector<QuotaParte> ElencoQuote(platform::Contesto& ctx, long idAttivita, int codMacroVoce,
                                    int codVoceCosto);
// The share to show after deleting one of the list: the one before it, or after it when it was
// the first; 0 when it was the only one.
long QuotaDopoCancellazione(const std::vector<QuotaParte>& elenco, long codCancellata);

// The auditor has recorded an amount for the activity's macro-voce.
bool EsisteRiconosciutoMacroVoce(platform::Contesto& ctx, long idAttivita, int codMacroVoce);
// The share's recognised amount, -1 when none.
double LeggiImportoRiconosciuto(platform::Contesto& ctx, long codGiustificativo);
// The sum of every share of the operator's document, "###,##0.00".
QString CalcolaSommaQuoteParte(platform::Contesto& ctx, const QString& progrGiustificativo);

// A save of the window: an insert, or a modify of the share codGiustificativo.
struct RichiestaQuota
{
    Modalita modalita = Modalita::Inserzione;
    long codGiustificativo = 0;
    QString progrGiustificativo;
    int codMacroVoce = 0;
    int codVoceCosto = 0;
    QString testoImporto;
    bool delegata = false;
    bool costoPersonale = false;
    bool cofinanziamento = false;
    // The list texts, for the duplicate message.
    QString testoMacroVoce;
    QString testoVoce;
};
struct EsitoSalvataggio
{
    EsitoVerifica rifiuto;
    // The share written.
    long codGiustificativo = 0;
};
// Checks the locks and the save rules, then writes the document's remaining amount, the share
// and the flat-rate documents in one transaction. The share goes on ctx.IdAttivita.
EsitoSalvataggio SalvaQuota(platform::Contesto& ctx, const RichiestaQuota& richiesta);
// The checks of a delete, before its question.
EsitoVerifica VerificaCancellazioneQuota(platform::Contesto& ctx, long codGiustificativo);
// Checks again, then puts the share's amount back on its document, deletes the share and
// refreshes the flat-rate documents in one transaction.
EsitoVerifica CancellaQuota(platform::Contesto& ctx, long codGiustificativo);

// --- The per-project distribution: one document spread in shares over the pratica's activities ---

// The operator's document with the smallest number; nullopt when there is none.
std::optional<DocumentoSpesa> PrimoGiustificativo(platform::Contesto& ctx);
// The operator's document of that number, read from the document list's query or from the plain
// one with the type's description; nullopt when it is missing.
std::optional<DocumentoSpesa> LeggiGiustificativo(platform::Contesto& ctx, const QString& progr);
std::optional<DocumentoSpesa> LeggiTipoGiustificativo(platform::Contesto& ctx, const QString& progr);
// The document's stored remaining amount; nullopt when the document is missing.
std::optional<double> RimanenteGiustificativo(platform::Contesto& ctx, const QString& progr);

// A cost item of the distribution window's lists, its text "visual code - description".
struct VoceVisuale
{
    int codice = 0;
    QString testo;
};
// Every macro-voce but 17, in ascending order of its visual code.
std::vector<VoceVisuale> MacroVociVisuali(platform::Contesto& ctx);
// Every voce of the macro-voce, in ascending order of its code (which is also its visual code).
std::vector<VoceVisuale> VociVisuali(platform::Contesto& ctx, int codMacroVoce);

// A share of the document with the activity it is charged to.
struct QuotaPratica : QuotaParte
{
    QString ProgrAttivita;
    QString AnnoInizio;
    QString DenCorso;
};
// The shares of the operator's document on the cost item, over the activities of the current
// pratica, in ascending order of CodGiustificativo.
std::vector<QuotaPratica> ElencoQuoteGiustificativo(platform::Contesto& ctx, const QString& progr,
                                                    int codMacroVoce, int codVoceCosto);
// The place of the share in the list; -1 when it is not there.
template <typename Q> int PosizioneQuota(const std::vector<Q>& elenco, long codGiustificativo)
{
    for (std::size_t i = 0; i < elenco.size(); ++i) {
        if (elenco[i].CodGiustificativo == codGiustificativo) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
template <typename Q> long QuotaDopoCancellazione(const std::vector<Q>& elenco, long codCancellata)
{
    for (std::size_t i = 0; i < elenco.size(); ++i) {
        if (elenco[i].CodGiustificativo != codCancellata) {
            continue;
        }
        if (i > 0) {
            return elenco[i - 1].CodGiustificativo;
        }
        return elenco.size() > 1 ? elenco[1].CodGiustificativo : 0;
    }
    return 0;
}

// A save of the distribution window: an insert on the activity given, or a modify of the amount
// of the share codGiustificativo (its activity and cost item stay).
struct RichiestaQuotaR
{
    Modalita modalita = Modalita::Inserzione;
    long codGiustificativo = 0;
    QString progrGiustificativo;
    long idAttivita = 0;
    int codMacroVoce = 0;
    int codVoceCosto = 0;
    QString testoImporto;
    // For the duplicate message.
    QString descrizione;
    QString data;
    QString progrAttivita;
    QString annoInizio;
    QString testoMacroVoce;
    QString testoVoce;
};
// Checks the locks of the share's activity (R/1 printed, recognised section compiled) and the
// window's save rules, then writes the document's remaining amount and the share in one
// transaction. A share of the same document, activity and cost item, frozen or not, refuses an
// insert.
EsitoSalvataggio SalvaQuotaR(platform::Contesto& ctx, const RichiestaQuotaR& richiesta);
// Whether the share may be changed: it exists, its activity is not locked, it is not frozen and the
// auditor has not recorded its macro-voce.
EsitoVerifica VerificaModificaQuotaR(platform::Contesto& ctx, long codGiustificativo);
// The checks of a delete, before its question; then the delete itself, which checks again and
// gives the share's amount back to its document in the same transaction.
EsitoVerifica VerificaCancellazioneQuotaR(platform::Contesto& ctx, long codGiustificativo);
EsitoVerifica CancellaQuotaR(platform::Contesto& ctx, long codGiustificativo);

} // namespace shares
