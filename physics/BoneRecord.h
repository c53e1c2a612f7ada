#pragma once
#include <string>

namespace Lumbra {

// One bone of a ragdoll as a bones file describes it (or as it is generated from a
// skeleton). Lengths and radii are in model units; angles in degrees.
struct BoneRecord {
    std::string name;
    std::string parentName = "None";
    bool controlByParent = false;
    float length = 0;
    float radius = 0.7f;
    bool hinge = false;
    float swing = 10;
    float twistMax = 20;
    float twistMin = -20;
};

} // namespace Lumbra
