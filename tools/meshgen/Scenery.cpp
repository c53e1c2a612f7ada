/*
 * Appends landscape pieces to a caller's MeshData, standing on a base point with y up. Sizes
 * follow from the height or size passed in, and plants and rocks vary through the mesh's own
 * random generator, so adding or reordering pieces changes those drawn after them. Trees and rocks
 * are tinted through haze before their geometry is added, whereas the small plants take their
 * colours unhazed.
 */
#include "Scenery.h"

#include <OGRE/OgreMath.h>

#include <algorithm>
#include <cmath>

using Ogre::ColourValue;
using Ogre::Vector3;

namespace {
const ColourValue kHaze(0.66f, 0.77f, 0.88f);
const ColourValue kBark(0.42f, 0.27f, 0.14f);
const ColourValue kPine(0.13f, 0.38f, 0.20f);
const ColourValue kLeaves(0.33f, 0.58f, 0.20f);
const ColourValue kStone(0.55f, 0.54f, 0.52f);
} // namespace

ColourValue Scenery::haze(const ColourValue& colour, float amount)
{
    // Clamped so that amounts outside 0 to 1 can't overshoot either colour. At 0.5 the pine green
    // of 0.38 becomes 0.19 + 0.385 = 0.575.
    const float t = std::min(1.0f, std::max(0.0f, amount));
    return colour * (1.0f - t) + kHaze * t;
}

void Scenery::conifer(MeshData& m, const Vector3& base, float h, float hazeAmount)
{
    Random& r = m.random();
    // The brightness varies before the haze is mixed in, so differences between trees fade with
    // distance too.
    const ColourValue pine = haze(kPine * r.uniform(0.85f, 1.15f), hazeAmount);
    m.rod(base - Vector3(0, 5, 0), base + Vector3(0, h * 0.3f, 0), h * 0.045f, h * 0.03f, 5,
          haze(kBark, hazeAmount));
    // Three overlapping cones, narrower towards the top. For h = 100 they span heights 18 to 58,
    // 42 to 82 and 66 to 106 with radii 27, 21 and 15, so each starts below the tip of the one
    // before and the tree ends slightly above h.
    for (int i = 0; i < 3; ++i) {
        const float y0 = h * (0.18f + 0.24f * static_cast<float>(i));
        const float radius = h * (0.27f - 0.06f * static_cast<float>(i));
        m.pushTransform(MeshData::placement(base));
        m.lathe({{y0, radius, radius, pine * 0.85f},
                 {y0 + h * 0.06f, radius * 0.92f, radius * 0.92f, pine},
                 {y0 + h * 0.4f, 0.0f, 0.0f, pine}},
                7, true, false, r.uniform(0.0f, 1.0f));
        m.popTransform();
    }
}

void Scenery::roundTree(MeshData& m, const Vector3& base, float h, float hazeAmount)
{
    Random& r = m.random();
    const ColourValue leaves = haze(kLeaves * r.uniform(0.85f, 1.15f), hazeAmount);
    m.rod(base - Vector3(0, 5, 0), base + Vector3(0, h * 0.6f, 0), h * 0.06f, h * 0.04f, 6,
          haze(kBark, hazeAmount));
    // The side branch ends about 0.07 h from the centre of the second lump of leaves, which hides
    // its end.
    m.rod(base + Vector3(0, h * 0.4f, 0), base + Vector3(h * 0.14f, h * 0.62f, 0), h * 0.03f,
          h * 0.02f, 5, haze(kBark, hazeAmount));
    m.lump(base + Vector3(0, h * 0.68f, 0), Vector3(h * 0.3f, h * 0.26f, h * 0.3f), 8, 5, leaves,
           0.12f);
    m.lump(base + Vector3(h * 0.17f, h * 0.58f, h * 0.05f), Vector3(h * 0.18f), 7, 4, leaves * 0.9f,
           0.12f);
    m.lump(base + Vector3(-h * 0.16f, h * 0.6f, -h * 0.04f), Vector3(h * 0.17f), 7, 4,
           leaves * 1.05f, 0.12f);
}

void Scenery::rock(MeshData& m, const Vector3& base, const Vector3& size, float hazeAmount)
{
    Random& r = m.random();
    const ColourValue stone = haze(kStone * r.uniform(0.85f, 1.1f), hazeAmount);
    // The centre sits at 0.35 of the height but the half-height is 0.5, so before roughening about
    // 15% of the rock lies below the base and no gap shows beneath it.
    m.lump(base + Vector3(0, size.y * 0.35f, 0), size * 0.5f, 7, 4, stone, 0.22f);
}

void Scenery::bush(MeshData& m, const Vector3& base, float size, const ColourValue& colour)
{
    Random& r = m.random();
    for (int i = 0; i < 3; ++i) {
        const Vector3 offset(r.uniform(-0.5f, 0.5f) * size, r.uniform(0.25f, 0.4f) * size,
                             r.uniform(-0.3f, 0.3f) * size);
        m.lump(base + offset, Vector3(size * r.uniform(0.35f, 0.5f)), 7, 4,
               colour * r.uniform(0.85f, 1.1f), 0.15f);
    }
}

