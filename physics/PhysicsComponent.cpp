/*
 * Keeps the axis locks shared by the physics components and introduces newly built objects to the
 * active player. Locks are remembered in the component and raised on the actor by applyLocks, so
 * they can be set before or after the body is made.
 */
#include "physics/PhysicsComponent.h"

#include "core/ComponentFamily.h"
#include "core/GameContext.h"
#include "core/GameObject.h"
#include "core/LiveObjects.h"
#include "physics/BulletActor.h"
#include "physics/RagdollComponent.h"

#include <utility>

namespace Lumbra {

PhysicsComponent::PhysicsComponent(std::string id) : GameObjectComponent(std::move(id)) {}

std::string PhysicsComponent::getFamily() const
{
    return ComponentFamily::PHYSICS;
}

void PhysicsComponent::lockRotation(bool x, bool y, bool z)
{
    // Locks add up: (true, false, false) followed by (false, true, false) leaves both X and Y
    // frozen, and passing false releases nothing.
    rotationLocks[0] = rotationLocks[0] || x;
    rotationLocks[1] = rotationLocks[1] || y;
    rotationLocks[2] = rotationLocks[2] || z;
    applyLocks();
}

void PhysicsComponent::lockPosition(bool x, bool y, bool z)
{
    positionLocks[0] = positionLocks[0] || x;
    positionLocks[1] = positionLocks[1] || y;
    positionLocks[2] = positionLocks[2] || z;
    applyLocks();
}

// Raises the whole stored set each time, so repeated calls do no harm. Without an actor it does
// nothing, and the code that makes the body has to call it again.
void PhysicsComponent::applyLocks()
{
    BulletActor* actor = getActor();
    if (!actor)
        return;
    static const int rotationFlags[3] = {BulletActor::FROZEN_ROT_X, BulletActor::FROZEN_ROT_Y,
                                         BulletActor::FROZEN_ROT_Z};
    static const int positionFlags[3] = {BulletActor::FROZEN_POS_X, BulletActor::FROZEN_POS_Y,
                                         BulletActor::FROZEN_POS_Z};
    int flags = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (rotationLocks[axis])
            flags |= rotationFlags[axis];
        if (positionLocks[axis])
            flags |= positionFlags[axis];
    }
    if (flags)
        actor->raiseBodyFlag(flags);
}

// built must not be null. Nothing happens when it is the player itself or when either side lacks a
// physics component. Neither body needs to exist yet, since ragdolls queue the collision filter
// until both have a scene.
void PhysicsComponent::meetActivePlayer(GameObject* built)
{
    GameObject* player = GameContext::activePlayer();
    if (!player || player == built || !LiveObjects::contains(player))
        return;
    auto* playerPhysics =
        dynamic_cast<PhysicsComponent*>(player->getComponent(ComponentFamily::PHYSICS));
    if (!playerPhysics || !built->getComponent(ComponentFamily::PHYSICS))
        return;
    playerPhysics->notifyOnCollisionWith(built);
    auto* ragdoll = dynamic_cast<RagdollComponent*>(built->getComponent(ComponentFamily::PHYSICS));
    auto* playerRagdoll = dynamic_cast<RagdollComponent*>(playerPhysics);
    if (ragdoll && playerRagdoll)
        ragdoll->applyRagdollCollisionFilter(playerRagdoll);
}

} // namespace Lumbra
