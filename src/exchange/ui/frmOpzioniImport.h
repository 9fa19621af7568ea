#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "exchange/CorsaImportazione.h"

class QLabel;
class QPushButton;
class QWidget;

namespace exchange {

// The import's dialog, with its two faces: the overwrite question for a document (or a share)
// already in the database, and the error of a staged row with the choice to go on showing errors,
// go on without them, or stop the import. Each showing builds it anew for one face.
class frmOpzioniImport : public QDialog
{
    Q_OBJECT
public:
    enum class Modalita
    {
        SovrascritturaGiust,
        SovrascritturaQQPP,
        MessaggiErrore,
    };

    // testo: the key of the overwrite faces, or the whole text of the errors face.
    frmOpzioniImport(Modalita modalita, const QString& testo, QWidget* parent = nullptr);

    // The overwrite face's answer (RispostaSi, ...); RispostaNo when the window was closed.
    const QString& RispostaSovrascrittura() const { return m_risposta; }
    // The errors face's choice; Si when the window was closed.
    SceltaErrore Scelta() const { return m_scelta; }

    QPushButton* CmdNOtutti;
    QPushButton* CmdNO;
    QPushButton* CmdSITutti;
    QPushButton* CmdSI;
    QLabel* lblsovrascrivi1;
    QLabel* lblChiaveGiustif;
    QLabel* lblsovrascrivi2;
    QLabel* lblsovrascrivi3;
    QPushButton* cmdPeNo;
    QPushButton* cmdPeSi;
    QPushButton* cmdPeBlocca;
    QLabel* lblPeTesto;

private:
    void Rispondi(const QString& risposta);
    void Scegli(SceltaErrore scelta);

    QString m_risposta = RispostaNo;
    SceltaErrore m_scelta = SceltaErrore::Si;
};

// The dialog as the import's stages reach it, modal over the given window.
class OpzioniImportQt : public OpzioniImport
{
public:
    explicit OpzioniImportQt(QWidget* genitore) : m_genitore(genitore) {}
    SceltaErrore MostraErrore(const QString& testo) override;
    QString ChiediSovrascrittura(FacciaSovrascrittura faccia, const QString& chiave) override;

private:
    QPointer<QWidget> m_genitore;
};

} // namespace exchange
