#pragma once

#include <vector>

#include <QDialog>

#include "documents/SedeGiustificativo.h"
#include "platform/Contesto.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace home {
class ModelloRighe;
}

namespace documents {

// A read-only list of the register with a find frame of two boxes ("Trova..." searches from the
// top, "Trova Succ." after the current row; the first box wins when both are filled) and the
// buttons "Conferma" and "Annulla". The text found is a plain substring, without regard to case.
class ElencoConRicerca : public QDialog
{
    Q_OBJECT
public:
    struct Testi
    {
        QString nome;
        QString titolo;
        QString intestazione;
        QStringList colonne;
        // The column each find box searches, and the captions of the boxes.
        int colonnaRicerca0;
        int colonnaRicerca1;
        QString etichetta0;
        QString etichetta1;
        QString nessunoTrovato;
        QString titoloTrova;
        QString titoloTrovaSuccessivo;
    };

    ElencoConRicerca(platform::Contesto& ctx, Testi testi, QWidget* parent = nullptr);

    QLabel* lblIntestazione;
    QTableView* GrdElenco;
    QLineEdit* txt_cerca0;
    QLineEdit* txt_cerca1;
    QPushButton* cmdCerca2;
    QPushButton* cmdCercaSucc;
    QPushButton* CmdConferma;
    QPushButton* CmdAnnulla;
    QToolButton* cmdAiuto;

    int RigaCorrente() const;
    void ImpostaRiga(int riga);
    QString Cella(int riga, int colonna) const;
    int NumeroRighe() const;

public slots:
    void cmdCerca2_Click();
    void cmdCercaSucc_Click();
    virtual void Conferma() = 0;

protected:
    virtual std::vector<RigaElenco> Leggi() = 0;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

    platform::Contesto& m_ctx;

private:
    // The column and the text of the first filled find box; colonna -1 when both are empty.
    std::pair<int, QString> Criterio() const;

    Testi m_testi;
    home::ModelloRighe* m_modello;
    std::vector<RigaElenco> m_righe;
};

// "Elenco Fatture": every invoice of the register, to choose the one a credit note reduces. Its
// "Conferma" writes the invoice's number into the editor's hidden key label.
class ElencoFatture : public ElencoConRicerca
{
    Q_OBJECT
public:
    ElencoFatture(platform::Contesto& ctx, QLineEdit* txtNumFatturaRif, QLabel* lblChiaveFatturaRif,
                  QWidget* parent = nullptr);
    void Conferma() override;

protected:
    std::vector<RigaElenco> Leggi() override;

private:
    QLineEdit* m_numFatturaRif;
    QLabel* m_chiaveFatturaRif;
};

// "Elenco Riferimenti": each counterpart and tax code of the register. Its "Conferma" copies
// the pair into the editor's boxes.
class ElencoRiferimenti : public ElencoConRicerca
{
    Q_OBJECT
public:
    ElencoRiferimenti(platform::Contesto& ctx, QLineEdit* txt_Fornitore, QLineEdit* txtRiferimento_CodFisc,
                      QWidget* parent = nullptr);
    void Conferma() override;

protected:
    std::vector<RigaElenco> Leggi() override;

private:
    QLineEdit* m_fornitore;
    QLineEdit* m_codFisc;
};

} // namespace documents
