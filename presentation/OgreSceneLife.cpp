/*
 * Tells whether remembered scene pointers are still valid by looking their names up in Ogre and
 * comparing addresses.
 */
#include "presentation/OgreSceneLife.h"

#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

namespace Lumbra {

bool OgreSceneLife::managerAlive(const std::string& managerName, const Ogre::SceneManager* manager)
{
    // The remembered pointer is only compared, not followed, so it may dangle. The has-check comes
    // first because Ogre throws for an unknown name.
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return manager && root && root->hasSceneManager(managerName) &&
        root->getSceneManager(managerName) == manager;
}

bool OgreSceneLife::nodeAlive(Ogre::SceneManager* manager, const std::string& nodeName,
                              const Ogre::SceneNode* node)
{
    return node && manager->hasSceneNode(nodeName) && manager->getSceneNode(nodeName) == node;
}

void OgreSceneLife::destroyNode(Ogre::SceneManager* manager, Ogre::SceneNode* node)
{
    node->detachAllObjects();
    manager->destroySceneNode(node);
}

} // namespace Lumbra
