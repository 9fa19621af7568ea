#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QString>
#include <QVariant>

#include "platform/Contesto.h"

// The cost summary of one project: which shares count in each working area, the sums per cost
// item with a total per macro cost item, the shares behind a summary row and the project's total.
// Everything here only reads the open database; errors reach the caller as platform::Errore.
namespace shares {

// Which shares count. Outside the periodic declaration every share of the project counts; in it,
// a printed period takes the shares frozen up to the period, an open one the shares whose
// document was paid by the period's last day.
struct CriteriRiepilogo
{
    enum class Filtro
    {
        Tutte,
        PagateEntroFinePeriodo,
        StampateEntroPeriodo
    };
    Filtro filtro = Filtro::Tutte;
    // AnnoSolare followed by Periodo ("20231").
    QString codicePeriodo;
    QDate finePeriodo;
};

// The working area that chooses the periodic declaration's filters.
inline const QString AreaDichiarazioneSpesa = QStringLiteral("DICHIARAZIONE_SPESA");

// The rule of the table of working areas, on values.
CriteriRiepilogo CriteriPerArea(const QString& areaLavoro, bool periodoStampato, const QString& annoSolare,
                                const QString& periodo, const QDate& finePeriodo);
// The same on the current selection: asks whether the period's declaration is printed only in the
// declaration's area. The period end is DataFinePeriodo, or FinePeriodo ("dd/mm/yyyy") read.
CriteriRiepilogo CriteriDaContesto(platform::Contesto& ctx);

// An activity of the pratica as the project list shows it.
struct ProgettoRiepilogo
{
    long idAttivita = 0;
    QString progrAttivita;
    QString annoInizio;
    QString asse;
    QString codMisura;
    QString misura;
    QString codAzione;
    QString codSubAzione;
    QString denCorso;
    QString codAsse;

    // "ProgrAttivita - AnnoInizio - DenCorso".
    QString Testo() const;
    // The action code "CodAsse.CodMisura.CodAzione" of the activity.
    QString CodiceAzione() const;
};

// A row of the summary: a cost item's sum, or the total of a macro cost item below its items.
struct RigaRiepilogo
{
    bool macroVoce = false;
    int codMacroVoce = 0;
    std::optional<int> codVoceCosto; // empty on a macro-voce row
    QString descrizione;
    double importo = 0;
};

// A share with its document, as the documents grid lists it.
struct QuotaRiepilogo
{
    QVariant codMacroVoce;
    QVariant codVoceCosto;
    QVariant numFattura;
    QVariant data;
    QVariant meseRiferimento;
    QVariant riferimento;
    QVariant descrizione;
    QVariant progrGiustificativo;
    QVariant codFisc;
    QVariant dataQuietanza;
    QVariant quotaParte;
    QVariant importoTotale;
    QVariant importoRimanente;
};

// Macro-voce 60 is listed only for this action; the total counts it always.
inline const QString AzioneConMacroVoce60 = QStringLiteral("E1.3.4");
constexpr int MacroVoceEsclusa = 60;

class ServizioRiepilogo
{
public:
    explicit ServizioRiepilogo(platform::Contesto& ctx) : m_ctx(ctx) {}

    // The activities of the pratica and management year, in the order the database gives them.
    std::vector<ProgettoRiepilogo> ElencoProgetti(const QString& numPratica, const QString& annGest) const;

    // One row per cost item and holder (group letter and operator), ordered by macro-voce, item,
    // description and holder, with the macro-voce's total row after its items. Macro-voce 60 is
    // left out unless elencaMacroVoce60. A macro-voce missing from MacroVoci_Costo ends the list
    // after its item rows.
    std::vector<RigaRiepilogo> RiepilogoPerVoce(long idAttivita, const CriteriRiepilogo& criteri,
                                                bool elencaMacroVoce60) const;

    // The shares of the project behind a summary row, ordered by macro-voce and item: one item,
    // or the whole macro-voce when codVoceCosto is empty. Shares without a document, or whose
    // macro-voce is unknown, are not listed.
    std::vector<QuotaRiepilogo> QuoteVoce(long idAttivita, const CriteriRiepilogo& criteri, int codMacroVoce,
                                          std::optional<int> codVoceCosto) const;

    // True when some activity of the pratica has a share of that macro-voce (any area).
    bool EsistonoQuoteMacroVoce(const QString& numPratica, int codMacroVoce) const;

    // The sum of the project's shares that count, every macro-voce included, added in cents; empty
    // when no share counts.
    std::optional<double> CalcolaTotaleSpese(long idAttivita, const CriteriRiepilogo& criteri) const;

    // The title of the pratica's first activity; NULL when it has none or the title is missing.
    QVariant DenCorsoPrimoProgetto(const QString& numPratica) const;

private:
    platform::Contesto& m_ctx;
};

// The shares of a document of the current operator over the activities of the current pratica,
// added up, as text ("0" without shares).
QString CalcolaSommaQuotePratica(platform::Contesto& ctx, const QString& progrGiustificativo);

} // namespace shares
