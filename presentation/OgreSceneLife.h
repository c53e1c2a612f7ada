#pragma once

#include <string>

namespace Ogre {
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Lumbra {

// What a component that made scene nodes asks before taking them down: the scene (or its whole
// manager, or Ogre) may have gone first, and then nothing of it may be touched.
class OgreSceneLife {
public:
    // Whether Ogre still has this manager under that name.
    static bool managerAlive(const std::string& managerName, const Ogre::SceneManager* manager);
    // Whether the (live) manager still holds this very node under that name.
    static bool nodeAlive(Ogre::SceneManager* manager, const std::string& nodeName,
                          const Ogre::SceneNode* node);
    // Detaches what hangs on the node and destroys it (out of its parent); nodes under it are
    // left to their makers.
    static void destroyNode(Ogre::SceneManager* manager, Ogre::SceneNode* node);
};

} // namespace Lumbra
