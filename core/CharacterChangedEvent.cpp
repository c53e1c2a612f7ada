/*
 * Carries a number alongside the event type, fixed at construction or replaced through the setter,
 * for listeners to read during delivery.
 */
#include "core/CharacterChangedEvent.h"

#include <utility>

namespace Lumbra {

CharacterChangedEvent::CharacterChangedEvent(std::string type, double value)
    : Event(std::move(type)), value(value)
{}

CharacterChangedEvent::~CharacterChangedEvent() = default;

double CharacterChangedEvent::getValue() const
{
    return value;
}

void CharacterChangedEvent::setValue(double value)
{
    this->value = value;
}

} // namespace Lumbra
