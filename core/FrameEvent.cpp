/*
 * Carries the seconds elapsed since the previous frame to the listeners of a frame event, which
 * read them to scale their work.
 */
#include "core/FrameEvent.h"

#include <utility>

namespace Lumbra {

FrameEvent::FrameEvent(std::string type, double timeSinceLastFrame)
    : Event(std::move(type)), timeSinceLastFrame(timeSinceLastFrame)
{}

FrameEvent::~FrameEvent() = default;

double FrameEvent::getTimeSinceLastFrame() const
{
    return timeSinceLastFrame;
}

void FrameEvent::setTimeSinceLastFrame(double timeSinceLastFrame)
{
    this->timeSinceLastFrame = timeSinceLastFrame;
}

} // namespace Lumbra
