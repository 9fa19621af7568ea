/*
 * Builds two modal diaries of what has been transmitted for the current project. One shows a
 * single count, the other a grid with a row per transmission. Both constructors take the same
 * path: they build the shared criteria frame from the context, copy its label pointers into their
 * public fields, lay out the controls and read the data last. A platform::Errore from that read is
 * shown as a message and the window still opens, with placeholders or with a grid that holds only
 * its header.
 */
#include "declaration/ui/DiariTrasmissioni.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "declaration/Diari.h"
#include "frame/RoutineComuni.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/Immagini.h"
#include "platform/Errore.h"

namespace declaration {

using frame::Controllo;

namespace {

// Carries the three value labels from CostruisciCriteri back to the constructor. It owns nothing,
// since the labels are children of the group box.
struct Criteri
{
    QLabel* direttiva;
    QLabel* annoGestione;
    QLabel* numPratica;
};

// The criteria frame both diaries share, filled from the current selection.
QGroupBox* CostruisciCriteri(QWidget* finestra, const platform::Contesto& ctx, Criteri& criteri)
{
    auto* riquadro = Controllo(new QGroupBox(finestra), QStringLiteral("fraCriteri"));
    auto* griglia = new QGridLayout(riquadro);
    // Each row pairs a caption with the address of the pointer to fill, so one loop can both
    // create the label and hand it back. The names in nomi are matched by position, so the two
    // arrays must keep the same order and length.
    const std::pair<const char*, QLabel**> righe[] = {{"Direttiva", &criteri.direttiva},
                                                      {"Anno gestione", &criteri.annoGestione},
                                                      {"Num. Pratica", &criteri.numPratica}};
    const char* nomi[] = {"lblDirettiva", "lblAnnoGestione", "lblNumPratica"};
    int colonna = 0;
    for (const auto& [didascalia, valore] : righe) {
        // Captions go in grid row 0 and values right below them in row 1, so "Anno gestione" and
        // its value share column 1.
        griglia->addWidget(new QLabel(QString::fromUtf8(didascalia), riquadro), 0, colonna);
        *valore = Controllo(new QLabel(QStringLiteral("XXXX"), riquadro), QString::fromLatin1(nomi[colonna]));
        (*valore)->setFrameShape(QFrame::Panel);
        (*valore)->setFrameShadow(QFrame::Sunken);
        griglia->addWidget(*valore, 1, colonna);
        ++colonna;
    }
    criteri.annoGestione->setText(frame::TraSpazi(ctx.AnnGest));
    criteri.numPratica->setText(frame::TraSpazi(ctx.NumPratica));
    // The code passes through a number, which drops blanks and leading zeros: " 007 " becomes "7".
    // Text that is not a number gives 0.
    criteri.direttiva->setText(frame::TraSpazi(QString::number(ctx.CodDiret.trimmed().toLongLong())));
    return riquadro;
}

// Both diaries close through accept, the only result this button gives.
QPushButton* PulsanteEsci(QDialog* finestra)
{
    auto* esci = Controllo(new QPushButton(QStringLiteral("Esci"), finestra), QStringLiteral("CmdEsci"));
    esci->setIcon(frame::Immagini::Icona(QStringLiteral("imgExit")));
    QObject::connect(esci, &QPushButton::clicked, finestra, &QDialog::accept);
    return esci;
}

} // namespace

frmDiarioTrasm::frmDiarioTrasm(platform::Contesto& ctx, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDiarioTrasm"));
    setWindowTitle(QStringLiteral("Diario delle trasmissioni"));
    // Zeroed first, then filled by CostruisciCriteri. The struct ends with the constructor, while
    // the labels live on in the frame.
    Criteri criteri{};
    auto* riquadro = CostruisciCriteri(this, ctx, criteri);
    lblDirettiva = criteri.direttiva;
    lblAnnoGestione = criteri.annoGestione;
    lblNumPratica = criteri.numPratica;
    lblNTrasm = Controllo(new QLabel(QStringLiteral("__ Trasmissioni effettuate"), this),
                          QStringLiteral("lblNTrasm"));
    lblNTrasm2 = Controllo(new QLabel(QStringLiteral("00"), this), QStringLiteral("lblNTrasm2"));
    QFont grande = lblNTrasm2->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 2);
    lblNTrasm2->setFont(grande);
    CmdEsci = PulsanteEsci(this);
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(riquadro);
    principale->addWidget(lblNTrasm2, 0, Qt::AlignHCenter);
    principale->addWidget(lblNTrasm, 0, Qt::AlignHCenter);
    principale->addWidget(CmdEsci, 0, Qt::AlignRight);

    try {
        // The count is read before either label is changed, so a failed read leaves "__
        // Trasmissioni effettuate" and "00" on screen.
        const qint64 numero = NumeroTrasmissioniRendiconto(ctx);
        lblNTrasm->setText(TestoTrasmissioniEffettuate(numero));
        lblNTrasm2->setText(CifreTrasmissioni(numero));
    } catch (const platform::Errore& errore) {
        ctx.messaggi.Mostra(errore.Descrizione(), QString(), platform::Icona::Critico);
    }
}

