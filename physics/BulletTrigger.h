#pragma once
#include <OGRE/OgreQuaternion.h>
#include <OGRE/OgreVector.h>

#include <memory>

class btPairCachingGhostObject;
class btCollisionShape;

namespace Lumbra {

class BulletActor;
class BulletTrigger;

// Told when an actor's shape starts or stops overlapping a trigger's box.
class IBulletTriggerCallback {
public:
    virtual ~IBulletTriggerCallback() = default;
    virtual void onEnter(BulletTrigger* trigger, BulletActor* actor) = 0;
    virtual void onLeave(BulletTrigger* trigger, BulletActor* actor) = 0;
};

// A box volume that bodies pass through, made and destroyed by BulletScene.
class BulletTrigger {
public:
    ~BulletTrigger();
    BulletTrigger(const BulletTrigger&) = delete;
    BulletTrigger& operator=(const BulletTrigger&) = delete;

    Ogre::Vector3 getPosition() const;
    Ogre::Vector3 getSize() const { return size; }

private:
    friend class BulletScene;
    BulletTrigger(const Ogre::Vector3& size, const Ogre::Vector3& position,
                  const Ogre::Quaternion& orientation, IBulletTriggerCallback* callback);

    Ogre::Vector3 size;
    IBulletTriggerCallback* callback;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btPairCachingGhostObject> ghost;
};

} // namespace Lumbra
