#pragma once

#include "core/Event.h"

#include <string>

namespace Lumbra {

// Lobby and game messages from the other player.
class NetworkEvent : public Event {
public:
    static inline const std::string NEW_SERVER{"Lumbra::NetworkEvent::NEW_SERVER"};
    static inline const std::string SERVER_STARTED{"Lumbra::NetworkEvent::SERVER_STARTED"};
    static inline const std::string PLAYER_JOINED{"Lumbra::NetworkEvent::PLAYER_JOINED"};
    static inline const std::string READY{"Lumbra::NetworkEvent::READY"};
    static inline const std::string UNREADY{"Lumbra::NetworkEvent::UNREADY"};
    static inline const std::string CHAT{"Lumbra::NetworkEvent::CHAT"};
    static inline const std::string RESULT{"Lumbra::NetworkEvent::RESULT"};

    explicit NetworkEvent(std::string type, std::string message = std::string());
    ~NetworkEvent() override;

    const std::string& getMessage() const;
    void setMessage(std::string message);

private:
    std::string message;
};

} // namespace Lumbra
