#pragma once

#include <optional>

#include <QColor>
#include <QDialog>

#include "documents/RegoleGiustificativo.h"
#include "documents/ServizioGiustificativi.h"
#include "platform/Contesto.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace documents {

// Opens the document editor modally on the hand-over values of the context (NuovoGiustificativo,
// ChiaveGiustificativo, TipoGiustificativoScelto, ChiamanteFatture) and answers through the
// caller's return mark, ProgrGiustificativoSalvato and TipoGiustificativoSalvato. True when a
// document was written while the editor was open.
bool ApriFatture(platform::Contesto& ctx, QWidget* parent);

// "NUOVO Giustificativo" / "MODIFICA Giustificativo": one expense document for entry or change.
// "Conferma" checks and writes it and closes; the seat buttons save it first and keep the editor
// open; "Annulla/Esci" and the close box write nothing.
class Fatture : public QDialog
{
    Q_OBJECT
public:
    explicit Fatture(platform::Contesto& ctx, QWidget* parent = nullptr);

    // Hands the ending to the caller's return mark.
    void done(int risultato) override;

    QGroupBox* Frame1;
    QComboBox* cmb_Fattura;
    QLineEdit* txtNumFattura;
    QLineEdit* MaskData;
    QLineEdit* txtMeseRif;
    QLineEdit* txtNumFatturaRif;
    QLineEdit* txtDataRif;
    QPushButton* cmdCercaFattura;
    QPlainTextEdit* Txt_descr;
    QLineEdit* txtRiferimento_CodFisc;
    QPushButton* cmdCercaRif;
    QLineEdit* txt_Fornitore;
    QComboBox* CmbCodPag;
    QLineEdit* TxtAltroPag;
    QLineEdit* txtImponibileTotEuro;
    QLineEdit* txtIVATotEuro;
    QLineEdit* txtAltriOneriEuro;
    QLineEdit* maskDataQuietanza;
    QLineEdit* txt_importoEuro;
    QLineEdit* txtProgrGiustificativo;
    // Hidden: the key and the remaining amount of the invoice a credit note reduces.
    QLabel* lblChiaveFatturaRif;
    QLabel* lblImportoRimanenteRif;
    QLabel* lblBloccaDataQuietanza;
    QLabel* lblAltroDesc;
    QLabel* lblImponibile;
    QPushButton* cmdIntest;
    QPushButton* cmdGiustificativi;
    QPushButton* Cmd_Salva;
    QPushButton* cmd_Annulla;
    QToolButton* cmdAiuto;

    bool SalvataggioRiuscito() const { return m_salvataggioRiuscito; }
    // True once a document was written by this editor.
    bool DocumentoScritto() const { return m_scritto; }
    // Enables or disables a field with its background; a disabled field is emptied.
    static void ImpostaCampoEditor(QWidget* campo, bool abilitato, const QColor& colore);
    static QColor ColoreAbilitato();
    static QColor ColoreDisabilitato() { return QColor(224, 224, 224); }

public slots:
    void cmb_Fattura_Click();
    void CmbCodPag_Click();
    void lblChiaveFatturaRif_Change();
    void txtProgrGiustificativo_Change();
    void Txt_descr_Change();
    void cmdCercaFattura_Click();
    void cmdCercaRif_Click();
    void cmdIntest_Click();
    void cmdGiustificativi_Click();
    void cmdAiuto_Click();
    void Cmd_Salva_Click();
    void cmd_Annulla_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void reject() override;

private:
    void Attivazione();
    void ImpostaCampiPerTipo(int codice);
    void CaricaDocumento();
    void SvuotaCampi();
    void ApriSede(const QString& modalita);
    bool VerificaDuplicatoCedolino();
    void CalcolaTotale();
    void UscitaImporto(QLineEdit* casella);
    void EntrataData(QLineEdit* casella);
    void UscitaData(QLineEdit* casella);
    QString TestoDataMaschera(const QLineEdit* casella) const;
    DatiEditor DallaFinestra() const;

    QLabel* m_lblNumFattura;
    QLabel* m_lblData;
    QLabel* m_lblMese;
    QLabel* m_lblFormatoMese;
    QLabel* m_lblNumFatturaRif;
    QLabel* m_lblDataRif;
    QLabel* m_lblIVA;

    platform::Contesto& m_ctx;
    std::optional<Giustificativo> m_caricato;
    QString m_esitoFatture;
    QString m_fatturaRifCaricata;
    QString m_dataCaricata;
    QString m_dataQuietanzaCaricata;
    bool m_ripristinaData = false;
    bool m_ripristinaDataQuietanza = false;
    bool m_salvataggioPerSede = false;
    bool m_salvataggioRiuscito = false;
    bool m_salvatoQui = false;
    bool m_scritto = false;
    bool m_primaAttivazione = true;
    bool m_chiusuraConsentita = false;
};

} // namespace documents
