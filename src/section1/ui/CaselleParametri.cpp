/*
 * Builds the recipient and service-line boxes of one state and keeps their totals in step with the
 * typed text. Outside state 18, a change in a box, by typing or by Carica, runs through
 * textChanged to the recipients' total, or to the line total and then the grand total. Leaving
 * certain boxes also passes through eventFilter, which checks or rewrites their text. The boxes'
 * text is the only store of the figures, so Leggi and the totals work from what is displayed.
 */
#include "section1/ui/CaselleParametri.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "frame/Formattazione.h"
#include "frame/ui/ControlliCampo.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/FiltroTasti.h"

namespace section1 {

namespace {

// Dynamic property that carries a box's Uscita value from the constructor to eventFilter, so one
// filter serves boxes with different checks.
const char* const ProprietaUscita = "controlloUscita";
const QString FormatoUnitario = QStringLiteral("##,##0.00");

// What leaving a box checks: A a number, B a number with the amount's words, F a number rewritten
// with the pattern.
enum class Uscita
{
    // Must keep the value 0: a box without the property yields an invalid QVariant, whose toInt()
    // is 0.
    Nessuna,
    Numero,
    Importo,
    Formato,
    FormatoSenzaZero
};

QLineEdit* Casella(QWidget* genitore, const QString& nome, bool solaLettura)
{
    auto* casella = frame::Controllo(new QLineEdit(genitore), nome);
    casella->setReadOnly(solaLettura);
    casella->setAlignment(Qt::AlignRight);
    // Wide enough for an eight-digit amount with separators and decimals in the box's own font,
    // plus 12 pixels of margin.
    casella->setMinimumWidth(casella->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000,00")) + 12);
    return casella;
}

} // namespace

// State 18 gets display-only boxes, state 40 its own set of leaving checks, and other values the
// last branch. The state number also ends each control name: the first line's hours in state 40
// are "txtS1Ore40".
CaselleParametri::CaselleParametri(int stato, const std::array<QString, 5>& didascalie, platform::Messaggi& messaggi,
                                   QWidget* genitore)
    : QObject(genitore), m_stato(stato), m_messaggi(messaggi)
{
    const QString s = QString::number(stato);
    const bool approvato = stato == 18;
    frameDestinatari = frame::Controllo(new QGroupBox(genitore), QStringLiteral("frameDestinatari") + s);
    auto* destinatari = new QGridLayout(frameDestinatari);
    txtF1M = Casella(frameDestinatari, QStringLiteral("txtF1M") + s, approvato);
    txtF1F = Casella(frameDestinatari, QStringLiteral("txtF1F") + s, approvato);
    txtF1MF = Casella(frameDestinatari, QStringLiteral("txtF1MF") + s, true);
    destinatari->addWidget(new QLabel(QStringLiteral("Maschi")), 0, 0);
    destinatari->addWidget(txtF1M, 0, 1);
    destinatari->addWidget(new QLabel(QStringLiteral("Femmine")), 1, 0);
    destinatari->addWidget(txtF1F, 1, 1);
    destinatari->addWidget(new QLabel(QStringLiteral("Destinatari Tot.")), 2, 0);
    destinatari->addWidget(txtF1MF, 2, 1);
    // The empty fourth row takes the spare height, which keeps the three rows together at the top.
    destinatari->setRowStretch(3, 1);

    frameParametri = frame::Controllo(new QGroupBox(genitore), QStringLiteral("frameParametri") + s);
    auto* parametri = new QGridLayout(frameParametri);
    parametri->addWidget(new QLabel(QStringLiteral("ore/mesi")), 0, 1);
    parametri->addWidget(new QLabel(QStringLiteral("Importo Unitario")), 0, 2);
    parametri->addWidget(new QLabel(QStringLiteral("Importo Totale")), 0, 3);
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        txtOre[i] = Casella(frameParametri, QStringLiteral("txtS%1Ore%2").arg(n, s), approvato);
        // Unit amounts start read-only in every state, while the hours do so only in state 18.
        txtImpUnit[i] = Casella(frameParametri, QStringLiteral("txtS%1ImpUnit%2").arg(n, s), true);
        txtImpTot[i] = Casella(frameParametri, QStringLiteral("txtS%1ImpTot%2").arg(n, s), true);
        parametri->addWidget(new QLabel(didascalie[i]), i + 1, 0);
        parametri->addWidget(txtOre[i], i + 1, 1);
        parametri->addWidget(txtImpUnit[i], i + 1, 2);
        parametri->addWidget(txtImpTot[i], i + 1, 3);
    }
    txtTotServizi = Casella(frameParametri, QStringLiteral("txtTotServizi") + s, true);
    parametri->addWidget(new QLabel(QStringLiteral("Totale:")), 6, 2, Qt::AlignRight);
    parametri->addWidget(txtTotServizi, 6, 3);
    if (approvato) {
        return; // the approved boxes are display only and have no handlers
    }

