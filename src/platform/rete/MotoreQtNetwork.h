#pragma once

#include <QObject>

#include "platform/MotoreRete.h"

namespace platform {

// The plugin's entry: the network engine on Qt Network. Requests go through the system's proxy
// settings.
class MotoreQtNetwork : public QObject, public MotoreRete
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ORVALDA_MOTORE_RETE_IID)
    Q_INTERFACES(platform::MotoreRete)

public:
    MotoreQtNetwork();

    RispostaRete Invia(const RichiestaRete& richiesta,
                       const std::function<void(const QByteArray& parte)>& ricevuti) override;
};

} // namespace platform
