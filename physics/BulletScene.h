#pragma once
// A physics scene over Bullet: one dynamics world with gravity and an optional floor.
#include <OGRE/OgreVector.h>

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

class BulletScene {
public:
    static constexpr double fixedTimeStep = 1.0 / 60.0;
    static constexpr int maxSubSteps = 8;

    BulletScene(const std::string& name, Ogre::SceneManager* sceneManager, bool gravity,
                bool floor);
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    const std::string& getName() const { return name; }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }

    void setGravity(const Ogre::Vector3& gravity);
    Ogre::Vector3 getGravity() const;
    bool hasFloor() const { return floorBody != nullptr; }

    // Steps by seconds in fixed sub-steps; time beyond the sub-step budget is dropped
    // so a long stall does not make the simulation run away. Returns sub-steps taken.
    int simulate(double seconds);

    // Actors, groups, shapes, triggers and joints hang off this world.
    btDiscreteDynamicsWorld* getDynamicsWorld() const { return dynamicsWorld.get(); }

private:
    std::string name;
    Ogre::SceneManager* sceneManager;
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
