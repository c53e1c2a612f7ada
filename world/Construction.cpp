/*
 * Supplies a build that does nothing, so a subclass with no parts to place need not override it.
 */
#include "world/Construction.h"

#include <utility>

namespace Lumbra {

Construction::Construction(std::string id) : GameObject(std::move(id)) {}

Construction::~Construction() = default;

std::string Construction::getTypeName() const
{
    return "Lumbra::Construction";
}

void Construction::build(Ogre::SceneNode* node, BulletScene* physicsScene)
{
    (void)node;
    (void)physicsScene;
}

} // namespace Lumbra
