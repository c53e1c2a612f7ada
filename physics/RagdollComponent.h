#pragma once
// The body of a character: a capsule that carries it while it lives, and a
// ragdoll of one capsule per skeleton bone, joined to its parent bone's, that
// follows the animation until a script hands the skeleton to the bone actors.
#include "physics/BoneRecord.h"
#include "physics/RagdollBone.h"
#include "physics/RigidBodyComponent.h"

#include <OGRE/OgreVector.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ogre {
class Entity;
}

namespace Lumbra {

class RagdollComponent : public RigidBodyComponent {
public:
    static constexpr double CAPSULE_RADIUS = 40.0;
    static constexpr double CAPSULE_HEIGHT = 150.0;
    // The standing capsule's grip (times the ground's 0.5): it keeps a character who stopped
    // on a slope of up to 45 degrees where it stopped. A walk drops it to 0.
    static constexpr double STANDING_FRICTION = 2.0;
    static constexpr int BONE_SOLVER_ITERATIONS = 12;
    static constexpr double BONE_LINEAR_DAMPING = 0.3;
    static constexpr double BONE_ANGULAR_DAMPING = 0.8;
    // A limb that only trembles in a heap of bodies counts as still (cm/s, rad/s).
    static constexpr double BONE_SLEEP_LINEAR = 6.0;
    static constexpr double BONE_SLEEP_ANGULAR = 0.8;

    explicit RagdollComponent(std::string id);
    // Joints, bone actors, the capsule and the shape-group filters go with it.
    ~RagdollComponent() override;

    void beforeOwnerChange() override;
    void afterOwnerChange() override;

    void setMass(double mass) override;
    double getMass() const override;
    void createInScene(BulletScene* scene) override;
    void handleCollision(const std::string& type, BulletActor* a, BulletActor* b) override;

    // The animation drives the skeleton; the bone actors are carried along.
    void setControlToBones();
    // The bone actors fall freely and the skeleton takes its pose from them.
    void setControlToActors();
    // The object stands this far above (negative: below) the capsule's centre.
    void setCapsuleOffset(double offset);
    // While set, moving the object moves the capsule in y too (a teleport).
    void setHoldPosition(bool hold) { holdPosition = hold; }

    // Capsule and bones of this and other pass through each other (their bones still
    // collide); waits until both have a scene.
    void applyRagdollCollisionFilter(RagdollComponent* other);

    const std::string& getMeshName() const { return meshName; }
    const std::vector<RagdollBone>& getBones() const { return bones; }
    bool isControlledByActors() const { return controlByActors; }
    double getCapsuleOffset() const { return capsuleOffset; }
    const std::string& getCapsuleGroup() const { return capsuleGroup; }
    const std::string& getBoneGroup() const { return boneGroup; }

    // The records the ragdoll of meshName is built from: the bones file, or records
    // generated from the skeleton and written to the bones folder. Empty, with a
    // line saying why, when there are none and none can be written.
    static std::vector<BoneRecord> loadRecords(const std::string& meshName, Ogre::Entity* entity,
                                               const Ogre::Vector3& scale);

private:
    bool findRenderer();
    void createSkeleton(const std::vector<BoneRecord>& records);
    void createJoints();
    void setDrive(bool position);
    void destroyRagdoll();
    void filterShapeGroups(const std::string& a, const std::string& b);
    void reposition(bool moveCapsule);
    void moveBonesToSkeleton();
    void poseFromActors();
    Ogre::Vector3 blockOffset() const;

    void subscribe();
    void newFrame(Event* e);
    void positionChanged(Event* e);
    void walkStarted(Event* e);
    void walkStopped(Event* e);
    void setWalkVelocity(double vx);
    void jumpStarted(Event* e);
    void died(Event* e);

    std::string meshName;
    double ragdollMass = 10.0;
    Ogre::Entity* entity = nullptr;
    std::string capsuleGroup;
    std::string boneGroup;
    std::vector<RagdollBone> bones;
    std::vector<std::size_t> parentsFirst; // indices of bones, every parent before its children
    bool controlByActors = false;
    int resyncCounter = 0;
    double capsuleOffset = 0.0;
    std::vector<RagdollComponent*> pendingRagdollPartners;
    std::vector<std::pair<std::string, std::string>> filteredShapeGroups;
    bool holdPosition = false;
    bool writingBack = false;
    // Between a walk's start and its stop the object's steps drive the capsule's velocity.
    bool walking = false;
    bool walkDriven = false; // the capsule moves at a walk's speed
    bool steppedSinceFrame = false;
    double frameSeconds = 1.0 / 60.0;
};

} // namespace Lumbra
