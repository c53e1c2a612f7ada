#include "physics/BulletScene.h"

#include <btBulletDynamicsCommon.h>

namespace Lumbra {

BulletScene::BulletScene(const std::string& name, Ogre::SceneManager* sceneManager, bool gravity,
                         bool floor)
    : name(name), sceneManager(sceneManager)
{
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamicsWorld = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                              solver.get(), configuration.get());
    // Scene units are centimetres: standard gravity by default.
    dynamicsWorld->setGravity(gravity ? btVector3(0, -981, 0) : btVector3(0, 0, 0));
    if (floor) {
        floorShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
        floorMotion = std::make_unique<btDefaultMotionState>();
        btRigidBody::btRigidBodyConstructionInfo info(0, floorMotion.get(), floorShape.get());
        floorBody = std::make_unique<btRigidBody>(info);
        dynamicsWorld->addRigidBody(floorBody.get());
    }
}

BulletScene::~BulletScene()
{
    if (floorBody)
        dynamicsWorld->removeRigidBody(floorBody.get());
}

void BulletScene::setGravity(const Ogre::Vector3& g)
{
    dynamicsWorld->setGravity(btVector3(g.x, g.y, g.z));
}

Ogre::Vector3 BulletScene::getGravity() const
{
    btVector3 g = dynamicsWorld->getGravity();
    return Ogre::Vector3(g.x(), g.y(), g.z());
}

int BulletScene::simulate(double seconds)
{
    if (!(seconds > 0))
        return 0;
    int steps = dynamicsWorld->stepSimulation(static_cast<btScalar>(seconds), maxSubSteps,
                                              static_cast<btScalar>(fixedTimeStep));
    return steps > maxSubSteps ? maxSubSteps : steps;
}

} // namespace Lumbra
