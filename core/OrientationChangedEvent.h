#pragma once

#include "core/Event.h"

#include <string>

namespace Lumbra {

// Listeners read the new orientation from the source.
class OrientationChangedEvent : public Event {
public:
    static inline const std::string ORIENTATION_CHANGED{
        "Lumbra::OrientationChangedEvent::ORIENTATION_CHANGED"};

    explicit OrientationChangedEvent(std::string type);
    ~OrientationChangedEvent() override;
};

} // namespace Lumbra
