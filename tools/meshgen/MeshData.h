#pragma once

#include "Random.h"

#include <OGRE/OgreAxisAlignedBox.h>
#include <OGRE/OgreColourValue.h>
#include <OGRE/OgreMatrix4.h>
#include <OGRE/OgreQuaternion.h>
#include <OGRE/OgreVector.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Flat-shaded, vertex-coloured geometry built from simple solids. Every face gets its own
// vertices and normal, which gives the faceted low-poly look and keeps the colours crisp.
// Winding is derived from an outward hint, so mirrored transforms need no special care.
class MeshData {
public:
    struct BoneWeight {
        unsigned short bone;
        float weight;
    };

    struct Vertex {
        Ogre::Vector3 position;
        Ogre::Vector3 normal;
        Ogre::ColourValue colour;
        std::array<BoneWeight, 4> weights;
        int weightCount;
    };

    struct Part {
        std::string material;
        std::vector<std::uint32_t> indices;
    };

    // Profile ring of a lathe: an ellipse at height y around an axis offset (x, z).
    struct Ring {
        float y;
        float radiusX;
        float radiusZ;
        Ogre::ColourValue colour;
        float offsetX = 0.0f;
        float offsetZ = 0.0f;
    };

    using SkinFunction = std::function<std::vector<BoneWeight>(const Ogre::Vector3&)>;

    explicit MeshData(std::uint32_t seed = 1);

    void setMaterial(const std::string& material);
    void setBone(unsigned short bone);
    void setSkin(SkinFunction skin);
    // Random brightness variation per face, as a fraction (0.05 = up to 5 % either way).
    void setColourJitter(float amount);

    void pushTransform(const Ogre::Matrix4& transform);
    void popTransform();
    static Ogre::Matrix4 placement(const Ogre::Vector3& position,
                                   const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY,
                                   const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE);

    // Faces are turned so that their normal points along the hint (given in local space).
    void triangle(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c,
                  const Ogre::ColourValue& colour, const Ogre::Vector3& outward);
    void quad(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c,
              const Ogre::Vector3& d, const Ogre::ColourValue& colour,
              const Ogre::Vector3& outward);
    // Quad with its own colour at each corner, for painted gradients (no jitter).
    void shadedQuad(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c,
                    const Ogre::Vector3& d, const std::array<Ogre::ColourValue, 4>& colours,
                    const Ogre::Vector3& outward);
    // Polygon in the xy plane, star-shaped around its centroid, at depth z (either turning sense).
    void polygon(const std::vector<Ogre::Vector2>& outline, float z,
                 const Ogre::ColourValue& colour, bool facingFront);

    void box(const Ogre::Vector3& centre, const Ogre::Vector3& size,
             const Ogre::ColourValue& colour);
    // Box whose top face may differ in colour (grass on earth, a lid on a crate ...).
    void box(const Ogre::Vector3& centre, const Ogre::Vector3& size, const Ogre::ColourValue& sides,
             const Ogre::ColourValue& top);
    // Solid of revolution about local y. Rings run from the bottom up along the outside (a brim
    // goes out underneath and back in on top); each band takes the colour of its lower ring.
    void lathe(const std::vector<Ring>& rings, int sides, bool capBottom, bool capTop,
               float phase = 0.0f);
    // Tapered round rod from one point to another.
    void rod(const Ogre::Vector3& from, const Ogre::Vector3& to, float radiusFrom, float radiusTo,
             int sides, const Ogre::ColourValue& colour, bool caps = true);
    void sphere(const Ogre::Vector3& centre, const Ogre::Vector3& radii, int slices, int stacks,
                const Ogre::ColourValue& colour);
    // Sphere with its vertices pushed in and out at random: rocks, bushes and tree crowns.
    void lump(const Ogre::Vector3& centre, const Ogre::Vector3& radii, int slices, int stacks,
              const Ogre::ColourValue& colour, float roughness);
    // Outline (as for polygon) extruded symmetrically in z with a bevelled front and back.
    void slab(const std::vector<Ogre::Vector2>& outline, float depth, float bevel,
              const Ogre::ColourValue& face, const Ogre::ColourValue& rim);

    Random& random() { return random_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Part>& parts() const { return parts_; }
    Ogre::AxisAlignedBox bounds() const;
    float boundingRadius() const;

private:
    void emitTriangle(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c,
                      const Ogre::Vector3& normal, const Ogre::ColourValue& colour);
    std::uint32_t emitVertex(const Ogre::Vector3& position, const Ogre::Vector3& normal,
                             const Ogre::ColourValue& colour);
    Ogre::ColourValue jittered(const Ogre::ColourValue& colour);
    Ogre::Vector3 toModel(const Ogre::Vector3& p) const;
    Ogre::Vector3 directionToModel(const Ogre::Vector3& d) const;

    std::vector<Vertex> vertices_;
    std::vector<Part> parts_;
    std::size_t currentPart_ = 0;
    std::vector<Ogre::Matrix4> transforms_;
    SkinFunction skin_;
    unsigned short bone_ = 0;
    float jitter_ = 0.0f;
    Random random_;
};
