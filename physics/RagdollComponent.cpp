#include "physics/RagdollComponent.h"

#include "base/Log.h"
#include "core/CharacterChangedEvent.h"
#include "core/CollisionEvent.h"
#include "core/ComponentFamily.h"
#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "core/IRendererShape.h"
#include "core/LiveObjects.h"
#include "core/MovementEvent.h"
#include "core/PositionChangedEvent.h"
#include "physics/BonesFile.h"
#include "physics/BulletActor.h"
#include "physics/BulletJoint.h"
#include "physics/BulletScene.h"
#include "physics/BulletShape.h"

#include <OGRE/OgreAnimationState.h>
#include <OGRE/OgreBone.h>
#include <OGRE/OgreEntity.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMath.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreSkeletonInstance.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

namespace Lumbra {

namespace {
void logNormal(const std::string& line)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line, Ogre::LML_NORMAL);
}

void say(const std::string& line)
{
    Log::info() << line << std::endl;
}

// Bones files generated in this run, by mesh: the resource index does not see
// files written after start-up, and each character of a kind must not write again.
std::map<std::string, std::vector<BoneRecord>>& generatedRecords()
{
    static std::map<std::string, std::vector<BoneRecord>> records;
    return records;
}

Ogre::Vector3 toOgre(const DVector3& v)
{
    return Ogre::Vector3(Ogre::Real(v.x), Ogre::Real(v.y), Ogre::Real(v.z));
}

bool live(const RagdollComponent* component)
{
    return LiveObjects::contains(static_cast<const GameObjectComponent*>(component));
}

float radians(float degrees)
{
    return degrees * Ogre::Math::PI / 180.0f;
}
} // namespace

RagdollComponent::RagdollComponent(std::string id) : RigidBodyComponent(std::move(id))
{
    actorParams.mass = ragdollMass;
}

RagdollComponent::~RagdollComponent()
{
    unsubscribe();
    destroyRagdoll();
}

void RagdollComponent::destroyRagdoll()
{
    // Joints before their actors; a scene that is gone took all of it along.
    if (scene && BulletScene::exists(scene)) {
        for (RagdollBone& b : bones)
            if (b.joint)
                scene->destroyJoint(b.joint);
        for (RagdollBone& b : bones)
            if (b.actor)
                scene->destroyActor(b.actor);
        for (const auto& [a, b] : filteredShapeGroups)
            scene->setShapeGroupCollisionResponse(a, b, 1);
    }
    bones.clear();
    parentsFirst.clear();
    filteredShapeGroups.clear();
}

void RagdollComponent::beforeOwnerChange()
{
    unsubscribe();
}

void RagdollComponent::afterOwnerChange()
{
    if (!getOwner())
        return;
    // A kind whose mesh has no bones file gets one before its first character is built.
    if (findRenderer() && !BonesFile::exists(meshName))
        loadRecords(meshName, entity, rendererNode->_getDerivedScale());
    subscribe();
}

void RagdollComponent::subscribe()
{
    GameObject* owner = getOwner();
    if (!owner || owner == subscribedTo)
        return;
    unsubscribe();
    using Self = RagdollComponent;
    owner->addEventListener(FrameEvent::NEW_FRAME, this, &Self::newFrame);
    owner->addEventListener(PositionChangedEvent::POSITION_CHANGED, this, &Self::positionChanged);
    owner->addEventListener(MovementEvent::WALK_LEFT, this, &Self::walkStarted);
    owner->addEventListener(MovementEvent::WALK_RIGHT, this, &Self::walkStarted);
    owner->addEventListener(MovementEvent::WALK_STOP, this, &Self::walkStopped);
    owner->addEventListener(MovementEvent::JUMP_START, this, &Self::jumpStarted);
    owner->addEventListener(CharacterChangedEvent::DEATH, this, &Self::died);
    subscribedTo = owner;
}

void RagdollComponent::setMass(double mass)
{
    ragdollMass = mass;
    if (!actor)
        actorParams.mass = mass;
}

double RagdollComponent::getMass() const
{
    return ragdollMass;
}

void RagdollComponent::setCapsuleOffset(double offset)
{
    capsuleOffset = offset;
}

