/*
 * Defines a component that reports the AI family and passes its id to the base class.
 */
#include "control/AIComponent.h"

#include "core/ComponentFamily.h"

#include <utility>

namespace Lumbra {

AIComponent::AIComponent(std::string id) : GameObjectComponent(std::move(id)) {}

AIComponent::~AIComponent() = default;

std::string AIComponent::getFamily() const
{
    return ComponentFamily::AI;
}

} // namespace Lumbra
