#pragma once

#include "Clip.h"

#include <OGRE/OgreQuaternion.h>
#include <OGRE/OgreSkeleton.h>
#include <OGRE/OgreVector.h>

#include <string>
#include <vector>

// Skeleton description in model space. Each bone's local x axis points along the limb towards
// its first child (or its tip): the ragdoll lays one capsule along that axis, as long as the
// distance to the first child.
class Rig {
public:
    int addBone(const std::string& name, int parent, const Ogre::Vector3& position,
                const Ogre::Vector3& pointing,
                const Ogre::Vector3& sideHint = Ogre::Vector3::UNIT_Z);
    void addClip(Clip clip);

    int boneCount() const { return static_cast<int>(bones_.size()); }
    const std::string& boneName(int bone) const { return bones_[bone].name; }
    int parent(int bone) const { return bones_[bone].parent; }
    const Ogre::Vector3& position(int bone) const { return bones_[bone].position; }
    const Ogre::Quaternion& orientation(int bone) const { return bones_[bone].orientation; }
    const std::vector<Clip>& clips() const { return clips_; }

    // Builds the Ogre skeleton with binding pose and all clips.
    Ogre::SkeletonPtr build(const std::string& name, const std::string& group) const;

private:
    struct BoneDef {
        std::string name;
        int parent;
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
    };

    std::vector<BoneDef> bones_;
    std::vector<Clip> clips_;
};