bool RagdollComponent::findRenderer()
{
    GameObject* owner = getOwner();
    auto* renderer = owner
        ? dynamic_cast<IRendererShape*>(owner->getComponent(ComponentFamily::RENDERER))
        : nullptr;
    if (!renderer)
        return false;
    rendererNode = renderer->getSceneNode();
    meshName = renderer->getMesh();
    entity = renderer->getEntity();
    return entity && rendererNode;
}

std::vector<BoneRecord> RagdollComponent::loadRecords(const std::string& meshName,
                                                      Ogre::Entity* entity,
                                                      const Ogre::Vector3& scale)
{
    if (BonesFile::exists(meshName))
        return BonesFile::read(meshName);
    auto known = generatedRecords().find(meshName);
    if (known != generatedRecords().end())
        return known->second;
    if (!entity || !entity->hasSkeleton())
        return {};

    const std::string name = BonesFile::fileName(meshName);
    const std::string directory = BonesFile::outputDirectory("resources.cfg");
    logNormal("Could not find " + name + ", generating new...");
    // Never a guess such as the file system's root: only the configured bones folder.
    if (directory.empty()) {
        say("RagdollComponent : no bones folder is configured (section \"Bones\" of "
            "resources.cfg); " +
            meshName + " gets no ragdoll");
        return {};
    }
    std::vector<BoneRecord> records = BonesFile::fromSkeleton(entity->getSkeleton(), scale);
    const std::filesystem::path path = std::filesystem::path(directory) / name;
    const std::filesystem::path partial = path.string() + ".partial";
    bool written = false;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << BonesFile::format(records);
        out.close();
        written = bool(out);
    }
    std::error_code error;
    if (written)
        std::filesystem::rename(partial, path, error);
    if (!written || error) {
        std::filesystem::remove(partial, error);
        say("RagdollComponent : cannot write " + path.string() + "; " + meshName +
            " gets no ragdoll");
        return {};
    }
    generatedRecords()[meshName] = records;
    return records;
}

void RagdollComponent::createInScene(BulletScene* physicsScene)
{
    if (actor || !physicsScene)
        return;
    if (!findRenderer()) {
        Log::error() << "RagdollComponent::createInScene : " << getID()
                     << " : the object has no attached renderer; no body made";
        return;
    }
    scene = physicsScene;
    const std::vector<BoneRecord> records =
        loadRecords(meshName, entity, rendererNode->_getDerivedScale());

    capsuleGroup = getID() + "_capsulegroup";
    boneGroup = getID() + "_ragdollgroup";
    filterShapeGroups(capsuleGroup, boneGroup);

    actorGroup = scene->createActorGroup(actorParams.group);
    actorGroup->setContactCallback(this);
    registerGroup();
    notifyPendingPartners();

    actorParams.mass = ragdollMass;
    shape = BulletShape::capsule(CAPSULE_RADIUS, CAPSULE_HEIGHT);
    shape->setShapeGroup(capsuleGroup);
    // The object stands capsuleOffset above the capsule's centre: start the capsule
    // there, not sunk into the ground under the object.
    const Ogre::Vector3 start =
        rendererNode->_getDerivedPosition() - Ogre::Vector3(0, Ogre::Real(capsuleOffset), 0);
    actor = scene->createActor(getID() + "_actor", shape, start, Ogre::Quaternion::IDENTITY,
                               actorParams);
    actor->setGroup(actorGroup);
    actor->setFriction(walking ? 0.0 : STANDING_FRICTION);

    if (entity->hasSkeleton()) {
        entity->getSkeleton()->reset(true);
        createSkeleton(records);
    }
    setControlToBones();

    std::vector<RagdollComponent*> partners;
    partners.swap(pendingRagdollPartners);
    for (RagdollComponent* partner : partners)
        if (live(partner))
            applyRagdollCollisionFilter(partner);
    // A character keeps to the play plane as its content asks: the position locks
    // count as much as the rotation locks.
    applyLocks();
}

