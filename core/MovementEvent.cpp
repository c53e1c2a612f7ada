/*
 * Hands the type text to Event and stores nothing more.
 */
#include "core/MovementEvent.h"

#include <utility>

namespace Lumbra {

MovementEvent::MovementEvent(std::string type) : Event(std::move(type)) {}

MovementEvent::~MovementEvent() = default;

} // namespace Lumbra
