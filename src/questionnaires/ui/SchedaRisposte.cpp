/*
 * Builds the input controls of an answer sheet on six tab pages from the list that VociScheda()
 * returns, then moves values between those controls and a record. The constructor creates the
 * widgets, connects the rules that open and close boxes, and resets the sheet. Afterwards Azzera
 * and Carica write the controls, while Valori and Colonne read them. These methods walk the same
 * list and find each widget by name in m_controlli, so the names in the list, the map and the
 * rules have to agree.
 */
#include "questionnaires/ui/SchedaRisposte.h"

#include <span>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "frame/ui/ControlliCampo.h"
#include "frame/ui/FiltroTasti.h"

namespace questionnaires {

namespace {

// Headings that stand on a tab before a control.
const std::map<QString, QString>& Intestazioni()
{
    // The key is the name of the control that the heading precedes. The map is built once and
    // handed out by reference, so Costruisci may compare a find() and an end() that come from two
    // separate calls.
    static const std::map<QString, QString> intestazioni = {
        {QStringLiteral("ck2_1"), QStringLiteral("(da compilare per i progetti NON in rete)")},
        {QStringLiteral("opt3_s"), QStringLiteral("Composizione staff di progetto")},
        {QStringLiteral("ck5_1"), QStringLiteral("Modalità di verifica")},
        {QStringLiteral("ck6_1"), QStringLiteral("Difficoltà incontrate:")},
    };
    return intestazioni;
}

// A frame name without an entry gives an empty string, and its group box is then created without a
// title.
QString TitoloCornice(const QString& nome)
{
    static const std::map<QString, QString> titoli = {
        {QStringLiteral("frmStrumenti"), QStringLiteral("Strumenti utilizzati")},
        {QStringLiteral("fraModificaComposizione"),
         QStringLiteral("Modifica composizione prevista in fase progettuale")},
        {QStringLiteral("Frame1"), QStringLiteral("Tipologia personale interno coinvolto nel progetto")},
        {QStringLiteral("Frame2"), QStringLiteral("Tipologia personale esterno")},
        {QStringLiteral("Frame3"), QStringLiteral("Attività di promozione")},
        {QStringLiteral("Frame4"), QStringLiteral("Strumenti utilizzati")},
        {QStringLiteral("fraCoerenza"),
         QStringLiteral("Coerenza con la tabella di scansione temporale prevista in fase progettuale")},
    };
    const auto trovato = titoli.find(nome);
    return trovato != titoli.end() ? trovato->second : QString();
}

// Frames named here get a horizontal layout in Costruisci, and the Opzione case casts to that
// layout without a check. A frame that holds radio buttons must therefore be listed, and one that
// needs grid rows must not, because a widget accepts a single layout.
bool EnOpzioni(const QString& cornice)
{
    return cornice == QLatin1String("fraModificaComposizione") || cornice == QLatin1String("fraCoerenza");
}

QLabel* Etichetta(const QString& testo, QWidget* genitore)
{
    auto* etichetta = new QLabel(testo, genitore);
    etichetta->setWordWrap(false);
    return etichetta;
}

// Measured in the box's own font, with room for two digits more than the limit: for cifre = 3 the
// width is that of "99999" plus 12 pixels.
int LarghezzaConteggio(const QWidget* casella, int cifre)
{
    return casella->fontMetrics().horizontalAdvance(QString(cifre + 2, QLatin1Char('9'))) + 12;
}

} // namespace

// The order is fixed: CollegaRegole looks up widgets that Costruisci has created, and Azzera comes
// last so that the rules are already connected when it ticks ck3_2i. The sheet keeps a reference
// to messaggi, which has to outlive it.
SchedaRisposte::SchedaRisposte(platform::Messaggi& messaggi, QWidget* const (&pagine)[6], QObject* parent)
    : QObject(parent), m_messaggi(messaggi)
{
    Costruisci(pagine);
    CollegaRegole();
    Azzera();
}

// Rows follow the order of the list, and layouts and frames are created when an entry first needs
// them. The widgets are children of their page or frame, which owns them; m_controlli and
// m_cornici hold plain pointers that are valid while the pages exist.
void SchedaRisposte::Costruisci(QWidget* const (&pagine)[6])
{
    // Each tab (and frame) holds a grid: the check box, its count, the women count, the description.
    std::map<QWidget*, QGridLayout*> griglie;
    std::map<QString, int> righe;
    // One grid per container, made on the first request and appended to the container's vertical
    // layout. A QVBoxLayout that the page already has is reused, so content placed there earlier
    // stays above the grid.
    auto grigliaDi = [&griglie](QWidget* contenitore) {
        auto trovata = griglie.find(contenitore);
        if (trovata != griglie.end()) {
            return trovata->second;
        }
        auto* griglia = new QGridLayout;
        // Column 4 takes the spare width, so columns 0 to 3 stay close to the size of their
        // contents.
        griglia->setColumnStretch(4, 1);
        griglie.emplace(contenitore, griglia);
        auto* verticale = qobject_cast<QVBoxLayout*>(contenitore->layout());
        if (verticale == nullptr) {
            verticale = new QVBoxLayout(contenitore);
        }
        verticale->addLayout(griglia);
        return griglia;
    };
    // An empty QGridLayout already reports one row, so rowCount() alone would leave row 0 unused.
    // Empty grid: row 0; after one widget in row 0: rowCount() is 1 and the next row is 1.
    auto nuovaRiga = [](QGridLayout* griglia) {
        return griglia->rowCount() == 1 && griglia->count() == 0 ? 0 : griglia->rowCount();
    };

    for (const VoceScheda& voce : VociScheda()) {
        // The tab number is used directly as an index, so it has to lie between 0 and 5.
        QWidget* pagina = pagine[voce.scheda];
        // The heading goes into the page's grid even when the control belongs to a frame. It is
        // added before the frame is created, so for the entry that opens a frame it stands above
        // that frame.
        if (auto intestazione = Intestazioni().find(voce.nome); intestazione != Intestazioni().end()) {
            QGridLayout* griglia = grigliaDi(pagina);
            auto* etichetta = Etichetta(intestazione->second, pagina);
            etichetta->setObjectName(QStringLiteral("lbl_") + voce.nome);
            QFont grassetto = etichetta->font();
            grassetto.setBold(true);
            etichetta->setFont(grassetto);
            griglia->addWidget(etichetta, nuovaRiga(griglia), 0, 1, 5);
        }
        QWidget* contenitore = pagina;
        if (!voce.contenitore.isEmpty()) {
            // The first entry that names a frame creates it, on that entry's page and at that
            // point of the grid; later entries with the same name join it.
            auto trovata = m_cornici.find(voce.contenitore);
            if (trovata == m_cornici.end()) {
                auto* cornice = new QGroupBox(TitoloCornice(voce.contenitore), pagina);
                cornice->setObjectName(voce.contenitore);
                QGridLayout* grigliaPagina = grigliaDi(pagina);
                grigliaPagina->addWidget(cornice, nuovaRiga(grigliaPagina), 0, 1, 5);
                if (EnOpzioni(voce.contenitore)) {
                    auto* orizzontale = new QHBoxLayout(cornice);
                    // This trailing stretch has to exist before the first option arrives, because
                    // options are inserted in front of the last item.
                    orizzontale->addStretch(0);
                }
                trovata = m_cornici.emplace(voce.contenitore, cornice).first;
            }
            contenitore = trovata->second;
        }

        QWidget* controllo = nullptr;
        // The kind decides the widget class, and Azzera, Carica and Valori cast on the strength of
        // it. A new kind needs a case here as well, since controllo is dereferenced after the
        // switch.
        switch (voce.genere) {
        case Genere::Spunta: {
            auto* spunta = new QCheckBox(voce.didascalia, contenitore);
            QGridLayout* griglia = grigliaDi(contenitore);
            const int riga = nuovaRiga(griglia);
            // A check box without boxes takes the whole line, so that a long question does not
            // push the boxes of the other lines aside.
            const bool conCaselle = !voce.caselle.isEmpty() || voce.nome == QLatin1String("ck3_2i");
            griglia->addWidget(spunta, riga, 0, 1, conCaselle ? 1 : 5);
            // Remembers the line so that boxes belonging to this check box, which come later in
            // the list, can be placed beside it.
            righe[voce.nome] = riga;
            controllo = spunta;
            break;
        }
        case Genere::Opzione: {
            auto* opzione = new QRadioButton(voce.didascalia, contenitore);
            // Valid only for a frame accepted by EnOpzioni; another container would have no layout
            // or one of a different class.
            auto* orizzontale = static_cast<QHBoxLayout*>(contenitore->layout());
            // count() includes the stretch. For the first option it is 1, so the button goes to
            // index 0 and the stretch moves to 1; the second goes to index 1. The stretch then
            // gets factor 1, which keeps the buttons together on the left.
            orizzontale->insertWidget(orizzontale->count() - 1, opzione);
            orizzontale->setStretch(orizzontale->count() - 1, 1);
            controllo = opzione;
            break;
        }
        case Genere::Conteggio:
        case Genere::Percentuale:
        case Genere::Testo: {
            auto* casella = new QLineEdit(contenitore);
            casella->setMaxLength(voce.lunghezza);
            if (voce.filtro) {
                frame::InstallaFiltroTasti(casella, m_messaggi, *voce.filtro);
            }
            // An empty optional compares unequal to the value, so a box without a filter takes the
            // wider branch.
            if (voce.filtro == frame::TipoFiltro::SoloNumeri) {
                casella->setFixedWidth(LarghezzaConteggio(casella, voce.lunghezza));
            } else {
                casella->setMinimumWidth(
                    casella->fontMetrics().horizontalAdvance(QString(24, QLatin1Char('x'))));
            }
            QGridLayout* griglia = grigliaDi(contenitore);
            // The name of the check box that opens this box, or an empty string when none does.
            const QString proprietario = ProprietarioCasella(voce.nome);
            // ck3_2i opens nothing, but its two counts stand on its line.
            const QString linea = !proprietario.isEmpty()                         ? proprietario
                                  : voce.nome.startsWith(QLatin1String("txt3_2")) ? QStringLiteral("ck3_2i")
                                                                                  : QString();
            // The box shares a line only if its check box has already been placed. If the list had
            // the box first, it would fall through to a labelled line of its own. On a shared
            // line, colonna 1 goes to grid column 1, colonna 2 to columns 2 and 3 with its label,
            // and other values to column 4.
            if (!linea.isEmpty() && righe.count(linea) > 0) {
                const int riga = righe[linea];
                if (voce.colonna == 1) {
                    griglia->addWidget(casella, riga, 1);
                } else if (voce.colonna == 2) {
                    griglia->addWidget(Etichetta(voce.didascalia, contenitore), riga, 2);
                    griglia->addWidget(casella, riga, 3);
                } else {
                    griglia->addWidget(casella, riga, 4);
                }
            } else {
                // A box on its own has its label in column 0 and an inner row across columns 1 to
                // 4, so that a percent sign can follow it directly.
                const int riga = nuovaRiga(griglia);
                auto* etichetta = Etichetta(voce.didascalia, contenitore);
                etichetta->setObjectName(QStringLiteral("lbl_") + voce.nome);
                griglia->addWidget(etichetta, riga, 0);
                auto* fila = new QHBoxLayout;
                fila->addWidget(casella);
                if (voce.genere == Genere::Percentuale) {
                    fila->addWidget(Etichetta(QStringLiteral("%"), contenitore));
                }
                fila->addStretch(1);
                griglia->addLayout(fila, riga, 1, 1, 4);
            }
            controllo = casella;
            break;
        }
        case Genere::TestoLungo: {
            auto* casella = new QPlainTextEdit(contenitore);
            casella->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Tab moves on to the next control instead of inserting a tab character into the
            // answer.
            casella->setTabChangesFocus(true);
            casella->setFixedHeight(casella->fontMetrics().lineSpacing() * 4 + 12);
            // A text area has no length of its own: the filter keeps it, with or without a rule.
            frame::InstallaFiltroTasti(casella, m_messaggi,
                                       voce.filtro ? frame::TipiFiltro{*voce.filtro} : frame::TipiFiltro{})
                ->ImpostaLunghezzaMassima(voce.lunghezza);
            QGridLayout* griglia = grigliaDi(contenitore);
            // This line introduces the box that CollegaRegole opens when opt5_n is chosen.
            if (voce.nome == QLatin1String("txt5_1Modif")) {
                griglia->addWidget(Etichetta(QStringLiteral("Se la risposta è NO"), contenitore),
                                   nuovaRiga(griglia), 0, 1, 5);
            }
            auto* etichetta = Etichetta(voce.didascalia, contenitore);
            etichetta->setObjectName(QStringLiteral("lbl_") + voce.nome);
            griglia->addWidget(etichetta, nuovaRiga(griglia), 0, 1, 5);
            griglia->addWidget(casella, nuovaRiga(griglia), 0, 1, 5);
            controllo = casella;
            break;
        }
        }
        controllo->setObjectName(voce.nome);
        // Names have to be unique: emplace keeps the first control under a name, and a second one
        // could not be reached through Controllo.
        m_controlli.emplace(voce.nome, controllo);
    }
    // The first tab gives its spare room to the grid.
    for (QWidget* pagina : std::span(pagine).subspan(1)) {
        // A page that received no entries and had no layout is passed over.
        if (auto* verticale = qobject_cast<QVBoxLayout*>(pagina->layout())) {
            verticale->addStretch(1);
        }
    }
}

// Runs once, after Costruisci. The lookups are not tested for null, so the names written here must
// exist in the list.
void SchedaRisposte::CollegaRegole()
{
    for (const VoceScheda& voce : VociScheda()) {
        if (voce.genere == Genere::Spunta && !voce.caselle.isEmpty()) {
            auto* spunta = static_cast<QCheckBox*>(Controllo(voce.nome));
            // The lambda outlives this loop and therefore captures its own copy of the names; the
            // widgets are looked up when the signal fires.
            QStringList caselle = voce.caselle;
            // toggled, not clicked: the rule runs for the load as for the user, and only on a change.
            connect(spunta, &QCheckBox::toggled, this, [this, caselle](bool spuntata) {
                for (const QString& nome : caselle) {
                    if (spuntata) {
                        frame::AbilitaCampo(Controllo(nome));
                    } else {
                        frame::DisabilitaCampo(Controllo(nome));
                    }
                }
            });
        }
    }
    // ck3_2i cannot stay unticked, whether the user or Carica clears it. Ticking it again emits
    // toggled(true), which this handler ignores, so the nested call ends there.
    auto* ck32i = static_cast<QCheckBox*>(Controllo(QStringLiteral("ck3_2i")));
    connect(ck32i, &QCheckBox::toggled, this, [ck32i](bool spuntata) {
        if (!spuntata) {
            ck32i->setChecked(true);
        }
    });
    // Each button acts only when it becomes selected. Deselecting, including the clearing done by
    // Azzera, leaves the box as it is.
    auto* modifiche = Controllo(QStringLiteral("txt5_1Modif"));
    connect(static_cast<QRadioButton*>(Controllo(QStringLiteral("opt5_n"))), &QRadioButton::toggled, this,
            [modifiche](bool scelta) {
                if (scelta) {
                    frame::AbilitaCampo(modifiche);
                }
            });
    connect(static_cast<QRadioButton*>(Controllo(QStringLiteral("opt5_s"))), &QRadioButton::toggled, this,
            [modifiche](bool scelta) {
                if (scelta) {
                    frame::DisabilitaCampo(modifiche);
                }
            });
}

// Returns null for an unknown name. Frames are kept apart and are found through Cornice.
QWidget* SchedaRisposte::Controllo(const QString& nome) const
{
    const auto trovato = m_controlli.find(nome);
    return trovato != m_controlli.end() ? trovato->second : nullptr;
}

QGroupBox* SchedaRisposte::Cornice(const QString& nome) const
{
    const auto trovata = m_cornici.find(nome);
    return trovata != m_cornici.end() ? trovata->second : nullptr;
}

// Covers the two box classes that Costruisci creates; another widget, or null, gives an empty
// string. SchedaRisposteFinale uses this helper too.
QString SchedaRisposte::Testo(const QWidget* casella)
{
    if (const auto* riga = qobject_cast<const QLineEdit*>(casella)) {
        return riga->text();
    }
    if (const auto* testo = qobject_cast<const QPlainTextEdit*>(casella)) {
        return testo->toPlainText();
    }
    return {};
}

// Other widgets are left alone. QLineEdit::setText does not emit textEdited, and the running total
// in SchedaRisposteFinale depends on that.
void SchedaRisposte::ImpostaTesto(QWidget* casella, const QString& testo)
{
    if (auto* riga = qobject_cast<QLineEdit*>(casella)) {
        riga->setText(testo);
    } else if (auto* lungo = qobject_cast<QPlainTextEdit*>(casella)) {
        lungo->setPlainText(testo);
    }
}

// Works in two passes: check boxes and options first, whose signals may open or close boxes, then
// the boxes, so that their final state does not depend on which rules fired.
void SchedaRisposte::Azzera()
{
    for (const VoceScheda& voce : VociScheda()) {
        QWidget* controllo = Controllo(voce.nome);
        if (voce.genere == Genere::Opzione) {
            auto* opzione = static_cast<QRadioButton*>(controllo);
            // An exclusive option refuses to be cleared while it is the selected one.
            opzione->setAutoExclusive(false);
            opzione->setChecked(false);
            opzione->setAutoExclusive(true);
        } else if (voce.genere == Genere::Spunta) {
            static_cast<QCheckBox*>(controllo)->setChecked(voce.nome == QLatin1String("ck3_2i"));
        }
    }
    // This pass is needed even for a new sheet: setChecked(false) on a box already unticked emits
    // nothing, so no rule would have closed the boxes that belong to it.
    for (const VoceScheda& voce : VociScheda()) {
        if (voce.genere == Genere::Spunta || voce.genere == Genere::Opzione) {
            continue;
        }
        QWidget* casella = Controllo(voce.nome);
        // These two counts stand beside ck3_2i, which stays ticked, so they are emptied but left
        // open.
        if (voce.nome == QLatin1String("txt3_2i") || voce.nome == QLatin1String("txt3_2di")) {
            ImpostaTesto(casella, QString());
            frame::AbilitaCampo(casella);
        } else if (!ProprietarioCasella(voce.nome).isEmpty()) {
            // The same call that the check box makes when it is unticked, so a reset and an untick
            // leave the box alike.
            frame::DisabilitaCampo(casella);
        } else {
            ImpostaTesto(casella, QString());
            casella->setEnabled(true);
        }
    }
}

// A column absent from riga arrives as an invalid QVariant and goes through ValoreDaMostrare like
// the rest. Call Azzera first if the sheet may still hold another record, because options are
// selected here but not cleared.
void SchedaRisposte::Carica(const QVariantMap& riga)
{
    for (const VoceScheda& voce : VociScheda()) {
        const QVariant valore = ValoreDaMostrare(voce, riga.value(voce.nome));
        QWidget* controllo = Controllo(voce.nome);
        switch (voce.genere) {
        case Genere::Spunta:
            static_cast<QCheckBox*>(controllo)->setChecked(valore.toBool());
            break;
        case Genere::Opzione:
            // Only the chosen option is written; selecting it releases the others in its frame
            // through Qt's exclusivity.
            if (valore.toBool()) {
                static_cast<QRadioButton*>(controllo)->setChecked(true);
            }
            break;
        default:
            ImpostaTesto(controllo, valore.toString());
            break;
        }
    }
}

// The result is keyed by control name and has an entry for each item of the list, including boxes
// that are currently disabled.
ValoriSchermo SchedaRisposte::Valori() const
{
    ValoriSchermo valori;
    for (const VoceScheda& voce : VociScheda()) {
        const QWidget* controllo = Controllo(voce.nome);
        switch (voce.genere) {
        case Genere::Spunta:
            // The greyed state counts as ticked.
            valori.insert(voce.nome, static_cast<const QCheckBox*>(controllo)->checkState() != Qt::Unchecked);
            break;
        case Genere::Opzione:
            valori.insert(voce.nome, static_cast<const QRadioButton*>(controllo)->isChecked());
            break;
        default:
            valori.insert(voce.nome, Testo(controllo));
            break;
        }
    }
    return valori;
}

// Reads the screen once and then converts entry by entry. The control's name is also the column's
// name here. If a conversion throws, the caller receives no partial map.
QVariantMap SchedaRisposte::Colonne() const
{
    const ValoriSchermo valori = Valori();
    QVariantMap colonne;
    for (const VoceScheda& voce : VociScheda()) {
        colonne.insert(voce.nome, ValoreDaSalvare(voce, valori.value(voce.nome)));
    }
    return colonne;
}

} // namespace questionnaires
