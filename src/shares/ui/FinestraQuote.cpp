/*
 * Builds the controls the share windows have in common and runs their keys, amount box, questions
 * and messages, as free functions that keep no state between calls. The Crea functions hand back
 * structs of plain pointers: the widgets belong to the parent they are built on, while the button
 * rows are layouts that the caller still has to place. A command passes through EseguiComando,
 * which turns a refusal or a platform::Errore into a message and a bool, so the caller only
 * decides whether to go on.
 */
#include "shares/ui/FinestraQuote.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"
#include "platform/Messaggi.h"

namespace shares {

using frame::Controllo;

namespace {

QPushButton* Pulsante(const QString& testo, QWidget* genitore, const QString& nome)
{
    auto* pulsante = Controllo(new QPushButton(testo, genitore), nome);
    // In a QDialog push buttons are auto-default, so Enter typed in a field could press one of
    // them; turning that off leaves Enter without a command to start.
    pulsante->setAutoDefault(false);
    return pulsante;
}

} // namespace

CriteriQuote CreaCriteri(QWidget* finestra, const QString& testoAnno,
                         const std::function<QLabel*(QWidget*, const QString&)>& valore)
{
    CriteriQuote c;
    c.riquadro =
        Controllo(new QGroupBox(QStringLiteral(" Criteri Selezionati "), finestra), QStringLiteral("Frame1"));
    c.lblDirettiva = valore(c.riquadro, QStringLiteral("lblDirettiva"));
    c.lblAnnoGestione = valore(c.riquadro, QStringLiteral("lblAnnoGestione"));
    c.lblNumPratica = valore(c.riquadro, QStringLiteral("lblNumPratica"));
    c.lblNumDetermina = valore(c.riquadro, QStringLiteral("lblNumDetermina"));
    c.lblDataDetermina = valore(c.riquadro, QStringLiteral("lblDataDetermina"));
    c.griglia = new QGridLayout(c.riquadro);
    // The two lists are read by the same index, so their order and length must agree: i = 2 puts
    // "N. pratica" in row 0, column 2 and lblNumPratica right below it in row 1.
    const QStringList etichette = {QStringLiteral("Dirett./ Bando"), testoAnno, QStringLiteral("N. pratica"),
                                   QStringLiteral("N. determina"), QStringLiteral("del")};
    const QList<QLabel*> valori = {c.lblDirettiva, c.lblAnnoGestione, c.lblNumPratica, c.lblNumDetermina,
                                   c.lblDataDetermina};
    for (int i = 0; i < valori.size(); ++i) {
        c.griglia->addWidget(new QLabel(etichette.at(i), c.riquadro), 0, i);
        c.griglia->addWidget(valori.at(i), 1, i);
    }
    return c;
}

void MostraCriteri(const platform::Contesto& ctx, const CriteriQuote& criteri)
{
    criteri.lblAnnoGestione->setText(ctx.AnnGest);
    criteri.lblDirettiva->setText(ctx.CodDiret.trimmed());
    criteri.lblNumPratica->setText(ctx.NumPratica);
    criteri.lblNumDetermina->setText(ctx.NumDetermina);
    criteri.lblDataDetermina->setText(ctx.DataDetermina);
}

BarraQuote CreaBarra(QWidget* genitore)
{
    BarraQuote b;
    b.cmdPrimo = Pulsante(QStringLiteral("<< primo"), genitore, QStringLiteral("cmdPrimo"));
    b.cmdPrecedente = Pulsante(QStringLiteral("< precedente"), genitore, QStringLiteral("cmdPrecedente"));
    b.cmdSuccessivo = Pulsante(QStringLiteral("successivo >"), genitore, QStringLiteral("cmdSuccessivo"));
    b.cmdUltimo = Pulsante(QStringLiteral("ultimo >>"), genitore, QStringLiteral("cmdUltimo"));
    b.lblNumRec = Controllo(new QLabel(TestoContatore(0, 0), genitore), QStringLiteral("lblNumRec"));
    b.lblNumRec->setAlignment(Qt::AlignCenter);
    // Built without a parent, so it takes effect only once the caller adds it to a layout; the
    // buttons and the counter already belong to genitore.
    b.riga = new QHBoxLayout;
    b.riga->addWidget(b.cmdPrimo);
    b.riga->addWidget(b.cmdPrecedente);
    b.riga->addWidget(b.lblNumRec, 1);
    b.riga->addWidget(b.cmdSuccessivo);
    b.riga->addWidget(b.cmdUltimo);
    return b;
}

QString TestoContatore(int posizione, std::size_t numero)
{
    return QString::number(posizione) + QStringLiteral(" di ") + QString::number(numero);
}

ComandiQuote CreaComandi(QWidget* finestra, const QString& testoSalva, OrdineComandi ordine)
{
    // The captions keep their blanks.
    ComandiQuote c;
    c.Cmd_Inserzione =
        Pulsante(QStringLiteral("      Nuova    Quota Parte"), finestra, QStringLiteral("Cmd_Inserzione"));
    c.Cmd_Modifica =
        Pulsante(QStringLiteral("    Modifica Quota Parte"), finestra, QStringLiteral("Cmd_Modifica"));
    // Created in the row's order, which is also the order of the Tab key.
    const auto elimina = [&] {
        c.Cmd_Cancella =
            Pulsante(QStringLiteral("     Elimina  Quota Parte"), finestra, QStringLiteral("Cmd_Cancella"));
    };
    // Just one of the two tests holds for either value of ordine, so Cmd_Cancella is created once.
    // The layout further down branches on the same value; if the two disagreed, Tab would jump
    // back along the row.
    if (ordine == OrdineComandi::EliminaPrimaDiSalva) {
        elimina();
    }
    c.Cmd_Salva = Pulsante(testoSalva, finestra, QStringLiteral("Cmd_Salva"));
    if (ordine == OrdineComandi::SalvaPrimaDiElimina) {
        elimina();
    }
    c.cmd_Annulla = Pulsante(QStringLiteral("Annulla"), finestra, QStringLiteral("cmd_Annulla"));
    c.cmdRiepilogo = Pulsante(QStringLiteral("Riepilogo Costi"), finestra, QStringLiteral("cmdRiepilogo"));
    c.CmdEsci = Pulsante(QStringLiteral("Esci"), finestra, QStringLiteral("CmdEsci"));
    c.cmdAiuto = Controllo(new QToolButton(finestra), QStringLiteral("cmdAiuto"));
    c.cmdAiuto->setIconSize(QSize(24, 24));
    c.cmdAiuto->setIcon(frame::Immagini::Icona(QStringLiteral("imgHelp")));
    c.Panel_Attesa = Controllo(new QLabel(QStringLiteral("Estrazione dati in corso..."), finestra),
                               QStringLiteral("Panel_Attesa"));
    c.Panel_Attesa->setAlignment(Qt::AlignCenter);
    c.Panel_Attesa->setFrameShape(QFrame::Panel);
    c.Panel_Attesa->setFrameShadow(QFrame::Raised);
    c.Panel_Attesa->hide();
    c.Cmd_Salva->setEnabled(false);
    c.cmd_Annulla->setEnabled(false);
    c.comandi = new QHBoxLayout;
    c.comandi->addWidget(c.Cmd_Inserzione);
    c.comandi->addWidget(c.Cmd_Modifica);
    if (ordine == OrdineComandi::EliminaPrimaDiSalva) {
        c.comandi->addWidget(c.Cmd_Cancella);
        c.comandi->addWidget(c.Cmd_Salva);
    } else {
        c.comandi->addWidget(c.Cmd_Salva);
        c.comandi->addWidget(c.Cmd_Cancella);
    }
    c.comandi->addWidget(c.cmd_Annulla);
    c.uscita = new QHBoxLayout;
    c.uscita->addWidget(c.cmdAiuto);
    c.uscita->addStretch();
    c.uscita->addWidget(c.cmdRiepilogo);
    c.uscita->addWidget(c.CmdEsci);
    return c;
}

void SelezionaElemento(QComboBox* elenco, int indice, const std::function<void()>& scelta)
{
    {
        // The blocker ends with this inner block, so the list's signals work again before scelta
        // runs. Without it a slot on the index change would run as well. Calling scelta directly
        // also covers an indice that was already current, for which Qt emits no change.
        const QSignalBlocker blocco(elenco);
        elenco->setCurrentIndex(indice);
    }
    scelta();
}

void RipristinaElemento(QComboBox* elenco, const QString& testo, const std::function<void()>& scelta)
{
    // findText matches the whole text and its case by default, and takes the first of equal items.
    // When the text is gone it returns -1: the list stays as it is and scelta is not run.
    const int indice = elenco->findText(testo);
    if (indice >= 0) {
        SelezionaElemento(elenco, indice, scelta);
    }
}

bool TastoFinestraQuote(const QKeyEvent* evento, const QPushButton* esci, const std::function<void()>& aiuto,
                        const std::function<void()>& uscita)
{
    if (evento->key() == Qt::Key_F1) {
        aiuto();
        return true;
    }
    if (evento->key() == Qt::Key_Escape) {
        // Esc counts as handled even while Esci is disabled, so a caller that stops on true keeps
        // it from the default handling, which in a QDialog would close the window.
        if (esci->isEnabled()) {
            uscita();
        }
        return true;
    }
    return false;
}

bool EventoCasellaImporto(QLineEdit* casella, QEvent* evento, const std::function<void()>& uscita)
{
    if (frame::UscitaDellUtente(evento)) {
        uscita();
    }
    if (evento->type() == QEvent::KeyPress && casella->isReadOnly()) {
        const QString testo = static_cast<QKeyEvent*>(evento)->text();
        // Only printable text is swallowed. Arrow keys carry no text and Ctrl+C carries a control
        // character, so moving and copying still work in a locked box.
        if (!testo.isEmpty() && testo.at(0).isPrint()) {
            return true;
        }
    }
    return false;
}

bool UscitaCasellaImporto(platform::Messaggi& messaggi, QLineEdit* casella)
{
    // An empty or locked box can be left without a check, so a caller cannot take true to mean
    // that an amount was entered.
    if (casella->text().isEmpty() || casella->isReadOnly()) {
        return true;
    }
    if (LeggiImportoQuota(casella->text())) {
        frame::FormattaCasellaImporto(casella, FormatoImportoQuota);
        return true;
    }
    // The text is already refused here; this call only chooses between a message about the range
    // and the general one about the format.
    const QString troppo = frame::VerificaIntervallo(casella->text(), IntervalloImportoQuota());
    messaggi.Mostra(troppo.isEmpty() ? QStringLiteral("Formato dell'importo non valido") : troppo,
                    QStringLiteral("Importo in Euro"), platform::Icona::Critico);
    casella->setFocus();
    return false;
}

void MostraRifiuto(platform::Messaggi& messaggi, QWidget* finestra, const Rifiuto& rifiuto)
{
    messaggi.Mostra(rifiuto.testo, rifiuto.titolo, rifiuto.icona);
    if (!rifiuto.focus.isEmpty()) {
        // findChild looks up the object name among the descendants of the window, so rifiuto.focus
        // must be spelled exactly like it; a name not found leaves the focus where it was.
        if (auto* controllo = finestra->findChild<QWidget*>(rifiuto.focus)) {
            controllo->setFocus();
        }
    }
}

void MostraErroreQuote(platform::Messaggi& messaggi, const platform::Errore& errore)
{
    messaggi.Mostra(platform::TestoErrore(errore), QStringLiteral("Quote Parte"), platform::Icona::Critico);
}

bool EseguiComando(platform::Messaggi& messaggi, QWidget* finestra,
                   const std::function<EsitoVerifica()>& comando)
{
    try {
        // EsitoVerifica tests true when it holds a refusal, so the sense is reversed here: an
        // empty result is success. Only platform::Errore is caught; another exception would pass
        // on to the caller.
        if (const EsitoVerifica rifiuto = comando()) {
            MostraRifiuto(messaggi, finestra, *rifiuto);
            return false;
        }
    } catch (const platform::Errore& errore) {
        MostraErroreQuote(messaggi, errore);
        return false;
    }
    return true;
}

bool ConfermaAnnullamento(platform::Contesto& ctx)
{
    // The || stops at the picker's outcome, so the question is not even shown then. EsitoDialogo
    // is read and left unchanged.
    return ctx.EsitoDialogo == EsitoAnnulla ||
           ctx.messaggi.Mostra(QStringLiteral("Confermi l'annullamento dell'operazione?"),
                               QStringLiteral("Quote Parte"), platform::Icona::Nessuna,
                               platform::Pulsanti::SiNo) == platform::Risposta::Si;
}

bool ConfermaCancellazione(platform::Messaggi& messaggi)
{
    return messaggi.Mostra(QStringLiteral("Confermi cancellazione ?"), QStringLiteral("Cancella Quota Parte"),
                           platform::Icona::Nessuna, platform::Pulsanti::SiNo) == platform::Risposta::Si;
}

void AvvisaNessunaVoce(platform::Messaggi& messaggi)
{
    messaggi.Mostra(
        QStringLiteral("Nessuna voce di costo selezionata: non è possibile registrare quote parte."),
        QStringLiteral("Quote Parte"), platform::Icona::Informazione);
}

} // namespace shares
