#pragma once

#include "core/GameObject.h"

#include <string>

namespace Ogre {
class SceneNode;
}

namespace Lumbra {

class BulletScene;

// An object of a level block that builds its parts when the block is placed: under the block's
// scene node and in its physics scene.
class Construction : public GameObject {
public:
    explicit Construction(std::string id);
    ~Construction() override;

    std::string getTypeName() const override;

    virtual void build(Ogre::SceneNode* node, BulletScene* physicsScene);
};

} // namespace Lumbra
