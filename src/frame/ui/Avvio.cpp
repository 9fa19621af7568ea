/*
 * Builds the start-up dialog in its constructor: a title, three caption and value rows, a progress
 * bar and a wait panel that starts hidden. Other code then writes straight into the public widget
 * pointers; only the panel's text goes through accessors. F1 reaches the help call both from the
 * keyboard and through the slot.
 */
#include "frame/RoutineComuni.h"
#include "frame/ui/Avvio.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace frame {

namespace {

// The F1 code Form_KeyDown expects. Qt::Key_F1 has another value, so keyPressEvent translates
// before calling the slot.
constexpr int kTastoF1 = 112;

// Takes the name first and the text second, the reverse of the Etichetta in CostruzioneFinestre.h.
// Both are strings, so swapped arguments would still compile.
QLabel* Etichetta(const QString& nome, const QString& testo, QWidget* genitore)
{
    auto* etichetta = new QLabel(testo, genitore);
    etichetta->setObjectName(nome);
    return etichetta;
}

} // namespace

// Every widget gets the dialog or the panel as its parent, so Qt deletes them with the form and
// there is no destructor.
Avvio::Avvio(platform::Contesto& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Avvio"));
    setWindowTitle(QStringLiteral("ORVALDA LAVORO - Avvio"));
    setProperty("ContestoAiuto", ContestoAiuto);

    auto* layout = new QVBoxLayout(this);
    Picture1 = Etichetta(QStringLiteral("Picture1"), QString(), this);
    lblTitolo = Etichetta(QStringLiteral("lblTitolo"), QStringLiteral("PREIMPOSTAZIONE CRITERI"), this);
    QFont titolo = lblTitolo->font();
    titolo.setBold(true);
    titolo.setPointSize(titolo.pointSize() + 4);
    lblTitolo->setFont(titolo);
    lblTitolo->setAlignment(Qt::AlignCenter);
    Label4 = Etichetta(QStringLiteral("Label4"), QStringLiteral("Attendere ...."), this);

    // Made without a parent; addLayout below hands it to the dialog's layout.
    auto* dettagli = new QGridLayout;
    Label2 = Etichetta(QStringLiteral("Label2"), QStringLiteral("file:"), this);
    lblFile = Etichetta(QStringLiteral("lblFile"), QStringLiteral("------"), this);
    Label3 = Etichetta(QStringLiteral("Label3"), QStringLiteral("tabella:"), this);
    lblTabe = Etichetta(QStringLiteral("lblTabe"), QStringLiteral("------"), this);
    Label6 = Etichetta(QStringLiteral("Label6"), QStringLiteral("record   n° :"), this);
    lblNRec = Etichetta(QStringLiteral("lblNRec"), QStringLiteral("------"), this);
    dettagli->addWidget(Label2, 0, 0);
    dettagli->addWidget(lblFile, 0, 1);
    dettagli->addWidget(Label3, 1, 0);
    dettagli->addWidget(lblTabe, 1, 1);
    dettagli->addWidget(Label6, 2, 0);
    dettagli->addWidget(lblNRec, 2, 1);

    pbCaricaDB = new QProgressBar(this);
    pbCaricaDB->setObjectName(QStringLiteral("pbCaricaDB"));

    Panel_Attesa = new QFrame(this);
    Panel_Attesa->setObjectName(QStringLiteral("Panel_Attesa"));
    Panel_Attesa->setFrameShape(QFrame::Panel);
    Panel_Attesa->setFrameShadow(QFrame::Raised);
    auto* attesa = new QVBoxLayout(Panel_Attesa);
    m_testoAttesa = Etichetta(QStringLiteral("lblAttesa"), TestoControlloDati, Panel_Attesa);
    m_testoAttesa->setAlignment(Qt::AlignCenter);
    attesa->addWidget(m_testoAttesa);

    layout->addWidget(Picture1);
    layout->addWidget(lblTitolo);
    layout->addWidget(Label4);
    layout->addLayout(dettagli);
    layout->addWidget(pbCaricaDB);
    layout->addWidget(Panel_Attesa);
    // Hidden explicitly, so that showing the dialog does not bring the panel up with it. While
    // hidden it takes no room in the layout.
    Panel_Attesa->hide();
}

QString Avvio::TestoAttesa() const
{
    return m_testoAttesa->text();
}

void Avvio::ImpostaTestoAttesa(const QString& testo)
{
    m_testoAttesa->setText(testo);
}

void Avvio::Form_KeyDown(int codiceTasto)
{
    if (codiceTasto == kTastoF1) {
        frame::MostraPercorsoGuida(m_ctx);
    }
}

void Avvio::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        Form_KeyDown(kTastoF1);
        return;
    }
    // Other keys keep QDialog's own handling, such as Escape closing the form.
    QDialog::keyPressEvent(evento);
}

} // namespace frame
