#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "documents/GiustificativoScelto.h"
#include "platform/Contesto.h"
#include "platform/Messaggi.h"

// The register of the operator's expense documents as its two lists show it: the document list of
// the menu and the picker of the quote-parte entry. The rows of one type, the find, the delete
// with its refusals and the choice of a document with its checks.
namespace documents {

// The two uses of the one list.
enum class ModoElenco
{
    // The register opened from the menu: every document of the chosen type.
    DaMain,
    // The picker of the quote-parte windows: no credit notes, no operator's flat-rate document.
    Cerca,
};

// One row of the list, with the fields its commands read.
struct RigaRegistro
{
    QString GrupOpe;
    QString Operatore;
    int TipoGiustif = 0;
    QString NumFattura;
    QDate Data;
    QString Riferimento;
    QString MeseRiferimento;
    QString Descrizione;
    QString ProgrGiustificativo;
    QString Riferimento_CodFisc;
    QDate DataQuietanza;
    double ImportoTotaleEuro = 0;
    double ImportoRimanenteEuro = 0;
    QString GrupOpePartner;
    QString OperatorePartner;
};

// The texts the list shows for a date and for an amount ("###,###,###,##0.00").
QString TestoData(const QDate& data);
QString TestoImporto(double importo);

// The document types the chooser offers, as code + " - " + description, by code; the picker
// leaves out the credit notes.
QStringList TipiGiustificativo(platform::Contesto& ctx, ModoElenco modo);
// The lowest type of which the operator has documents; 0 when there is none.
int TipoPiuBassoDellOperatore(platform::Contesto& ctx);
// The chooser's text for the operator's document; "1 - FATTURE" when there is no such document.
QString CaricaTipoGiustificativo(platform::Contesto& ctx, const QString& progr);

// The operator's documents of the type, ordered by the field ("ProgrGiustificativo" or
// "Riferimento", then by number so that equal counterparts keep one order). The picker leaves
// out the document "000000".
std::vector<RigaRegistro> RigheRegistro(platform::Contesto& ctx, int tipo, bool perRiferimento,
                                        ModoElenco modo);

// The fields the find looks in.
enum class CampoRicerca
{
    Nessuno,
    Riferimento,
    Riferimento_CodFisc,
};
// The first row from da on whose field holds the text as a plain substring, without regard to
// case (accented letters included); -1 when none does.
int TrovaNelRegistro(const std::vector<RigaRegistro>& righe, CampoRicerca campo, const QString& testo,
                     int da);
// The find of "Trova...": the counterpart over the whole list first, then the tax code.
struct Trovato
{
    int riga = -1;
    CampoRicerca campo = CampoRicerca::Nessuno;
};
Trovato TrovaGiustificativo(const std::vector<RigaRegistro>& righe, const QString& testo);

// A refusal: the message and how it is shown.
struct RifiutoElenco
{
    QString messaggio;
    QString titolo;
    platform::Icona icona = platform::Icona::Critico;
};

// Why the selected document cannot be deleted (flat-rate document from the menu, shares, credit
// notes); nullopt when it can.
std::optional<RifiutoElenco> VerificaCancellazione(platform::Contesto& ctx, const RigaRegistro& riga,
                                                   ModoElenco modo);
// Deletes the document and, for a credit note, gives its amount back to the invoice it
// reduces, both in one transaction: a failure leaves both rows as they were.
void CancellaGiustificativo(platform::Contesto& ctx, const RigaRegistro& riga);
// The number of the row the list moves to after deleting row indice: the one before, else the
// one after; empty when the row is the only one.
QString Vicino(const std::vector<RigaRegistro>& righe, int indice);

// What the checks of the picker's "Conferma" need besides the row.
struct DatiScelta
{
    QString chiamante;
    QString codMacroVoce;
    long idAttivita = 0;
    QString progrAttivita;
    QString annoInizio;
    // The document's shares on the activity and the rows of the cost-item table.
    int quoteSullAttivita = 0;
    int vociDiCosto = 0;
};
// The checks of "Conferma" in their order; riga is null when no row is selected. nullopt when
// the document may be chosen.
std::optional<RifiutoElenco> VerificaScelta(bool listaVuota, const RigaRegistro* riga,
                                            const DatiScelta& dati);
// The same with the counts read from the register (only the caller "RENDICON" needs them).
std::optional<RifiutoElenco> ControllaScelta(platform::Contesto& ctx, bool listaVuota,
                                             const RigaRegistro* riga);

// The chosen document with the list's texts; testoTipo is the chooser's text.
GiustificativoScelto ValoreScelto(const RigaRegistro& riga, const QString& testoTipo);
// The per-project distribution window's values (the GiustScelto… group).
void ImpostaGiustificativoScelto(platform::Contesto& ctx, const RigaRegistro& riga, const QString& testoTipo);

} // namespace documents
