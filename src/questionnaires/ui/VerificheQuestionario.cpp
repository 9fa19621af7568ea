// The completeness checks of the semi-annual questionnaire window, in the order of the tabs.
#include "questionnaires/ui/frmQuestionario.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "frame/ui/ControlliCampo.h"
#include "platform/Errore.h"
#include "questionnaires/RegoleGriglia.h"
#include "questionnaires/ui/SchedaRisposte.h"

namespace questionnaires {

namespace {

// The title used when a call to Errore gives none.
const QString kTitolo = QStringLiteral("TORVEXIN");
const QString kDescrizioneCampo = QStringLiteral("Indicare la descrizione del campo");

// The value of the leading numeric part of a text; 0 when there is none.
double Numero(const QString& testo)
{
    // Reads as far as the number goes and ignores the rest: "12abc" gives 12, ".5" gives 0.5, an
    // empty text gives 0. The decimal sign is the point, so "3,5" gives 3.
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch trovato = numero.match(testo);
    // The match includes leading blanks, hence the trim before the conversion.
    return trovato.hasMatch() ? trovato.captured(0).trimmed().toDouble() : 0.0;
}

} // namespace

// The greyed state counts as ticked here, while VerificaNumeroPositivo asks for the fully checked
// state. The cast is not verified at run time, so the name must be that of a check box.
bool frmQuestionario::Spuntato(const QString& nome) const
{
    return static_cast<const QCheckBox*>(Controllo(nome))->checkState() != Qt::Unchecked;
}

QString frmQuestionario::TestoDi(const QString& nome) const
{
    return SchedaRisposte::Testo(Controllo(nome));
}

// The tab is brought forward first, so that the page concerned is in view with the message. Focus
// comes last and only to an enabled control; an empty fuoco leaves it where it is.
void frmQuestionario::Errore(int scheda, const QString& messaggio, const QString& fuoco,
                             const QString& titolo)
{
    SSTab1->setCurrentIndex(scheda);
    // Takes back one level of a wait cursor so that the message is shown with the normal pointer;
    // with none set it does nothing.
    QApplication::restoreOverrideCursor();
    m_ctx.messaggi.Mostra(messaggio, titolo.isEmpty() ? kTitolo : titolo, platform::Icona::Critico);
    if (!fuoco.isEmpty()) {
        if (QWidget* c = Controllo(fuoco); c != nullptr && c->isEnabled()) {
            c->setFocus();
        }
    }
}

// isHidden reports only a frame that was itself hidden, not one lying on a tab in the background.
// The button's handler therefore runs only for a closed frame, and an open one is left alone.
void frmQuestionario::MostraStrumenti()
{
    if (frmStrumenti->isHidden()) {
        cmdVisStrum_Click();
    }
}

// Stops at the first ticked box; an empty list gives true.
bool frmQuestionario::NessunaSpunta(const QStringList& spunte) const
{
    for (const QString& nome : spunte) {
        if (Spuntato(nome)) {
            return false;
        }
    }
    return true;
}

// True means failure, with the message already shown: the opposite sense of the Verifica methods,
// so callers test it without negation. A description of blanks counts as missing.
bool frmQuestionario::DescrizioneMancante(const QString& spunta, const QString& casella, int scheda)
{
    if (Spuntato(spunta) && TestoDi(casella).trimmed().isEmpty()) {
        Errore(scheda, kDescrizioneCampo, casella);
        return true;
    }
    return false;
}

// A box that is not fully checked passes whatever its number says. For a checked one an empty text
// reads as 0 and is refused, as is "0", while "0.5" passes.
bool frmQuestionario::VerificaNumeroPositivo(const QString& casella, const QString& numero, int scheda)
{
    if (static_cast<const QCheckBox*>(Controllo(casella))->checkState() == Qt::Checked &&
        Numero(TestoDi(numero)) <= 0) {
        Errore(scheda, QStringLiteral("Indicare un numero maggiore di zero."), numero);
        return false;
    }
    return true;
}

// Runs whether or not the row is ticked. Empty texts read as 0: 3 women out of 3 people pass, 3
// women with no people given fail.
bool frmQuestionario::VerificaDonne(const QString& persone, const QString& donne)
{
    if (Numero(TestoDi(donne)) > Numero(TestoDi(persone))) {
        Errore(2,
               QStringLiteral(
                   "Il numero delle donne non può superare il numero di persone dichiarato per la voce."),
               donne);
        return false;
    }
    return true;
}

// The women's box has a "d" before the row's last letter: txt3_2i goes with txt3_2di, txt3_7e with
// txt3_7de. The "i" rows and their free description come before the "e" rows, and the first
// failure ends the check, so the user sees one message at a time.
bool frmQuestionario::VerificaDescrizioneAltro()
{
    for (int i = 1; i <= 5; ++i) {
        if (!VerificaDonne(QStringLiteral("txt3_%1i").arg(i), QStringLiteral("txt3_%1di").arg(i))) {
            return false;
        }
    }
    if (DescrizioneMancante(QStringLiteral("ck3_5ai"), QStringLiteral("txt3_5ai"), 2)) {
        return false;
    }
    for (int i = 1; i <= 10; ++i) {
        if (!VerificaDonne(QStringLiteral("txt3_%1e").arg(i), QStringLiteral("txt3_%1de").arg(i))) {
            return false;
        }
    }
    return !DescrizioneMancante(QStringLiteral("ck3_10ae"), QStringLiteral("txt3_10ae"), 2);
}

// True only when every check passes. The first failure shows its message and returns false, so the
// order of the blocks decides which message the user meets first: grid rules, then the tabs from
// left to right.
bool frmQuestionario::VerifRec()
{
    try {
        ModelloObiettivi& modello = grdQuest->Modello();
        // Read once, so that the three grid rules judge the same rows.
        const std::vector<RigaGriglia> righe = modello.Righe();
        // Both rules are evaluated before the loop starts; when both fail, the result of VerifFlag
        // is the one reported.
        for (const EsitoRegola& esito : {VerifFlag(righe), VerificaAltro(righe)}) {
            if (!esito.ok) {
                // The title works as a marker: only a failure with exactly this text clears
                // m_salvataggioRiuscito. Changing the wording in the rules would change this
                // behaviour too.
                if (esito.titolo == QLatin1String("Controllo Errori")) {
                    m_salvataggioRiuscito = false;
                }
                grdQuest->setCurrentIndex(modello.IndiceRiga(esito.riga));
                QApplication::restoreOverrideCursor();
                m_ctx.messaggi.Mostra(esito.messaggio, esito.titolo, platform::Icona::Critico);
                SSTab1->setCurrentIndex(0);
                grdQuest->setFocus();
                return false;
            }
        }
        if (Spuntato(QStringLiteral("ck1_12a")) && TestoDi(QStringLiteral("txt1_1a")).trimmed().isEmpty()) {
            // The tools frame is opened before Errore gives the focus, because a control in a
            // closed frame cannot show it.
            MostraStrumenti();
            Errore(0, kDescrizioneCampo, QStringLiteral("txt1_1a"));
            return false;
        }
        if (const EsitoRegola esito = VerificaDescrizioneSegnaposto(righe); !esito.ok) {
            m_ctx.messaggi.Mostra(esito.messaggio, esito.titolo, platform::Icona::Critico);
            SSTab1->setCurrentIndex(0);
            return false;
        }
        QStringList strumenti;
        for (int i = 1; i <= 11; ++i) {
            strumenti << QStringLiteral("ck1_%1").arg(i);
        }
        strumenti << QStringLiteral("ck1_12a");
        const QString percentuale = TestoDi(QStringLiteral("txt1_2Perc"));
        // One message at most, by priority: no tool ticked, then no percentage, then more than
        // 100. An empty result means that all three passed; "100" is accepted, "100.5" is not.
        const QString passo567 =
            NessunaSpunta(strumenti)
                ? QStringLiteral("E' obbligatorio selezionare almeno una voce di 'Strumenti utilizzati'")
            : percentuale.trimmed().isEmpty()
                ? QStringLiteral("E' obbligatorio indicare la percentuale di realizzazione del progetto")
            : Numero(percentuale) > 100
                ? QStringLiteral("La percentuale di realizzazione del progetto non può superare il 100%")
                : QString();
        if (!passo567.isEmpty()) {
            SSTab1->setCurrentIndex(0);
            MostraStrumenti();
            // The same condition as at the head of the chain picks the focus: the first tool when
            // none is ticked, otherwise the percentage, which both other messages concern.
            Errore(0, passo567,
                   NessunaSpunta(strumenti) ? QStringLiteral("ck1_1") : QStringLiteral("txt1_2Perc"));
            return false;
        }
        if (DescrizioneMancante(QStringLiteral("ck2_4a"), QStringLiteral("txt2_4a"), 1)) {
            return false;
        }
        // In the fourth pair the number is txt2_4; txt2_4a is the description already checked
        // above.
        for (const auto& [spunta, numero] : {std::pair{"ck2_1", "txt2_1"}, std::pair{"ck2_2", "txt2_2"},
                                             std::pair{"ck2_3", "txt2_3"}, std::pair{"ck2_4a", "txt2_4"}}) {
            if (!VerificaNumeroPositivo(QString::fromLatin1(spunta), QString::fromLatin1(numero), 1)) {
                return false;
            }
        }
        const QString domanda = QStringLiteral("E' obbligatorio rispondere alla domanda.");
        auto scelta = [this](const char* nome) {
            return static_cast<QRadioButton*>(Controllo(QString::fromLatin1(nome)))->isChecked();
        };
        // Both buttons can be off, so an unanswered question has to be caught explicitly.
        if (!scelta("opt3_s") && !scelta("opt3_n")) {
            Errore(2, domanda, QStringLiteral("opt3_s"));
            return false;
        }
        if (!VerificaDescrizioneAltro()) {
            return false;
        }
        // A flat list in which each tick box is followed by its number box, 15 pairs in all. The
        // loop below steps by two, so entries must be added in pairs. The last row of each group
        // is added apart because its tick box carries an extra "a": ck3_5ai goes with txt3_5i.
        QStringList linee;
        for (int i = 1; i <= 4; ++i) {
            linee << QStringLiteral("ck3_%1i").arg(i) << QStringLiteral("txt3_%1i").arg(i);
        }
        linee << QStringLiteral("ck3_5ai") << QStringLiteral("txt3_5i");
        for (int i = 1; i <= 9; ++i) {
            linee << QStringLiteral("ck3_%1e").arg(i) << QStringLiteral("txt3_%1e").arg(i);
        }
        linee << QStringLiteral("ck3_10ae") << QStringLiteral("txt3_10e");
        for (int i = 0; i < linee.size(); i += 2) {
            if (!VerificaNumeroPositivo(linee[i], linee[i + 1], 2)) {
                return false;
            }
        }
        if (NessunaSpunta({"ck4_1p", "ck4_2p", "ck4_3p", "ck4_4p", "ck4_5p", "ck4_6ap"})) {
            Errore(3,
                   QStringLiteral("E' obbligatorio selezionare almeno una voce di 'Attività di promozione'"),
                   QStringLiteral("ck4_1p"));
            return false;
        }
        if (NessunaSpunta({"ck4_1s", "ck4_2s", "ck4_3s", "ck4_4s", "ck4_5s", "ck4_6as"})) {
            Errore(3, QStringLiteral("E' obbligatorio selezionare almeno una voce di 'Strumenti utilizzati'"),
                   QStringLiteral("ck4_1s"));
            return false;
        }
        // The second description is looked at only if the first is in order, so two messages never
        // follow each other.
        if (DescrizioneMancante(QStringLiteral("ck4_6ap"), QStringLiteral("txt4_1ap"), 3) ||
            DescrizioneMancante(QStringLiteral("ck4_6as"), QStringLiteral("txt4_1as"), 3)) {
            return false;
        }
        if (!scelta("opt5_s") && !scelta("opt5_n")) {
            Errore(4, domanda, QStringLiteral("opt5_s"));
            return false;
        }
        // The description is asked only with the answer "no". The helper receives the control but
        // no tab, so the tab and the focus are set here.
        if (scelta("opt5_n") &&
            !frame::VerificaCampoObbligatorio(m_ctx, Controllo(QStringLiteral("txt5_1Modif")),
                                              QStringLiteral("Indicare una descrizione."))) {
            SSTab1->setCurrentIndex(4);
            Controllo(QStringLiteral("txt5_1Modif"))->setFocus();
            return false;
        }
        if (NessunaSpunta({"ck5_1", "ck5_2", "ck5_2a"})) {
            Errore(4, QStringLiteral("E' obbligatorio selezionare almeno una voce di 'Modalità di verifica'"),
                   QStringLiteral("ck5_1"));
            return false;
        }
        // Asked whatever the answers above.
        if (!frame::ControllaCampoObbligatorio(m_ctx.messaggi, Controllo(QStringLiteral("txt5_3NPers")),
                                               QStringLiteral("Indicare un numero."))) {
            SSTab1->setCurrentIndex(4);
            Controllo(QStringLiteral("txt5_3NPers"))->setFocus();
            return false;
        }
        // The last two descriptions lie on different tabs; ck6_10a is the one item checked on tab
        // 5.
        return !DescrizioneMancante(QStringLiteral("ck5_2a"), QStringLiteral("txt5_2a"), 4) &&
               !DescrizioneMancante(QStringLiteral("ck6_10a"), QStringLiteral("txt6_1a"), 5);
    } catch (const platform::Errore& errore) {
        // An error while checking becomes a message and a false result, so the caller sees it as a
        // failed check and not as an exception.
        QApplication::restoreOverrideCursor();
        m_ctx.messaggi.Mostra(QStringLiteral("Errore in VerifRec - ") + platform::NumeroEDescrizione(errore),
                              QString(), platform::Icona::Critico);
        return false;
    }
}

} // namespace questionnaires
