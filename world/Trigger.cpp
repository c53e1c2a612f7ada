/*
 * Keeps a trigger body as a component and places it in the physics scene on build. Both setSize
 * and build reach it through getTriggerComponent, so they do nothing once it has been removed.
 */
#include "world/Trigger.h"

#include "core/ComponentFamily.h"
#include "physics/TriggerBodyComponent.h"

#include <OGRE/OgreSceneNode.h>

#include <utility>

namespace Lumbra {

Trigger::Trigger(std::string id) : GameObject(std::move(id))
{
    trigger = new TriggerBodyComponent(getID() + "trigger");
    addGOC(trigger);
}

Trigger::~Trigger() = default;

std::string Trigger::getTypeName() const
{
    return "Lumbra::Trigger";
}

TriggerBodyComponent* Trigger::getTriggerComponent() const
{
    // Compared, never followed: a removed component is deleted.
    return getComponent(ComponentFamily::PHYSICS) == trigger ? trigger : nullptr;
}

void Trigger::setSize(double x, double y, double z)
{
    if (TriggerBodyComponent* component = getTriggerComponent()) {
        component->setTriggerSize(DVector3(x, y, z));
    }
}

void Trigger::build(Ogre::SceneNode* node, BulletScene* physicsScene)
{
    TriggerBodyComponent* component = getTriggerComponent();
    if (component == nullptr) {
        return;
    }
    // Works on a copy. With the node at (100, 0, 0) and this object at (5, 2, 0) the box goes to
    // (105, 2, 0); the node's rotation and scale are not applied.
    DVector3 position = getPosition();
    if (node != nullptr) {
        const Ogre::Vector3 base = node->_getDerivedPosition();
        position = DVector3(position.x + base.x, position.y + base.y, position.z + base.z);
    }
    component->setTriggerPosition(position);
    component->createInScene(physicsScene);
}

} // namespace Lumbra
