#pragma once
// A dynamic body over Bullet (the class keeps the engine's historical name):
// a convex hull baked from the owner's renderer mesh, its own actor group for
// collision reports, following the owner and written back to it every frame.
#include "core/IPhysicsOrientation.h"
#include "physics/BulletActorGroup.h"
#include "physics/BulletActorParams.h"
#include "physics/PhysicsComponent.h"

#include <memory>
#include <vector>

namespace Ogre {
class SceneNode;
}

namespace Lumbra {

class BulletActorGroup;
class BulletShape;
class Event;

class RigidBodyComponent : public PhysicsComponent,
                           public IPhysicsOrientation,
                           public IBulletContactCallback {
public:
    explicit RigidBodyComponent(std::string id);
    // Destroys the actor and its group in the scene: no body or report outlives it.
    ~RigidBodyComponent() override;

    void beforeOwnerChange() override;
    void afterOwnerChange() override;

    void setMass(double mass) override;
    double getMass() const override;
    void notifyOnCollisionWith(GameObject* other) override;
    void addForce(const DVector3& force) override;
    void createInScene(BulletScene* scene) override;
    void handleCollision(const std::string& type, BulletActor* a, BulletActor* b) override;

    BulletActor* getActor() const override { return actor; }
    BulletActorGroup* getActorGroup() const { return actorGroup; }
    const BulletActorParams& getActorParams() const { return actorParams; }
    const std::vector<GameObject*>& getPendingPartners() const { return pendingPartners; }

    bool getActorGlobalOrientation(Ogre::Quaternion& out) const override;
    void onStartTouch(BulletActor* a, BulletActor* b) override;

    // The component whose actor group has this name, or none.
    static RigidBodyComponent* findByGroup(const std::string& groupName);

protected:
    // Bakes shape from the owner's attached renderer mesh at its node's scale (a
    // triangle mesh or a convex hull) and returns that node; none, with a line
    // naming the object, when there is no attached renderer or the mesh fails.
    Ogre::SceneNode* bakeRendererShape(bool triangleMesh, bool openEnds = false);
    void destroyBody();
    // Makes findByGroup find this component by its actor group's name.
    void registerGroup();
    // Tells of touches with the pending partners that are still alive; clears them.
    void notifyPendingPartners();
    // Takes every listener of this component off the object it listens to.
    void unsubscribe();

    GameObject* subscribedTo = nullptr; // the object this component listens to

    BulletScene* scene = nullptr;
    BulletActorParams actorParams;
    Ogre::SceneNode* rendererNode = nullptr;
    std::shared_ptr<BulletShape> shape;
    BulletActor* actor = nullptr;
    BulletActorGroup* actorGroup = nullptr;
    std::vector<GameObject*> pendingPartners;

private:
    void subscribe();
    void positionChanged(Event* e);
    void orientationChanged(Event* e);
    void jumpStarted(Event* e);
    void newFrame(Event* e);

    bool writingBack = false;
};

} // namespace Lumbra
