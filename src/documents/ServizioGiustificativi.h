#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "documents/RegoleGiustificativo.h"
#include "platform/Contesto.h"

// The register of expense documents of the current operator: reads, sums, duplicate searches and
// the writes of the editor's save. Every query goes through the open database with bound values.
namespace documents {

// One stored document (table Giustificativi).
struct Giustificativo
{
    QString progr;
    int tipo = 0;
    QString descrizione;
    QString numFattura;
    QVariant data;
    QVariant meseRiferimento;
    QString riferimento;
    QString codFisc;
    QVariant dataQuietanza;
    QVariant imponibile;
    QVariant iva;
    QVariant altriOneri;
    double totale = 0;
    double rimanente = 0;
    QString codPag;
    QString altroPag;
    QString accreditoProgr;
    QString grupOpePartner;
    QString operatorePartner;
    QString denominazioneSede;
    QString codComSede;
    QString capSede;
    QString indirSede;
    QString prefSede;
    QString telSede;
    QString prefFaxSede;
    QString faxSede;
    QString riferimentoSede;
    QString emailSede;
};

// The operator's document with that number, if there is one.
std::optional<Giustificativo> LeggiGiustificativo(platform::Contesto& ctx, const QString& progr);

// The next six-digit number of the operator ("000001" for the first). Throws
// frame::ErroreProgressivoEsaurito after "999999".
QString ProssimoProgressivo(platform::Contesto& ctx);

// The next six-digit number over the whole table, whatever operator holds the highest one
// (documents the program makes on the project's behalf, and imported ones, are numbered so).
// The highest number is taken as a number, not as text. Throws frame::ErroreProgressivoEsaurito
// after "999999".
QString ProssimoProgrGiustificativo(platform::Database& db);

// The shares of a document, and the totals of the credit notes that reduce it, in cents.
double SommaQuoteParte(platform::Contesto& ctx, const QString& progr);
double SommaNoteAccredito(platform::Contesto& ctx, const QString& progr);

// True when the operator has documents and the highest number is "999999".
bool LimiteProgressivoRaggiunto(platform::Contesto& ctx, const QString& grupOpe, const QString& operatore);

// Another document of the same kind: type, number, date ("dd/mm/yyyy") and tax code for types 1,
// 3 and 4; tax code, month and holder (group letter then number) for type 2. The document
// numbered escluso is never counted.
bool EsisteGiustificativoDuplicato(platform::Contesto& ctx, int tipo, const QString& chiave1,
                                   const QString& chiave2, const QString& chiave3, const QString& escluso);

// Sets the remaining amount of an invoice to its total less its shares and credit notes.
void AggiornaImportoRimanenteFattura(platform::Contesto& ctx, const QString& progr);

// A stored pay statement (its holder possibly changed in the seat window) that now matches
// another one by tax code, month and holder. False for other types and for a missing document.
bool CedolinoMemorizzatoDuplicato(platform::Contesto& ctx, const QString& progr);
inline const QString MessaggioDuplicatoCedolino = QStringLiteral(
    "E' stato già inserito un Giustificativo con gli stessi Cod.Fisc./P.IVA del Fornitore, Mese/Anno del "
    "Cedolino "
    "e Cod.Anagrafico dell'Intestatario/Emittente. Specificare valori diversi per una o più di queste "
    "informazioni.");

// The entries of the editor's lists, in the tables' order: type code, " - ", description; payment
// code, " - ", its description on screen.
QStringList VociTipiGiustificativo(platform::Contesto& ctx);
QStringList VociModalitaPagamento(platform::Contesto& ctx);

// A stored date as the editor shows it, "dd/mm/yyyy"; empty for NULL.
QString TestoData(const QVariant& valore);

// The register's answers to the rules.
FontiRegole FontiDelRegistro(platform::Contesto& ctx);

// Writes the checked document in one transaction: a new row (next number, the current
// project's administrative seat as the seat) or the stored one, and for a credit note the
// remaining amounts of its invoice and of a former invoice. Returns the document's number; an
// empty text when a modified document is no longer there. Leaves ProgrGiustificativoSalvato,
// TipoGiustificativoSalvato and ChiaveGiustificativo, and makes a new document a modification.
QString ScriviGiustificativo(platform::Contesto& ctx, const DatiEditor& dati);

} // namespace documents
