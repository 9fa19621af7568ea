/*
 * Runs a package export or import behind a waiting window, on the calling thread.
 * EsitoImportExport carries the request in and the outcome out, so the caller must set it anew
 * before each run. Esegui shows the window and calls Form_Load, which picks Esporta or Importa and
 * turns a platform::Errore from either into a message.
 */
#include "frame/ui/frmZip_ImpExp.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "frame/Manutenzione.h"
#include "frame/ui/CostruzioneFinestre.h"
#include "platform/Errore.h"

namespace frame {

namespace {

using platform::Icona;

} // namespace

// CustomizeWindowHint turns off the default title bar hints, and none is added back, so the window
// offers no close button during the work.
frmZip_ImpExp::frmZip_ImpExp(platform::Contesto& ctx, const CartelleTrasferimento& cartelle, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), m_ctx(ctx), m_cartelle(cartelle)
{
    setObjectName(QStringLiteral("frmZip_ImpExp"));
    Label1 = new QLabel(QStringLiteral("Elaborazione dei Files in corso..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
}

void frmZip_ImpExp::Esegui(platform::Contesto& ctx, const CartelleTrasferimento& cartelle, QWidget* parent)
{
    frmZip_ImpExp finestra(ctx, cartelle, parent);
    finestra.show();
    // The work below blocks the event loop; pending events are handled first so that the window
    // can be painted before it starts.
    QCoreApplication::processEvents();
    finestra.Form_Load();
    finestra.close();
}

void frmZip_ImpExp::Form_Load()
{
    try {
        // Only the export request is compared: every other value, an old outcome included, leads
        // to the import.
        if (m_ctx.EsitoImportExport == RichiestaEsporta) {
            Esporta();
        } else {
            Importa();
        }
    } catch (const platform::Errore& errore) {
        m_ctx.messaggi.Mostra(QStringLiteral("Errore ") + QString::number(errore.Numero()) +
                                  QLatin1Char('\n') + errore.Descrizione(),
                              QStringLiteral("Errore"), Icona::Critico);
    }
}

void frmZip_ImpExp::Esporta()
{
    QString motivo;
    bool riuscito = false;
    {
        // The inner block ends the life of clessidra before the message appears, and also when
        // CreaPacchetto throws.
        Clessidra clessidra;
        riuscito = CreaPacchetto(m_ctx, m_cartelle.CartellaDestinazione, &motivo);
    }
    if (riuscito) {
        m_ctx.messaggi.Mostra(QStringLiteral("Esportazione eseguita con successo."), QString(),
                              Icona::Informazione);
        m_ctx.EsitoImportExport = EsportaOK;
    } else {
        m_ctx.messaggi.Mostra(ConMotivo(QStringLiteral("Esportazione fallita"), motivo), QString(),
                              Icona::Critico);
        m_ctx.EsitoImportExport = EsportaNO;
    }
}

void frmZip_ImpExp::Importa()
{
    QString motivo;
    bool riuscito = false;
    {
        Clessidra clessidra;
        riuscito = InstallaPacchetto(m_ctx, m_cartelle, &motivo);
    }
    if (riuscito) {
        m_ctx.messaggi.Mostra(QStringLiteral("Importazione eseguita con successo"), QString(),
                              Icona::Informazione);
        m_ctx.EsitoImportExport = ImportaOK;
        // Leaving here skips the reopening at the end, which belongs to the failed import alone.
        return;
    }
    m_ctx.messaggi.Mostra(ConMotivo(QStringLiteral("Recupero fallito"), motivo), QString(), Icona::Critico);
    m_ctx.EsitoImportExport = ImportaNO;
    RiapriBaseDati(m_ctx);
}

} // namespace frame
