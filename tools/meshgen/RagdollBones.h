#pragma once

#include <string>

class HumanoidSkeleton;

// The game's ragdoll description of a character: mesh name + ".bones", one section per bone
// that gets a capsule, in a folder of its own (the game's resource group "Bones"). Lengths come
// from the rig; thickness from the character's build.
class RagdollBones {
public:
    enum class Build {
        Slim, // the mage
        Broad // the brute
    };

    // Where write() puts its files; set before the characters are generated.
    static void setDirectory(std::string directory);
    static void write(const std::string& meshName, const HumanoidSkeleton& skeleton, Build build);
    static std::string text(const HumanoidSkeleton& skeleton, Build build);
};