void Scenery::grassTuft(MeshData& m, const Vector3& base, float height, const ColourValue& colour)
{
    Random& r = m.random();
    const int blades = 5;
    for (int i = 0; i < blades; ++i) {
        // Each blade owns a sector of 72 degrees and moves at most 43.2 degrees into it, so
        // neighbours stay at least 28.8 degrees apart and never coincide.
        const float a =
            Ogre::Math::TWO_PI * (static_cast<float>(i) + r.uniform(0.0f, 0.6f)) / blades;
        const Vector3 lean(std::cos(a) * height * 0.35f, 0, std::sin(a) * height * 0.2f);
        const Vector3 root = base + Vector3(std::cos(a) * 3.0f, 0, std::sin(a) * 3.0f);
        // Perpendicular to the direction of the root, which makes each blade 6 units wide at its
        // foot whatever the height.
        const Vector3 side(-std::sin(a) * 3.0f, 0, std::cos(a) * 3.0f);
        const Vector3 tip = base + lean + Vector3(0, height * r.uniform(0.7f, 1.1f), 0);
        const ColourValue c = colour * r.uniform(0.85f, 1.15f);
        // Two-sided blade: a thin wedge seen from either side.
        m.triangle(root - side, root + side, tip, c, Vector3(0, 0, 1));
        m.triangle(root - side, root + side, tip, c * 0.85f, Vector3(0, 0, -1));
    }
}

void Scenery::flower(MeshData& m, const Vector3& base, float height, const ColourValue& petals)
{
    m.rod(base, base + Vector3(0, height, 0), 1.0f, 0.8f, 4, ColourValue(0.25f, 0.5f, 0.15f));
    m.sphere(base + Vector3(0, height, 0), Vector3(5.0f, 2.5f, 5.0f), 6, 2, petals);
    m.sphere(base + Vector3(0, height + 1.5f, 0), Vector3(2.0f), 5, 2,
             ColourValue(1.0f, 0.85f, 0.2f));
}

void Scenery::mushroom(MeshData& m, const Vector3& base, float height)
{
    const ColourValue stem(0.93f, 0.9f, 0.82f), cap(0.82f, 0.12f, 0.1f);
    m.rod(base, base + Vector3(0, height * 0.7f, 0), height * 0.14f, height * 0.11f, 6, stem);
    // The cap is drawn in its own frame at 0.62 of the height. Its profile adds 0.38, so the tip
    // lands exactly at the full height, and the stem, ending at 0.7, stays hidden inside.
    m.pushTransform(MeshData::placement(base + Vector3(0, height * 0.62f, 0)));
    m.lathe({{0, height * 0.1f, height * 0.1f, cap * 0.7f},
             {0, height * 0.45f, height * 0.45f, cap},
             {height * 0.18f, height * 0.4f, height * 0.4f, cap},
             {height * 0.38f, 0, 0, cap}},
            8, false, false);
    m.popTransform();
    const ColourValue dot(0.97f, 0.95f, 0.9f);
    // The dots sit 0.24 of the height above the cap's rim, where the profile's radius is 0.28.
    // Centred at 0.27 with radius 0.06, they are half sunk. Changing the profile means moving them
    // as well.
    for (int i = 0; i < 4; ++i) {
        const float a = Ogre::Math::TWO_PI * static_cast<float>(i) / 4.0f + 0.5f;
        m.sphere(
            base +
                Vector3(std::cos(a) * height * 0.27f, height * 0.86f, std::sin(a) * height * 0.27f),
            Vector3(height * 0.06f), 4, 2, dot);
    }
}

void Scenery::heightField(MeshData& m, float x0, float x1, float z0, float z1, float cell,
                          const HeightFunction& height, const ColourFunction& colour)
{
    // The cell size is adjusted to fit the span: 1000 units with cells of 300 give 3 cells of
    // about 333. At least one cell remains even when the span is smaller than a cell.
    const int nx = std::max(1, static_cast<int>(std::round((x1 - x0) / cell)));
    const int nz = std::max(1, static_cast<int>(std::round((z1 - z0) / cell)));
    // Corners are computed from their indices, so neighbouring cells get identical points. The
    // height function is called again for each cell that shares a corner and must return the same
    // value, or cracks open.
    auto point = [&](int i, int k) {
        const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(nx);
        const float z = z0 + (z1 - z0) * static_cast<float>(k) / static_cast<float>(nz);
        return Vector3(x, height(x, z), z);
    };
    for (int i = 0; i < nx; ++i) {
        for (int k = 0; k < nz; ++k) {
            const Vector3 a = point(i, k), b = point(i + 1, k), c = point(i + 1, k + 1),
                          d = point(i, k + 1);
            // One colour per cell, taken at the mean of its corners, keeps the facets flat and
            // lets the colour depend on height.
            const Vector3 mid = (a + b + c + d) * 0.25f;
            m.quad(a, b, c, d, colour(mid.x, mid.y, mid.z), Vector3::UNIT_Y);
        }
    }
}
