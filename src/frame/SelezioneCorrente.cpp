/*
 * Fills the context with the operator and the saved selection, reading both from the open
 * database. CaricaOperatore has to run before CaricaImpostazioni, because the project's row in
 * Corsi is also looked up by GrupOpe and Operatore. CaricaImpostazioni starts from the row of
 * Impostazioni and derives the rest in steps, each helper reading its keys back from the same
 * context. A project with several activities is represented by a single row, the first by
 * ProgrAttivita and then IdAttivita.
 */
#include "frame/SelezioneCorrente.h"

#include <QLocale>

#include "frame/Formattazione.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "platform/FineProgramma.h"

namespace frame {

namespace {

using platform::Icona;

constexpr long ErroreUsoNull = 94;

QString Testo(const QVariant& valore)
{
    return FormattaCampoPerTipo(valore, QStringLiteral("str"));
}

// A whole number of the field's type; NULL cannot be one.
int Intero(const QVariant& valore, const QString& codiceTipo)
{
    // An invalid variant is refused together with a NULL, so neither can slip through toInt as a 0
    // that a caller would take for a real number.
    if (!valore.isValid() || valore.isNull()) {
        throw platform::Errore(ErroreUsoNull, QStringLiteral("Uso non valido di Null"));
    }
    const QVariant convertito = ConvertiValore(valore, codiceTipo);
    if (!convertito.isValid()) {
        throw platform::Errore::Conversione(valore.toString());
    }
    return convertito.toInt();
}

// The operator number as the database holds it (a number), or the text when it is none.
QVariant NumeroOperatore(const platform::Contesto& ctx)
{
    // The context keeps the operator as text: "12" is bound as the number 12, while "12A" fails
    // the conversion and is bound unchanged.
    bool numero = false;
    const qlonglong valore = ctx.Operatore.toLongLong(&numero);
    return numero ? QVariant(valore) : QVariant(ctx.Operatore);
}

bool EnNumerico(const QString& testo)
{
    bool numero = false;
    QLocale::c().toDouble(testo.trimmed(), &numero);
    return numero;
}

[[noreturn]] void Termina(const QString& motivo)
{
    throw platform::FineProgramma{1, motivo};
}

// Both branches set the same four fields, so a call with no row for ctx.AnnGest does not keep the
// description or flags of one loaded earlier. DirettivaPresente tells the two cases apart.
void LeggiDirettiva(platform::Contesto& ctx, platform::Database& db, int codDiret)
{
    platform::Istruzione direttiva(
        db, QStringLiteral("SELECT Descrizione, StrutturaProgetto, Decentrato FROM Direttiva "
                           "WHERE CodDiret = ? AND AnnGest = ? LIMIT 1"));
    direttiva.Lega(1, codDiret).Lega(2, ctx.AnnGest);
    if (direttiva.Avanza()) {
        ctx.DescrizioneDirettiva = Testo(direttiva.Valore(0));
        ctx.StrutturaProgetto = Testo(direttiva.Valore(1));
        ctx.Decentrato = Testo(direttiva.Valore(2));
        ctx.DirettivaPresente = QStringLiteral("S");
    } else {
        ctx.DescrizioneDirettiva = QStringLiteral("");
        ctx.StrutturaProgetto = QStringLiteral("");
        ctx.Decentrato = QStringLiteral("");
        ctx.DirettivaPresente = QStringLiteral("");
    }
}

// A code read as it is: NULL stays a null text, told from the empty one.
QString CodiceConNull(const QVariant& valore)
{
    return valore.isNull() ? QString() : Testo(valore);
}

// The lock and the act data of the project, from its first activity row.
void LeggiProgetto(platform::Contesto& ctx, platform::Database& db, int codDiret)
{
    // The engine keeps no row order of its own: the first activity is the one with the lowest
    // ProgrAttivita, as RecuperaIdAttivita takes it.
    platform::Istruzione corsi(db, QStringLiteral("SELECT * FROM Corsi WHERE GrupOpe = ? AND Operatore = ? "
                                                  "AND AnnGest = ? AND CodDiret = ? AND NumPratica = ? "
                                                  "ORDER BY ProgrAttivita, IdAttivita LIMIT 1"));
    corsi.Lega(1, ctx.GrupOpe)
        .Lega(2, NumeroOperatore(ctx))
        .Lega(3, ctx.AnnGest)
        .Lega(4, codDiret)
        .Lega(5, ctx.NumPratica);
    // A project without activities is a normal state, not an error. The codes become empty here,
    // not null, so after a load a null CodAsse means that a row was found and its field was NULL.
    if (!corsi.Avanza()) {
        ctx.RendicontoTrasmesso = false;
        ctx.NumProtAtto = QStringLiteral("");
        ctx.DataProtAtto = QStringLiteral("");
        ctx.NumDetermina = QStringLiteral("");
        ctx.DataDetermina = QStringLiteral("");
        ctx.CodAsse = QStringLiteral("");
        ctx.CodMisura = QStringLiteral("");
        ctx.CodAzione = QStringLiteral("");
        ctx.CodSubAzione = QStringLiteral("");
        ctx.Obiettivo = QStringLiteral("");
        ctx.Prov_Pratica = QStringLiteral("");
        ctx.ProgrConvenzione = -1;
        return;
    }
    const QVariant trasmesso = corsi.Valore(QStringLiteral("RendicontoTrasmesso"));
    ctx.RendicontoTrasmesso = trasmesso.isValid() && trasmesso.toBool();
    ctx.NumDetermina = Testo(corsi.Valore(QStringLiteral("NumDetermina")));
    ctx.DataDetermina = Testo(corsi.Valore(QStringLiteral("DataDetermina")));
    const QVariant numProtAtto = corsi.Valore(QStringLiteral("NumProtAtto"));
    // The number decides for the pair: without it the date is blanked too, even when the row holds
    // one.
    if (numProtAtto.isValid() && !numProtAtto.toString().isEmpty()) {
        ctx.NumProtAtto = FormattaCampo(numProtAtto, QStringLiteral("str"));
        ctx.DataProtAtto = FormattaCampo(corsi.Valore(QStringLiteral("DataProtAtto")), QStringLiteral("str"));
    } else {
        ctx.NumProtAtto = QStringLiteral("");
        ctx.DataProtAtto = QStringLiteral("");
    }
    const QVariant progrConvenzione = corsi.Valore(QStringLiteral("ProgrConvenzione"));
    ctx.ProgrConvenzione = progrConvenzione.isValid() ? Intero(progrConvenzione, QStringLiteral("I")) : -1;
    ctx.CodAsse = CodiceConNull(corsi.Valore(QStringLiteral("CodAsse")));
    ctx.CodMisura = CodiceConNull(corsi.Valore(QStringLiteral("CodMisura")));
    ctx.CodAzione = CodiceConNull(corsi.Valore(QStringLiteral("CodAzione")));
    ctx.CodSubAzione = Testo(corsi.Valore(QStringLiteral("CodSubAzione")));
    ctx.Prov_Pratica = Testo(corsi.Valore(QStringLiteral("Prov_Pratica")));
}

} // namespace

// The label names the length of one period when the year is split into that many: 12 / 4 = 3
// months gives "Trimestre". Other counts, 0 and 1 included, get the neutral "Periodo :".
QString EtichettaPeriodoPerNumero(qlonglong numeroPeriodi)
{
    switch (numeroPeriodi) {
    case 2:
        return QStringLiteral("Semestre Solare :");
    case 3:
        return QStringLiteral("Quadrimestre Solare :");
    case 4:
        return QStringLiteral("Trimestre Solare :");
    case 6:
        return QStringLiteral("Bimestre Solare :");
    default:
        return QStringLiteral("Periodo :");
    }
}

// Takes the row with the lowest rowid and ignores further ones. The number passes through Intero,
// so a NULL or unreadable one throws platform::Errore, and is stored as decimal text that
// NumeroOperatore later turns back into a number.
void CaricaOperatore(platform::Contesto& ctx)
{
    platform::Istruzione operatore(ctx.BaseDatiAperta(),
                                   QStringLiteral("SELECT GrupOpe, Operatore, Denominazione FROM Operatore "
                                                  "ORDER BY rowid LIMIT 1"));
    if (!operatore.Avanza()) {
        ctx.ChiudiSplashSeVisibile();
        ctx.messaggi.Mostra(QStringLiteral("La Base Dati è vuota.\nImpossibile utilizzare il programma.\n\n"
                                           "Scaricando da Internet una pratica, sarà possibile eseguire "
                                           "l'applicativo con successo."),
                            QStringLiteral("Base Dati"), Icona::Informazione);
        Termina(QStringLiteral("nessun operatore"));
    }
    ctx.GrupOpe = Testo(operatore.Valore(0));
    ctx.Operatore = QString::number(Intero(operatore.Valore(1), QStringLiteral("L")));
    ctx.DenominazioneOperatore = Testo(operatore.Valore(2));
    ctx.Componente = -1;
}

// The order matters: AnnGest and the call code come first because the later queries filter on
// them, and NumPratica must be in the context before RecuperaIdAttivita and LeggiProgetto use it.
// A call code that Intero refuses throws with AnnoSolare already replaced, so after an exception
// the context is not a complete selection.
void CaricaImpostazioni(platform::Contesto& ctx)
{
    platform::Database& db = ctx.BaseDatiAperta();
    platform::Istruzione impostazioni(
        db, QStringLiteral("SELECT AnnoSolare, CodDiret, AnnGest, Periodo, NumPratica "
                           "FROM Impostazioni ORDER BY rowid LIMIT 1"));
    if (!impostazioni.Avanza()) {
        ctx.ChiudiSplashSeVisibile();
        ctx.messaggi.Mostra(QStringLiteral("Nessuna preselezione di pratica e periodo impostata.\n"
                                           "Non è possibile utilizzare il programma."),
                            QStringLiteral("Imposta Criteri"), Icona::Critico);
        Termina(QStringLiteral("nessuna preselezione"));
    }
    ctx.AnnoSolare = Testo(impostazioni.Valore(0));
    const int codDiret = Intero(impostazioni.Valore(1), QStringLiteral("B"));
    ctx.CodDiret = QString::number(codDiret);
    ctx.AnnGest = Testo(impostazioni.Valore(2));

    if (EnNumerico(ctx.AnnGest)) {
        const double anno = QLocale::c().toDouble(ctx.AnnGest.trimmed());
        // For "2007" the label becomes "2006/2007"; fifteen significant digits keep a whole year
        // free of exponent and decimals.
        ctx.EtichettaAnnGest = QString::number(anno - 1, 'g', 15) + QLatin1Char('/') + ctx.AnnGest;
    } else {
        ctx.ChiudiSplashSeVisibile();
        ctx.messaggi.Mostra(QStringLiteral("ANOMALIA: anno gestione non numerico! Contattare il servizio di "
                                           "assistenza K.M.V. riportando questo messaggio"),
                            QStringLiteral("Imposta Preselezioni"), Icona::Critico);
    }

    ctx.Periodo = Testo(impostazioni.Valore(3));

    const QVariant numeroPeriodi =
        db.ValoreScalare(QStringLiteral("SELECT COUNT(Periodo) FROM Periodi_Dichiarazione "
                                        "WHERE CodDiret = ? AND AnnGest = ?"),
                         {codDiret, ctx.AnnGest});
    ctx.EtichettaPeriodo = EtichettaPeriodoPerNumero(numeroPeriodi.toLongLong());
    ctx.Valuta = QStringLiteral("EURO");

    LeggiDirettiva(ctx, db, codDiret);

    ctx.NumPratica = Testo(impostazioni.Valore(4));
    // An error in this lookup is shown there and comes back as 0, so it does not stop the rest of
    // the load.
    ctx.IdAttivita = RecuperaIdAttivita(ctx);

    LeggiProgetto(ctx, db, codDiret);
    // Has to follow LeggiProgetto, which sets NumProtAtto on both of its paths; copied earlier, it
    // would be the previous project's number.
    ctx.ConvenzioneRep = ctx.NumProtAtto;

    ctx.DirettivaMultiop = db.ValoreScalare(QStringLiteral("SELECT 1 FROM DirettiveMultiop "
                                                           "WHERE CodDiret = ? AND AnnGest = ? LIMIT 1"),
                                            {codDiret, ctx.AnnGest})
                               .isValid();
}

// Filters on the management year, unlike PrimaAttivitaPratica. The 0 covers both a project with no
// activity and an error already shown, so the result alone does not tell them apart.
long RecuperaIdAttivita(platform::Contesto& ctx)
{
    try {
        // Only the project and the management year select the rows, not the operator or the call.
        platform::Istruzione corsi(ctx.BaseDatiAperta(),
                                   QStringLiteral("SELECT IdAttivita FROM Corsi "
                                                  "WHERE NumPratica = ? AND AnnGest = ? "
                                                  "ORDER BY ProgrAttivita, IdAttivita LIMIT 1"));
        corsi.Lega(1, ctx.NumPratica).Lega(2, ctx.AnnGest);
        if (!corsi.Avanza()) {
            return 0;
        }
        return Intero(corsi.Valore(0), QStringLiteral("L"));
    } catch (const platform::Errore& errore) {
        ctx.ChiudiSplashSeVisibile();
        ctx.messaggi.Mostra(QStringLiteral("Errore in Modulo.General::RecuperaIdAttivita :%1 - %2")
                                .arg(errore.Numero())
                                .arg(errore.Descrizione()),
                            QStringLiteral("ERRORE"), Icona::Critico);
        return 0;
    }
}

// Asks the database again and leaves ctx.RendicontoTrasmesso as the last load set it. Filters and
// order match those of LeggiProgetto, so both look at the same row; a change to one belongs in the
// other too.
bool LeggiRendicontoStampato(platform::Contesto& ctx)
{
    bool numero = false;
    const int codDiret = ctx.CodDiret.toInt(&numero);
    const QVariant trasmesso = ctx.BaseDatiAperta().ValoreScalare(
        QStringLiteral("SELECT RendicontoTrasmesso FROM Corsi WHERE GrupOpe = ? AND Operatore = ? AND AnnGest = ? "
                       "AND CodDiret = ? AND NumPratica = ? ") +
            OrdinePrimaAttivita + QStringLiteral(" LIMIT 1"),
        {ctx.GrupOpe, NumeroOperatore(ctx), ctx.AnnGest, numero ? QVariant(codDiret) : QVariant(ctx.CodDiret),
         ctx.NumPratica});
    return trasmesso.isValid() && trasmesso.toBool();
}

// Looks at NumPratica alone: for a project with activities in 2006 and 2007 the lowest
// ProgrAttivita wins whatever its year, so the result can differ from RecuperaIdAttivita. Errors
// are not caught here but go up to the caller.
long PrimaAttivitaPratica(platform::Database& database, const QString& numPratica)
{
    platform::Istruzione corsi(database,
                               QStringLiteral("SELECT IdAttivita FROM Corsi WHERE NumPratica = ? ") +
                                   OrdinePrimaAttivita + QStringLiteral(" LIMIT 1"));
    corsi.Lega(1, numPratica);
    return corsi.Avanza() ? static_cast<long>(corsi.Intero(0)) : 0;
}

} // namespace frame
