/*
 * Carries a plain pointer to the other game object, which the event neither owns nor deletes.
 */
#include "core/TriggerEvent.h"

#include <utility>

namespace Lumbra {

TriggerEvent::TriggerEvent(std::string type, GameObject* other)
    : Event(std::move(type)), other(other)
{}

TriggerEvent::~TriggerEvent() = default;

GameObject* TriggerEvent::getOther() const
{
    return other;
}

void TriggerEvent::setOther(GameObject* other)
{
    this->other = other;
}

} // namespace Lumbra