void RagdollComponent::createSkeleton(const std::vector<BoneRecord>& records)
{
    Ogre::SkeletonInstance* skeleton = entity->getSkeleton();
    const Ogre::Vector3 s = rendererNode->_getDerivedScale();
    const float m = (s.x + s.y + s.z) / 3.0f;
    const Ogre::Vector3 origin = rendererNode->_getDerivedPosition();
    const Ogre::Quaternion alongX = Ogre::Vector3::UNIT_Y.getRotationTo(Ogre::Vector3::UNIT_X);

    for (const BoneRecord& r : records) {
        if (r.length == 0) {
            logNormal("Error in Ragdoll::CreateSkeleton: Bone length for " + r.name + " is 0.");
            continue;
        }
        if (!skeleton->hasBone(r.name)) {
            logNormal("Error in Ragdoll::CreateSkeleton: the skeleton of " + meshName +
                      " has no bone " + r.name + ".");
            continue;
        }
        Ogre::Bone* bone = skeleton->getBone(r.name);
        float radius = r.radius * m;
        if (radius <= 0.1f)
            radius = 0.1f;
        float height = r.length - 2 * radius;
        if (height <= 0)
            height = 0.2f;
        auto boneShape =
            BulletShape::capsule(radius, height, alongX, Ogre::Vector3(r.length * 0.5f, 0, 0));
        boneShape->setShapeGroup(boneGroup);
        BulletActorParams params;
        params.mass = ragdollMass / double(records.size());
        params.group = actorParams.group;
        const Ogre::Quaternion orientation = bone->_getDerivedOrientation();
        const Ogre::Vector3 position = bone->_getDerivedPosition() * s + origin;
        BulletActor* boneActor = scene->createActor(entity->getName() + "_Bone_" + bone->getName(),
                                                    boneShape, position, orientation, params);
        boneActor->setSolverIterationCount(BONE_SOLVER_ITERATIONS);
        // A fallen body comes to rest instead of creeping for ever.
        boneActor->setDamping(BONE_LINEAR_DAMPING, BONE_ANGULAR_DAMPING);
        boneActor->setSleepingThresholds(BONE_SLEEP_LINEAR, BONE_SLEEP_ANGULAR);
        // Collision reports name the bone.
        boneActor->setName(bone->getName());
        boneActor->setGroup(actorGroup);

        RagdollBone b;
        b.bone = bone;
        b.actor = boneActor;
        b.parentName = r.parentName;
        b.controlByParent = r.controlByParent;
        b.swing = r.swing;
        b.twistMax = r.twistMax;
        b.twistMin = r.twistMin;
        b.bindOrientation = orientation;
        b.inverseActorOrientation = boneActor->getGlobalOrientation().Inverse();
        bones.push_back(b);
    }
    if (bones.size() != records.size()) {
        logNormal("Error in Ragdoll::CreateSkeleton: Invalid bone configuration, canceling "
                  "skeleton generation...");
        return;
    }
    for (RagdollBone& b : bones) {
        auto parent = std::find_if(bones.begin(), bones.end(), [&](const RagdollBone& p) {
            return p.bone->getName() == b.parentName;
        });
        b.parent = parent == bones.end() || &*parent == &b ? nullptr : &*parent;
    }
    // Posing walks parents before children, whatever order the file gave.
    std::vector<bool> placed(bones.size(), false);
    for (std::size_t round = 0; round < bones.size() && parentsFirst.size() < bones.size(); ++round)
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const RagdollBone* parent = bones[i].parent;
            if (!placed[i] && (!parent || placed[std::size_t(parent - bones.data())])) {
                placed[i] = true;
                parentsFirst.push_back(i);
            }
        }
    // A parent loop leaves its bones unposed rather than posing them forever.
    createJoints();
}

