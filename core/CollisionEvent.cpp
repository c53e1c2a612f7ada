/*
 * Describes a contact as a pointer to the other object plus two part names, which listeners read
 * back during delivery. The event does not own the other object and never deletes it.
 */
#include "core/CollisionEvent.h"

#include <utility>

namespace Lumbra {

CollisionEvent::CollisionEvent(std::string type, GameObject* other, std::string part,
                               std::string otherPart)
    : Event(std::move(type)), other(other), part(std::move(part)), otherPart(std::move(otherPart))
{}

CollisionEvent::~CollisionEvent() = default;

GameObject* CollisionEvent::getOther() const
{
    return other;
}

void CollisionEvent::setOther(GameObject* other)
{
    this->other = other;
}

// The reference points into the event, so copy the text if it must outlive the event or a later
// setPart().
const std::string& CollisionEvent::getPart() const
{
    return part;
}

void CollisionEvent::setPart(std::string part)
{
    this->part = std::move(part);
}

const std::string& CollisionEvent::getOtherPart() const
{
    return otherPart;
}

void CollisionEvent::setOtherPart(std::string otherPart)
{
    this->otherPart = std::move(otherPart);
}

} // namespace Lumbra
