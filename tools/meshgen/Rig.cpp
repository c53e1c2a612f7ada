/*
 * Collects bones and clips in model space, then turns them into an Ogre skeleton whose bones and
 * keys are relative to their parents. The index that addBone returns serves as parent reference,
 * Ogre handle and bone number in a Pose. Clips are sampled only inside build, for the bones
 * present at that moment.
 */
#include "Rig.h"

#include <OGRE/OgreAnimation.h>
#include <OGRE/OgreBone.h>
#include <OGRE/OgreKeyFrame.h>
#include <OGRE/OgreSkeletonManager.h>

using Ogre::Quaternion;
using Ogre::Vector3;

int Rig::addBone(const std::string& name, int parent, const Vector3& position,
                 const Vector3& pointing, const Vector3& sideHint)
{
    // The hint loses its part along x to become z, and y completes a right-handed frame. Pointing
    // up with the default hint gives x = (0,1,0), z = (0,0,1), y = (-1,0,0). A hint parallel to
    // the limb would leave nothing to normalise.
    const Vector3 x = pointing.normalisedCopy();
    Vector3 z = sideHint - x * x.dotProduct(sideHint);
    z.normalise();
    const Vector3 y = z.crossProduct(x);
    bones_.push_back(BoneDef{name, parent, position, Quaternion(x, y, z)});
    return static_cast<int>(bones_.size() - 1);
}

void Rig::addClip(Clip clip)
{
    clips_.push_back(std::move(clip));
}

Ogre::SkeletonPtr Rig::build(const std::string& name, const std::string& group) const
{
    Ogre::SkeletonPtr skeleton = Ogre::SkeletonManager::getSingleton().create(name, group, true);
    // All bones exist before any is linked, so a parent may stand anywhere in the list.
    for (std::size_t i = 0; i < bones_.size(); ++i)
        skeleton->createBone(bones_[i].name, static_cast<unsigned short>(i));
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BoneDef& def = bones_[i];
        Ogre::Bone* bone = skeleton->getBone(static_cast<unsigned short>(i));
        if (def.parent < 0) {
            bone->setPosition(def.position);
            bone->setOrientation(def.orientation);
            continue;
        }
        const BoneDef& up = bones_[def.parent];
        skeleton->getBone(static_cast<unsigned short>(def.parent))->addChild(bone);
        // Undoes the parent's rotation: from an upright parent at height 100, a child at height
        // 150 gets the local position (50, 0, 0).
        bone->setPosition(up.orientation.Inverse() * (def.position - up.position));
        bone->setOrientation(up.orientation.Inverse() * def.orientation);
    }
    // Keys are relative to the binding pose, so it is fixed once every bone is in place.
    skeleton->setBindingPose();

    for (const Clip& clip : clips_) {
        Ogre::Animation* animation = skeleton->createAnimation(clip.name(), clip.length());
        std::vector<Ogre::NodeAnimationTrack*> tracks;
        for (std::size_t i = 0; i < bones_.size(); ++i) {
            const auto handle = static_cast<unsigned short>(i);
            tracks.push_back(animation->createNodeTrack(handle, skeleton->getBone(handle)));
        }
        for (float time : clip.sampleTimes()) {
            const Pose pose = clip.poseAt(time);
            for (std::size_t i = 0; i < bones_.size(); ++i) {
                const BoneDef& def = bones_[i];
                // Ogre applies a key as a local rotation after the bind orientation; a model-axis
                // rotation R therefore becomes the bind frame's conjugate of R.
                const Quaternion local = def.orientation.Inverse() *
                    pose.rotation(static_cast<int>(i)) * def.orientation;
                Vector3 offset = pose.offset(static_cast<int>(i));
                // Ogre adds a key's translation in the parent's axes, while the pose gives it in
                // model axes. A root has no parent frame to convert to.
                if (def.parent >= 0)
                    offset = bones_[def.parent].orientation.Inverse() * offset;
                Ogre::TransformKeyFrame* key = tracks[i]->createNodeKeyFrame(time);
                key->setRotation(local);
                key->setTranslate(offset);
            }
        }
    }
    return skeleton;
}
