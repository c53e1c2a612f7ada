#pragma once
// A rigid body in a physics scene, made and destroyed by BulletScene.
#include <OGRE/OgreQuaternion.h>
#include <OGRE/OgreVector.h>

#include <memory>
#include <string>

class btRigidBody;
class btMotionState;
class btTransform;

namespace Lumbra {

class BulletActorGroup;
class BulletScene;
class BulletShape;

class BulletActor {
public:
    // Body flags: freeze the position (x 2, y 4, z 8) or the rotation (x 16,
    // y 32, z 64) along an axis.
    enum BodyFlag {
        FROZEN_POS_X = 2,
        FROZEN_POS_Y = 4,
        FROZEN_POS_Z = 8,
        FROZEN_ROT_X = 16,
        FROZEN_ROT_Y = 32,
        FROZEN_ROT_Z = 64,
    };

    ~BulletActor();
    BulletActor(const BulletActor&) = delete;
    BulletActor& operator=(const BulletActor&) = delete;

    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    BulletActorGroup* getGroup() const { return group; }
    // Takes the actor out of its old group's and into the new group's contact reports.
    void setGroup(BulletActorGroup* value);
    BulletScene* getScene() const { return scene; }

    bool isDynamic() const;
    double getMass() const;

    // Where the last sub-step left the body. Placing it wakes it and whatever
    // rests on it.
    Ogre::Vector3 getGlobalPosition() const;
    void setGlobalPosition(const Ogre::Vector3& position);
    Ogre::Quaternion getGlobalOrientation() const;
    void setGlobalOrientation(const Ogre::Quaternion& orientation);
    // Both at once: one placement instead of two. wakeOthers false leaves what rests on
    // the body as it is (a body moved every frame need not look for it every time).
    void setGlobalPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                       bool wakeOthers = true);

    // A kinematic actor is moved only by the game: forces, joints and contacts leave it be,
    // it passes through static actors and still touches (and pushes) everything else. Its
    // mass is kept for when it turns dynamic again.
    void setKinematic(bool kinematic);
    bool isKinematic() const;
    // An actor that keeps to the ground: it meets static actors only.
    void setStaticOnly(bool staticOnly);
    bool isStaticOnly() const { return staticOnly; }
    // Fractions of linear and angular velocity lost per second.
    void setDamping(double linear, double angular);
    // Combined with the other body's by product: 0 lets nothing hold this one back by rubbing.
    void setFriction(double friction);
    // Below these speeds (cm/s, rad/s) for two seconds the actor goes to sleep.
    void setSleepingThresholds(double linear, double angular);
    Ogre::Vector3 getLinearVelocity() const;
    // Frozen axes keep no velocity; nothing on a static actor.
    void setLinearVelocity(const Ogre::Vector3& velocity);

    // Changes the velocity by impulse / mass and wakes the body. Nothing on a
    // static actor.
    void addImpulse(const Ogre::Vector3& impulse);

    void raiseBodyFlag(int flags);
    void clearBodyFlag(int flags);
    int getBodyFlags() const { return bodyFlags; }

    // Bullet solves all contacts of a world together: the scene iterates as often
    // as its most demanding actor asks, and never less than Bullet's default (10).
    void setSolverIterationCount(int count);
    int getSolverIterationCount() const { return solverIterations; }

    const std::shared_ptr<BulletShape>& getShape() const { return shape; }
    // Its user pointer is this actor (for ray and contact queries on the world). Its
    // transform is the actor's pose, or for a shape with a local pose the pose of the shape
    // (where Bullet keeps the centre of mass); the getGlobal* functions are the actor's.
    btRigidBody* getBody() const { return body.get(); }
    // The actor's pose as a Bullet transform; placing it wakes the body as above.
    btTransform getGlobalTransform() const;
    void setGlobalTransform(const btTransform& transform);

private:
    friend class BulletScene;
    BulletActor(BulletScene* scene, const std::string& name, std::shared_ptr<BulletShape> shape);
    void applyFlags();
    // Puts the actor's origin at transform (the body follows by the shape's local pose).
    void placeAt(const btTransform& transform, bool wakeOthers);
    // Out of the world and back with the collision filter its kind asks for.
    void readd();

    BulletScene* scene;
    std::string name;
    BulletActorGroup* group = nullptr;
    std::shared_ptr<BulletShape> shape;
    std::unique_ptr<btMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    int bodyFlags = 0;
    int solverIterations = 4;
    bool staticOnly = false;
    double keptMass = 0; // while kinematic
};

} // namespace Lumbra
