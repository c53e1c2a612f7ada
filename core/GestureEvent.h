#pragma once

#include "core/Event.h"

#include <string>

namespace Lumbra {

// Gesture and spell effects; no payload.
class GestureEvent : public Event {
public:
    static inline const std::string POP{"Lumbra::GestureEvent::POP"};

    explicit GestureEvent(std::string type);
    ~GestureEvent() override;
};

} // namespace Lumbra
