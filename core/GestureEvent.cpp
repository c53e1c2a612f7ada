/*
 * Moves the type text into Event and adds no state.
 */
#include "core/GestureEvent.h"

#include <utility>

namespace Lumbra {

GestureEvent::GestureEvent(std::string type) : Event(std::move(type)) {}

GestureEvent::~GestureEvent() = default;

} // namespace Lumbra
