#pragma once

#include "level/LevelBlockTerrain.h"

namespace Ogre {
class SceneNode;
}

namespace Lumbra {

class BulletScene;

// A block terrain shown in Ogre: its layers hang under the block's node; the foreground, the
// ground characters walk on, also gets its static body.
class OgreLevelBlockTerrain : public LevelBlockTerrain {
public:
    explicit OgreLevelBlockTerrain(std::string id);

    // Attaches the backdrop, background and front layers that are set, then the foreground
    // with its body. One line on standard output names a terrain without a foreground.
    virtual void render();
    virtual void update() {}
    virtual void setSceneNode(Ogre::SceneNode* node);
    virtual void setPhysicsScene(BulletScene* scene);
    virtual Ogre::SceneNode* getSceneNode() const;

private:
    Ogre::SceneNode* sceneNode = nullptr;
    BulletScene* physicsScene = nullptr;
};

} // namespace Lumbra
