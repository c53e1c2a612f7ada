#pragma once
// A physics scene over Bullet: one dynamics world with gravity and an optional
// floor, and the actors, actor groups and triggers in it.
#include "physics/BulletActorParams.h"

#include <OGRE/OgreQuaternion.h>
#include <OGRE/OgreVector.h>

#include <map>
#include <vector>

#include <memory>
#include <string>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btCollisionShape;
class btMotionState;

namespace Ogre {
class SceneManager;
}

namespace Lumbra {

class BulletActor;
class BulletActorGroup;
class BulletJoint;
class BulletJointDesc;
class BulletShape;
class BulletTrigger;
class GameObject;
class IBulletTriggerCallback;

class BulletScene {
public:
    static constexpr double fixedTimeStep = 1.0 / 60.0;
    static constexpr int maxSubSteps = 8;

    BulletScene(const std::string& name, Ogre::SceneManager* sceneManager, bool gravity,
                bool floor);
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    // Whether scene is a scene that has not been destroyed: components that outlive
    // their scene must not touch it.
    static bool exists(const BulletScene* scene);

    const std::string& getName() const { return name; }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }

    void setGravity(const Ogre::Vector3& gravity);
    Ogre::Vector3 getGravity() const;
    bool hasFloor() const { return floorBody != nullptr; }

    // Steps by seconds in fixed sub-steps; time beyond the sub-step budget is dropped
    // so a long stall does not make the simulation run away. Returns sub-steps taken.
    // Contact and trigger reports of the step are delivered after it, in the order
    // they happened; a callback may create and destroy actors, groups and triggers,
    // and nothing is reported for what was destroyed.
    int simulate(double seconds);

    // The actor is owned by the scene until destroyActor (or the scene's end). A
    // dynamic actor with mass 0 gets its mass from the shape's volume and density;
    // a concave (triangle mesh) shape is always static. params.group names the
    // newest group of that name, made if there is none yet.
    BulletActor* createActor(const std::string& name, std::shared_ptr<BulletShape> shape,
                             const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                             const BulletActorParams& params);
    void destroyActor(BulletActor* actor);
    BulletActor* getActor(const std::string& name) const; // the newest of that name
    std::size_t getActorCount() const;

    // A second group of an existing name is a new group all the same.
    BulletActorGroup* createActorGroup(const std::string& name);
    // Its actors stay, without a group; its pairs go.
    void destroyActorGroup(BulletActorGroup* group);

    // Joins desc.actor[0] (the parent) and desc.actor[1]; the joint is the scene's until
    // destroyJoint, the scene's end, or destroyActor of either actor, which destroys the
    // actor's joints first (Bullet would go on solving them against a body that is gone).
    // Joined actors still collide with each other; setActorPairIgnore stops that. Throws
    // std::invalid_argument when an actor is missing or not of this scene, or both are one.
    BulletJoint* createJoint(const BulletJointDesc& desc);
    void destroyJoint(BulletJoint* joint);
    std::size_t getJointCount() const;

    // The two actors pass through each other (ignore) or collide again. Forgotten when
    // either is destroyed. Nothing happens for actors of another scene.
    void setActorPairIgnore(BulletActor* a, BulletActor* b, bool ignore);

    BulletTrigger* createTrigger(const Ogre::Vector3& size, const Ogre::Vector3& position,
                                 const Ogre::Quaternion& orientation,
                                 IBulletTriggerCallback* callback);
    void destroyTrigger(BulletTrigger* trigger);

    // Shapes of the two shape groups: response 0 lets them pass through each
    // other; any other value restores normal collision.
    void setShapeGroupCollisionResponse(const std::string& a, const std::string& b, int response);

    // What the bodies need to know of the game, told by whoever plays a level in this scene:
    // whether play runs (before it, bodies stand where their objects are put) and which object
    // is this machine's player (none between games; it may be gone since).
    void setPlaying(bool value) { playing = value; }
    bool isPlaying() const { return playing; }
    void setPlayer(GameObject* value) { player = value; }
    GameObject* getPlayer() const { return player; }

    // Actors, groups, shapes, triggers and joints hang off this world.
    btDiscreteDynamicsWorld* getDynamicsWorld() const { return dynamicsWorld.get(); }

private:
    friend class BulletActor;
    friend class BulletActorGroup;
    friend class BulletJoint;
    struct Impl;

    // group wants reports of touching other (or no longer, enabled false).
    void setContactPair(BulletActorGroup* group, BulletActorGroup* other, bool enabled);
    // The actors of the two groups pass through each other (or no longer).
    void setGroupPairIgnore(BulletActorGroup* group, BulletActorGroup* other, bool ignore);
    // An actor's solver iteration count changed from one value to another.
    void changeSolverIterations(int from, int to);
    void deliverReports();
    // Throws std::invalid_argument unless desc joins two different actors of this scene.
    void checkJointDesc(const BulletJointDesc& desc) const;

    std::unique_ptr<Impl> impl;

    std::string name;
    Ogre::SceneManager* sceneManager;
    bool playing = false;
    GameObject* player = nullptr;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamicsWorld;
    std::unique_ptr<btCollisionShape> floorShape;
    std::unique_ptr<btMotionState> floorMotion;
    std::unique_ptr<btRigidBody> floorBody;
};

} // namespace Lumbra