void RagdollComponent::createJoints()
{
    for (RagdollBone& b : bones) {
        if (!b.parent)
            continue;
        const RagdollBone& p = *b.parent;
        scene->setActorPairIgnore(p.actor, b.actor, true);
        BulletJointDesc desc;
        desc.actor[0] = p.actor;
        desc.actor[1] = b.actor;
        const Ogre::Quaternion q =
            p.bone->_getDerivedOrientation().Inverse() * b.bone->_getDerivedOrientation();
        desc.localAxis[1] = Ogre::Vector3::UNIT_X;
        desc.localNormal[1] = Ogre::Vector3::UNIT_Y;
        desc.localAxis[0] = q * Ogre::Vector3::UNIT_X;
        desc.localNormal[0] = q * Ogre::Vector3::UNIT_Y;
        desc.setGlobalAnchor(b.actor->getGlobalPosition());
        desc.xMotion = desc.yMotion = desc.zMotion = BulletJointDesc::LOCKED;
        desc.swing1Motion = desc.swing2Motion = desc.twistMotion = BulletJointDesc::LIMITED;
        desc.swing1Limit.value = radians(b.swing);
        desc.swing1Limit.restitution = 0;
        desc.swing1Limit.damping = 0.5f;
        desc.swing2Limit = desc.swing1Limit;
        desc.twistLimitLow.value = radians(b.twistMin);
        desc.twistLimitLow.restitution = 0;
        desc.twistLimitLow.spring = 0;
        desc.twistLimitLow.damping = 0.5f;
        desc.twistLimitHigh = desc.twistLimitLow;
        desc.twistLimitHigh.value = radians(b.twistMax);
        desc.slerpDriveEnabled = true;
        desc.slerpDrive.driveType = 1;
        desc.slerpDrive.spring = 250;
        desc.slerpDrive.damping = 0.01f;
        desc.slerpDrive.forceLimit = 0;
        b.joint = scene->createJoint(desc);
        b.jointDesc = desc;
    }
}

void RagdollComponent::setDrive(bool position)
{
    for (RagdollBone& b : bones) {
        if (position)
            b.actor->raiseBodyFlag(BulletActor::FROZEN_POS_X | BulletActor::FROZEN_POS_Y |
                                   BulletActor::FROZEN_POS_Z);
        else
            b.actor->clearBodyFlag(BulletActor::FROZEN_POS_X | BulletActor::FROZEN_POS_Y |
                                   BulletActor::FROZEN_POS_Z);
        // While the animation places them every frame the bone actors are only moved:
        // solving their joints and their rest on the ground would be work thrown away.
        b.actor->setKinematic(position);
        if (!b.joint)
            continue;
        b.jointDesc.slerpDrive.driveType = position ? 1 : 0;
        b.jointDesc.slerpDrive.spring = position ? 250 : 0;
        b.jointDesc.slerpDrive.damping = 0;
        b.jointDesc.slerpDrive.forceLimit = 0;
        b.joint->loadFromDesc(b.jointDesc);
        b.joint->setEnabled(!position);
    }
    // A body on the ground leaves its capsule standing there: it keeps to the ground but
    // stands in nobody's way.
    if (actor)
        actor->setStaticOnly(!position);
}

void RagdollComponent::setControlToBones()
{
    controlByActors = false;
    if (entity && entity->hasSkeleton()) {
        Ogre::SkeletonInstance* skeleton = entity->getSkeleton();
        for (unsigned short i = 0; i < skeleton->getNumBones(); ++i)
            skeleton->getBone(i)->setManuallyControlled(false);
    }
    setDrive(true);
}

void RagdollComponent::setControlToActors()
{
    controlByActors = true;
    if (entity && entity->hasSkeleton()) {
        if (Ogre::AnimationStateSet* states = entity->getAllAnimationStates())
            for (auto& [name, state] : states->getAnimationStates()) {
                state->setLoop(false);
                state->setEnabled(false);
                state->setWeight(0);
            }
        Ogre::SkeletonInstance* skeleton = entity->getSkeleton();
        for (unsigned short i = 0; i < skeleton->getNumBones(); ++i) {
            skeleton->getBone(i)->setManuallyControlled(true);
            skeleton->getBone(i)->reset();
        }
    }
    setDrive(false);
    // The body falls the way the character was going: a pushed character flies on.
    if (actor)
        for (RagdollBone& b : bones)
            b.actor->setLinearVelocity(actor->getLinearVelocity());
}

void RagdollComponent::filterShapeGroups(const std::string& a, const std::string& b)
{
    const auto pair = std::make_pair(a, b);
    if (std::find(filteredShapeGroups.begin(), filteredShapeGroups.end(), pair) !=
        filteredShapeGroups.end())
        return;
    scene->setShapeGroupCollisionResponse(a, b, 0);
    filteredShapeGroups.push_back(pair);
}

