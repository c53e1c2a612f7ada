/*
 * Ties a game object to one Bullet actor. createInScene bakes a convex hull from the owner's
 * renderer mesh and makes the actor and its group, and listeners on the owner then keep object and
 * body in step. Moves and turns of the object reach the body through positionChanged and
 * orientationChanged; newFrame carries the body's simulated pose the other way. Contacts become
 * collision events, the other object being found through a process-wide map from group name to
 * component. The renderer has to be attached before createInScene, while collision requests made
 * earlier wait in pendingPartners.
 */
#include "physics/PhysXPhysicsComponent.h"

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
// Holds plain pointers that it does not own, keyed by actor group name. registerGroup adds an
// entry and destroyBody removes it, so a component has to pass through destroyBody before it dies.
std::map<std::string, PhysXPhysicsComponent*>& groups()
{
    static std::map<std::string, PhysXPhysicsComponent*> byName;
    return byName;
}

void reportContentError(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}

Ogre::Vector3 toOgre(const DVector3& v)
{
    return Ogre::Vector3(Ogre::Real(v.x), Ogre::Real(v.y), Ogre::Real(v.z));
}

// For unit quaternions the dot product is the cosine of half the angle between the turns, so the
// bound 0.999999 treats turns less than about 0.16 degrees apart as equal. Rounding noise
// therefore raises no orientation event in newFrame.
bool sameOrientation(const Ogre::Quaternion& a, const Ogre::Quaternion& b)
{
    // q and -q are the same turn.
    return std::abs(a.Dot(b)) > 1 - 1e-6;
}
} // namespace

PhysXPhysicsComponent::PhysXPhysicsComponent(std::string id) : PhysicsComponent(std::move(id))
{
    // Contacts are traced back to a component by group name, so ids need to be unique: "crate"
    // gives "crate_group", and a second "crate" would ask for the same name.
    actorParams.group = getID() + "_group";
}

PhysXPhysicsComponent::~PhysXPhysicsComponent()
{
    unsubscribe();
    destroyBody();
}

void PhysXPhysicsComponent::destroyBody()
{
    if (actorGroup) {
        auto found = groups().find(actorGroup->getName());
        // Another component may have registered the same group name since; its entry stays.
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

void PhysXPhysicsComponent::registerGroup()
{
    if (actorGroup)
        groups()[actorGroup->getName()] = this;
}

void PhysXPhysicsComponent::notifyPendingPartners()
{
    // Partners named before the group existed; those destroyed since are skipped.
    std::vector<GameObject*> partners;
    // notifyOnCollisionWith can append to pendingPartners, so the loop runs over a list of its
    // own.
    partners.swap(pendingPartners);
    for (GameObject* partner : partners)
        if (LiveObjects::contains(partner))
            notifyOnCollisionWith(partner);
}

PhysXPhysicsComponent* PhysXPhysicsComponent::findByGroup(const std::string& groupName)
{
    auto found = groups().find(groupName);
    return found == groups().end() ? nullptr : found->second;
}

void PhysXPhysicsComponent::beforeOwnerChange()
{
    unsubscribe();
}

void PhysXPhysicsComponent::afterOwnerChange()
{
    subscribe();
}

// Asking twice for the same owner adds no second set of listeners, which would make every jump
// push the body twice.
void PhysXPhysicsComponent::subscribe()
{
    GameObject* owner = getOwner();
    if (!owner || owner == subscribedTo)
        return;
    unsubscribe();
    owner->addEventListener(PositionChangedEvent::POSITION_CHANGED, this,
                            &PhysXPhysicsComponent::positionChanged);
    owner->addEventListener(OrientationChangedEvent::ORIENTATION_CHANGED, this,
                            &PhysXPhysicsComponent::orientationChanged);
    owner->addEventListener(MovementEvent::JUMP_START, this, &PhysXPhysicsComponent::jumpStarted);
    owner->addEventListener(FrameEvent::NEW_FRAME, this, &PhysXPhysicsComponent::newFrame);
    subscribedTo = owner;
}

void PhysXPhysicsComponent::unsubscribe()
{
    // The former owner may have been destroyed first, so it is looked up among the live objects
    // before it is used.
    if (subscribedTo && LiveObjects::contains(subscribedTo))
        subscribedTo->removeEventListenersOf(this);
    subscribedTo = nullptr;
}

void PhysXPhysicsComponent::setMass(double mass)
{
    // Only stored here: createInScene passes it to createActor, and a body that already exists
    // keeps its mass.
    actorParams.mass = static_cast<float>(mass);
}

double PhysXPhysicsComponent::getMass() const
{
    // A body given no mass has the one its shape gave it: pushes scale with that.
    if (actor && actorParams.mass <= 0)
        return actor->getMass();
    return actorParams.mass;
}

// Needs a group on both sides. Without one here, the request waits for createInScene. If the
// partner is of this class but has no group yet, it is asked in turn with our owner and queues
// that until its own body is made. A partner of another class gets the same call and handles it
// its own way.
void PhysXPhysicsComponent::notifyOnCollisionWith(GameObject* other)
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
    auto* dynamicPartner = dynamic_cast<PhysXPhysicsComponent*>(partner);
    if (dynamicPartner && dynamicPartner->actorGroup) {
        // Both sides hear of the touch: a pickup or an enemy reacts to the player
        // that asked for the reports.
        actorGroup->setCollisionCallback(dynamicPartner->actorGroup, 2, true);
        dynamicPartner->actorGroup->setCollisionCallback(actorGroup, 2, true);
    } else if (getOwner())
        partner->notifyOnCollisionWith(getOwner());
}

void PhysXPhysicsComponent::addForce(const DVector3& force)
{
    // Unlike collision requests, a force is not kept for later.
    if (!actor) {
        reportContentError("PhysicsComponent::addForce : " + getID() +
                           " : no body yet; force ignored");
        return;
    }
    actor->addImpulse(toOgre(force));
}

// Fills shape from the owner's mesh at the node's own scale and returns the node, or null with
// shape left as it was. openEnds counts only together with triangleMesh; otherwise the result is a
// convex hull.
Ogre::SceneNode* PhysXPhysicsComponent::bakeRendererShape(bool triangleMesh, bool openEnds)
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

// Does nothing once a body exists. A failed bake returns before any member is set, so the call can
// be repeated after a renderer is attached.
void PhysXPhysicsComponent::createInScene(BulletScene* physicsScene)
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
    // Has to follow the assignment of actorGroup: without a group, notifyOnCollisionWith would put
    // each partner straight back on the waiting list.
    notifyPendingPartners();

    actor = scene->createActor(getID() + "_actor", shape, node->_getDerivedPosition(),
                               Ogre::Quaternion::IDENTITY, actorParams);
    actor->setGroup(actorGroup);
    actor->setGlobalOrientation(node->_getDerivedOrientation());
    // Locks asked for before the body existed take effect here.
    applyLocks();
}

