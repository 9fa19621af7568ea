#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/Contesto.h"
#include "platform/DocumentoWord.h"

// The periodic declaration filled into the Word templates of the program folder: a cover chosen
// by the operator's group, then one attachment per activity of the project with its heading, a
// row per macro-voce followed by the rows of its voci, and the total. Rows and total take the
// shares frozen up to the period. The documents are written whole into the data folder and then
// shown; the program-wide current activity is never changed.
namespace declaration {

inline const QString ModelloCopertinaGruppoA = QStringLiteral("_MOD_CERT_SPESA_GruppoA.dat");
inline const QString ModelloCopertinaAltriGruppi = QStringLiteral("_MOD_CERT_SPESA_AltriGruppi.dat");
inline const QString ModelloAllegato = QStringLiteral("_MOD_CERT_SPESA_allegato.dat");
inline const QString ModelloRigaMacroVoce = QStringLiteral("_Appoggio_MCS_Riga_MacroVoce.dat");
inline const QString ModelloRigaVoceSpesa = QStringLiteral("_Appoggio_MCS_Riga_VoceSpesa.dat");
inline const QString ModelloTotale = QStringLiteral("_MOD_CERT_SPESA_TOTALE.dat");

// Where the next row goes in an attachment.
inline const QString SegnoRiga = QStringLiteral("<tag.riga>");

// One macro-voce of an activity's statement, with the sum of its listed shares.
struct RigaMacroVoce
{
    QVariant codMacroVoceVisual;
    QVariant descrizione;
    double totale = 0;
};

// One voce of a macro-voce, with the sum of its shares.
struct RigaVoceSpesa
{
    QVariant codMacroVoceVisual;
    QVariant codVoceCostoVisual;
    QVariant descrizione;
    double totale = 0;
};

// The first character in capitals, the rest in lower case.
QString InizialeMaiuscola(const QString& testo);

// Fills "<n.1>" (group, operator number, " - ", name), "<n.2>" (period "/" year) and "<n.3>"
// (the activity's title, bold 14). Failures reach the caller.
void Compila_Intestazione(platform::Contesto& ctx, platform::DocumentoWord& documento,
                          const QString& titoloAttivita);

// Each row puts its template's body just before the row mark and fills its three placeholders in
// order. A failure shows "ERRORE IN " + the routine's name, leaves the row as far as it was
// filled and returns false.
bool AggiungiCompilaMacrovoce(platform::Contesto& ctx, platform::DocumentoWord& documento,
                              const platform::DocumentoWord& modello, const RigaMacroVoce& riga);
bool AggiungiCompilaVoceSpesa(platform::Contesto& ctx, platform::DocumentoWord& documento,
                              const platform::DocumentoWord& modello, const RigaVoceSpesa& riga);
// The total row takes the place of the row mark; "<t.1>" is the sum of every share of the
// activity frozen up to the period, "0,00" when there is none.
bool AggiungiCompilaTotaleCosti(platform::Contesto& ctx, platform::DocumentoWord& documento,
                                const platform::DocumentoWord& modello, long idAttivita);

// The macro-voce rows of the activity in the order of their display codes, each followed by its
// voci; shares whose cost item has no display code are left out. A failure of the reading shows
// "Compila_Conto_Economico" and ends the rows.
void Compila_Conto_Economico(platform::Contesto& ctx, platform::DocumentoWord& documento,
                             const platform::DocumentoWord& modelloMacroVoce,
                             const platform::DocumentoWord& modelloVoceSpesa, long idAttivita);

// The whole print. Every template is read first; any failure before the documents are shown
// (a missing template, the database) shows its message and leaves no document of this print.
// Returns the documents written: the cover first, then the attachments by ProgrAttivita.
QStringList StampaDichiarazionePeriodica(platform::Contesto& ctx);

} // namespace declaration
