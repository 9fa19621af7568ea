#pragma once

#include <optional>

#include <QDate>
#include <QDialog>

#include "auditor/RegoleRichiestaRevisore.h"
#include "auditor/ui/AccessoZelmoVerbale.h"
#include "platform/Contesto.h"
#include "platform/PaginaWeb.h"
#include "platform/RichiestaServizio.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace auditor {

// "Richiesta del Revisore": the operator downloads the server's date and the project's state,
// chooses the request date (never before the server's date), sends the request after an identity
// login, and records the date the server registered in the project's final-report rows.
class RichiestaRevisore : public QDialog
{
    Q_OBJECT

public:
    // pagina: the browser of the identity login; null gives the window its own hidden browser.
    explicit RichiestaRevisore(platform::Contesto& ctx, QWidget* parent = nullptr,
                               platform::PaginaWeb* pagina = nullptr);

    QLabel* lblDirettiva;
    QLabel* lblNumPratica;
    QLabel* lblAnnoGestione;
    QLineEdit* maskDataRichiesta;
    QPushButton* CmdDataSistema;
    QPushButton* cmdSend;
    QPushButton* CmdEsci;
    QPushButton* cmdAiuto;
    QLabel* LblInf2;
    QLabel* lblPecPPUeCantieri;

public slots:
    void CmdDataSistema_Click();
    void cmdSend_Click();
    void CmdEsci_Click();
    void cmdAiuto_Click();

public:
    // The request, and the check that the server recorded it: false when it did not happen; only a
    // failed identity login is told here, every other failure by the caller (MostraFallimento).
    bool InviaRichiestaRevisore();
    bool VerificaDataSistema();
    void RegistraDataRichiestaRevisore();

private:
    // The request date box's text; "" when nothing is typed in it.
    QString TestoData() const;
    void Occupato(bool occupato);
    void MostraErroreScarico(bool uscire);
    // Posts a request with the window's buttons disabled; the answer when it passed the test.
    std::optional<QString> Esegui(const platform::RichiestaServizio& richiesta);
    // Tells the failure of the last request in the window's words, in one message: after the
    // transfer error's own lines when the request did not get through.
    void MostraFallimento(const QString& testo, const QString& titolo);

    platform::Contesto& m_ctx;
    AccessoZelmoVerbale m_accesso;
    QDate m_dataServer;
    platform::EsitoTrasferimento m_ultimoTrasferimento;
    QString m_ultimoIndirizzo;
    // Sending is allowed only after this window's download found the adhesion act and no request.
    bool m_dataScaricata = false;
};

// Shows the window modally (the final-report hub's request button).
void ApriRichiestaRevisore(platform::Contesto& ctx, QWidget* parent);

} // namespace auditor
