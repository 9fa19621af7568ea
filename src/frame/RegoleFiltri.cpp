#include "frame/RegoleFiltri.h"

#include <limits>
#include <optional>

#include "frame/FiltriInput.h"
#include "platform/TestoAnsi.h"

namespace frame {

namespace {

int FiltraCodice(platform::Messaggi& messaggi, TipoFiltro tipo, int codice, bool tastierino)
{
    switch (tipo) {
    case TipoFiltro::Descrittivo:
        return FiltraTastoDescrittivo(messaggi, codice);
    case TipoFiltro::Maiuscolo:
        return FiltraTastoMaiuscolo(messaggi, codice);
    case TipoFiltro::Numerico:
        return FiltraTastoNumerico(messaggi, codice);
    case TipoFiltro::Importo:
        return FiltraTastoImporto(messaggi, codice, tastierino);
    case TipoFiltro::Intero:
        return FiltraTastoIntero(messaggi, codice);
    case TipoFiltro::SoloNumeri:
        return SoloNumeri(messaggi, codice);
    case TipoFiltro::TestoLungo:
        return FiltraTastoTestoLungo(messaggi, codice);
    }
    return codice;
}

// Holds back the refusals of a text's characters: the first one told (its beep and its message)
// is told once at the end.
class PrimoRifiuto : public platform::Messaggi
{
public:
    void Beep() override
    {
        // A beep that comes after the held message belongs to a later refusal, so it no longer
        // counts.
        if (!m_messaggio) {
            m_beep = true;
        }
    }

