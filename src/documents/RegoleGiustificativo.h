#pragma once

#include <functional>
#include <optional>

#include <QString>

// The checks of an expense document as the editor shows it, before its save: which rule fails
// first, with its message, its title and the control that takes the focus.
namespace documents {

// The document types.
constexpr int TipoFattura = 1;
constexpr int TipoCedolino = 2;
constexpr int TipoAltroDocumento = 3;
constexpr int TipoNotaAccredito = 4;

// The payment text that marks the partners' flat-rate documents.
inline const QString AltroPagForfettario = QStringLiteral("NON APPLICABILE");

// The editor's texts as they stand, with the values it keeps of the stored document.
struct DatiEditor
{
    bool nuovo = true;
    bool salvataggioPerSede = false;
    // The type as the list shows it: code, " - ", description.
    QString tipo;
    QString progr;
    QString numFattura;
    // Masked date boxes: "__/__/____" or an empty text when nothing is typed.
    QString data;
    QString meseRif;
    // Credit note: the invoice's number, key and remaining amount as the picker filled them.
    QString numFatturaRif;
    QString chiaveFatturaRif;
    double importoRimanenteRif = 0;
    QString descrizione;
    QString fornitore;
    QString codFisc;
    QString imponibile;
    QString iva;
    QString altriOneri;
    bool ivaAbilitata = true;
    bool altriOneriAbilitati = true;
    QString dataQuietanza;
    // The payment method as the list shows it: code, " - ", description.
    QString codPag;
    QString altroPag;
    // Of the stored document (a modification): its invoice, its total, its holder and its
    // payment text.
    QString fatturaRifCaricata;
    double totaleMemorizzato = 0;
    QString grupOpePartner;
    QString operatorePartner;
    QString altroPagMemorizzato;
};

// What the rules ask of the register.
struct FontiRegole
{
    std::function<double(const QString& progr)> sommaQuoteParte;
    std::function<double(const QString& progr)> sommaNoteAccredito;
    std::function<bool()> limiteProgressivoRaggiunto;
    std::function<bool(int tipo, const QString& chiave1, const QString& chiave2, const QString& chiave3,
                       const QString& escluso)>
        esisteDuplicato;
    // The holder of a new document: the current operator.
    QString grupOpe;
    QString operatore;
};

struct Rifiuto
{
    QString regola;
    QString messaggio;
    QString titolo;
    QString campo;
};

enum class EsitoRegole
{
    Valido,
    // A stored flat-rate document: nothing is checked or written.
    Forfettario,
    Rifiutato,
};

struct ControlloGiustificativo
{
    EsitoRegole esito = EsitoRegole::Valido;
    std::optional<Rifiuto> rifiuto;
};

// The type code (the first two characters, trimmed) and the description (after the first "-").
int CodiceTipo(const QString& testoTipo);
QString DescrizioneTipo(const QString& testoTipo);
// The payment code: the part before the first "-", trimmed.
QString CodicePagamento(const QString& testoPagamento);

// True when nothing is typed in a masked date box.
bool DataVuota(const QString& testo);
// A typed amount with the decimal comma; ok false when the text is not a number or a number
// beyond the amounts' range.
double LeggiImporto(const QString& testo, bool* ok = nullptr);

// A 16-character tax code (letters and digits in their places, upper case) or an 11-character
// text without letters.
bool ControllaCodiceFiscale(const QString& testo);
// "mm/aaaa" with a month from 1 to 12 and a year from 1900.
bool ControllaMeseAnno(const QString& testo);
// The sum of the three amounts that read as numbers, in the display pattern "###,##0.00".
QString CalcolaImportoTotale(const QString& imponibile, const QString& iva, const QString& altriOneri);
// The same sum as a number, added up in cents.
double SommaImporti(const QString& imponibile, const QString& iva, const QString& altriOneri);

// Runs the rules in their order on the editor's texts. Fills an empty enabled VAT or
// other-charges box with "0,00" between the tax-code and the amount rules, as the editor shows.
ControlloGiustificativo VerificaGiustificativo(DatiEditor& dati, const FontiRegole& fonti);

} // namespace documents
