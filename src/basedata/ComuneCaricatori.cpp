/*
 * Runs a table loader over a downloaded text file and turns its field texts into column values.
 * EseguiCaricatore drives the work: prima prepares, the reader is opened, each line goes through
 * riga, and finale judges the line count. The loader's callbacks in turn use the helpers here for
 * the database, the quoted table name, the look-up and the conversions. Helpers report failure by
 * throwing, and EseguiCaricatore turns the exception into the text in ErroreCaricamento and
 * returns false, so those that throw belong inside the callbacks.
 */
#include "basedata/ComuneCaricatori.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include <QRegularExpression>

#include "frame/Formattazione.h"

namespace basedata {

namespace {

using platform::Errore;

// Only builds the error; the caller throws it. This one is for text that is not a number,
// FuoriIntervallo for a number that does not fit.
Errore NonNumerico(const QString& campo, const char* colonna)
{
    return Errore(Errore::TipoNonCorrispondente,
                  QStringLiteral("Tipo non corrispondente: valore \"%1\" non valido per il campo %2")
                      .arg(campo, QLatin1String(colonna)));
}

Errore FuoriIntervallo(const QString& campo, const char* colonna)
{
    return Errore(Errore::Overflow,
                  QStringLiteral("Overflow: valore \"%1\" fuori dall'intervallo del campo %2")
                      .arg(campo, QLatin1String(colonna)));
}

// Round half to even (12.5 gives 12).
double ArrotondaPari(double valore)
{
    // Adding 0.5 and flooring sends ties upwards; a tie that lands on an odd number is then taken
    // down by one. 12.5 gives 13, then 12; 13.5 gives 14 and stays; -1.5 gives -1, then -2.
    double arrotondato = std::floor(valore + 0.5);
    if (arrotondato - valore == 0.5 && std::fmod(arrotondato, 2.0) != 0.0) {
        arrotondato -= 1.0;
    }
    return arrotondato;
}

std::int64_t NelIntervallo(double valore, const QString& campo, const char* colonna, std::int64_t minimo,
                           std::int64_t massimo)
{
    const double arrotondato = ArrotondaPari(valore);
    // The range is tested after rounding: with a maximum of 32767, 32767.4 passes and 32767.5
    // rounds to 32768 and is refused. The negated form also refuses NaN, and the test must come
    // before the cast, which is undefined for a double outside the integer's range.
    if (!(arrotondato >= static_cast<double>(minimo) && arrotondato <= static_cast<double>(massimo))) {
        throw FuoriIntervallo(campo, colonna);
    }
    return static_cast<std::int64_t>(arrotondato);
}

} // namespace

bool EseguiCaricatore(CorsaCaricamento& corsa, const QString& percorso, const QString& tabella,
                      const RegoleCaricatore& regole, const std::function<void()>& prima,
                      const GestoreRiga& riga, const std::function<QString(std::int64_t righe)>& finale)
{
    platform::Contesto& ctx = corsa.ctx;
    AvanzamentoCaricamento& avanzamento = corsa.avanzamento;
    // Lives outside the try block so that the handlers can still hand it to MotivoErrore. It is
    // null while prima runs and after the last line.
    std::unique_ptr<LettoreBaseDati> lettore;
    const bool ripresa = regole.ripresaDebug && ctx.ModalitaDebug();

    const auto mostraDebug = [&](const platform::Errore& errore) {
        corsa.ErroreCaricamento = MotivoErrore(regole.nome, errore, lettore.get());
        ctx.messaggi.Mostra(regole.testoDebug.isEmpty() ? corsa.ErroreCaricamento : regole.testoDebug,
                            QString(), platform::Icona::Nessuna, platform::Pulsanti::Ok);
    };
    // Debug mode tries the failing step once more after the message; a second failure ends the
    // loader as outside debug mode.
    const auto passo = [&](const std::function<void()>& azione) {
        if (!ripresa) {
            azione();
            return;
        }
        // Only platform::Errore is retried; a RifiutoCaricamento goes straight to the outer
        // handler. The whole step runs again, so steps must bear repeating: a line handler that
        // looks up its row first will find what the failed attempt may have written.
        try {
            azione();
        } catch (const platform::Errore& errore) {
            mostraDebug(errore);
            azione();
        }
    };

    try {
        if (prima) {
            passo(prima);
        }
        // Opened after prima, so deletions or statement preparation come first and a failure there
        // leaves the file unopened. A retry builds a new reader.
        passo([&] {
            lettore = std::make_unique<LettoreBaseDati>(percorso, regole.divisione, regole.campi);
            // A field read wider than any text column of the table is refused with its line.
            lettore->ImpostaLarghezzaCampi(LarghezzaCampiTabella(tabella), regole.tagliati);
        });
        avanzamento.File(percorso);
        avanzamento.Tabella(tabella);
        avanzamento.Record(0);

        CampiRecord campi;
        std::int64_t righe = 0;
        for (;;) {
            bool letta = false;
            try {
                letta = lettore->Leggi(campi);
            } catch (const platform::Errore& errore) {
                // The same line would split the same way: the message, then the failure.
                if (ripresa) {
                    mostraDebug(errore);
                }
                throw;
            }
            if (!letta) {
                break;
            }
            passo([&] { riga(campi); });
            // Counted only once riga has returned, so finale receives the number of lines handled
            // without error.
            ++righe;
            // The counter label takes an int, so the 64-bit count is capped at the int maximum
            // before the cast.
            avanzamento.Record(
                static_cast<int>(std::min<std::int64_t>(righe, std::numeric_limits<int>::max())));
            switch (regole.barra) {
            case PassoBarra::Sempre:
                avanzamento.Avanza();
                break;
            case PassoBarra::FinoAlMassimo:
                if (avanzamento.ValoreBarra() < avanzamento.MassimoBarra()) {
                    avanzamento.Avanza();
                }
                break;
            case PassoBarra::Mai:
                break;
            }
        }
        // Dropped before finale, so an error thrown there is described without a reader.
        lettore.reset();

        if (finale) {
            // A reason returned here is stored as it is, without the loader's name in front, and
            // the load fails although no exception was thrown.
            const QString motivo = finale(righe);
            if (!motivo.isEmpty()) {
                corsa.ErroreCaricamento = motivo;
                return false;
            }
        }
        if (regole.attesaFinale) {
            avanzamento.MostraAttesa(true);
            avanzamento.MostraAttesa(false);
        }
        return true;
    } catch (const RifiutoCaricamento& rifiuto) {
        // Its text is kept word for word, while a platform::Errore goes through MotivoErrore with
        // the loader's name. Exceptions of other types are not caught here.
        corsa.ErroreCaricamento = rifiuto.testo;
    } catch (const platform::Errore& errore) {
        corsa.ErroreCaricamento = MotivoErrore(regole.nome, errore, lettore.get());
    }
    return false;
}

platform::Database& DatabaseCaricamento(CorsaCaricamento& corsa)
{
    // The pointer is tested before Aperto is called on it, and both cases give the same error.
    if (!corsa.ctx.DatabaseAperto || !corsa.ctx.DatabaseAperto->Aperto()) {
        throw Errore(platform::Database::ErroreUsoImproprio, QStringLiteral("La base dati non è aperta."));
    }
    return *corsa.ctx.DatabaseAperto;
}

std::optional<std::int64_t> RigaTrovata(platform::Istruzione& trova)
{
    if (!trova.Avanza()) {
        return std::nullopt;
    }
    // The rowid is read before the reset, because the column belongs to the row the statement
    // stands on.
    const std::int64_t rowid = trova.Intero(0);
    trova.Reimposta();
    return rowid;
}

QString TabellaSql(const QString& tabella)
{
    // A table name cannot be a bound parameter, so it is checked before being placed in the SQL
    // text: Spese comes back in double quotes, while "a;b" or "1a" is refused.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!nome.match(tabella).hasMatch()) {
        throw Errore(Errore::TipoNonCorrispondente,
                     QStringLiteral("Nome di tabella non valido: %1").arg(tabella));
    }
    return QLatin1Char('"') + tabella + QLatin1Char('"');
}

