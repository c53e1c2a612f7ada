#include "RagdollBones.h"

#include "HumanoidSkeleton.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

using Ogre::Vector3;
using H = HumanoidSkeleton;

namespace {
std::string directory;

// One capsule: its radius for each build and the limits of the joint at the bone's origin
// (swing is a cone half-angle, twist turns about the bone's x axis; both in degrees). Left bones
// take their right mirror's row. The toes have none: capsules that small jitter, and the game
// poses a bone without a section with its parent.
struct Capsule {
    H::Bone bone;
    float slimRadius;
    float broadRadius;
    int swing;
    int twist;
};

// Radii keep each capsule within its bone plus one radius (the short torso bones become near
// spheres) and leave the two legs, and the arms and the spine, apart in the bind pose.
const Capsule kCapsules[] = {
    {H::Pelvis, 13.0f, 16.0f, 20, 15}, // the root: hangs from nothing, its limits go unused
    {H::Spine, 12.0f, 16.0f, 20, 15}, // lower back
    {H::Chest, 14.0f, 17.0f, 20, 15}, // upper back
    {H::Head, 10.0f, 12.0f, 30, 25}, // neck
    {H::UpperArmR, 5.5f, 9.0f, 70, 45}, // shoulder
    {H::LowerArmR, 4.5f, 7.5f, 60, 10}, // elbow
    {H::HandR, 3.5f, 5.0f, 30, 15}, // wrist
    {H::ThighR, 7.5f, 10.0f, 50, 20}, // hip
    {H::ShinR, 6.0f, 8.0f, 60, 10}, // knee
    {H::FootR, 4.5f, 6.0f, 25, 10}, // ankle
};

const Capsule* rowOf(int bone)
{
    for (const Capsule& c : kCapsules)
        if (c.bone == bone)
            return &c;
    return nullptr;
}

const Capsule* capsuleOf(int bone)
{
    if (const Capsule* c = rowOf(bone))
        return c;
    const auto& mirrors = H::mirrorPairs();
    const auto mirror = mirrors.find(bone);
    return mirror == mirrors.end() ? nullptr : rowOf(mirror->second);
}

// Where a bone without children ends: the tip of its limb.
Vector3 tipOf(const H& skeleton, int bone)
{
    const H::Layout& l = skeleton.layout();
    switch (bone) {
    case H::Head:
        return l.crown;
    case H::HandR:
        return l.fingertip;
    case H::HandL:
        return H::mirror(l.fingertip);
    case H::ToeR:
        return l.toe;
    case H::ToeL:
        return H::mirror(l.toe);
    default:
        throw std::logic_error("no limb tip for bone " + skeleton.rig().boneName(bone));
    }
}

// As long as the offset to the first child, the way the game measures a bone it generates
// itself; a bone without children reaches its limb's tip.
float lengthOf(const H& skeleton, int bone)
{
    const Rig& rig = skeleton.rig();
    for (int child = 0; child < rig.boneCount(); ++child)
        if (rig.parent(child) == bone)
            return rig.position(child).distance(rig.position(bone));
    return tipOf(skeleton, bone).distance(rig.position(bone));
}

// Two decimals at most, without trailing zeros: "14", "5.5", "25.36".
std::string number(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string s = buffer;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}
} // namespace

void RagdollBones::setDirectory(std::string path)
{
    directory = std::move(path);
}

std::string RagdollBones::text(const HumanoidSkeleton& skeleton, Build build)
{
    const Rig& rig = skeleton.rig();
    std::ostringstream out;
    for (int bone = 0; bone < rig.boneCount(); ++bone) {
        const Capsule* capsule = capsuleOf(bone);
        if (!capsule)
            continue;
        int parent = rig.parent(bone);
        while (parent >= 0 && !capsuleOf(parent))
            parent = rig.parent(parent);
        const float radius = build == Build::Slim ? capsule->slimRadius : capsule->broadRadius;
        // The game reads sections in the byte order of their names and takes the first for the
        // root: the handle in front keeps that order the skeleton's, parents before children.
        char section[64];
        std::snprintf(section, sizeof section, "[Bone_%02d_%s]", bone, rig.boneName(bone).c_str());
        out << section << "\n"
            << "BoneName = " << rig.boneName(bone) << "\n"
            << "BoneParentName = " << (parent < 0 ? std::string("None") : rig.boneName(parent))
            << "\n"
            << "BoneLength = " << number(lengthOf(skeleton, bone)) << "\n"
            << "Radius = " << number(radius) << "\n"
            << "Hinge = False\n"
            << "Swing = " << capsule->swing << "\n"
            << "TwistMax = " << capsule->twist << "\n"
            << "TwistMin = " << -capsule->twist << "\n"
            << "\n";
    }
    return out.str();
}

void RagdollBones::write(const std::string& meshName, const HumanoidSkeleton& skeleton, Build build)
{
    if (directory.empty())
        throw std::logic_error("no folder set for the bones files");
    const std::string path = directory + "/" + meshName + ".bones";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text(skeleton, build);
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}
