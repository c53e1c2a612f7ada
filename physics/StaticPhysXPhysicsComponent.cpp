/*
 * Builds an immovable triangle-mesh body in a Bullet scene from the mesh of its owner's renderer,
 * placed at the renderer node's world position and orientation. The constructor fixes the actor
 * parameters, and createInScene passes them on once a scene and a renderer node are there.
 */
#include "physics/StaticPhysXPhysicsComponent.h"

#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "physics/BulletActor.h"
#include "physics/BulletScene.h"
#include "physics/BulletShape.h"
#include "presentation/OgreRendererComponent.h"

#include <OGRE/OgreSceneNode.h>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace Lumbra {

StaticPhysXPhysicsComponent::StaticPhysXPhysicsComponent(std::string id)
    : PhysXPhysicsComponent(std::move(id))
{
    actorParams = BulletActorParams::parse("static:yes");
}

void StaticPhysXPhysicsComponent::createInScene(BulletScene* physicsScene)
{
    if (actor || !physicsScene)
        return;
    Ogre::SceneNode* node = findRendererNode("PhysicsComponent::createInScene");
    if (!node)
        return;
    auto* renderer =
        static_cast<OgreRendererComponent*>(getOwner()->getComponent(ComponentFamily::RENDERER));
    // Baking the mesh can throw. At that point scene, rendererNode and actor are still unset, so
    // the component stays without a body and a later call can try again.
    try {
        shape = BulletShape::triangleMesh(renderer->getMesh(), node->getScale());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "PhysicsComponent::createInScene : %s : %s; no body made\n",
                     getID().c_str(), e.what());
        return;
    }
    scene = physicsScene;
    rendererNode = node;
    actor = scene->createActor(getID() + "_actor", shape, node->_getDerivedPosition(),
                               node->_getDerivedOrientation(), actorParams);
}

} // namespace Lumbra
