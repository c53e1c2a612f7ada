#pragma once
// The bones file of a mesh: mesh name + ".bones" in the resource group "Bones",
// one configuration-file section per ragdoll bone.
#include "physics/BoneRecord.h"

#include <OGRE/OgreVector.h>

#include <string>
#include <vector>

namespace Ogre {
class Skeleton;
}

namespace Lumbra {

class BonesFile {
public:
    static constexpr const char* GROUP = "Bones";

    static std::string fileName(const std::string& meshName) { return meshName + ".bones"; }
    static bool exists(const std::string& meshName);

    // Sections whose name contains "Bone", in ascending order of their names; a
    // section that lacks a required key is skipped, and so is one with a number that is
    // none, not finite or out of range, with an error line naming source and line.
    static std::vector<BoneRecord> parse(const std::string& text,
                                         const std::string& source = "(bones)");
    // From the group "Bones"; empty when the file is not there.
    static std::vector<BoneRecord> read(const std::string& meshName);
    // The generated layout, one section per record.
    static std::string format(const std::vector<BoneRecord>& records);

    // One record per skeleton bone that has a length at the scale: a bone is
    // measured to its first child (or, for a leaf, from its parent), and hangs from
    // its nearest recorded ancestor or from a sibling. Logs each length. The
    // skeleton is reset to its binding pose.
    static std::vector<BoneRecord> fromSkeleton(Ogre::Skeleton* skeleton,
                                                const Ogre::Vector3& scale);

    // Where generated files go: the first location of the section "Bones" of the
    // resource configuration; "" when there is none.
    static std::string outputDirectory(const std::string& resourcesCfg);
};

} // namespace Lumbra
