/*
 * Creates a static, unrotated box actor in a Bullet scene from the component's own wallSize and
 * wallPosition, with no renderer node involved.
 */
#include "physics/StaticWallPhysXPhysicsComponent.h"

#include "physics/BulletActor.h"
#include "physics/BulletScene.h"
#include "physics/BulletShape.h"

#include <utility>

namespace Lumbra {

StaticWallPhysXPhysicsComponent::StaticWallPhysXPhysicsComponent(std::string id)
    : PhysXPhysicsComponent(std::move(id))
{
    actorParams = BulletActorParams::parse("static:yes");
}

void StaticWallPhysXPhysicsComponent::createInScene(BulletScene* physicsScene)
{
    // One component makes one body: once actor is set, further calls change nothing, so wallSize
    // and wallPosition must hold their final values before the first.
    if (actor || !physicsScene)
        return;
    scene = physicsScene;
    shape = BulletShape::box(
        Ogre::Vector3(Ogre::Real(wallSize.x), Ogre::Real(wallSize.y), Ogre::Real(wallSize.z)));
    actor = scene->createActor(getID() + "_actor", shape,
                               Ogre::Vector3(Ogre::Real(wallPosition.x), Ogre::Real(wallPosition.y),
                                             Ogre::Real(wallPosition.z)),
                               Ogre::Quaternion::IDENTITY, actorParams);
}

} // namespace Lumbra
