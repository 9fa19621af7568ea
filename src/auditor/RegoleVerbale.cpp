/*
 * Checks and converts the data of the balance-release record, with no database or window access.
 * What is typed goes through VerificaDatiVerbale, and RecordDaDigitati turns it into the stored
 * form; DatiVerbaleInvariati compares the two forms. DataVerbale serves both the check and the
 * conversion, so a date that passes is the one stored. A call key is classed by
 * AdeguamentoPerChiave, and the class then decides the caption.
 */
#include "auditor/RegoleVerbale.h"

#include <algorithm>

#include <QStringList>

namespace auditor {

namespace {

// Takes the ASCII digits only, where QChar::isDigit would also take those of other scripts. The
// empty text is refused explicitly, because all_of is true on an empty range.
bool SoloCifre(const QString& testo)
{
    return !testo.isEmpty() &&
           std::all_of(testo.begin(), testo.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::optional<QString> LeggiNumeroVerbale(const QString& risposta)
{
    QString testo = risposta;
    testo.remove(QLatin1Char('\r'));
    testo.remove(QLatin1Char('\n'));
    // A lone "#" would pass both the start and the end test, and "##" holds no number, hence the
    // minimum of three. "#123#" has five characters, so mid(1, 3) gives "123".
    if (testo.size() < 3 || !testo.startsWith(QLatin1Char('#')) || !testo.endsWith(QLatin1Char('#'))) {
        return std::nullopt;
    }
    const QString numero = testo.mid(1, testo.size() - 2);
    if (!SoloCifre(numero)) {
        return std::nullopt;
    }
    return numero;
}

QString AggiungiZeroIniziale(const QString& testo)
{
    return testo.size() == 1 ? QLatin1Char('0') + testo : testo;
}

std::optional<QDate> DataVerbale(const QString& giorno, const QString& mese, const QString& anno)
{
    // The length limits also keep the toInt calls below far from overflow, so their results need
    // no check of their own.
    if (!SoloCifre(giorno) || giorno.size() > 2 || !SoloCifre(mese) || mese.size() > 2 || !SoloCifre(anno) ||
        anno.size() != 4) {
        return std::nullopt;
    }
    const QDate data(anno.toInt(), mese.toInt(), giorno.toInt());
    if (!data.isValid()) {
        return std::nullopt;
    }
    return data;
}

AdeguamentoRiconosciuto AdeguamentoPerChiave(const QString& chiaveBando)
{
    static const QStringList ottanta = {QStringLiteral("71-2016-1"), QStringLiteral("71-2016-2"),
                                        QStringLiteral("71-2019-1"), QStringLiteral("71-2021-1")};
    static const QStringList pubblico = {QStringLiteral("12-2017-1"), QStringLiteral("18-2017-1"),
                                         QStringLiteral("55-2018-2")};
    // The match is on the whole text, so the key must come without leading zeros. An unlisted key
    // such as "71-2018-1" falls through to Nessuno.
    if (ottanta.contains(chiaveBando)) {
        return AdeguamentoRiconosciuto::Ottanta;
    }
    if (pubblico.contains(chiaveBando)) {
        return AdeguamentoRiconosciuto::Pubblico;
    }
    return AdeguamentoRiconosciuto::Nessuno;
}

QString EtichettaAdeguamento(AdeguamentoRiconosciuto adeguamento)
{
    switch (adeguamento) {
    case AdeguamentoRiconosciuto::Ottanta:
        return QStringLiteral("(riproporzionato all'80%)");
    case AdeguamentoRiconosciuto::Pubblico:
        return QStringLiteral("(Importo pubblico riconosciuto)");
    case AdeguamentoRiconosciuto::Nessuno:
        break;
    }
    return QString();
}

QString NotaContenutoNote(const QString& codMisura, const QString& codAzione)
{
    bool misuraNumero = false;
    bool azioneNumero = false;
    const double misura = codMisura.trimmed().toDouble(&misuraNumero);
    const double azione = codAzione.trimmed().toDouble(&azioneNumero);
    // Compared as numbers, so "3", "03" and "3.0" all count as measure 3.
    if (misuraNumero && azioneNumero && misura == 3 && azione == 4) {
        return QStringLiteral("Il campo note dovrebbe contenere l'importo della rata di saldo e l'importo "
                              "totale riconosciuto per i soli servizi di sostituzione.");
    }
    return QStringLiteral("Il campo note dovrebbe contenere l'importo della rata di saldo");
}

RifiutoVerbale VerificaDatiVerbale(const DatiVerbaleDigitati& dati)
{
    // The order of the checks decides which box gets the focus when several are wrong. The number
    // is not checked, as a record may be stored without one.
    if (!DataVerbale(dati.giorno, dati.mese, dati.anno)) {
        return {CampoVerbale::Data, QStringLiteral("Data verbale non valida o mancante")};
    }
    if (dati.note.isEmpty()) {
        return {CampoVerbale::Note, QStringLiteral("Inserire le note")};
    }
    if (dati.esito.isEmpty()) {
        return {CampoVerbale::Esito, QStringLiteral("Indicare l'esito")};
    }
    return {};
}

bool DatiVerbaleInvariati(const RecordVerbale& memorizzato, const DatiVerbaleDigitati& dati)
{
    const QString data = memorizzato.data.isValid() ? memorizzato.data.toString(QStringLiteral("ddMMyyyy"))
                                                    : QString();
    // The dates are compared as text, so the boxes must be padded. 5 March 2024 is stored as
    // "05032024"; boxes holding "5", "3" and "2024" give "532024" and count as changed. With no
    // stored date, three empty boxes count as unchanged.
    return memorizzato.numero == dati.numero && data == dati.giorno + dati.mese + dati.anno &&
           memorizzato.note == dati.note && memorizzato.esito == dati.esito;
}

RecordVerbale RecordDaDigitati(const DatiVerbaleDigitati& dati)
{
    RecordVerbale record;
    record.numero = SoloCifre(dati.numero) ? dati.numero : QString();
    record.data = DataVerbale(dati.giorno, dati.mese, dati.anno).value_or(QDate());
    record.note = dati.note;
    record.esito = dati.esito;
    return record;
}

} // namespace auditor
