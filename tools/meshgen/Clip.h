#pragma once

#include "Pose.h"

#include <functional>
#include <string>
#include <vector>

// A named skeletal animation given as a pose for every moment; it is sampled densely into
// keyframes so that eased motion survives Ogre's linear interpolation.
class Clip {
public:
    using PoseFunction = std::function<Pose(float time)>;

    struct Key {
        float time;
        Pose pose;
    };

    Clip(std::string name, float length, PoseFunction pose);

    // Poses held at the given times with eased transitions in between.
    static PoseFunction keyed(std::vector<Key> keys);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    Pose poseAt(float time) const { return pose_(time); }
    std::vector<float> sampleTimes() const;

private:
    std::string name_;
    float length_;
    PoseFunction pose_;
};
