#pragma once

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

} // namespace shares