void RagdollComponent::applyRagdollCollisionFilter(RagdollComponent* other)
{
    if (!other || !live(other))
        return;
    if (!scene) {
        if (std::find(pendingRagdollPartners.begin(), pendingRagdollPartners.end(), other) ==
            pendingRagdollPartners.end())
            pendingRagdollPartners.push_back(other);
        return;
    }
    if (!other->scene) {
        auto& theirs = other->pendingRagdollPartners;
        if (std::find(theirs.begin(), theirs.end(), this) == theirs.end())
            theirs.push_back(this);
        return;
    }
    // The two sets of bones still collide: that is where characters touch.
    filterShapeGroups(capsuleGroup, other->capsuleGroup);
    filterShapeGroups(capsuleGroup, other->boneGroup);
    filterShapeGroups(boneGroup, other->capsuleGroup);
}

void RagdollComponent::handleCollision(const std::string& type, BulletActor* a, BulletActor* b)
{
    if (!a || !b)
        return;
    RigidBodyComponent* other = b->getGroup() ? findByGroup(b->getGroup()->getName()) : nullptr;
    GameObject* object = other ? other->getOwner() : nullptr;
    if (!object) {
        Log::warning() << "WARNING: Gameobject niet gevonden in Ragdoll::sendCollision !!!"
                       << std::endl;
        return;
    }
    // Body parts: ours first, then the other's (a plain body has one, its actor).
    if (dynamic_cast<RagdollComponent*>(other))
        raise(new CollisionEvent(type, object, a->getName(), b->getName()), true);
    else
        raise(new CollisionEvent(type, object, "", b->getName()), true);
}

Ogre::Vector3 RagdollComponent::blockOffset() const
{
    return rendererNode->_getDerivedPosition() - rendererNode->getPosition();
}

void RagdollComponent::reposition(bool moveCapsule)
{
    GameObject* owner = getOwner();
    // The capsule exists only once the renderer was found: no lookup every frame.
    if (!owner || !actor || !rendererNode)
        return;
    const Ogre::Vector3 o = blockOffset();
    if (moveCapsule) {
        const Ogre::Vector3 target =
            toOgre(owner->getPosition()) + o - Ogre::Vector3(0, Ogre::Real(capsuleOffset), 0);
        if (!scene || !scene->isPlaying() || holdPosition) {
            actor->setGlobalPosition(target);
            if (holdPosition)
                actor->setLinearVelocity(Ogre::Vector3::ZERO);
        } else if (walking) {
            // A step of a walk becomes the capsule's speed for the coming frame instead of a
            // jump in place: the solver then carries it up a slope and over a seam as any body,
            // at any frame rate. Set in place, the capsule sank into a slope and the solver's
            // push back and the slide it left outran the walk where the ground is steep.
            setWalkVelocity((target.x - actor->getGlobalPosition().x) / frameSeconds);
            steppedSinceFrame = true;
        } else {
            actor->setGlobalPosition(
                Ogre::Vector3(target.x, actor->getGlobalPosition().y, target.z));
        }
    }
    Ogre::Vector3 local = rendererNode->getPosition();
    local.y = actor->getGlobalPosition().y + Ogre::Real(capsuleOffset) - o.y;
    rendererNode->setPosition(local);
}

void RagdollComponent::moveBonesToSkeleton()
{
    if (bones.empty())
        return;
    const Ogre::Vector3 nodePosition = rendererNode->_getDerivedPosition();
    const Ogre::Quaternion nodeOrientation = rendererNode->_getDerivedOrientation();
    const Ogre::Vector3 nodeScale = rendererNode->_getDerivedScale();
    for (RagdollBone& b : bones) {
        // Every bone actor takes its bone's orientation too, so that hits land where
        // the limbs are.
        b.actor->setGlobalPose(nodePosition +
                                   nodeOrientation * (b.bone->_getDerivedPosition() * nodeScale),
                               nodeOrientation * b.bone->_getDerivedOrientation(), false);
    }
}

