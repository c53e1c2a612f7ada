#pragma once
#include "core/DVector3.h"
#include "core/GameObjectComponent.h"

#include <string>

namespace Lumbra {

class BulletActor;
class BulletScene;
class GameObject;

// A game object's body in the physics scene: the front that scripts and game
// logic use. Family "Lumbra::PhysicsComponent".
class PhysicsComponent : public GameObjectComponent {
public:
    explicit PhysicsComponent(std::string id);

    std::string getFamily() const override;

    virtual void setMass(double mass) { (void)mass; }
    virtual double getMass() const { return 0.0; }
    // Collisions between the owner and other become COLLISION_START events on this
    // component (and so on its owner).
    virtual void notifyOnCollisionWith(GameObject* other) { (void)other; }
    // An impulse: the body's velocity changes by force / mass.
    virtual void addForce(const DVector3& force) { (void)force; }
    // Makes the body in scene; the owner's renderer must be attached already.
    virtual void createInScene(BulletScene* scene) = 0;
    // a is this component's actor, b the other object's.
    virtual void handleCollision(const std::string& type, BulletActor* a, BulletActor* b)
    {
        (void)type;
        (void)a;
        (void)b;
    }

    // Freeze rotation or position per axis, now if the body exists, else when it
    // is made. Flags are never cleared.
    void lockRotation(bool x, bool y, bool z);
    void lockPosition(bool x, bool y, bool z);

    // The body, once made (none before createInScene, and for components without one).
    virtual BulletActor* getActor() const { return nullptr; }

    // A build step for the content factory: the active player hears of its collisions with a
    // newly built object that has a body, and characters pass through the player (only their
    // bones meet).
    static void meetActivePlayer(GameObject* built);

protected:
    // Raises the stored locks on the actor.
    void applyLocks();

    bool rotationLocks[3] = {false, false, false};
    bool positionLocks[3] = {false, false, false};
};

} // namespace Lumbra