    using frame::TipoFiltro;
    frame::InstallaFiltroTasti(txtF1M, messaggi, TipoFiltro::Intero);
    frame::InstallaFiltroTasti(txtF1F, messaggi, TipoFiltro::Intero);
    connect(txtF1M, &QLineEdit::textChanged, this, &CaselleParametri::CalcolaTotaleDestinatari);
    connect(txtF1F, &QLineEdit::textChanged, this, &CaselleParametri::CalcolaTotaleDestinatari);
    for (int i = 0; i < 5; ++i) {
        connect(txtOre[i], &QLineEdit::textChanged, this, [this, i] { CalcolaTotaleLinea(i); });
        connect(txtImpUnit[i], &QLineEdit::textChanged, this, [this, i] { CalcolaTotaleLinea(i); });
        // In state 60 the hours of all five lines take the integer filter; otherwise only the
        // first three do. The last two unit amounts likewise have a key filter only in state 60.
        if (stato == 60 || i < 3) {
            frame::InstallaFiltroTasti(txtOre[i], messaggi, TipoFiltro::Intero);
        }
        if (i < 3) {
            frame::InstallaFiltroTasti(txtImpUnit[i], messaggi, TipoFiltro::Numerico);
        } else if (stato == 60) {
            frame::InstallaFiltroTasti(txtImpUnit[i], messaggi, TipoFiltro::Intero);
        }
    }
    // Sets the property before installing the filter, because eventFilter chooses its check from
    // it.
    const auto uscita = [this](QLineEdit* casella, Uscita controllo) {
        casella->setProperty(ProprietaUscita, static_cast<int>(controllo));
        casella->installEventFilter(this);
    };
    if (stato == 40) {
        // The hours of the first two lines are checked on leaving only in this state, and the
        // second line reports a bad number with the amount's message.
        uscita(txtOre[0], Uscita::Numero);
        uscita(txtOre[1], Uscita::Importo);
        for (int i = 0; i < 3; ++i) {
            uscita(txtImpUnit[i], Uscita::Formato);
        }
    } else {
        uscita(txtImpUnit[0], Uscita::Formato);
        uscita(txtImpUnit[1], Uscita::Formato);
        uscita(txtImpUnit[2], Uscita::FormatoSenzaZero);
    }
}

// Acts only when the user leaves a box that isn't empty, so clearing it is the way out of a
// refused value. The event always goes on to the base class. Focus is given back through a zero
// timer because the focus change is still under way here.
bool CaselleParametri::eventFilter(QObject* oggetto, QEvent* evento)
{
    auto* casella = qobject_cast<QLineEdit*>(oggetto);
    if (casella && frame::UscitaDellUtente(evento) && !casella->text().isEmpty()) {
        const auto controllo = static_cast<Uscita>(casella->property(ProprietaUscita).toInt());
        const bool numero = EUnNumero(casella->text());
        if (numero && (controllo == Uscita::Formato || controllo == Uscita::FormatoSenzaZero)) {
            // Rewriting the text can fire textChanged, which recomputes the line from the
            // formatted figure.
            casella->setText(frame::FormattaImporto(
                NumeroCasella(casella->text()),
                controllo == Uscita::Formato ? FormatoUnitario : QStringLiteral("###,###.00")));
        } else if (!numero && controllo != Uscita::Nessuna) {
            if (controllo == Uscita::Importo) {
                m_messaggi.Mostra(QStringLiteral("Formato dell'importo non valido"), QStringLiteral("Importo in Euro"),
                                  platform::Icona::Critico);
            } else {
                m_messaggi.Mostra(MessaggioFormatoNumerico, TitoloControlloParametri, platform::Icona::Critico);
            }
            // The box keeps the focus until it holds a number or is emptied.
            QTimer::singleShot(0, casella, [casella] { casella->setFocus(); });
        }
    }
    return QObject::eventFilter(oggetto, evento);
}

// Without a SpeseIter row the recipient boxes keep their text, whereas a missing service line
// empties its boxes. Lines from linee onwards are left alone but still count in the grand total.
// With linee above 5, at() throws.
void CaselleParametri::Carica(const ParametriStato& parametri, int linee)
{
    if (parametri.spesaIter) {
        txtF1M->setText(frame::TestoNumeroMacchina(parametri.maschi));
        txtF1F->setText(frame::TestoNumeroMacchina(parametri.femmine));
    }
    for (int i = 0; i < linee; ++i) {
        const auto& linea = parametri.linee.at(static_cast<size_t>(i));
        txtOre[i]->setText(linea ? frame::TestoNumeroMacchina(linea->ore) : QString());
        txtImpUnit[i]->setText(linea ? frame::FormattaImporto(linea->unitario, FormatoUnitario) : QString());
    }
    // Needed even with the signals connected: setText emits nothing when the text is unchanged,
    // and state 18 has no connections.
    CalcolaTotaleServizi();
}

// Returns the raw text of all five lines without converting or checking it;
// VerificaParametriDigitati judges the figures.
ParametriDigitati CaselleParametri::Leggi() const
{
    ParametriDigitati p;
    p.maschi = txtF1M->text();
    p.femmine = txtF1F->text();
    for (int i = 0; i < 5; ++i) {
        p.ore[i] = txtOre[i]->text();
        p.unitario[i] = txtImpUnit[i]->text();
    }
    return p;
}

// Stops typing only, so Carica can still fill the boxes afterwards. Nothing here unlocks them
// again, and linee must not exceed 5.
void CaselleParametri::Blocca(int linee)
{
    txtF1M->setReadOnly(true);
    txtF1F->setReadOnly(true);
    txtF1MF->setReadOnly(true);
    for (int i = 0; i < linee; ++i) {
        txtOre[i]->setReadOnly(true);
        txtImpUnit[i]->setReadOnly(true);
        txtImpTot[i]->setReadOnly(true);
    }
}

std::array<double, 5> CaselleParametri::TotaliLinee() const
{
    std::array<double, 5> totali{};
    for (int i = 0; i < 5; ++i) {
        // Parsed from the displayed total, so the value has the precision of that text, not of a
        // fresh multiplication.
        totali[i] = NumeroCasella(txtImpTot[i]->text());
    }
    return totali;
}

void CaselleParametri::CalcolaTotaleDestinatari()
{
    txtF1MF->setText(TotaleDestinatari(txtF1M->text(), txtF1F->text()));
}

void CaselleParametri::CalcolaTotaleLinea(int linea)
{
    txtImpTot[linea]->setText(TotaleLinea(txtOre[linea]->text(), txtImpUnit[linea]->text()));
    // Must follow the line's own update, since the grand total reads the text just written; the
    // line totals have no signal of their own.
    CalcolaTotaleServizi();
}

void CaselleParametri::CalcolaTotaleServizi()
{
    std::array<QString, 5> totali;
    for (int i = 0; i < 5; ++i) {
        totali[i] = txtImpTot[i]->text();
    }
    txtTotServizi->setText(TotaleServizi(totali));
}

} // namespace section1
