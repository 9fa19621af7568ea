#pragma once

#include <optional>

#include <QDate>
#include <QString>

// Rules of the balance-release record's data: plain values in, values or the user's texts out.
namespace auditor {

// The record number in the server's answer "#<number>#" (line ends removed first): digits only
// between the two marks, else nothing.
std::optional<QString> LeggiNumeroVerbale(const QString& risposta);

// "0" in front of a one-character text (the day and month boxes when they are left).
QString AggiungiZeroIniziale(const QString& testo);

// The record's date from its three boxes: day and month of one or two digits, a year of four;
// nothing when they do not make a calendar day.
std::optional<QDate> DataVerbale(const QString& giorno, const QString& mese, const QString& anno);

// How the recognised total is shown for a call key ("71-2019-1"): four fifths of it, only its
// public part (without macro cost item 17), or as it is.
enum class AdeguamentoRiconosciuto
{
    Nessuno,
    Ottanta,
    Pubblico
};
AdeguamentoRiconosciuto AdeguamentoPerChiave(const QString& chiaveBando);
// The caption beside the total; empty when it is hidden.
QString EtichettaAdeguamento(AdeguamentoRiconosciuto adeguamento);

// What the notes should hold, by the project's measure and action codes.
QString NotaContenutoNote(const QString& codMisura, const QString& codAzione);

// The record as the window holds it: the number box's text, the three date boxes, the notes and
// the outcome.
struct DatiVerbaleDigitati
{
    QString numero;
    QString giorno;
    QString mese;
    QString anno;
    QString note;
    QString esito;
};

// The first check that fails before a save, with the box that gets the focus; none when all pass.
enum class CampoVerbale
{
    Nessuno,
    Data,
    Note,
    Esito
};
struct RifiutoVerbale
{
    CampoVerbale campo = CampoVerbale::Nessuno;
    QString messaggio;
};
RifiutoVerbale VerificaDatiVerbale(const DatiVerbaleDigitati& dati);

// The record as it is stored.
struct RecordVerbale
{
    QString numero; // empty when none
    QDate data;     // invalid when none
    QString note;
    QString esito;
};

// True when the boxes still hold the stored record (the date compared as "ddmmyyyy").
bool DatiVerbaleInvariati(const RecordVerbale& memorizzato, const DatiVerbaleDigitati& dati);

// The stored form of the boxes: a number that is not all digits is stored as none.
RecordVerbale RecordDaDigitati(const DatiVerbaleDigitati& dati);

} // namespace auditor
