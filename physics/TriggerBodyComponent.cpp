/*
 * Turns the overlap callbacks of a Bullet trigger box into enter and leave events on the owner,
 * one per object even when several of its body parts overlap. createInScene registers this
 * component as the trigger's callback; onEnter and onLeave both lead into report, which finds the
 * object behind the actor and keeps its count in contacts.
 */
#include "physics/TriggerBodyComponent.h"

#include "core/GameObject.h"
#include "core/LiveObjects.h"
#include "core/TriggerEvent.h"
#include "physics/BulletActor.h"
#include "physics/BulletActorGroup.h"
#include "physics/BulletScene.h"

#include <utility>

namespace Lumbra {

TriggerBodyComponent::TriggerBodyComponent(std::string id) : RigidBodyComponent(std::move(id)) {}

TriggerBodyComponent::~TriggerBodyComponent()
{
    // The scene may have been destroyed before this component, so its existence is checked before
    // the pointer is used.
    if (trigger && scene && BulletScene::exists(scene))
        scene->destroyTrigger(trigger);
    trigger = nullptr;
}

void TriggerBodyComponent::createInScene(BulletScene* physicsScene)
{
    if (trigger || !physicsScene)
        return;
    scene = physicsScene;
    trigger = scene->createTrigger(
        Ogre::Vector3(Ogre::Real(triggerSize.x), Ogre::Real(triggerSize.y),
                      Ogre::Real(triggerSize.z)),
        Ogre::Vector3(Ogre::Real(triggerPosition.x), Ogre::Real(triggerPosition.y),
                      Ogre::Real(triggerPosition.z)),
        Ogre::Quaternion::IDENTITY, this);
}

int TriggerBodyComponent::getContactCount(GameObject* object) const
{
    auto found = contacts.find(object);
    return found == contacts.end() ? 0 : found->second;
}

void TriggerBodyComponent::onEnter(BulletTrigger*, BulletActor* actor)
{
    report(TriggerEvent::ENTER, actor);
}

void TriggerBodyComponent::onLeave(BulletTrigger*, BulletActor* actor)
{
    report(TriggerEvent::LEAVE, actor);
}

void TriggerBodyComponent::report(const std::string& type, BulletActor* actor)
{
    if (!actor || !actor->getGroup())
        return;
    RigidBodyComponent* component = findByGroup(actor->getGroup()->getName());
    GameObject* object = component ? component->getOwner() : nullptr;
    GameObject* owner = getOwner();
    if (!object || !owner)
        return;
    // Counted per object: one ENTER when its first body part comes in, one LEAVE
    // when the last goes, and never below zero.
    int& count = contacts[object];
    if (type == TriggerEvent::ENTER) {
        // For an object with three parts the count goes 1, 2, 3 on the way in and only the first
        // step raises ENTER; on the way out it goes 2, 1, 0 and only the last raises LEAVE.
        if (count++ > 0)
            return;
    } else {
        if (count == 0)
            return;
        if (--count > 0)
            return;
        // count refers into this entry and must not be touched after the erase.
        contacts.erase(object);
    }
    owner->raise(new TriggerEvent(type, object), true);
}

} // namespace Lumbra
