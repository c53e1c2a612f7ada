/*
 * Hands the type text to Event; the position itself is not stored here.
 */
#include "core/PositionChangedEvent.h"

#include <utility>

namespace Lumbra {

PositionChangedEvent::PositionChangedEvent(std::string type) : Event(std::move(type)) {}

PositionChangedEvent::~PositionChangedEvent() = default;

} // namespace Lumbra
