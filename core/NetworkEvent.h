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
    // The joiner's connection attempt ended without a connection (message: the address).
    static inline const std::string CONNECTION_FAILED{"Lumbra::NetworkEvent::CONNECTION_FAILED"};
    // The other player went away, by leaving or by going silent (message: its address).
    static inline const std::string PLAYER_LEFT{"Lumbra::NetworkEvent::PLAYER_LEFT"};

    explicit NetworkEvent(std::string type, std::string message = std::string());
    ~NetworkEvent() override;

    const std::string& getMessage() const;
    void setMessage(std::string message);

private:
    std::string message;
};

} // namespace Lumbra
