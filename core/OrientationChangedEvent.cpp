/*
 * Hands the type text to Event; the orientation itself is not stored here.
 */
#include "core/OrientationChangedEvent.h"

#include <utility>

namespace Lumbra {

OrientationChangedEvent::OrientationChangedEvent(std::string type) : Event(std::move(type)) {}

OrientationChangedEvent::~OrientationChangedEvent() = default;

} // namespace Lumbra
