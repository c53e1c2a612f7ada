/*
 * Builds the biped's bones from joint positions given for the right side, mirroring them across z
 * = 0 for the left. It also supplies the left-right bone table and height-based skin weights, both
 * expressed in the same bone numbers.
 */
#include "HumanoidSkeleton.h"

using Ogre::Vector3;

HumanoidSkeleton::HumanoidSkeleton(const Layout& l) : layout_(l)
{
    // Calls to addBone must follow the order of the Bone enum, because enum values such as Pelvis
    // and Spine are passed as parent indices. Each bone gets its joint position and the vector to
    // the next joint.
    rig_.addBone("Pelvis", -1, l.pelvis, l.spine - l.pelvis);
    rig_.addBone("Spine", Pelvis, l.spine, l.chest - l.spine);
    rig_.addBone("Chest", Spine, l.chest, l.neck - l.chest);
    rig_.addBone("Head", Chest, l.neck, l.crown - l.neck);
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        auto at = [left](const Vector3& v) { return left ? mirror(v) : v; };
        const char* s = left ? ".L" : ".R";
        const int upper = rig_.addBone(std::string("UpperArm") + s, Chest, at(l.shoulder),
                                       at(l.elbow) - at(l.shoulder));
        const int lower = rig_.addBone(std::string("LowerArm") + s, upper, at(l.elbow),
                                       at(l.wrist) - at(l.elbow));
        rig_.addBone(std::string("Hand") + s, lower, at(l.wrist), at(l.fingertip) - at(l.wrist));
    }
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        auto at = [left](const Vector3& v) { return left ? mirror(v) : v; };
        const char* s = left ? ".L" : ".R";
        const int thigh =
            rig_.addBone(std::string("Thigh") + s, Pelvis, at(l.hip), at(l.knee) - at(l.hip));
        const int shin =
            rig_.addBone(std::string("Shin") + s, thigh, at(l.knee), at(l.ankle) - at(l.knee));
        rig_.addBone(std::string("Foot") + s, shin, at(l.ankle), at(l.ball) - at(l.ankle));
    }
    // By now both feet exist, so their enum values can serve as parents.
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        auto at = [left](const Vector3& v) { return left ? mirror(v) : v; };
        rig_.addBone(std::string("Toe") + (left ? ".L" : ".R"), left ? FootL : FootR, at(l.ball),
                     at(l.toe) - at(l.ball));
    }
}

// Pelvis, spine, chest and head have no entry, so a lookup must allow for a missing key.
const std::map<int, int>& HumanoidSkeleton::mirrorPairs()
{
    static const std::map<int, int> pairs = {
        {UpperArmL, UpperArmR}, {UpperArmR, UpperArmL}, {LowerArmL, LowerArmR},
        {LowerArmR, LowerArmL}, {HandL, HandR},         {HandR, HandL},
        {ThighL, ThighR},       {ThighR, ThighL},       {ShinL, ShinR},
        {ShinR, ShinL},         {FootL, FootR},         {FootR, FootL},
        {ToeL, ToeR},           {ToeR, ToeL},
    };
    return pairs;
}

// Stops must be non-empty and sorted by rising height. Heights outside the range take the end bone
// at full weight. Between stops at 100 and 140, y = 110 gives t = 0.25, so the lower bone weighs
// 0.75 and the upper 0.25.
std::vector<MeshData::BoneWeight>
HumanoidSkeleton::blendByHeight(float y, const std::vector<std::pair<float, Bone>>& stops)
{
    if (y <= stops.front().first)
        return {MeshData::BoneWeight{stops.front().second, 1.0f}};
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const auto& a = stops[i];
        const auto& b = stops[i + 1];
        // Here y is already above a.first, so two stops at the same height cannot cause a division
        // by zero.
        if (y <= b.first) {
            const float t = (y - a.first) / (b.first - a.first);
            return {MeshData::BoneWeight{a.second, 1.0f - t}, MeshData::BoneWeight{b.second, t}};
        }
    }
    return {MeshData::BoneWeight{stops.back().second, 1.0f}};
}
