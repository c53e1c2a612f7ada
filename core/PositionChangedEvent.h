#pragma once

#include "core/Event.h"

#include <string>

namespace Lumbra {

// Listeners read the new position from the source.
class PositionChangedEvent : public Event {
public:
    static inline const std::string POSITION_CHANGED{
        "Lumbra::PositionChangedEvent::POSITION_CHANGED"};

    explicit PositionChangedEvent(std::string type);
    ~PositionChangedEvent() override;
};

} // namespace Lumbra