void PhysXPhysicsComponent::onStartTouch(BulletActor* a, BulletActor* b)
{
    handleCollision(CollisionEvent::COLLISION_START, a, b);
}

// b leads to its object through its group's name. A contact with an actor that has no group, no
// registered component or no owner is dropped silently.
void PhysXPhysicsComponent::handleCollision(const std::string& type, BulletActor*, BulletActor* b)
{
    if (!b || !b->getGroup())
        return;
    PhysXPhysicsComponent* other = findByGroup(b->getGroup()->getName());
    GameObject* object = other ? other->getOwner() : nullptr;
    if (!object)
        return;
    raise(new CollisionEvent(type, object, "", ""), true);
}

// out is written only when the result is true.
bool PhysXPhysicsComponent::getActorGlobalOrientation(Ogre::Quaternion& out) const
{
    if (!actor)
        return false;
    out = actor->getGlobalOrientation();
    return true;
}

void PhysXPhysicsComponent::positionChanged(Event* e)
{
    // The write-back below moved the owner to where the body is already.
    if (!actor || writingBack || !rendererNode || !getOwner())
        return;
    (void)e;
    const DVector3 p = getOwner()->getPosition();
    // Block-relative positions become world positions through the renderer's parent.
    const Ogre::Vector3 offset = rendererNode->_getDerivedPosition() - rendererNode->getPosition();
    // With the renderer's parent at x = 10 and the owner moved to x = 3, the body goes to 13.
    // Derived minus local position is the parent's position only while the parent is neither
    // turned nor scaled.
    actor->setGlobalPosition(toOgre(p) + offset);
}

// Takes the turn from the renderer node, not from the event, so the node must be turned already.
// Events raised by this component in newFrame are skipped, as they report the body's own turn.
void PhysXPhysicsComponent::orientationChanged(Event* e)
{
    if (!actor || !rendererNode || e->getSource() == static_cast<EventDispatcher*>(this))
        return;
    actor->setGlobalOrientation(rendererNode->_getDerivedOrientation());
}

// The impulse grows with the mass, so the upward speed gained is 1000 for any body: mass 2 gets an
// impulse of 2000.
void PhysXPhysicsComponent::jumpStarted(Event*)
{
    // The body's own mass, so a body whose mass came from its shape jumps too.
    if (actor)
        actor->addImpulse(Ogre::Vector3(0, Ogre::Real(actor->getMass() * 1000.0), 0));
}

void PhysXPhysicsComponent::newFrame(Event*)
{
    GameObject* owner = getOwner();
    if (!actor || !rendererNode || !owner)
        return;
    // Working with the difference cancels the parent's offset: a node at world x = 12, a body at
    // 12.5 and an owner at block-relative 2 give d = 0.5 and move the owner to 2.5.
    const Ogre::Vector3 d = actor->getGlobalPosition() - rendererNode->_getDerivedPosition();
    if (d != Ogre::Vector3::ZERO) {
        const DVector3 p = owner->getPosition();
        writingBack = true;
        owner->changePosition(p.x + d.x, p.y + d.y, p.z + d.z);
        writingBack = false;
    }
    // Only announces the turn; a listener can fetch the body's orientation through
    // getActorGlobalOrientation.
    if (!sameOrientation(actor->getGlobalOrientation(), rendererNode->_getDerivedOrientation()))
        raise(new OrientationChangedEvent(OrientationChangedEvent::ORIENTATION_CHANGED), true);
}

} // namespace Lumbra
