/*
 * Holds a pose function and picks the times at which to sample it; keyed builds such a function
 * from a list of poses.
 */
#include "Clip.h"

#include <algorithm>
#include <cmath>

namespace {
const float kSampleRate = 30.0f;
}

Clip::Clip(std::string name, float length, PoseFunction pose)
    : name_(std::move(name)), length_(length), pose_(std::move(pose))
{}

Clip::PoseFunction Clip::keyed(std::vector<Key> keys)
{
    // The keys must be non-empty and in rising time order; times outside them hold the first or
    // last pose.
    return [keys = std::move(keys)](float time) {
        if (time <= keys.front().time)
            return keys.front().pose;
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const Key& a = keys[i];
            const Key& b = keys[i + 1];
            if (time <= b.time) {
                // The lower limit avoids dividing by zero when two keys share a time.
                float t = (time - a.time) / std::max(b.time - a.time, 1e-4f);
                // Eases in and out: 0.25 becomes about 0.16.
                t = t * t * (3.0f - 2.0f * t);
                return Pose::blend(a.pose, b.pose, t);
            }
        }
        return keys.back().pose;
    };
}

std::vector<float> Clip::sampleTimes() const
{
    // Rounding up makes the last sample land on the clip's end; 3 seconds give 90 steps and 91
    // times.
    const int steps = std::max(1, static_cast<int>(std::ceil(length_ * kSampleRate)));
    std::vector<float> times;
    for (int i = 0; i <= steps; ++i)
        times.push_back(length_ * static_cast<float>(i) / static_cast<float>(steps));
    return times;
}
