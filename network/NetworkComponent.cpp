/*
 * Passes the id to the base component and fixes the family as NETWORK for every subclass that does
 * not override it.
 */
#include "network/NetworkComponent.h"

#include "core/ComponentFamily.h"

#include <utility>

namespace Lumbra {

NetworkComponent::NetworkComponent(std::string id) : GameObjectComponent(std::move(id)) {}

NetworkComponent::~NetworkComponent() = default;

std::string NetworkComponent::getFamily() const
{
    return ComponentFamily::NETWORK;
}

} // namespace Lumbra
