/*
 * Pairs an event type with a message the event holds by value.
 */
#include "core/NetworkEvent.h"

#include <utility>

namespace Lumbra {

NetworkEvent::NetworkEvent(std::string type, std::string message)
    : Event(std::move(type)), message(std::move(message))
{}

NetworkEvent::~NetworkEvent() = default;

// The reference lasts no longer than the event, and setMessage() changes the text behind it.
const std::string& NetworkEvent::getMessage() const
{
    return message;
}

void NetworkEvent::setMessage(std::string message)
{
    this->message = std::move(message);
}

} // namespace Lumbra
