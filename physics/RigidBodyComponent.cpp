/*
 * Gives a game object a simulated body and keeps the two in step both ways. createInScene bakes a
 * hull from the renderer's mesh and makes the actor and its group; until then the event handlers
 * do nothing and collision partners wait in pendingPartners. A move or turn of the owner is pushed
 * to the actor, and each new frame the actor's pose is sent back, with writingBack and the event's
 * source stopping the echo. Contacts arrive by actor and are traced to a game object through a
 * registry keyed by group name.
 */
#include "physics/RigidBodyComponent.h"

#include "base/Log.h"
#include "core/CollisionEvent.h"
#include "core/ComponentFamily.h"
#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "core/IRendererShape.h"
#include "core/LiveObjects.h"
#include "core/MovementEvent.h"
#include "core/OrientationChangedEvent.h"
#include "core/PositionChangedEvent.h"
#include "physics/BulletActor.h"
#include "physics/BulletScene.h"
#include "physics/BulletShape.h"

#include <OGRE/OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <utility>

namespace Lumbra {

namespace {
// The map holds plain pointers and owns nothing, so a component has to take its entry out before
// it dies; destroyBody does that.
std::map<std::string, RigidBodyComponent*>& groups()
{
    static std::map<std::string, RigidBodyComponent*> byName;
    return byName;
}

void reportContentError(const std::string& line)
{
    Log::error() << line;
}

Ogre::Vector3 toOgre(const DVector3& v)
{
    return Ogre::Vector3(Ogre::Real(v.x), Ogre::Real(v.y), Ogre::Real(v.z));
}

// For unit quaternions the dot product is the cosine of half the angle between them, so this limit
// treats turns under about 0.16 degrees as equal and raises no event for them.
bool sameOrientation(const Ogre::Quaternion& a, const Ogre::Quaternion& b)
{
    // q and -q are the same turn.
    return std::abs(a.Dot(b)) > 1 - 1e-6;
}
} // namespace

RigidBodyComponent::RigidBodyComponent(std::string id) : PhysicsComponent(std::move(id))
{
    actorParams.group = getID() + "_group";
}

RigidBodyComponent::~RigidBodyComponent()
{
    unsubscribe();
    destroyBody();
}

// The group's name is the registry key, so the entry is erased while the group still exists.
// Clearing the pointers makes a second call do nothing.
void RigidBodyComponent::destroyBody()
{
    if (actorGroup) {
        auto found = groups().find(actorGroup->getName());
        // A component registered later under the same name has replaced this entry and must stay
        // findable.
        if (found != groups().end() && found->second == this)
            groups().erase(found);
    }
    // A scene that is gone took its actors and groups with it.
    if (scene && BulletScene::exists(scene)) {
        if (actor)
            scene->destroyActor(actor);
        if (actorGroup)
            scene->destroyActorGroup(actorGroup);
    }
    actor = nullptr;
    actorGroup = nullptr;
}

void RigidBodyComponent::registerGroup()
{
    if (actorGroup)
        groups()[actorGroup->getName()] = this;
}

// Must run once actorGroup is set: without it notifyOnCollisionWith would put each partner
// straight back on the list.
void RigidBodyComponent::notifyPendingPartners()
{
    // Partners named before the group existed; those destroyed since are skipped.
    std::vector<GameObject*> partners;
    partners.swap(pendingPartners);
    for (GameObject* partner : partners)
        if (LiveObjects::contains(partner))
            notifyOnCollisionWith(partner);
}

RigidBodyComponent* RigidBodyComponent::findByGroup(const std::string& groupName)
{
    auto found = groups().find(groupName);
    return found == groups().end() ? nullptr : found->second;
}

void RigidBodyComponent::beforeOwnerChange()
{
    unsubscribe();
}

void RigidBodyComponent::afterOwnerChange()
{
    subscribe();
}

// A repeated call for the same owner returns early, so no listener is added twice.
void RigidBodyComponent::subscribe()
{
    GameObject* owner = getOwner();
    if (!owner || owner == subscribedTo)
        return;
    unsubscribe();
    owner->addEventListener(PositionChangedEvent::POSITION_CHANGED, this,
                            &RigidBodyComponent::positionChanged);
    owner->addEventListener(OrientationChangedEvent::ORIENTATION_CHANGED, this,
                            &RigidBodyComponent::orientationChanged);
    owner->addEventListener(MovementEvent::JUMP_START, this, &RigidBodyComponent::jumpStarted);
    owner->addEventListener(FrameEvent::NEW_FRAME, this, &RigidBodyComponent::newFrame);
    subscribedTo = owner;
}

void RigidBodyComponent::unsubscribe()
{
    // The object may have been destroyed in the meantime, so the pointer is looked up before it is
    // used.
    if (subscribedTo && LiveObjects::contains(subscribedTo))
        subscribedTo->removeEventListenersOf(this);
    subscribedTo = nullptr;
}

void RigidBodyComponent::setMass(double mass)
{
    actorParams.mass = static_cast<float>(mass);
}

double RigidBodyComponent::getMass() const
{
    // A body given no mass has the one its shape gave it: pushes scale with that.
    if (actor && actorParams.mass <= 0)
        return actor->getMass();
    return actorParams.mass;
}

// Works whichever side gets its body first. With both groups present the callbacks are set at
// once; if this side has none, other is queued. If only the partner lacks one, the request is
// turned round, and a RigidBodyComponent then queues this owner until its notifyPendingPartners
// runs.
void RigidBodyComponent::notifyOnCollisionWith(GameObject* other)
{
    const std::string where = "PhysicsComponent::notifyOnCollisionWith : " + getID();
    if (!other || !LiveObjects::contains(other)) {
        reportContentError(where + " : no object given; nothing reported");
        return;
    }
    auto* partner = dynamic_cast<PhysicsComponent*>(other->getComponent(ComponentFamily::PHYSICS));
    if (!partner) {
        reportContentError(where + " : " + other->getID() +
                           " has no physics component; no collisions reported");
        return;
    }
    if (!actorGroup) {
        if (std::find(pendingPartners.begin(), pendingPartners.end(), other) ==
            pendingPartners.end())
            pendingPartners.push_back(other);
        return;
    }
    auto* dynamicPartner = dynamic_cast<RigidBodyComponent*>(partner);
    if (dynamicPartner && dynamicPartner->actorGroup) {
        // Both sides hear of the touch: a pickup or an enemy reacts to the player
        // that asked for the reports.
        actorGroup->setCollisionCallback(dynamicPartner->actorGroup, 2, true);
        dynamicPartner->actorGroup->setCollisionCallback(actorGroup, 2, true);
    } else if (getOwner())
        partner->notifyOnCollisionWith(getOwner());
}

void RigidBodyComponent::addForce(const DVector3& force)
{
    if (!actor) {
        reportContentError("PhysicsComponent::addForce : " + getID() +
                           " : no body yet; force ignored");
        return;
    }
    actor->addImpulse(toOgre(force));
}

// openEnds counts only together with triangleMesh; a convex hull ignores it. Null tells the caller
// to stop before it creates anything.
Ogre::SceneNode* RigidBodyComponent::bakeRendererShape(bool triangleMesh, bool openEnds)
{
    const std::string where = "PhysicsComponent::createInScene : " + getID() + " : ";
    GameObject* owner = getOwner();
    auto* renderer = owner
        ? dynamic_cast<IRendererShape*>(owner->getComponent(ComponentFamily::RENDERER))
        : nullptr;
    if (!renderer || !renderer->getSceneNode()) {
        reportContentError(where +
                           (owner ? "the object " + owner->getID()
                                  : std::string("a component without an object")) +
                           " has no attached renderer; no body made");
        return nullptr;
    }
    Ogre::SceneNode* node = renderer->getSceneNode();
    try {
        const std::string mesh = renderer->getMesh();
        if (!triangleMesh)
            shape = BulletShape::convexHull(mesh, node->getScale());
        else if (openEnds)
            shape = BulletShape::groundMesh(mesh, node->getScale());
        else
            shape = BulletShape::triangleMesh(mesh, node->getScale());
    } catch (const std::exception& e) {
        reportContentError(where + e.what() + "; no body made");
        return nullptr;
    }
    return node;
}

// A failed bake returns before scene or actor is set, so a later call can try again. The group has
// to exist before it is registered, before waiting partners are handled and before the actor joins
// it.
void RigidBodyComponent::createInScene(BulletScene* physicsScene)
{
    if (actor || !physicsScene)
        return;
    Ogre::SceneNode* node = bakeRendererShape(false);
    if (!node)
        return;
    scene = physicsScene;
    rendererNode = node;
    actorGroup = scene->createActorGroup(actorParams.group);
    actorGroup->setContactCallback(this);
    registerGroup();
    notifyPendingPartners();

    actor = scene->createActor(getID() + "_actor", shape, node->_getDerivedPosition(),
                               Ogre::Quaternion::IDENTITY, actorParams);
    actor->setGroup(actorGroup);
    actor->setGlobalOrientation(node->_getDerivedOrientation());
    applyLocks();
}

void RigidBodyComponent::onStartTouch(BulletActor* a, BulletActor* b)
{
    handleCollision(CollisionEvent::COLLISION_START, a, b);
}

// Only b matters here: its group name leads to the component and so to the object named in the
// event. Nothing is raised if the group is not registered or its component has no owner.
void RigidBodyComponent::handleCollision(const std::string& type, BulletActor*, BulletActor* b)
{
    if (!b || !b->getGroup())
        return;
    RigidBodyComponent* other = findByGroup(b->getGroup()->getName());
    GameObject* object = other ? other->getOwner() : nullptr;
    if (!object)
        return;
    raise(new CollisionEvent(type, object, "", ""), true);
}

bool RigidBodyComponent::getActorGlobalOrientation(Ogre::Quaternion& out) const
{
    if (!actor)
        return false;
    out = actor->getGlobalOrientation();
    return true;
}

void RigidBodyComponent::positionChanged(Event* e)
{
    // The write-back below moved the owner to where the body is already.
    if (!actor || writingBack || !rendererNode || !getOwner())
        return;
    (void)e;
    const DVector3 p = getOwner()->getPosition();
    // Block-relative positions become world positions through the renderer's parent.
    const Ogre::Vector3 offset = rendererNode->_getDerivedPosition() - rendererNode->getPosition();
    // With an unturned, unscaled parent at x = 100 and the node at local x = 5, offset is 105 - 5
    // = 100, so an owner moved to x = 7 puts the actor at 107.
    actor->setGlobalPosition(toOgre(p) + offset);
}

// newFrame raises this event from the component itself when the body has turned; copying the
// renderer's orientation back then could undo the simulated turn, so its own events are skipped.
void RigidBodyComponent::orientationChanged(Event* e)
{
    if (!actor || !rendererNode || e->getSource() == static_cast<EventDispatcher*>(this))
        return;
    actor->setGlobalOrientation(rendererNode->_getDerivedOrientation());
}

// Scaling by mass gives the same jump speed to light and heavy bodies: mass 2 gets 2000, mass 5
// gets 5000, and both gain 1000.
void RigidBodyComponent::jumpStarted(Event*)
{
    // The body's own mass, so a body whose mass came from its shape jumps too.
    if (actor)
        actor->addImpulse(Ogre::Vector3(0, Ogre::Real(actor->getMass() * 1000.0), 0));
}

void RigidBodyComponent::newFrame(Event*)
{
    GameObject* owner = getOwner();
    if (!actor || !rendererNode || !owner)
        return;
    // With the actor at x = 107, the node at 105 and the owner at 5, d is 2 and the owner moves to
    // 7.
    const Ogre::Vector3 d = actor->getGlobalPosition() - rendererNode->_getDerivedPosition();
    if (d != Ogre::Vector3::ZERO) {
        const DVector3 p = owner->getPosition();
        writingBack = true;
        owner->changePosition(p.x + d.x, p.y + d.y, p.z + d.z);
        writingBack = false;
    }
    // A turn is only announced here; unlike the position, it is not written to the owner directly.
    if (!sameOrientation(actor->getGlobalOrientation(), rendererNode->_getDerivedOrientation()))
        raise(new OrientationChangedEvent(OrientationChangedEvent::ORIENTATION_CHANGED), true);
}

} // namespace Lumbra