void RagdollComponent::poseFromActors()
{
    if (bones.empty() || !rendererNode)
        return;
    // Whatever animation is still switched on would add to the bones set here.
    if (Ogre::AnimationStateSet* states = entity->getAllAnimationStates())
        for (auto& [name, state] : states->getAnimationStates())
            if (state->getEnabled())
                state->setEnabled(false);
    const Ogre::Quaternion nodeInverse = rendererNode->_getDerivedOrientation().Inverse();
    for (std::size_t index : parentsFirst) {
        RagdollBone& b = bones[index];
        Ogre::Bone* n = b.bone;
        if (b.controlByParent) {
            b.bone->setOrientation(Ogre::Quaternion::IDENTITY);
            n = static_cast<Ogre::Bone*>(b.bone->getParent());
            if (!n)
                continue;
        }
        const Ogre::Quaternion w =
            b.actor->getGlobalOrientation() * b.inverseActorOrientation * b.bindOrientation;
        Ogre::Quaternion local = nodeInverse * w;
        if (auto* parent = static_cast<Ogre::Bone*>(n->getParent()))
            local = parent->_getDerivedOrientation().Inverse() * local;
        n->setOrientation(local);
        if (!b.parent) {
            // The root bone lies where its actor is.
            const Ogre::Vector3 place = b.actor->getGlobalPosition() -
                rendererNode->_getDerivedOrientation() *
                    (b.bone->_getDerivedPosition() * rendererNode->_getDerivedScale());
            rendererNode->_setDerivedPosition(place);
        }
    }
}

void RagdollComponent::newFrame(Event* e)
{
    GameObject* owner = getOwner();
    if (!owner || !actor || !rendererNode)
        return;
    if (auto* frame = dynamic_cast<FrameEvent*>(e))
        if (frame->getTimeSinceLastFrame() > 0)
            frameSeconds = frame->getTimeSinceLastFrame();
    // A walk goes on only as long as its steps come.
    if (walkDriven && !steppedSinceFrame)
        setWalkVelocity(0);
    steppedSinceFrame = false;
    const Ogre::Vector3 o = blockOffset();
    const Ogre::Vector3 target =
        actor->getGlobalPosition() - o + Ogre::Vector3(0, Ogre::Real(capsuleOffset), 0);
    const DVector3 p = owner->getPosition();
    if (std::abs(target.x - p.x) > 1e-3 || std::abs(target.y - p.y) > 1e-3 ||
        std::abs(target.z - p.z) > 1e-3) {
        writingBack = true;
        owner->changePosition(target.x, target.y, target.z);
        writingBack = false;
    }
    if (controlByActors) {
        poseFromActors();
        return;
    }
    if (resyncCounter != 0) {
        if (resyncCounter <= 1)
            ++resyncCounter;
        else
            reposition(false);
    }
    // The bone actors follow the animation once a frame, walking or standing, wherever
    // the object was moved in it.
    moveBonesToSkeleton();
}

void RagdollComponent::positionChanged(Event*)
{
    if (controlByActors)
        return;
    // The write-back above put the object where the capsule already is.
    reposition(!writingBack);
}

void RagdollComponent::walkStarted(Event*)
{
    // The walk sets the speed itself: rubbing would take a share of it that grows with the
    // frame's length, and pressed into a wall it would hold a jump back.
    if (actor)
        actor->setFriction(0);
    walking = true;
}

void RagdollComponent::walkStopped(Event*)
{
    if (walking && actor) {
        setWalkVelocity(0);
        actor->setFriction(STANDING_FRICTION);
    }
    walking = false;
    if (!controlByActors)
        resyncCounter = 1;
}

void RagdollComponent::setWalkVelocity(double vx)
{
    walkDriven = vx != 0;
    if (!actor || controlByActors)
        return;
    Ogre::Vector3 v = actor->getLinearVelocity();
    v.x = Ogre::Real(vx);
    actor->setLinearVelocity(v);
}

void RagdollComponent::jumpStarted(Event*)
{
    if (actor)
        actor->addImpulse(Ogre::Vector3(0, Ogre::Real(actorParams.mass * 500.0), 0));
}

void RagdollComponent::died(Event*)
{
    GameObject* player = scene && BulletScene::exists(scene) ? scene->getPlayer() : nullptr;
    if (!player || !LiveObjects::contains(player))
        return;
    auto* body = dynamic_cast<RigidBodyComponent*>(player->getComponent(ComponentFamily::PHYSICS));
    if (!body)
        return;
    if (auto* ragdoll = dynamic_cast<RagdollComponent*>(body))
        applyRagdollCollisionFilter(ragdoll);
    // The dead neither hurt nor are hurt by the player any more.
    if (actorGroup && body->getActorGroup() && body != this)
        actorGroup->setCollisionCallback(body->getActorGroup(), 1, true);
}

} // namespace Lumbra
