/*
 * Puts a fixed box body, aligned to the world axes, into a Bullet scene, from a size and position
 * held in the component instead of a renderer.
 */
#include "physics/StaticWallBodyComponent.h"

#include "physics/BulletActor.h"
#include "physics/BulletScene.h"
#include "physics/BulletShape.h"

#include <utility>

namespace Lumbra {

StaticWallBodyComponent::StaticWallBodyComponent(std::string id) : RigidBodyComponent(std::move(id))
{
    actorParams = BulletActorParams::parse("static:yes");
}

void StaticWallBodyComponent::createInScene(BulletScene* physicsScene)
{
    // A second call keeps the body already made. Size and position are read below, at creation, so
    // they must be set beforehand.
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
