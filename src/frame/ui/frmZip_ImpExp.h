#pragma once

#include <QDialog>

#include "frame/TrasferimentoDatabase.h"
#include "platform/Contesto.h"

class QLabel;

namespace frame {

// The transfer worker: a small window without caption that shows "Elaborazione dei Files in
// corso..." while it writes or installs the package, as ctx.EsitoImportExport asks ("Esporta",
// "Importa"), and leaves there the outcome ("Esporta_OK", "Esporta_NO", "Importa_OK",
// "Importa_NO"; the request itself after a run-time failure). After a failed import it opens the
// database again; after a successful one the database stays closed.
class frmZip_ImpExp : public QDialog
{
    Q_OBJECT
public:
    frmZip_ImpExp(platform::Contesto& ctx, const CartelleTrasferimento& cartelle, QWidget* parent = nullptr);

    // Shows the window, does the work and closes it; returns when done.
    static void Esegui(platform::Contesto& ctx, const CartelleTrasferimento& cartelle,
                       QWidget* parent = nullptr);

    QLabel* Label1;

    void Form_Load();

private:
    void Esporta();
    void Importa();

    platform::Contesto& m_ctx;
    CartelleTrasferimento m_cartelle;
};

} // namespace frame
