#pragma once

#include "core/Event.h"

#include <string>
#include <utility>

namespace LumbraTest {

// Counts its live instances, so a test sees whether an event was freed, and how often.
class TrackedEvent : public Lumbra::Event {
public:
    TrackedEvent(std::string type, int& live) : Event(std::move(type)), live(live) { ++live; }
    ~TrackedEvent() override { --live; }

private:
    int& live;
};

} // namespace LumbraTest
