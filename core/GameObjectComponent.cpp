/*
 * Keeps each component listed in LiveObjects for its whole lifetime, and on destruction has a
 * remaining owner forget it so no dangling entry is left.
 */
#include "core/GameObjectComponent.h"

#include "core/GameObject.h"
#include "core/LiveObjects.h"

#include <utility>

namespace Lumbra {

GameObjectComponent::GameObjectComponent(std::string id) : id(std::move(id))
{
    setDeleteAfterRaise(true);
    LiveObjects::add(this);
}

GameObjectComponent::~GameObjectComponent()
{
    LiveObjects::remove(this);
    if (owner != nullptr) {
        owner->forgetComponent(this);
    }
}

std::string GameObjectComponent::getID() const
{
    return id;
}

} // namespace Lumbra
