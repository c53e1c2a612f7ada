/*
 * Keeps joint angles and offsets in sparse maps keyed by bone number, where a bone without an
 * entry reads as zero. Turning and shifting add to the stored values and return the pose, so calls
 * chain. Blending and mirroring build a new pose and leave their sources alone.
 */
#include "Pose.h"

#include <OGRE/OgreMath.h>

using Ogre::Vector3;

Pose& Pose::turn(int bone, float zDegrees, float xDegrees, float yDegrees)
{
    // Ogre's Vector3 does not zero itself, so entries start from an explicit zero.
    angles_.emplace(bone, Vector3::ZERO).first->second += Vector3(xDegrees, yDegrees, zDegrees);
    return *this;
}

Pose& Pose::shift(int bone, const Vector3& offset)
{
    offsets_.emplace(bone, Vector3::ZERO).first->second += offset;
    return *this;
}

Vector3 Pose::angles(int bone) const
{
    auto it = angles_.find(bone);
    return it == angles_.end() ? Vector3::ZERO : it->second;
}

Vector3 Pose::offset(int bone) const
{
    auto it = offsets_.find(bone);
    return it == offsets_.end() ? Vector3::ZERO : it->second;
}

Ogre::Quaternion Pose::rotation(int bone) const
{
    const Vector3 a = angles(bone);
    const Ogre::Quaternion x(Ogre::Degree(a.x), Vector3::UNIT_X);
    const Ogre::Quaternion y(Ogre::Degree(a.y), Vector3::UNIT_Y);
    const Ogre::Quaternion z(Ogre::Degree(a.z), Vector3::UNIT_Z);
    // The right-hand factor acts first: x, then z, then y. Reordering them changes poses that use
    // several axes.
    return y * z * x;
}

Pose Pose::blend(const Pose& a, const Pose& b, float t)
{
    Pose out;
    // Walking both poses catches bones set in just one: 40 degrees in a alone gives 30 at t =
    // 0.25.
    for (const Pose* p : {&a, &b}) {
        for (const auto& entry : p->angles_)
            out.angles_[entry.first] =
                a.angles(entry.first) * (1.0f - t) + b.angles(entry.first) * t;
        for (const auto& entry : p->offsets_)
            out.offsets_[entry.first] =
                a.offset(entry.first) * (1.0f - t) + b.offset(entry.first) * t;
    }
    return out;
}

Pose Pose::mirrored(const std::map<int, int>& pairs) const
{
    // The pairs must run both ways, or two bones would write one entry.
    auto partner = [&](int bone) {
        auto it = pairs.find(bone);
        return it == pairs.end() ? bone : it->second;
    };
    Pose out;
    for (const auto& entry : angles_)
        out.angles_[partner(entry.first)] =
            Vector3(-entry.second.x, -entry.second.y, entry.second.z);
    for (const auto& entry : offsets_)
        out.offsets_[partner(entry.first)] =
            Vector3(entry.second.x, entry.second.y, -entry.second.z);
    return out;
}
