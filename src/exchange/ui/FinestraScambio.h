#pragma once

#include <functional>

#include <QDialog>
#include <QHash>
#include <QList>

#include "platform/Contesto.h"

class QGridLayout;
class QLabel;
class QToolButton;

namespace home {
class EtichettaMenu;
}

namespace exchange {

// What the exchange menu and the export window share: rows of a picture button with its twin label
// (both run the command; the label lights up under the mouse pointer, as in every menu) and F1,
// which tells where the compilation guide lies.
class FinestraScambio : public QDialog
{
    Q_OBJECT
public:
    FinestraScambio(platform::Contesto& ctx, QWidget* parent);

protected:
    // Adds a row to the grid of commands.
    void AggiungiVoce(QToolButton*& pulsante, const QString& nomePulsante, home::EtichettaMenu*& etichetta,
                      const QString& nomeEtichetta, const QString& testo, const QString& immagine,
                      const std::function<void()>& comando);
    // The grid of commands, for the window's layout.
    QGridLayout* Voci() const { return m_voci; }
    void MostraGuida();

    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

    platform::Contesto& m_ctx;

private:
    void EvidenziaVoce(const QString& nome);

    QGridLayout* m_voci;
    int m_righe = 0;
    QList<QLabel*> m_etichette;
    QHash<QObject*, QString> m_etichettaDi;
};

} // namespace exchange
