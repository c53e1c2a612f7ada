#pragma once
// A joint between two actors of a scene, made from a BulletJointDesc and owned by the scene
// (BulletScene::createJoint). Limits and locks are a btGeneric6DofSpring2Constraint; the
// slerp drive is a constraint of its own, because Spring2's springs are per Euler angle,
// explicit (so stiff ones are capped by Bullet) and cannot limit their torque.
#include "physics/BulletJointDesc.h"

#include <OGRE/OgreQuaternion.h>

#include <memory>

class btGeneric6DofSpring2Constraint;

namespace Lumbra {

class BulletScene;

class BulletJoint {
public:
    ~BulletJoint();
    BulletJoint(const BulletJoint&) = delete;
    BulletJoint& operator=(const BulletJoint&) = delete;

    BulletScene* getScene() const { return scene; }
    const BulletJointDesc& getDesc() const { return desc; }

    // Makes the joint over from desc at once and wakes its actors. The drive's rest
    // orientation stays the one the joint was made with unless the actors change. Throws
    // std::invalid_argument as BulletScene::createJoint does, leaving the joint as it was.
    void loadFromDesc(const BulletJointDesc& desc);
    // A switched-off joint holds nothing and costs the solver nothing; it keeps its
    // description and rest orientation for when it is switched on again.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled; }

    // The limits and locks; its frames are in the bodies' own frames (see BulletActor::getBody).
    btGeneric6DofSpring2Constraint* getConstraint() const { return constraint.get(); }

private:
    friend class BulletScene;
    class Drive;

    BulletJoint(BulletScene* scene, const BulletJointDesc& desc);
    void build();
    void release();
    void wake();

    BulletScene* scene;
    BulletJointDesc desc;
    Ogre::Quaternion restRelative; // actor[1]'s orientation in actor[0]'s when made
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    std::unique_ptr<Drive> drive;
    bool enabled = true;
};

} // namespace Lumbra