DiarioTrasmDichiaraz::DiarioTrasmDichiaraz(platform::Contesto& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("DiarioTrasmDichiaraz"));
    setWindowTitle(QStringLiteral("Diario Trasmissioni Dichiarazioni"));
    Criteri criteri{};
    auto* riquadro = CostruisciCriteri(this, ctx, criteri);
    lblDirettiva = criteri.direttiva;
    lblAnnoGestione = criteri.annoGestione;
    lblNumPratica = criteri.numPratica;
    lblNTrasm =
        Controllo(new QLabel(QStringLiteral(" Trasmissioni effettuate:"), this), QStringLiteral("lblNTrasm"));
    FlexGrTrasmissioni = Controllo(new QTableWidget(this), QStringLiteral("FlexGrTrasmissioni"));
    FlexGrTrasmissioni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGrTrasmissioni->setSelectionBehavior(QAbstractItemView::SelectRows);
    FlexGrTrasmissioni->verticalHeader()->hide();
    FlexGrTrasmissioni->horizontalHeader()->hide();
    CmdEsci = PulsanteEsci(this);
    auto* principale = new QVBoxLayout(this);
    principale->addWidget(riquadro);
    principale->addWidget(lblNTrasm);
    principale->addWidget(FlexGrTrasmissioni, 1);
    principale->addWidget(CmdEsci, 0, Qt::AlignRight);
    resize(620, 360);
    // Must come after the grid is created and placed, because the load writes straight into it.
    CaricaTrasmissioni();
}

void DiarioTrasmDichiaraz::CaricaTrasmissioni()
{
    // The header is the grid's first row, bold on light yellow, as the column widths in twips.
    const QStringList intestazione = {QString(),
                                      QStringLiteral("Anno Solare"),
                                      QStringLiteral("Periodo "),
                                      QStringLiteral("Tipo "),
                                      QStringLiteral("Descrizione     "),
                                      QStringLiteral("Data     "),
                                      QStringLiteral("Num. Trasm")};
    // One width for each heading above, in the same order. The loop at the end indexes this array
    // by column, so a new column needs an entry in both.
    const int larghezze[] = {0, 1200, 850, 800, 3000, 1200, 1200};
    FlexGrTrasmissioni->clear();
    FlexGrTrasmissioni->setColumnCount(static_cast<int>(intestazione.size()));
    // Only the header row exists until the read succeeds, so an error leaves no blank data rows
    // behind.
    FlexGrTrasmissioni->setRowCount(1);
    for (int colonna = 0; colonna < intestazione.size(); ++colonna) {
        auto* cella = new QTableWidgetItem(intestazione.at(colonna));
        cella->setTextAlignment(Qt::AlignCenter);
        // Column 0 is left plain because it is hidden at the end.
        if (colonna > 0) {
            QFont grassetto = cella->font();
            grassetto.setBold(true);
            cella->setFont(grassetto);
            cella->setBackground(QColor(255, 255, 192));
        }
        FlexGrTrasmissioni->setItem(0, colonna, cella);
    }
    try {
        const std::vector<TrasmissioneDichiarazione> elenco = TrasmissioniDichiarazioni(m_ctx);
        // The extra row is the header: three transmissions give four grid rows, with the data in
        // rows 1 to 3.
        FlexGrTrasmissioni->setRowCount(static_cast<int>(elenco.size()) + 1);
        int riga = 1;
        for (const TrasmissioneDichiarazione& t : elenco) {
            // The order must follow the headings from column 1 on, as the values are placed purely
            // by position.
            const QString valori[] = {t.annoSolare, t.periodo, t.tipo, t.descrizione, t.data, t.numero};
            int colonna = 1;
            for (const QString& valore : valori) {
                FlexGrTrasmissioni->setItem(riga, colonna++, new QTableWidgetItem(valore));
            }
            ++riga;
        }
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(errore.Descrizione(), QString(), platform::Icona::Critico);
    }
    // Fifteen twips make a pixel at 96 dpi, so 1200 becomes 80 pixels and 850 becomes 57 after
    // rounding. This runs after a failed read too, so the header keeps its layout.
    for (int colonna = 0; colonna < FlexGrTrasmissioni->columnCount(); ++colonna) {
        FlexGrTrasmissioni->setColumnWidth(colonna, static_cast<int>(std::lround(larghezze[colonna] / 15.0)));
    }
    FlexGrTrasmissioni->setColumnHidden(0, true);
}

void DiarioTrasmDichiaraz::keyPressEvent(QKeyEvent* evento)
{
    // F1 is consumed here. Other keys go to QDialog, which keeps its own handling such as Esc to
    // close.
    if (evento->key() == Qt::Key_F1) {
        frame::MostraPercorsoGuida(m_ctx);
        return;
    }
    QDialog::keyPressEvent(evento);
}

} // namespace declaration