QVariant TestoONull(const QString& testo)
{
    QString pulito = TogliSpazi(testo);
    if (pulito.isEmpty()) {
        // The invalid QVariant stands for NULL, so a field of blanks is not stored as empty text.
        return QVariant();
    }
    return pulito;
}

// Accepts blanks, one optional sign, digits, then blanks. Unlike Numero it takes no decimal
// separator, so "12.0" is a type mismatch even though its value is whole.
std::int64_t Chiave(const QString& campo, const char* colonna, std::int64_t minimo, std::int64_t massimo)
{
    const qsizetype n = campo.size();
    qsizetype i = 0;
    while (i < n && campo.at(i) == QLatin1Char(' ')) {
        ++i;
    }
    bool negativo = false;
    if (i < n && (campo.at(i) == QLatin1Char('-') || campo.at(i) == QLatin1Char('+'))) {
        negativo = campo.at(i) == QLatin1Char('-');
        ++i;
    }
    const qsizetype inizioCifre = i;
    std::int64_t valore = 0;
    bool traboccato = false;
    while (i < n && campo.at(i) >= QLatin1Char('0') && campo.at(i) <= QLatin1Char('9')) {
        const int cifra = campo.at(i).unicode() - '0';
        // Tested before multiplying, since signed overflow is undefined. The scan goes on after an
        // overflow so that a letter further along is still reported as a type mismatch, not as a
        // range error.
        if (valore > (std::numeric_limits<std::int64_t>::max() - cifra) / 10) {
            traboccato = true;
        } else {
            valore = valore * 10 + cifra;
        }
        ++i;
    }
    // Noted before the trailing blanks are skipped; afterwards a lone "- " would seem to have
    // digits.
    const bool cifre = i > inizioCifre;
    while (i < n && campo.at(i) == QLatin1Char(' ')) {
        ++i;
    }
    if (!cifre || i != n) {
        throw NonNumerico(campo, colonna);
    }
    if (negativo) {
        valore = -valore;
    }
    if (traboccato || valore < minimo || valore > massimo) {
        throw FuoriIntervallo(campo, colonna);
    }
    return valore;
}

