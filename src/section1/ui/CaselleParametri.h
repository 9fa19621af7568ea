#pragma once

#include <array>
#include <functional>

#include <QObject>
#include <QString>

#include "platform/Messaggi.h"
#include "section1/Sezione1.h"

class QGroupBox;
class QLineEdit;
class QWidget;

namespace section1 {

// The parameter boxes of one state (18, 40 or 60): recipients and five service lines, with the
// chain that carries every change of a box, typed or written, to the line total and the services
// total, and the checks on leaving a box.
class CaselleParametri : public QObject
{
    Q_OBJECT
public:
    // `stato` names the boxes ("txtF1M40"); `didascalie` are the five lines' captions.
    CaselleParametri(int stato, const std::array<QString, 5>& didascalie, platform::Messaggi& messaggi,
                     QWidget* genitore);

    QGroupBox* frameDestinatari;
    QGroupBox* frameParametri;
    QLineEdit* txtF1M;
    QLineEdit* txtF1F;
    QLineEdit* txtF1MF;
    std::array<QLineEdit*, 5> txtOre;
    std::array<QLineEdit*, 5> txtImpUnit;
    std::array<QLineEdit*, 5> txtImpTot;
    QLineEdit* txtTotServizi;

    // The stored figures into the boxes: hours as a plain number, unit amount "##,##0.00"; a
    // missing line is emptied. Without a SpeseIter row the recipients keep their text.
    void Carica(const ParametriStato& parametri, int linee = 5);
    ParametriDigitati Leggi() const;
    // Locks recipients and the hours of the first `linee` lines.
    void Blocca(int linee);
    // The line totals as numbers.
    std::array<double, 5> TotaliLinee() const;

    // The recomputations of the chain.
    void CalcolaTotaleDestinatari();
    void CalcolaTotaleLinea(int linea);
    void CalcolaTotaleServizi();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    int m_stato;
    platform::Messaggi& m_messaggi;
};

} // namespace section1