    void Ripeti(platform::Messaggi& messaggi) const
    {
        if (!m_messaggio) {
            return;
        }
        if (m_beep) {
            messaggi.Beep();
        }
        messaggi.Mostra(m_messaggio->testo, m_messaggio->titolo, m_messaggio->icona, m_messaggio->pulsanti);
    }

protected:
    platform::Risposta MostraMessaggio(const QString& testo, const QString& titolo, platform::Icona icona,
                                       platform::Pulsanti pulsanti) override
    {
        if (!m_messaggio) {
            m_messaggio = Messaggio{testo, titolo, icona, pulsanti};
        }
        // Answers at once, so no dialog opens while the text is still being filtered.
        return platform::Risposta::Ok;
    }

private:
    struct Messaggio
    {
        QString testo;
        QString titolo;
        platform::Icona icona;
        platform::Pulsanti pulsanti;
    };
    std::optional<Messaggio> m_messaggio;
    bool m_beep = false;
};

bool FineRiga(QChar carattere)
{
    return carattere == QLatin1Char('\n') || carattere == QChar::LineSeparator ||
           carattere == QChar::ParagraphSeparator;
}

// "9999999999999" with two decimals as "9.999.999.999.999,99".
QString TestoMassimo(const IntervalloCampo& campo)
{
    QString cifre = QString::number(campo.massimo);
    // Works from the right, so each inserted dot leaves the positions still to be visited
    // unchanged: 13 digits take dots at 10, 7, 4 and 1. Stopping at 0 avoids a leading dot when
    // the length is a multiple of three.
    for (qsizetype posizione = cifre.size() - 3; posizione > 0; posizione -= 3) {
        cifre.insert(posizione, QLatin1Char('.'));
    }
    if (campo.decimali > 0) {
        cifre += QLatin1Char(',') + QString(campo.decimali, QLatin1Char('9'));
    }
    return cifre;
}

} // namespace

int CodiceCarattere(QChar carattere)
{
    const int codice = platform::TestoAnsi::CodiceAnsi(carattere);
    return codice < 0 ? carattere.unicode() : codice;
}

QChar CarattereCodice(int codice)
{
    // Undoes CodiceCarattere: codes up to 255 belong to the code page, while a larger one is the
    // character's own UTF-16 value.
    return codice <= 255 ? platform::TestoAnsi::CarattereAnsi(codice) : QChar(static_cast<char16_t>(codice));
}

int FiltraCodice(platform::Messaggi& messaggi, const TipiFiltro& tipi, int codice, bool tastierino)
{
    // Each filter receives the code as the previous one left it, so the order of the list matters.
    // An empty list gives the code back unchanged.
    for (const TipoFiltro tipo : tipi) {
        codice = FiltraCodice(messaggi, tipo, codice, tastierino);
        // A cancelled key must not reach the later filters, which could refuse it a second time.
        if (codice == 0) {
            break;
        }
    }
    return codice;
}

QString FiltraTesto(platform::Messaggi& messaggi, const TipiFiltro& tipi, const QString& testo)
{
    PrimoRifiuto rifiuti;
    QString tenuto;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar carattere = testo.at(i);
        int codice = 0;
        if (carattere == QLatin1Char('\r')) {
            // CR LF is one line break, as one Enter.
            if (i + 1 < testo.size() && testo.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            codice = TastoInvio;
        } else if (FineRiga(carattere)) {
            codice = TastoInvio;
        } else if (carattere.isPrint()) {
            codice = CodiceCarattere(carattere);
        } else {
            // isPrint is also false for a tab and for surrogate halves, so these never reach a
            // filter.
            continue;
        }
        // The filters report to rifiuti and not to the caller's messages. tastierino stays false,
        // so a pasted dot counts as a dot from the main keyboard.
        const int risultato = FiltraCodice(rifiuti, tipi, codice);
        if (risultato == TastoInvio) {
            tenuto += QLatin1Char('\n');
        } else if (risultato != 0) {
            tenuto += CarattereCodice(risultato);
        }
    }
    rifiuti.Ripeti(messaggi);
    return tenuto;
}

IntervalloCampo IntervalloImporto(const QString& nome)
{
    return {nome, 9'999'999'999'999, 2};
}

IntervalloCampo IntervalloIntero(const QString& nome)
{
    return {nome, std::numeric_limits<qint32>::max(), 0};
}

QString VerificaIntervallo(const QString& testo, const IntervalloCampo& campo)
{
    const qsizetype virgola = testo.indexOf(QLatin1Char(','));
    QString intera = EstraiCifre(virgola < 0 ? testo : testo.left(virgola));
    // Without leading zeros the length of the digits tells their size: "007" becomes "7". A text
    // of zeros, or without digits, becomes empty and so passes as shorter than the maximum.
    while (intera.startsWith(QLatin1Char('0'))) {
        intera.remove(0, 1);
    }
    const QString massimo = QString::number(campo.massimo);
    // Digit strings of equal length sort as their numbers do: "2147483646" is below "2147483647"
    // and passes here.
    if (intera.size() < massimo.size() || (intera.size() == massimo.size() && intera < massimo)) {
        return QString();
    }
    // The largest whole number takes no more decimals than the field keeps, so that no rounding
    // carries the amount shown and stored past the maximum the message names.
    if (intera == massimo &&
        (virgola < 0 || EstraiCifre(testo.mid(virgola + 1)).size() <= campo.decimali)) {
        // With two decimals "9999999999999,99" is accepted and "9999999999999,999" is not; with
        // none, "2147483647,5" is refused.
        return QString();
    }
    return QStringLiteral("Il numero indicato nel campo \"%1\" supera il massimo ammesso (%2).")
        .arg(campo.nome, TestoMassimo(campo));
}

// Writes the same value as TestoMassimo but without the grouping dots.
QString MassimoDigitato(const IntervalloCampo& campo)
{
    QString testo = QString::number(campo.massimo);
    if (campo.decimali > 0) {
        testo += QLatin1Char(',') + QString(campo.decimali, QLatin1Char('9'));
    }
    return testo;
}

QString VerificaNumeroIntero(const QString& testo, const IntervalloCampo& campo)
{
    const QString pulito = testo.trimmed();
    // The text equals its own digits when it holds nothing else, so "-5" and "1.000" are refused
    // here. An empty text equals its empty digits and goes on to VerificaIntervallo, which accepts
    // it.
    if (EstraiCifre(pulito) != pulito) {
        return QStringLiteral("Il campo \"%1\" può contenere solo cifre.").arg(campo.nome);
    }
    return VerificaIntervallo(pulito, campo);
}

} // namespace frame
