#pragma once

#include "MeshData.h"

#include <functional>

// Shared pieces of landscape (trees, rocks, bushes, grass, height fields) in the same faceted
// style as the characters. Colours fade towards the sky with distance so layers read apart.
class Scenery {
public:
    // Blends a colour towards the sky haze; amount 0 (near) to 1 (lost in the haze).
    static Ogre::ColourValue haze(const Ogre::ColourValue& colour, float amount);

    static void conifer(MeshData& m, const Ogre::Vector3& base, float height, float hazeAmount);
    static void roundTree(MeshData& m, const Ogre::Vector3& base, float height, float hazeAmount);
    static void rock(MeshData& m, const Ogre::Vector3& base, const Ogre::Vector3& size,
                     float hazeAmount);
    static void bush(MeshData& m, const Ogre::Vector3& base, float size,
                     const Ogre::ColourValue& colour);
    static void grassTuft(MeshData& m, const Ogre::Vector3& base, float height,
                          const Ogre::ColourValue& colour);
    static void flower(MeshData& m, const Ogre::Vector3& base, float height,
                       const Ogre::ColourValue& petals);
    static void mushroom(MeshData& m, const Ogre::Vector3& base, float height);

    using HeightFunction = std::function<float(float x, float z)>;
    using ColourFunction = std::function<Ogre::ColourValue(float x, float y, float z)>;
    // Upward-facing grid over [x0, x1] x [z0, z1] with cells of about `cell` units.
    static void heightField(MeshData& m, float x0, float x1, float z0, float z1, float cell,
                            const HeightFunction& height, const ColourFunction& colour);
};
