/*
 * Watches a box in a Bullet scene and tells the owner when another object comes in or has gone
 * completely. The trigger calls back into onEnter and onLeave, and report maps the actor's group
 * name to a component and its owner, then uses the contacts map to let through just the first
 * arrival and the last departure.
 */
#include "physics/TriggerPhysXPhysicsComponent.h"

#include "core/GameObject.h"
#include "core/LiveObjects.h"
#include "core/TriggerEvent.h"
#include "physics/BulletActor.h"
#include "physics/BulletActorGroup.h"
#include "physics/BulletScene.h"

#include <utility>

namespace Lumbra {

TriggerPhysXPhysicsComponent::TriggerPhysXPhysicsComponent(std::string id)
    : PhysXPhysicsComponent(std::move(id))
{}

TriggerPhysXPhysicsComponent::~TriggerPhysXPhysicsComponent()
{
    // The trigger was given this component as its callback, so it is removed here, provided that
    // the scene still exists.
    if (trigger && scene && BulletScene::exists(scene))
        scene->destroyTrigger(trigger);
    trigger = nullptr;
}

void TriggerPhysXPhysicsComponent::createInScene(BulletScene* physicsScene)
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

int TriggerPhysXPhysicsComponent::getContactCount(GameObject* object) const
{
    auto found = contacts.find(object);
    return found == contacts.end() ? 0 : found->second;
}

void TriggerPhysXPhysicsComponent::onEnter(BulletTrigger*, BulletActor* actor)
{
    report(TriggerEvent::ENTER, actor);
}

void TriggerPhysXPhysicsComponent::onLeave(BulletTrigger*, BulletActor* actor)
{
    report(TriggerEvent::LEAVE, actor);
}

void TriggerPhysXPhysicsComponent::report(const std::string& type, BulletActor* actor)
{
    // An actor without a group cannot be traced to a component, so it is neither counted nor
    // reported.
    if (!actor || !actor->getGroup())
        return;
    PhysXPhysicsComponent* component = findByGroup(actor->getGroup()->getName());
    GameObject* object = component ? component->getOwner() : nullptr;
    GameObject* owner = getOwner();
    if (!object || !owner)
        return;
    // Counted per object: one ENTER when its first body part comes in, one LEAVE
    // when the last goes, and never below zero.
    int& count = contacts[object];
    if (type == TriggerEvent::ENTER) {
        if (count++ > 0)
            return;
    } else {
        if (count == 0)
            return;
        // An object with two parts inside has count 2: the first departure leaves 1 and stays
        // silent, the second reaches 0 and goes on to the event.
        if (--count > 0)
            return;
        contacts.erase(object);
    }
    // Raised after the count is updated, so a listener that asks getContactCount already sees the
    // new state.
    owner->raise(new TriggerEvent(type, object), true);
}

} // namespace Lumbra
