/*
 * Lays out a second answer sheet by hand, tab by tab, and moves its values between the controls
 * and a record. VociSchedaFinale() describes the entries: Crea turns one into a widget, Costruisci
 * chooses its place, and Registra files it by name in m_controlli, where the rules and the read
 * and write methods find it. Construction, rules and reset run in that order in the constructor.
 * Yes/no entries differ from the others: they are a pair of radio buttons filed under the entry's
 * name plus "_S" and "_N", so code that handles them has to add the suffix.
 */
#include "questionnaires/ui/SchedaRisposteFinale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "frame/ui/ControlliCampo.h"
#include "frame/ui/FiltroTasti.h"
#include "questionnaires/ui/SchedaRisposte.h"

namespace questionnaires {

namespace {

// With a name, the label becomes "lbl_" plus that name, for instance lbl_TxtA1; without one it
// stays anonymous, as for the explanatory note on the last tab.
QLabel* Domanda(const QString& testo, QWidget* genitore, const QString& nome = {})
{
    auto* etichetta = new QLabel(testo, genitore);
    // Long questions wrap instead of widening the tab.
    etichetta->setWordWrap(true);
    if (!nome.isEmpty()) {
        etichetta->setObjectName(QStringLiteral("lbl_") + nome);
    }
    return etichetta;
}

QLabel* Etichetta(const QString& testo, QWidget* genitore)
{
    return new QLabel(testo, genitore);
}

// Measured in the box's own font, with room for two digits more than the limit: for the length of
// 5 used in Crea, the width of "9999999" plus 12 pixels.
int LarghezzaConteggio(const QWidget* casella, int cifre)
{
    return casella->fontMetrics().horizontalAdvance(QString(cifre + 2, QLatin1Char('9'))) + 12;
}

// A row of widgets left-aligned, the rest of the line empty.
QHBoxLayout* Fila(std::initializer_list<QWidget*> controlli)
{
    auto* fila = new QHBoxLayout;
    for (QWidget* c : controlli) {
        fila->addWidget(c);
    }
    fila->addStretch(1);
    return fila;
}

// Carica selects a choice by searching for its text and Valori returns that text, so the wording
// matters and the position does not.
const QStringList kSceltaD1 = {QStringLiteral("Sì"), QStringLiteral("No"), QStringLiteral("Solo in parte")};

} // namespace

// The rules look up widgets that Costruisci has filed, and Azzera then sets the starting state, so
// these three calls cannot change places. The sheet keeps a reference to messaggi, which has to
// outlive it.
SchedaRisposteFinale::SchedaRisposteFinale(platform::Messaggi& messaggi, QWidget* const (&pagine)[6],
                                           QObject* parent)
    : QObject(parent), m_messaggi(messaggi)
{
    Costruisci(pagine);
    CollegaRegole();
    Azzera();
}

// Names have to be unique: emplace keeps the first widget, and a second one under the same name
// could not be found through Controllo.
void SchedaRisposteFinale::Registra(const QString& nome, QWidget* controllo)
{
    controllo->setObjectName(nome);
    m_controlli.emplace(nome, controllo);
}

// Creates the widget for one entry, files it, and returns what the caller has to place in a
// layout. For a yes/no entry that is the frame around the buttons, not a control that holds the
// value.
QWidget* SchedaRisposteFinale::Crea(const VoceFinale& voce, QWidget* genitore)
{
    QWidget* controllo = nullptr;
    switch (voce.genere) {
    case GenereFinale::Spunta:
        controllo = new QCheckBox(voce.didascalia, genitore);
        break;
    case GenereFinale::SiNo: {
        // The pair stands in a frame of its own, so that its two buttons exclude each other.
        auto* cornice = new QGroupBox(genitore);
        // OptE gets the fixed name Frame1, while another pair takes "fra" plus its own name, so
        // OptA2 gives fraOptA2.
        cornice->setObjectName(voce.nome == QLatin1String("OptE") ? QStringLiteral("Frame1")
                                                                  : QStringLiteral("fra") + voce.nome);
        auto* fila = new QHBoxLayout(cornice);
        // The character at index 1 of the suffix picks the caption. OptA2 yields OptA2_S with "SI"
        // and OptA2_N with "NO", each filed separately.
        for (const char* lato : {"_S", "_N"}) {
            auto* opzione =
                new QRadioButton(lato[1] == 'S' ? QStringLiteral("SI") : QStringLiteral("NO"), cornice);
            Registra(voce.nome + QLatin1String(lato), opzione);
            fila->addWidget(opzione);
        }
        fila->addStretch(1);
        // Maximum keeps the frame from growing wider than its two buttons need.
        cornice->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        // Azzera looks this frame up by name, so it is filed here. The return below skips the
        // common Registra call, which leaves nothing filed under the pair's plain name.
        if (cornice->objectName() == QLatin1String("Frame1")) {
            m_controlli.emplace(cornice->objectName(), cornice);
        }
        return cornice;
    }
    case GenereFinale::Scelta: {
        auto* lista = new QComboBox(genitore);
        // Adding items to an empty combo box makes the first one current; Azzera later sets the
        // index to -1 so that the sheet opens without a choice.
        lista->addItems(kSceltaD1);
        // The longest choice, "Solo in parte", has 13 characters, so 14 leaves it fully visible.
        lista->setMinimumContentsLength(14);
        controllo = lista;
        break;
    }
    default:
        // The remaining kinds are text entries, and multiriga decides between a text area and a
        // single line.
        if (voce.multiriga) {
            auto* casella = new QPlainTextEdit(genitore);
            casella->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Tab moves on to the next control instead of inserting a tab character into the
            // answer.
            casella->setTabChangesFocus(true);
            casella->setFixedHeight(casella->fontMetrics().lineSpacing() * 4 + 12);
            // A text area has no length of its own: the filter keeps it, with or without a rule.
            frame::InstallaFiltroTasti(casella, m_messaggi,
                                       voce.filtro ? frame::TipiFiltro{*voce.filtro} : frame::TipiFiltro{})
                ->ImpostaLunghezzaMassima(voce.lunghezza);
            controllo = casella;
        } else {
            auto* casella = new QLineEdit(genitore);
            casella->setMaxLength(voce.lunghezza);
            // A length of exactly 5 selects the narrow fixed width. An entry with another limit
            // gets a minimum width of 24 letters and may grow.
            if (voce.lunghezza == 5) {
                casella->setFixedWidth(LarghezzaConteggio(casella, voce.lunghezza));
            } else {
                casella->setMinimumWidth(
                    casella->fontMetrics().horizontalAdvance(QString(24, QLatin1Char('x'))));
            }
            // QLineEdit enforces its own maximum length, so a filter is installed only when the
            // entry has a rule.
            if (voce.filtro) {
                frame::InstallaFiltroTasti(casella, m_messaggi, *voce.filtro);
            }
            controllo = casella;
        }
        break;
    }
    // Reached by the kinds that are a single widget; yes/no pairs have already returned.
    Registra(voce.nome, controllo);
    return controllo;
}

// Fills pages 1 to 5 and leaves page 0 untouched. Each of these pages must arrive without a
// layout, because Qt does not replace an existing one. An entry added to the list has to be placed
// here too, since Azzera, Carica and Valori use its control without testing for null.
void SchedaRisposteFinale::Costruisci(QWidget* const (&pagine)[6])
{
    // An index by name into the list. It stores addresses of the entries, so VociSchedaFinale()
    // has to hand out a list that stays in place during this method.
    std::map<QString, const VoceFinale*> voci;
    for (const VoceFinale& voce : VociSchedaFinale()) {
        voci.emplace(voce.nome, &voce);
    }
    // at() throws std::out_of_range for a name that is not in the list, so a misspelt name stops
    // construction instead of leaving a gap on the tab.
    auto crea = [&](const QString& nome, QWidget* genitore) { return Crea(*voci.at(nome), genitore); };
    auto domanda = [&](const QString& nome, QWidget* genitore) {
        return Domanda(voci.at(nome)->didascalia, genitore, nome);
    };

    // Tab 1.
    {
        QWidget* p = pagine[1];
        auto* v = new QVBoxLayout(p);
        v->addWidget(domanda(QStringLiteral("TxtA1"), p));
        v->addWidget(crea(QStringLiteral("TxtA1"), p));
        v->addWidget(domanda(QStringLiteral("OptA2"), p));
        v->addWidget(crea(QStringLiteral("OptA2"), p));
        v->addWidget(Etichetta(QStringLiteral("Se la risposta è SI"), p));
        auto* FrmA3 = new QGroupBox(
            QStringLiteral("Specificate quali modifiche sono state apportate (sono possibili più risposte):"),
            p);
        // The frame is filed like a control because RegolaOptA2 and Azzera reach it by name.
        Registra(QStringLiteral("FrmA3"), FrmA3);
        auto* a3 = new QVBoxLayout(FrmA3);
        for (int i = 0; i < 4; ++i) {
            // The four check boxes are children of the frame, so disabling FrmA3 disables them
            // together.
            a3->addWidget(crea(ElementoSerie(QStringLiteral("ChkA3"), i), FrmA3));
        }
        v->addWidget(FrmA3);
        v->addWidget(domanda(QStringLiteral("TxtA4"), p));
        v->addWidget(crea(QStringLiteral("TxtA4"), p));
        v->addStretch(1);
    }
    // Tab 2: one column of products, the counts and the description beside their boxes. Two
    // columns side by side would need a window wider than most screens at a large font.
    {
        QWidget* p = pagine[2];
        auto* v = new QVBoxLayout(p);
        auto* g = new QGridLayout;
        for (int i = 0; i < 32; ++i) {
            g->addWidget(crea(ElementoSerie(QStringLiteral("ChkB"), i), p), i, 0);
            // Boxes 0 to 6 and 31 have a text box beside them, eight in all; rows 7 to 30 leave
            // column 1 empty. CollegaRegole repeats this selection and has to change with it.
            if (i <= 6 || i == 31) {
                g->addWidget(crea(QStringLiteral("txtB_%1").arg(i), p), i, 1);
            }
        }
        g->setColumnStretch(1, 1);
        v->addLayout(g);
        v->addStretch(1);
    }
    // Tab 3.
    {
        QWidget* p = pagine[3];
        auto* v = new QVBoxLayout(p);
        v->addWidget(domanda(QStringLiteral("txtC_1"), p));
        v->addWidget(crea(QStringLiteral("txtC_1"), p));
        v->addWidget(Etichetta(QStringLiteral("N. persone impiegate:"), p));
        auto* g = new QGridLayout;
        // The second string is the number inside the control names: "2" gives txtC_2m and txtC_2f.
        const char* righe[][2] = {{"Interne all'equipe di lavoro", "2"},
                                  {"Consulenti esterni", "3"},
                                  {"Soggetti istituzionali", "4"}};
        int r = 0;
        for (const auto& riga : righe) {
            g->addWidget(Etichetta(QString::fromUtf8(riga[0]), p), r, 0);
            g->addWidget(Etichetta(QStringLiteral("M:"), p), r, 1);
            g->addWidget(crea(QStringLiteral("txtC_%1m").arg(QLatin1String(riga[1])), p), r, 2);
            g->addWidget(Etichetta(QStringLiteral("F:"), p), r, 3);
            g->addWidget(crea(QStringLiteral("txtC_%1f").arg(QLatin1String(riga[1])), p), r, 4);
            ++r;
        }
        // r is 3 after the loop, so the hours take the line below the three groups, with the box
        // in column 2 under the "M:" counts.
        g->addWidget(Etichetta(QStringLiteral("N. ore impiegate:"), p), r, 0);
        g->addWidget(crea(QStringLiteral("txtC_5"), p), r, 2);
        // Column 5 holds nothing and absorbs the spare width, which keeps the counts on the left.
        g->setColumnStretch(5, 1);
        v->addLayout(g);
        v->addStretch(1);
    }
    // Tab 4.
    {
        QWidget* p = pagine[4];
        auto* v = new QVBoxLayout(p);
        auto* g = new QGridLayout;
        for (int i = 0; i < 6; ++i) {
            g->addWidget(crea(ElementoSerie(QStringLiteral("ChkD"), i), p), i, 0);
        }
        // Row 5 is the line of the last ChkD box, the one that RegolaAltro tests to open TxtD_a.
        g->addWidget(crea(QStringLiteral("TxtD_a"), p), 5, 1);
        g->setColumnStretch(2, 1);
        v->addLayout(g);
        v->addWidget(domanda(QStringLiteral("CmbD1"), p));
        v->addLayout(Fila({crea(QStringLiteral("CmbD1"), p)}));
        // The caption of TxtD2_m serves as the question for the three boxes on the next line.
        v->addWidget(domanda(QStringLiteral("TxtD2_m"), p));
        QWidget* m = crea(QStringLiteral("TxtD2_m"), p);
        QWidget* f = crea(QStringLiteral("TxtD2_f"), p);
        QWidget* tot = crea(QStringLiteral("TxtD2_tot"), p);
        v->addLayout(Fila({Etichetta(QStringLiteral("M:"), p), m, Etichetta(QStringLiteral("F:"), p), f,
                           Etichetta(QStringLiteral("tot:"), p), tot}));
        v->addWidget(domanda(QStringLiteral("TxtD2_1"), p));
        v->addWidget(crea(QStringLiteral("TxtD2_1"), p));
        v->addWidget(domanda(QStringLiteral("TxtD3"), p));
        v->addLayout(Fila({Etichetta(QStringLiteral("Destinatari raggiungibili    n°"), p),
                           crea(QStringLiteral("TxtD3"), p)}));
        v->addWidget(domanda(QStringLiteral("TxtD4"), p));
        v->addLayout(
            Fila({Etichetta(QStringLiteral("Sperimentazioni  n°"), p), crea(QStringLiteral("TxtD4"), p)}));
        v->addStretch(1);
    }
    // Tab 5.
    {
        QWidget* p = pagine[5];
        auto* v = new QVBoxLayout(p);
        v->addWidget(domanda(QStringLiteral("OptE"), p));
        // Crea returns the frame with both buttons here, and Fila places it at the left of the
        // line.
        v->addLayout(Fila({crea(QStringLiteral("OptE"), p)}));
        v->addWidget(domanda(QStringLiteral("TxtE"), p));
        v->addWidget(crea(QStringLiteral("TxtE"), p));
        v->addWidget(Etichetta(QStringLiteral("Criticità correlate a variabili esterne e/o interne"), p));
        auto* g = new QGridLayout;
        for (int i = 0; i < 10; ++i) {
            g->addWidget(crea(ElementoSerie(QStringLiteral("chkG"), i), p), i, 0);
        }
        // Row 9 is the line of the last chkG box, which opens TxtG_a in the same way.
        g->addWidget(crea(QStringLiteral("TxtG_a"), p), 9, 1);
        g->setColumnStretch(2, 1);
        v->addLayout(g);
        v->addWidget(domanda(QStringLiteral("TxtH"), p));
        v->addWidget(
            Domanda(QStringLiteral("(elementi/aspetti operativi, procedure, dispositivi, regole che hanno "
                                   "ostacolato in generale le Pari opportunità e che vanno tenuti presenti, "
                                   "come elementi da modificare, nelle politiche future)"),
                    p));
        v->addWidget(crea(QStringLiteral("TxtH"), p));
        v->addStretch(1);
    }
}

// Opens or closes the box according to the last check box of the series, whichever one was
// toggled. If ChkD number 2 is ticked while number 5 is not, TxtD_a is closed again.
void SchedaRisposteFinale::RegolaAltro(const QString& serie, int ultimo, const QString& casella)
{
    if (Spuntato(ElementoSerie(serie, ultimo))) {
        frame::AbilitaCampo(Controllo(casella));
    } else {
        frame::DisabilitaCampo(Controllo(casella));
    }
}

// Reads the state of OptA2_S rather than receiving it, so both buttons can share the rule. "SI"
// opens the frame and TxtA4; otherwise both are closed and the details are cleared.
void SchedaRisposteFinale::RegolaOptA2()
{
    QWidget* FrmA3 = Controllo(QStringLiteral("FrmA3"));
    if (static_cast<QRadioButton*>(Controllo(QStringLiteral("OptA2_S")))->isChecked()) {
        FrmA3->setEnabled(true);
        frame::AbilitaCampo(Controllo(QStringLiteral("TxtA4")));
        return;
    }
    FrmA3->setEnabled(false);
    frame::DisabilitaCampo(Controllo(QStringLiteral("TxtA4")));
    // Disabling the frame leaves the ticks in place, and Valori reads disabled boxes too, so the
    // four answers have to be unticked explicitly.
    for (int i = 0; i < 4; ++i) {
        static_cast<QCheckBox*>(Controllo(ElementoSerie(QStringLiteral("ChkA3"), i)))->setChecked(false);
    }
}

// Needs the controls to exist already, as the casts below are used without a null test. The
// lambdas capture names by value because they outlive this method.
void SchedaRisposteFinale::CollegaRegole()
{
    auto spunta = [this](const QString& serie, int i) {
        return static_cast<QCheckBox*>(Controllo(ElementoSerie(serie, i)));
    };
    auto opzione = [this](const QString& nome) { return static_cast<QRadioButton*>(Controllo(nome)); };
    // toggled, not clicked: the rules run for the load as for the user, and only on a change.
    for (int i = 0; i < 32; ++i) {
        // Boxes 7 to 30 have no text box, so there is nothing to connect for them.
        if (i > 6 && i != 31) {
            continue;
        }
        const QString casella = QStringLiteral("txtB_%1").arg(i);
        connect(spunta(QStringLiteral("ChkB"), i), &QCheckBox::toggled, this, [this, casella](bool spuntata) {
            if (spuntata) {
                frame::AbilitaCampo(Controllo(casella));
            } else {
                frame::DisabilitaCampo(Controllo(casella));
            }
        });
    }
    // The whole series is connected, not just the last box, so the state of TxtD_a is settled
    // again at each change in the series.
    for (int i = 0; i < 6; ++i) {
        connect(spunta(QStringLiteral("ChkD"), i), &QCheckBox::toggled, this,
                [this] { RegolaAltro(QStringLiteral("ChkD"), 5, QStringLiteral("TxtD_a")); });
    }
    for (int i = 0; i < 10; ++i) {
        connect(spunta(QStringLiteral("chkG"), i), &QCheckBox::toggled, this,
                [this] { RegolaAltro(QStringLiteral("chkG"), 9, QStringLiteral("TxtG_a")); });
    }
    // One rule for both buttons, once the new choice stands.
    for (const char* nome : {"OptA2_S", "OptA2_N"}) {
        // Moving from one button to the other emits toggled twice, and the test on scelta lets the
        // rule run once. Clearing both buttons in Azzera emits only false, so the rule does not
        // run then.
        connect(opzione(QLatin1String(nome)), &QRadioButton::toggled, this, [this](bool scelta) {
            if (scelta) {
                RegolaOptA2();
            }
        });
    }
    // TxtE opens on "SI" and closes on "NO". As long as neither is chosen it keeps the state that
    // Azzera gave it.
    connect(opzione(QStringLiteral("OptE_S")), &QRadioButton::toggled, this, [this](bool scelta) {
        if (scelta) {
            frame::AbilitaCampo(Controllo(QStringLiteral("TxtE")));
        }
    });
    connect(opzione(QStringLiteral("OptE_N")), &QRadioButton::toggled, this, [this](bool scelta) {
        if (scelta) {
            frame::DisabilitaCampo(Controllo(QStringLiteral("TxtE")));
        }
    });
    // The dropouts' total follows the typing in either count, never the load.
    auto* totale = static_cast<QLineEdit*>(Controllo(QStringLiteral("TxtD2_tot")));
    auto* maschi = static_cast<QLineEdit*>(Controllo(QStringLiteral("TxtD2_m")));
    auto* femmine = static_cast<QLineEdit*>(Controllo(QStringLiteral("TxtD2_f")));
    // textEdited is emitted for the user's typing and not for setText, so a loaded total stays as
    // stored until one of the counts is edited. If NumeroIniziale reads 12 and 5 from the two
    // boxes, the total becomes "17".
    for (QLineEdit* conteggio : {maschi, femmine}) {
        connect(conteggio, &QLineEdit::textEdited, this, [totale, maschi, femmine] {
            totale->setText(
                QString::number(NumeroIniziale(maschi->text()) + NumeroIniziale(femmine->text())));
        });
    }
}

// Returns null for an unknown name, and also for the plain name of a yes/no pair such as OptA2.
// FrmA3 and Frame1 are found here as well, since this sheet has no separate map for frames.
QWidget* SchedaRisposteFinale::Controllo(const QString& nome) const
{
    const auto trovato = m_controlli.find(nome);
    return trovato != m_controlli.end() ? trovato->second : nullptr;
}

// The name must belong to a check box: the cast is unchecked and the result is dereferenced.
bool SchedaRisposteFinale::Spuntato(const QString& nome) const
{
    return static_cast<const QCheckBox*>(Controllo(nome))->checkState() == Qt::Checked;
}

// Has three results: true for "SI", false for "NO", and an invalid QVariant when neither button is
// selected, as after Azzera. This keeps an unanswered question distinct from a "NO".
QVariant SchedaRisposteFinale::Risposta(const QString& coppia) const
{
    if (static_cast<const QRadioButton*>(Controllo(coppia + QLatin1String("_S")))->isChecked()) {
        return true;
    }
    if (static_cast<const QRadioButton*>(Controllo(coppia + QLatin1String("_N")))->isChecked()) {
        return false;
    }
    return {};
}

// Buttons and check boxes come first because clearing them can fire rules that close boxes; the
// second pass then gives each remaining control its starting state, whatever the rules did.
void SchedaRisposteFinale::Azzera()
{
    for (const VoceFinale& voce : VociSchedaFinale()) {
        if (voce.genere == GenereFinale::SiNo) {
            for (const char* lato : {"_S", "_N"}) {
                auto* opzione = static_cast<QRadioButton*>(Controllo(voce.nome + QLatin1String(lato)));
                // An exclusive option refuses to be cleared while it is the selected one.
                opzione->setAutoExclusive(false);
                opzione->setChecked(false);
                opzione->setAutoExclusive(true);
                opzione->setEnabled(true);
            }
        } else if (voce.genere == GenereFinale::Spunta) {
            auto* spunta = static_cast<QCheckBox*>(Controllo(voce.nome));
            spunta->setChecked(false);
            // For the ChkA3 boxes this takes visible effect later: a child of a disabled frame
            // stays disabled until the frame itself is enabled.
            spunta->setEnabled(true);
        }
    }
    for (const VoceFinale& voce : VociSchedaFinale()) {
        // Null for a yes/no entry, which the branch below skips before the pointer is used.
        QWidget* controllo = Controllo(voce.nome);
        if (voce.genere == GenereFinale::Scelta) {
            // Index -1 means no choice, and currentText() is then empty.
            static_cast<QComboBox*>(controllo)->setCurrentIndex(-1);
            controllo->setEnabled(true);
        } else if (voce.genere == GenereFinale::Spunta || voce.genere == GenereFinale::SiNo) {
            continue;
        } else if (voce.chiusa) {
            frame::DisabilitaCampo(controllo);
        } else {
            SchedaRisposte::ImpostaTesto(controllo, QString());
            controllo->setEnabled(true);
        }
    }
    // With OptA2 unanswered the details stay closed. This has to be set directly, because clearing
    // the two buttons does not run RegolaOptA2.
    Controllo(QStringLiteral("FrmA3"))->setEnabled(false);
    Controllo(QStringLiteral("Frame1"))->setEnabled(true);
}

// Values are taken from the record by voce.colonna, while controls are found by voce.nome; the two
// may differ. Writing goes in list order, and ticks and options fire their rules along the way.
void SchedaRisposteFinale::Carica(const QVariantMap& riga)
{
    for (const VoceFinale& voce : VociSchedaFinale()) {
        const QVariant valore = ValoreFinaleDaMostrare(voce, riga.value(voce.colonna));
        QWidget* controllo = Controllo(voce.nome);
        switch (voce.genere) {
        case GenereFinale::Spunta:
            static_cast<QCheckBox*>(controllo)->setChecked(valore.toBool());
            break;
        case GenereFinale::SiNo:
            // One button of the pair is always selected: a value that converts to true picks "_S",
            // and false or an invalid value picks "_N".
            static_cast<QRadioButton*>(
                Controllo(voce.nome + (valore.toBool() ? QLatin1String("_S") : QLatin1String("_N"))))
                ->setChecked(true);
            break;
        case GenereFinale::Scelta: {
            auto* lista = static_cast<QComboBox*>(controllo);
            // findText() returns -1 when the text matches none of the choices, which leaves the
            // list without a selection.
            lista->setCurrentIndex(lista->findText(valore.toString()));
            break;
        }
        default:
            SchedaRisposte::ImpostaTesto(controllo, valore.toString());
            break;
        }
    }
}

// The result is keyed by control name and includes controls that are disabled. An unanswered pair
// gives an invalid QVariant, and a list without a choice gives an empty string.
ValoriFinali SchedaRisposteFinale::Valori() const
{
    ValoriFinali valori;
    for (const VoceFinale& voce : VociSchedaFinale()) {
        const QWidget* controllo = Controllo(voce.nome);
        switch (voce.genere) {
        case GenereFinale::Spunta:
            // The greyed state counts as ticked.
            valori.insert(voce.nome, static_cast<const QCheckBox*>(controllo)->checkState() != Qt::Unchecked);
            break;
        case GenereFinale::SiNo:
            valori.insert(voce.nome, Risposta(voce.nome));
            break;
        case GenereFinale::Scelta:
            valori.insert(voce.nome, static_cast<const QComboBox*>(controllo)->currentText());
            break;
        default:
            valori.insert(voce.nome, SchedaRisposte::Testo(controllo));
            break;
        }
    }
    return valori;
}

// Takes one reading of the screen and converts it entry by entry. Values are looked up by control
// name and stored under voce.colonna, so two entries sharing a column would leave only the later
// value.
QVariantMap SchedaRisposteFinale::Colonne() const
{
    const ValoriFinali valori = Valori();
    QVariantMap colonne;
    for (const VoceFinale& voce : VociSchedaFinale()) {
        colonne.insert(voce.colonna, ValoreFinaleDaSalvare(voce, valori.value(voce.nome)));
    }
    return colonne;
}

} // namespace questionnaires
