#pragma once

#include "core/Event.h"

#include <string>

namespace Lumbra {

// The per-frame heartbeat; the time is in seconds.
class FrameEvent : public Event {
public:
    static inline const std::string NEW_FRAME{"Lumbra::FrameEvent::NEW_FRAME"};

    explicit FrameEvent(std::string type, double timeSinceLastFrame = 0.0);
    ~FrameEvent() override;

    double getTimeSinceLastFrame() const;
    void setTimeSinceLastFrame(double timeSinceLastFrame);

private:
    double timeSinceLastFrame;
};

} // namespace Lumbra
