// The completeness checks of the final questionnaire window, in the order of the tabs.
#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>

#include "platform/Errore.h"
#include "questionnaires/RegoleGriglia.h"
#include "questionnaires/SchedaFinale.h"
#include "questionnaires/ui/SchedaRisposte.h"
#include "questionnaires/ui/SchedaRisposteFinale.h"
#include "questionnaires/ui/frmQuestionarioFinale.h"

namespace questionnaires {

namespace {

const QString kTitolo = QStringLiteral("TORVEXIN");
const QString kNumero = QStringLiteral("Indicare un numero.");
const QString kDescrizione = QStringLiteral("Indicare una descrizione.");
const QString kSelezione = QStringLiteral("Effettuare almeno una selezione.");
const QString kRispondere = QStringLiteral("Rispondere alla domanda.");

} // namespace

QString frmQuestionarioFinale::TestoDi(const QString& nome) const
{
    return SchedaRisposte::Testo(Controllo(nome));
}

// An empty fuoco leaves the focus alone, for callers that place it themselves or have no single
// control to point at.
void frmQuestionarioFinale::Errore(int scheda, const QString& messaggio, const QString& fuoco)
{
    SSTab1->setCurrentIndex(scheda);
    QApplication::restoreOverrideCursor();
    m_ctx.messaggi.Mostra(messaggio, kTitolo, platform::Icona::Critico);
    if (!fuoco.isEmpty()) {
        if (QWidget* c = Controllo(fuoco); c != nullptr && c->isEnabled()) {
            c->setFocus();
        }
    }
}

// True means passed. On failure it goes to the tab held in m_ctx.SchedaErrore, so VerifRec must
// set that number before the first call for each tab. The name must belong to an existing control,
// since the pointer is used without a test.
bool frmQuestionarioFinale::Obbligatorio(const QString& casella, const QString& messaggio)
{
    // A closed box passes; a text of blanks counts as filled.
    QWidget* c = Controllo(casella);
    // The combo box is judged by the value that the sheet reports; an invalid one converts to an
    // empty text and so counts as unanswered.
    const QString testo =
        casella == QLatin1String("CmbD1") ? m_scheda->Valori().value(casella).toString() : TestoDi(casella);
    // A box inside a disabled frame is disabled as well, so closing the frame lifts the
    // requirement from all it contains.
    if (!c->isEnabled() || !testo.isEmpty()) {
        return true;
    }
    QApplication::restoreOverrideCursor();
    m_ctx.messaggi.Mostra(messaggio, QStringLiteral("Verifica dati"), platform::Icona::Critico);
    SSTab1->setCurrentIndex(m_ctx.SchedaErrore);
    c->setFocus();
    return false;
}

// elementi is a count, not the last index: 4 tests elements 0 to 3. A greyed box does not count as
// a selection, since Spuntato wants the value exactly 1.
bool frmQuestionarioFinale::NessunaSpunta(const QString& serie, int elementi) const
{
    for (int i = 0; i < elementi; ++i) {
        if (m_scheda->Spuntato(ElementoSerie(serie, i))) {
            return false;
        }
    }
    return true;
}

bool frmQuestionarioFinale::VerifRec()
{
    try {
        // The objective's actions are loaded if they are not yet; the change baseline stays.
        EspandiPrimaRiga();
        // Read after EspandiPrimaRiga, so that the actions it loads are among the rows checked.
        const std::vector<RigaGriglia> righe = grdQuest->Modello().Righe();
        if (const EsitoRegola esito = VerifFlag(righe); !esito.ok) {
            QApplication::restoreOverrideCursor();
            m_ctx.messaggi.Mostra(esito.messaggio, esito.titolo, platform::Icona::Critico);
            SSTab1->setCurrentIndex(0);
            grdQuest->setFocus();
            return false;
        }

        // Obbligatorio opens this tab on failure; the number is raised at the start of each tab's
        // block.
        m_ctx.SchedaErrore = 1;
        // True when the reasons in TxtA1 are due: the box must then be filled, and otherwise it
        // must be empty.
        const bool reale = VerifReal(righe);
        // Not trimmed, unlike the opposite case below: a single blank is unwanted text here, while
        // there it counts as missing.
        if (!reale && !TestoDi(QStringLiteral("TxtA1")).isEmpty()) {
            Errore(
                1,
                QStringLiteral("Descrizione delle motivazioni attiva solo per realizzazione parziali o non "
                               "realizzate."),
                {});
            // The text is removed but the check still fails, so the user has to confirm again;
            // this condition then no longer holds.
            SchedaRisposte::ImpostaTesto(Controllo(QStringLiteral("TxtA1")), QString());
            Controllo(QStringLiteral("TxtA1"))->setFocus();
            return false;
        }
        if (reale && TestoDi(QStringLiteral("TxtA1")).trimmed().isEmpty()) {
            Errore(1,
                   QStringLiteral(
                       "Indicare la descrizione delle motivazioni per le realizzazione parziali o non "
                       "realizzate."),
                   QStringLiteral("TxtA1"));
            return false;
        }
        const QVariant a2 = m_scheda->Risposta(QStringLiteral("OptA2"));
        // Must come before toBool, which gives false for an invalid value and would turn a missing
        // answer into "NO".
        if (!a2.isValid()) {
            Errore(1, kRispondere, {});
            return false;
        }
        // Only a "SI" asks for one of the four ChkA3 boxes and the motivation; with "NO" both are
        // skipped.
        if (a2.toBool()) {
            if (NessunaSpunta(QStringLiteral("ChkA3"), 4)) {
                Errore(1, kSelezione, ElementoSerie(QStringLiteral("ChkA3"), 0));
                return false;
            }
            if (!Obbligatorio(QStringLiteral("TxtA4"), QStringLiteral("Indicare una motivazione."))) {
                return false;
            }
        }

        m_ctx.SchedaErrore = 2;
        if (NessunaSpunta(QStringLiteral("ChkB"), 32)) {
            Errore(2, kSelezione, ElementoSerie(QStringLiteral("ChkB"), 0));
            return false;
        }
        // The ticks are not consulted here: closed boxes pass in Obbligatorio, so a number is
        // asked only where its box is open.
        for (int i = 0; i <= 6; ++i) {
            if (!Obbligatorio(QStringLiteral("txtB_%1").arg(i), kNumero)) {
                return false;
            }
        }
        if (!Obbligatorio(QStringLiteral("txtB_31"), kDescrizione)) {
            return false;
        }

        m_ctx.SchedaErrore = 3;
        if (!Obbligatorio(QStringLiteral("txtC_1"), kDescrizione)) {
            return false;
        }
        // Presence is all that is tested, so a 0 is a valid answer.
        for (const char* nome :
             {"txtC_2m", "txtC_2f", "txtC_3m", "txtC_3f", "txtC_4m", "txtC_4f", "txtC_5"}) {
            if (!Obbligatorio(QLatin1String(nome), kNumero)) {
                return false;
            }
        }

        m_ctx.SchedaErrore = 4;
        if (NessunaSpunta(QStringLiteral("ChkD"), 6)) {
            Errore(4, kSelezione, ElementoSerie(QStringLiteral("ChkD"), 0));
            return false;
        }
        // The combo box is examined only once the description has passed, which keeps it to one
        // message.
        if (!Obbligatorio(QStringLiteral("TxtD_a"), kDescrizione) ||
            !Obbligatorio(QStringLiteral("CmbD1"), QStringLiteral("Indicare una risposta."))) {
            return false;
        }
        // The boxes asked only of the projects of action 3.1: the objective of grid row 1 tells.
        const bool azione31 = grdQuest->Modello().Righe().at(0).codice.left(3) == QLatin1String("3.1");
        // The code is compared by its first three characters, so "3.1.2" qualifies. For other
        // objectives the five boxes are not looked at, even when open and empty.
        if (azione31 &&
            (!Obbligatorio(QStringLiteral("TxtD2_m"), kNumero) ||
             !Obbligatorio(QStringLiteral("TxtD2_f"), kNumero) ||
             !Obbligatorio(QStringLiteral("TxtD2_1"), QStringLiteral("Indicare una motivazione.")) ||
             !Obbligatorio(QStringLiteral("TxtD3"), kNumero) ||
             !Obbligatorio(QStringLiteral("TxtD4"), kNumero))) {
            return false;
        }

        m_ctx.SchedaErrore = 5;
        const QVariant e = m_scheda->Risposta(QStringLiteral("OptE"));
        if (!e.isValid()) {
            Errore(5, kRispondere, {});
            return false;
        }
        if (e.toBool() &&
            !Obbligatorio(QStringLiteral("TxtE"), QStringLiteral("Indicare una breve descrizione."))) {
            return false;
        }
        // Asked whatever the answer to OptE; as the last check, its result is that of the whole
        // method.
        return Obbligatorio(QStringLiteral("TxtG_a"), kDescrizione);
    } catch (const platform::Errore& errore) {
        MostraErrore(QStringLiteral("VerifRec"), errore);
        return false;
    } catch (const std::out_of_range&) {
        // Reached, for one, when the grid has no rows and at(0) throws. It is turned into a
        // platform::Errore so that it is shown like the others and does not leave the method.
        MostraErrore(QStringLiteral("VerifRec"),
                     platform::Errore(platform::Errore::IndiceFuoriIntervallo,
                                      QStringLiteral("Indice non incluso nell'intervallo")));
        return false;
    }
}

} // namespace questionnaires
