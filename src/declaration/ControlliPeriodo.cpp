/*
 * Answers whether the current period may be printed, whether it follows the transmitted ones,
 * whether the questionnaire applies and whether all the project's activities are confirmed. The
 * functions read the database and change nothing in it. VerificaTrasmissioniPeriodo picks a
 * reference period and leaves the comparison to PeriodoSegue, which gets the length of the year
 * from UltimoPeriodoAnno. VerificaPeriodoStampabile and VerificaDichiarazTuttiProgetti turn
 * database errors into a message and false; the other queries let them reach the caller.
 */
#include "declaration/ControlliPeriodo.h"

#include <functional>

#include "declaration/ChiavePratica.h"
#include "platform/Database.h"
#include "platform/Errore.h"

namespace declaration {

namespace {

const QString FineRiga = QStringLiteral("\r\n");

// SELECT EXISTS yields one row holding 1 or 0, so the value is tested, not the presence of a
// result. The sql text sits inside parentheses and must be a complete SELECT without a closing
// semicolon.
bool Esiste(platform::Database& db, const QString& sql, const QVariantList& valori)
{
    return db.ValoreScalare(QStringLiteral("SELECT EXISTS (") + sql + QLatin1Char(')'), valori)
               .toLongLong() != 0;
}

// The answer of one step: decided (Yes or No) or go on with the next.
enum class Passo
{
    Avanti,
    Si,
    No
};

} // namespace

// Runs four steps in order until one decides. Each step returns Avanti to pass the question on, or
// Si or No to end the whole check, so the order of the steps is part of the rule.
bool VerificaPeriodoStampabile(platform::Contesto& ctx)
{
    platform::Database& db = *ctx.DatabaseAperto;
    const QVariant operatore = Numero(ctx.Operatore);
    const QVariant direttiva = Numero(ctx.CodDiret);
    // Either passes on or refuses: an Ok to missing shares does not settle the steps that follow.
    const auto quote = [&] {
        if (Esiste(db,
                   QStringLiteral("SELECT 1 FROM Qry_RiepilogoQuoteParte WHERE GrupOpe = ? AND Operatore = ? "
                                  "AND CodDiret = ? AND AnnGest = ? AND NumPratica = ?"),
                   {ctx.GrupOpe, operatore, direttiva, ctx.AnnGest, ctx.NumPratica})) {
            return Passo::Avanti;
        }
        const platform::Risposta risposta = ctx.messaggi.Mostra(
            QStringLiteral("Per i parametri selezionati non è stata inserita nessuna quote parte.") +
                FineRiga + QStringLiteral("Si intende procedere comunque?"),
            QStringLiteral("Importo periodo nullo."), platform::Icona::Nessuna,
            platform::Pulsanti::OkAnnulla);
        return risposta == platform::Risposta::Ok ? Passo::Avanti : Passo::No;
    };
    // Once a transmission exists, the user's answer is final: Ok gives Si, and the two steps on
    // prints are not run.
    const auto trasmessa = [&] {
        if (!Esiste(
                db,
                QStringLiteral("SELECT 1 FROM Dichiarazioni_Trasmesse WHERE GrupOpe = ? AND Operatore = ? "
                               "AND AnnoSolare = ? AND Periodo = ? AND CodDiret = ? AND AnnGest = ? "
                               "AND NumPratica = ?"),
                {ctx.GrupOpe, operatore, ctx.AnnoSolare, ctx.Periodo, direttiva, ctx.AnnGest,
                 ctx.NumPratica})) {
            return Passo::Avanti;
        }
        const platform::Risposta risposta = ctx.messaggi.Mostra(
            QStringLiteral(
                "Per i parametri selezionati risulta essere già stata effettuata una trasmissione.") +
                FineRiga + QStringLiteral("Procedere comunque?"),
            QStringLiteral("Informazioni"), platform::Icona::Nessuna, platform::Pulsanti::OkAnnulla);
        return risposta == platform::Risposta::Ok ? Passo::Si : Passo::No;
    };
    // A print of a later period refuses without asking. Later means a greater year, or the same
    // year with a greater period.
    const auto successiva = [&] {
        if (!Esiste(db,
                    QStringLiteral("SELECT 1 FROM Dichiarazioni_Stampate WHERE GrupOpe = ? AND Operatore = ? "
                                   "AND CodDiret = ? AND AnnGest = ? AND NumPratica = ? "
                                   "AND (AnnoSolare > ? OR (AnnoSolare = ? AND Periodo > ?))"),
                    {ctx.GrupOpe, operatore, direttiva, ctx.AnnGest, ctx.NumPratica, ctx.AnnoSolare,
                     ctx.AnnoSolare, ctx.Periodo})) {
            return Passo::Avanti;
        }
        ctx.messaggi.Mostra(
            QStringLiteral("Risulta essere già stata prodotta la stampa per un periodo successivo.") +
                FineRiga + QStringLiteral("Non è possibile effettuare la stampa."),
            QStringLiteral("Incoerenza cronologica nella gestione"), platform::Icona::Informazione);
        return Passo::No;
    };
    // The last step does not return Avanti: no print of this period means yes, otherwise the user
    // decides.
    const auto stampata = [&] {
        if (!Esiste(db,
                    QStringLiteral("SELECT 1 FROM Dichiarazioni_Stampate WHERE GrupOpe = ? AND Operatore = ? "
                                   "AND AnnoSolare = ? AND Periodo = ? AND CodDiret = ? AND AnnGest = ? "
                                   "AND NumPratica = ?"),
                    {ctx.GrupOpe, operatore, ctx.AnnoSolare, ctx.Periodo, direttiva, ctx.AnnGest,
                     ctx.NumPratica})) {
            return Passo::Si;
        }
        const platform::Risposta risposta = ctx.messaggi.Mostra(
            QStringLiteral("Per i parametri selezionati risulta essere già stata prodotta una stampa.") +
                FineRiga + QStringLiteral("Procedere comunque?"),
            QStringLiteral("Informazioni"), platform::Icona::Nessuna, platform::Pulsanti::OkAnnulla);
        return risposta == platform::Risposta::Ok ? Passo::Si : Passo::No;
    };

    // Each lambda has a type of its own; wrapping them in std::function gives the list one element
    // type.
    for (const std::function<Passo()>& passo :
         {std::function<Passo()>(quote), std::function<Passo()>(trasmessa),
          std::function<Passo()>(successiva), std::function<Passo()>(stampata)}) {
        // In debug mode a failed step is tried once more; then the answer is No.
        const int tentativi = ctx.ModalitaDebug() ? 2 : 1;
        // The separate flag tells a step that answered No from one that threw before answering.
        Passo esito = Passo::No;
        bool riuscito = false;
        // Stops at the first try that completes. Each failed try shows its own message, so debug
        // mode can show two.
        for (int tentativo = 0; tentativo < tentativi && !riuscito; ++tentativo) {
            try {
                esito = passo();
                riuscito = true;
            } catch (const platform::Errore&) {
                ctx.messaggi.Mostra(
                    QStringLiteral("Errore durante la verifica dei periodi stampati e trasmessi"),
                    QStringLiteral("VerificaPeriodoStampabile"));
            }
        }
        // A step that could not be carried out refuses the print, and the steps after it are
        // skipped.
        if (!riuscito) {
            return false;
        }
        if (esito != Passo::Avanti) {
            return esito == Passo::Si;
        }
    }
    return true;
}

// Gives the number of periods in a year, which is also the number of the last one. The label must
// match exactly, including the space before the colon; any other label gives 0.
int UltimoPeriodoAnno(const QString& etichettaPeriodo)
{
    if (etichettaPeriodo == QLatin1String("Semestre Solare :")) {
        return 2;
    }
    if (etichettaPeriodo == QLatin1String("Quadrimestre Solare :")) {
        return 3;
    }
    if (etichettaPeriodo == QLatin1String("Trimestre Solare :")) {
        return 4;
    }
    if (etichettaPeriodo == QLatin1String("Bimestre Solare :")) {
        return 6;
    }
    return 0;
}

// Tells whether anno and periodo come right after the reference. With "Trimestre Solare :", 2012/4
// is followed by 2013/1 and 2012/2 by 2012/3; a gap, a repeat or a step back gives false.
bool PeriodoSegue(const QString& etichettaPeriodo, const QString& annoRiferimento,
                  const QString& periodoRiferimento, const QString& anno, const QString& periodo)
{
    const int ultimo = UltimoPeriodoAnno(etichettaPeriodo);
    // Without a known number of periods the order cannot be judged, so any period is accepted.
    if (ultimo == 0) {
        return true;
    }
    const int riferimento = periodoRiferimento.trimmed().toInt();
    if (riferimento == ultimo) {
        return periodo.trimmed().toInt() == 1 &&
               anno == QString::number(annoRiferimento.trimmed().toInt() + 1);
    }
    // Inside a year the comparison is on text: after period 2, periodo must read exactly "3".
    return anno == annoRiferimento && periodo == QString::number(riferimento + 1);
}

// Compares the current period with the earliest one listed for the directive and its year, which
// the ordering and LIMIT 1 pick out. With no row, or with periods other than quarters, the answer
// is false.
bool QuestionarioAbilitato(platform::Contesto& ctx)
{
    platform::Istruzione riga(
        *ctx.DatabaseAperto, QStringLiteral("SELECT AnnoSolare, Periodo FROM Periodo_Compilazione_QuestAPL "
                                            "WHERE CodDiret = ? AND AnnGest = ? ORDER BY AnnoSolare, Periodo "
                                            "LIMIT 1"));
    riga.LegaTutti({Numero(ctx.CodDiret), ctx.AnnGest});
    if (!riga.Avanza()) {
        return false;
    }
    return ctx.EtichettaPeriodo == QLatin1String("Trimestre Solare :") && riga.Testo(0) == ctx.AnnoSolare &&
           riga.Testo(1) == ctx.Periodo;
}

// Checks the current period against the transmitted ones, oldest first. With quarters 1, 2 and 3
// of 2012 transmitted, quarter 4 is compared with 3 and gives true; quarter 2, itself in the list,
// is compared with 1 and gives true; quarter 1 gives false.
bool VerificaTrasmissioniPeriodo(platform::Contesto& ctx)
{
    platform::Istruzione righe(*ctx.DatabaseAperto,
                               QStringLiteral("SELECT AnnoSolare, Periodo FROM Dichiarazioni_Trasmesse "
                                              "WHERE GrupOpe = ? AND Operatore = ? AND AnnGest = ? "
                                              "AND NumPratica = ? ORDER BY AnnoSolare, Periodo"));
    righe.LegaTutti({ctx.GrupOpe, Numero(ctx.Operatore), ctx.AnnGest, ctx.NumPratica});
    std::vector<std::pair<QString, QString>> trasmessi;
    while (righe.Avanza()) {
        trasmessi.emplace_back(righe.Testo(0), righe.Testo(1));
    }
    if (trasmessi.empty()) {
        return false;
    }
    // The latest transmission is the reference unless the loop finds the current period in the
    // list and moves to the one before it.
    std::size_t riferimento = trasmessi.size() - 1;
    if (trasmessi.size() > 1) {
        for (std::size_t i = 0; i < trasmessi.size(); ++i) {
            if (trasmessi[i].first == ctx.AnnoSolare && trasmessi[i].second == ctx.Periodo) {
                // The first transmitted period has no period before it.
                if (i == 0) {
                    return false;
                }
                riferimento = i - 1;
                break;
            }
        }
    }
    return PeriodoSegue(ctx.EtichettaPeriodo, trasmessi[riferimento].first, trasmessi[riferimento].second,
                        ctx.AnnoSolare, ctx.Periodo);
}

// Both counts use the same subquery, so they cover the same activities. Three activities with two
// confirmed give false.
bool AttivitaTutteConfermate(platform::Contesto& ctx)
{
    platform::Database& db = *ctx.DatabaseAperto;
    const QString attivita = QStringLiteral("SELECT IdAttivita FROM Corsi") + CondizionePratica;
    const QVariantList chiave = ChiavePratica(ctx);
    const qint64 progetti =
        db.ValoreScalare(QStringLiteral("SELECT count(*) FROM (") + attivita + QLatin1Char(')'), chiave)
            .toLongLong();
    // The marks for period and year come before the subquery's, so their values precede the key.
    const qint64 confermate =
        db.ValoreScalare(QStringLiteral("SELECT count(*) FROM Conferma_Dichiarazioni WHERE Periodo = ? "
                                        "AND AnnoSolare = ? AND IdAttivita IN (") +
                             attivita + QLatin1Char(')'),
                         QVariantList{ctx.Periodo, ctx.AnnoSolare} + chiave)
            .toLongLong();
    // A project without activities is not confirmed: without the first test, 0 >= 0 would pass.
    return progetti > 0 && confermate >= progetti;
}

// Puts messages around AttivitaTutteConfermate: silent when all is confirmed, otherwise false
// after a message. The caller gets the same false for missing confirmations and for a failed
// query; only the text shown differs.
bool VerificaDichiarazTuttiProgetti(platform::Contesto& ctx)
{
    try {
        if (AttivitaTutteConfermate(ctx)) {
            return true;
        }
        ctx.messaggi.Mostra(
            QStringLiteral("Per il periodo selezionato NON TUTTE le dichiarazioni sui progetti "
                           "della pratica sono state confermate.") +
                FineRiga + QStringLiteral("Verificare i dati nella sezione 'Dichiarazione Costi'."),
            QStringLiteral("Stampe non effettuabili."), platform::Icona::Critico);
        return false;
    } catch (const platform::Errore&) {
        ctx.messaggi.Mostra(
            QStringLiteral("Errore durante la verifica dele dichiarazioni sui Periodi confermati."),
            QStringLiteral("VerificaDichiarazTuttiProgetti"));
        return false;
    }
}

} // namespace declaration
