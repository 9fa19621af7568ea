/*
 * Builds and fills two sets of widgets: a frame with six criteria values and a table of expenses.
 * Creating and filling are separate steps: the labels made first are written later from the
 * context, and the table starts empty and has its rows cleared or appended on request. Nothing is
 * remembered between calls, so callers hold the returned pointers.
 */
#include "finalreport/ui/ControlliSezione1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>

#include "frame/Formattazione.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "frame/ui/LarghezzaIntestazione.h"

namespace finalreport {

CriteriSezione1 CreaCriteriSezione1(QWidget* parent, const QStringList& didascalie, bool segnaposto)
{
    CriteriSezione1 criteri;
    criteri.Frame6 = new QGroupBox(QStringLiteral(" Criteri Selezionati "), parent);
    criteri.Frame6->setObjectName(QStringLiteral("Frame6"));
    // Placeholders are set only when segnaposto is true; otherwise a label keeps what
    // EtichettaValore gave it until MostraCriteriSezione1 runs.
    const auto valore = [segnaposto](const char* nome, const char* testo) {
        QLabel* etichetta = frame::EtichettaValore(QString::fromLatin1(nome));
        if (segnaposto) {
            etichetta->setText(QString::fromLatin1(testo));
        }
        return etichetta;
    };
    criteri.lblAnnoGest = valore("lblAnnoGest", "____");
    criteri.lblDirettiva = valore("lblDirettiva", "____");
    criteri.lblNprat = valore("lblNprat", "_______________");
    criteri.lblNumDetermina = valore("lblNumDetermina", "_______________");
    criteri.lblDataDetermina = valore("lblDataDetermina", "__/__/____");
    criteri.lblNProt = valore("lblNProt", "_______________");
    const QStringList testi = {QStringLiteral("Anno Gestione"), QStringLiteral("Direttiva / Bando"),
                               QStringLiteral("Numero pratica"), QStringLiteral("Numero determina"),
                               QStringLiteral("del"), QStringLiteral("Numero protocollo dell' Atto di Adesione")};
    auto* griglia = new QGridLayout(criteri.Frame6);
    // value(i) returns an empty string past the end of the list, so a shorter didascalie leaves
    // the last captions without a name instead of failing.
    frame::DisponiCoppie(*griglia,
                         {{frame::Etichetta(testi[0], didascalie.value(0)), criteri.lblAnnoGest},
                          {frame::Etichetta(testi[1], didascalie.value(1)), criteri.lblDirettiva},
                          {frame::Etichetta(testi[2], didascalie.value(2)), criteri.lblNprat},
                          {frame::Etichetta(testi[3], didascalie.value(3)), criteri.lblNumDetermina},
                          {frame::Etichetta(testi[4], didascalie.value(4)), criteri.lblDataDetermina}},
                         3);
    // Five pairs at three a row fill rows 0 and 1 of a six-column grid. The long sixth caption
    // gets row 2, with three columns for itself and three for its value.
    griglia->addWidget(frame::Etichetta(testi[5], didascalie.value(5)), 2, 0, 1, 3);
    griglia->addWidget(criteri.lblNProt, 2, 3, 1, 3);
    return criteri;
}

void MostraCriteriSezione1(const CriteriSezione1& criteri, const platform::Contesto& ctx)
{
    criteri.lblAnnoGest->setText(ctx.AnnGest);
    // The code passes through an integer, which drops blanks and leading zeros: " 007 " shows as
    // 7. Empty or non-numeric text shows as 0.
    criteri.lblDirettiva->setText(QString::number(ctx.CodDiret.trimmed().toInt()));
    criteri.lblNprat->setText(ctx.NumPratica);
    criteri.lblNumDetermina->setText(ctx.NumDetermina);
    criteri.lblDataDetermina->setText(ctx.DataDetermina);
    criteri.lblNProt->setText(ctx.NumProtAtto);
}

QTableWidget* CreaGrigliaSpese(const QString& nome, QWidget* parent)
{
    auto* griglia = new QTableWidget(0, 5, parent);
    griglia->setObjectName(nome);
    griglia->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("Spese"), QStringLiteral("Totale Preventivo"),
                                        QStringLiteral("Totale Consuntivo")});
    griglia->setColumnHidden(0, true);
    griglia->verticalHeader()->hide();
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Widths of 300, 7655, 1800 and 1800 twips at 15 twips a pixel.
    griglia->setColumnWidth(1, 40);
    griglia->setColumnWidth(2, 510);
    griglia->setColumnWidth(3, 130);
    griglia->setColumnWidth(4, 130);
    frame::AllargaAlleIntestazioni(*griglia->horizontalHeader());
    // Summed before column 2 turns to Stretch, because from then on its width follows the
    // viewport. If no heading widened a column, the sum is 40 + 510 + 130 + 130 = 810 and the
    // minimum width becomes 814.
    int larghezza = 0;
    for (int colonna = 1; colonna < griglia->columnCount(); ++colonna) {
        larghezza += griglia->columnWidth(colonna);
    }
    griglia->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    griglia->setMinimumWidth(larghezza + 4);
    return griglia;
}

void SvuotaGrigliaSpese(QTableWidget* griglia)
{
    // The table deletes the items of the removed rows, so pointers to them must not be kept.
    griglia->setRowCount(0);
}

void AggiungiRigheSpese(QTableWidget* griglia, const std::vector<RigaSpeseSezione1>& righe)
{
    const QString formato = QStringLiteral("###,##0.00");
    for (const RigaSpeseSezione1& riga : righe) {
        // Rows are appended, so a refresh needs SvuotaGrigliaSpese first. The index r stays valid
        // while the cells are set because CreaGrigliaSpese leaves sorting off; with sorting on,
        // the row could move between two setItem calls.
        const int r = griglia->rowCount();
        griglia->insertRow(r);
        const QStringList celle = {QString(), riga.codiceVisuale, riga.descrizione,
                                   frame::FormattaImporto(riga.preventivo, formato),
                                   frame::FormattaImporto(riga.consuntivo, formato)};
        for (int colonna = 0; colonna < celle.size(); ++colonna) {
            auto* cella = new QTableWidgetItem(celle.at(colonna));
            if (colonna >= 3) {
                cella->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            griglia->setItem(r, colonna, cella);
        }
    }
}

} // namespace finalreport
