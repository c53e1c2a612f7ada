/*
 * Builds the fixed kind of body, from the renderer's triangles instead of a convex hull, and gives
 * it no actor group of its own.
 */
#include "physics/StaticBodyComponent.h"

#include "physics/BulletActor.h"
#include "physics/BulletScene.h"

#include <OGRE/OgreSceneNode.h>

#include <utility>

namespace Lumbra {

StaticBodyComponent::StaticBodyComponent(std::string id) : RigidBodyComponent(std::move(id))
{
    actorParams = BulletActorParams::parse("static:yes");
}

void StaticBodyComponent::createInScene(BulletScene* physicsScene)
{
    if (actor || !physicsScene)
        return;
    // When openEnds is set the shape comes from groundMesh; a failed bake leaves scene and actor
    // unset.
    Ogre::SceneNode* node = bakeRendererShape(true, openEnds);
    if (!node)
        return;
    scene = physicsScene;
    rendererNode = node;
    actor = scene->createActor(getID() + "_actor", shape, node->_getDerivedPosition(),
                               node->_getDerivedOrientation(), actorParams);
}

} // namespace Lumbra
