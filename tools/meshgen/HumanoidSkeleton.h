#pragma once

#include "MeshData.h"
#include "Rig.h"

#include <OGRE/OgreVector.h>

#include <map>

// The eighteen-bone biped shared by the player and the enemy. Bones are numbered so that every
// bone's first child continues its limb (pelvis -> spine, chest -> head): the ragdoll measures
// a bone by the distance to its first child. Toes come last so that the sixteen body bones keep
// their numbers. Right is +z, towards the side-view camera.
class HumanoidSkeleton {
public:
    enum Bone : unsigned short {
        Pelvis,
        Spine,
        Chest,
        Head,
        UpperArmL,
        LowerArmL,
        HandL,
        UpperArmR,
        LowerArmR,
        HandR,
        ThighL,
        ShinL,
        FootL,
        ThighR,
        ShinR,
        FootR,
        ToeL,
        ToeR,
        BoneCount
    };

    // Joint positions of the right side (z > 0) and the centre line; the left side is mirrored.
    struct Layout {
        Ogre::Vector3 pelvis, spine, chest, neck, crown;
        Ogre::Vector3 shoulder, elbow, wrist, fingertip;
        // ball: where the toes bend; toe: the tip of the foot.
        Ogre::Vector3 hip, knee, ankle, ball, toe;
    };

    explicit HumanoidSkeleton(const Layout& layout);

    Rig& rig() { return rig_; }
    const Rig& rig() const { return rig_; }
    const Layout& layout() const { return layout_; }

    static const std::map<int, int>& mirrorPairs();
    static Ogre::Vector3 mirror(const Ogre::Vector3& v) { return Ogre::Vector3(v.x, v.y, -v.z); }

    // Skin weights that fade from one bone to the next along the height of the body.
    static std::vector<MeshData::BoneWeight>
    blendByHeight(float y, const std::vector<std::pair<float, Bone>>& stops);

private:
    Layout layout_;
    Rig rig_;
};
