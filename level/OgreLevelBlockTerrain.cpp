/*
 * Shows a block's terrain by hanging each layer's renderer under the block's node and giving the
 * foreground its body in the physics scene. The owning block passes in the node and the physics
 * scene, and render uses both as they are, so they must be set first.
 */
#include "level/OgreLevelBlockTerrain.h"

#include "base/Log.h"
#include "core/ComponentFamily.h"
#include "physics/PhysicsComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "world/Terrain.h"

#include <utility>

namespace Lumbra {

namespace {

// An unset layer is skipped silently, while a layer without an Ogre renderer is logged and the
// remaining layers still go on.
void attachRenderer(Terrain* layer, Ogre::SceneNode* node)
{
    if (!layer)
        return;
    if (auto* renderer =
            dynamic_cast<OgreRendererComponent*>(layer->getComponent(ComponentFamily::RENDERER)))
        renderer->attachUnderNode(node);
    else
        Log::info() << "OgreLevelBlockTerrain::render : layer " << layer->getID()
                    << " has no renderer" << std::endl;
}

} // namespace

OgreLevelBlockTerrain::OgreLevelBlockTerrain(std::string id) : LevelBlockTerrain(std::move(id)) {}

void OgreLevelBlockTerrain::render()
{
    attachRenderer(backgroundImage, sceneNode);
    attachRenderer(background, sceneNode);
    attachRenderer(front, sceneNode);
    if (!foreground) {
        Log::info() << "OgreLevelBlockTerrain::render : " << getID()
                    << " has no foreground: the block has no ground" << std::endl;
        return;
    }
    attachRenderer(foreground, sceneNode);
    // Only the foreground becomes physical; without a physics component it is shown but gets no
    // body.
    if (auto* body =
            dynamic_cast<PhysicsComponent*>(foreground->getComponent(ComponentFamily::PHYSICS)))
        body->createInScene(physicsScene);
}

void OgreLevelBlockTerrain::setSceneNode(Ogre::SceneNode* node)
{
    sceneNode = node;
}

void OgreLevelBlockTerrain::setPhysicsScene(BulletScene* scene)
{
    physicsScene = scene;
}

Ogre::SceneNode* OgreLevelBlockTerrain::getSceneNode() const
{
    return sceneNode;
}

} // namespace Lumbra