double Valore(const QString& campo)
{
    return LeggiImporto(campo);
}

// Differs from Intero only in the reading: text without a number counts as 0, which must then lie
// within the range.
std::int64_t InteroDaValore(const QString& campo, const char* colonna, std::int64_t minimo,
                            std::int64_t massimo)
{
    return NelIntervallo(LeggiImporto(campo), campo, colonna, minimo, massimo);
}

// Copies the field into a plain buffer with a point as separator and lets std::from_chars convert
// it.
double Numero(const QString& campo, const char* colonna)
{
    // Read without any locale (downloaded fields have their own fixed format) and without allocating:
    // these fields come by the hundred thousand.
    char testo[64];
    int n = 0;
    qsizetype i = 0;
    qsizetype fine = campo.size();
    while (i < fine && campo.at(i) == QLatin1Char(' ')) {
        ++i;
    }
    while (fine > i && campo.at(fine - 1) == QLatin1Char(' ')) {
        --fine;
    }
    // A plus sign is skipped instead of copied because std::from_chars does not accept one.
    if (i < fine && (campo.at(i) == QLatin1Char('-') || campo.at(i) == QLatin1Char('+'))) {
        if (campo.at(i) == QLatin1Char('-')) {
            testo[n++] = '-';
        }
        ++i;
    }
    int cifre = 0;
    bool separatore = false;
    for (; i < fine; ++i) {
        const QChar c = campo.at(i);
        // At most 63 characters are kept, sign and separator included; a longer number is reported
        // as an overflow.
        if (n >= static_cast<int>(sizeof testo) - 1) {
            throw FuoriIntervallo(campo, colonna);
        }
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            testo[n++] = static_cast<char>(c.unicode());
            // Comma and point are both written as a point, but only one may occur: "12,5" becomes
            // "12.5", and "1.234,5" is refused at the comma.
            ++cifre;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !separatore) {
            testo[n++] = '.';
            separatore = true;
        } else {
            throw NonNumerico(campo, colonna);
        }
    }
    // Catches the empty field, a lone sign and a lone separator, which pass the loop above.
    if (cifre == 0) {
        throw NonNumerico(campo, colonna);
    }
    double valore = 0.0;
    const auto [fineLettura, esito] = std::from_chars(testo, testo + n, valore);
    if (esito != std::errc() || fineLettura != testo + n || !std::isfinite(valore)) {
        throw FuoriIntervallo(campo, colonna);
    }
    // Turns the negative zero read from "-0" into plain 0.
    return valore == 0.0 ? 0.0 : valore;
}

std::int64_t Intero(const QString& campo, const char* colonna, std::int64_t minimo, std::int64_t massimo)
{
    return NelIntervallo(Numero(campo, colonna), campo, colonna, minimo, massimo);
}

QVariant NumeroColonna(const QString& campo, const char* colonna)
{
    // Tested first because Numero refuses an empty field. NULL and a written "0" thus stay
    // distinct.
    if (Vuoto(campo)) {
        return QVariant();
    }
    return Numero(campo, colonna);
}

QVariant InteroColonna(const QString& campo, const char* colonna, std::int64_t minimo, std::int64_t massimo)
{
    if (Vuoto(campo)) {
        return QVariant();
    }
    // QVariant has a constructor for qlonglong; where std::int64_t is long, passing it directly
    // would be ambiguous.
    return static_cast<qlonglong>(Intero(campo, colonna, minimo, massimo));
}

QVariant DataColonna(const QString& campo, const char* colonna)
{
    if (Vuoto(campo)) {
        return QVariant();
    }
    QVariant data = frame::LeggiData(campo);
    // Without this check an invalid date would look the same as the NULL given for an empty field.
    if (!data.isValid()) {
        throw Errore(Errore::TipoNonCorrispondente,
                     QStringLiteral("Tipo non corrispondente: data \"%1\" non valida per il campo %2")
                         .arg(campo, QLatin1String(colonna)));
    }
    return data;
}

std::unique_ptr<platform::Istruzione> TrovaOperatore(platform::Database& db, const QString& t)
{
    return std::make_unique<platform::Istruzione>(
        db, QStringLiteral("SELECT rowid FROM %1 WHERE GrupOpe = ? AND Operatore = ?").arg(t));
}

// Only the statement returned has its parameter 1 bound, so the caller must run that one and not
// the other.
platform::Istruzione& ScritturaAttivita(platform::Istruzione& trova, platform::Istruzione& inserisci,
                                        platform::Istruzione& aggiorna, std::int64_t id)
{
    if (const auto rowid = RigaTrovata(trova.Lega(1, id))) {
        aggiorna.Lega(1, *rowid);
        return aggiorna;
    }
    inserisci.Lega(1, id);
    return inserisci;
}

} // namespace basedata
