/*
 * Builds the props from boxes, quads, lathed profiles and flat outlines, and writes each one out
 * as a mesh. Every builder fills the MeshData it is handed, and generate gives each a fresh one
 * before passing it to the writer. Material, colour jitter and the pushed transform are state on
 * that MeshData and affect the geometry added afterwards, so they are set before the shapes they
 * concern. Builders that switch to a glow material return to the lit one, and each push is matched
 * by a pop.
 */
#include "PropModels.h"

#include "MediaWriter.h"
#include "MeshData.h"

#include <OGRE/OgreMath.h>

#include <cmath>

using Ogre::ColourValue;
using Ogre::Quaternion;
using Ogre::Vector2;
using Ogre::Vector3;

namespace {
const ColourValue kSandstone(0.80f, 0.68f, 0.48f);
const ColourValue kPlank(0.66f, 0.45f, 0.24f);
const ColourValue kFrame(0.44f, 0.28f, 0.14f);
const ColourValue kIron(0.35f, 0.35f, 0.38f);
const ColourValue kSlab(0.60f, 0.60f, 0.64f);
const ColourValue kRune(0.45f, 0.9f, 1.0f);
const ColourValue kHeart(0.90f, 0.10f, 0.14f);
const ColourValue kCrystal(0.30f, 0.55f, 1.0f);
const ColourValue kPillar(0.70f, 0.66f, 0.58f);
const ColourValue kRed(0.85f, 0.15f, 0.12f);
const ColourValue kGoldFlag(1.0f, 0.78f, 0.2f);

// Unit cube whose faces are split into tiles of slightly varying tone, so a scaled cube still
// reads as masonry rather than a flat block.
void cube(MeshData& m)
{
    m.setColourJitter(0.06f);
    const int n = 3;
    const Vector3 axes[3] = {Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z};
    for (int a = 0; a < 3; ++a) {
        // Taking u and v as the next two axes in cyclic order lets one loop serve all six faces;
        // for the y faces u is z and v is x.
        const Vector3 normal = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
        for (float side : {1.0f, -1.0f}) {
            const ColourValue base = a == 1 && side > 0 ? kSandstone * 1.08f : kSandstone;
            for (int i = 0; i < n; ++i) {
                for (int k = 0; k < n; ++k) {
                    // Tiles run from -0.5 to 0.5 in thirds, so the first spans -0.5 to about
                    // -0.167. The corner order is the same on both sides of an axis; only the
                    // normal passed to quad tells the two apart.
                    const float u0 = -0.5f + static_cast<float>(i) / n, u1 = u0 + 1.0f / n;
                    const float v0 = -0.5f + static_cast<float>(k) / n, v1 = v0 + 1.0f / n;
                    const Vector3 c = normal * 0.5f * side;
                    m.quad(c + u * u0 + v * v0, c + u * u1 + v * v0, c + u * u1 + v * v1,
                           c + u * u0 + v * v1, base, normal * side);
                }
            }
        }
    }
}

void crate(MeshData& m)
{
    const float s = 80.0f, h = s * 0.5f, bar = 9.0f;
    m.setColourJitter(0.05f);
    // Planks: five boards per face on a slightly smaller core.
    for (int i = 0; i < 5; ++i) {
        const float y = -h + s * (static_cast<float>(i) + 0.5f) / 5.0f;
        // Each board is 14.5 high on a pitch of 16, leaving a gap of 1.5 between neighbours.
        m.box(Vector3(0, y, 0), Vector3(s - 4.0f, s / 5.0f - 1.5f, s - 4.0f), kPlank);
    }
    // The core reaches 37.5 from the centre and the boards 38, so the dark core shows only in the
    // gaps. Making it as large as the boards would put both surfaces in one plane.
    m.box(Vector3(0, 0, 0), Vector3(s - 5.0f, s - 5.0f, s - 5.0f), kFrame * 0.7f);
    // Frame along all twelve edges.
    for (float a : {-1.0f, 1.0f}) {
        for (float b : {-1.0f, 1.0f}) {
            // Everything stays inside the 80-unit cube a physics box of that size fills.
            const float e = h - bar * 0.5f;
            m.box(Vector3(0, a * e, b * e), Vector3(s, bar, bar), kFrame);
            m.box(Vector3(a * e, 0, b * e), Vector3(bar, s, bar), kFrame);
            m.box(Vector3(a * e, b * e, 0), Vector3(bar, bar, s), kFrame);
        }
    }
    // Diagonal braces on the four sides.
    for (int face = 0; face < 4; ++face) {
        const Quaternion turn(Ogre::Degree(90.0f * static_cast<float>(face)), Vector3::UNIT_Y);
        // The 45 degree tilt acts first, in the plane of the front face, and the turn then carries
        // the brace round to its side. Its centre at 38.9 with a thickness of 1.8 spans 38 to
        // 39.8: on the boards, yet inside the 40 limit.
        m.pushTransform(MeshData::placement(turn * Vector3(0, 0, h - 1.1f),
                                            turn * Quaternion(Ogre::Degree(45), Vector3::UNIT_Z)));
        m.box(Vector3::ZERO, Vector3(s * 1.2f, bar * 0.9f, 1.8f), kFrame);
        m.popTransform();
    }
    // Iron corner caps.
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
                m.box(Vector3(x, y, z) * (h - 6.0f), Vector3(12.0f), kIron);
}

void platform(MeshData& m)
{
    const float lx = 300.0f, ly = 40.0f, lz = 160.0f;
    m.setColourJitter(0.06f);
    // Paving stones on top, a darker body and a bevelled lip.
    const int nx = 6, nz = 3;
    // The stones are 8 thick around y = 16, so they fill 12 to 20 and their tops form the walking
    // surface. The body below ends at 12, and the lip covers 8 to 14, leaving the stones 6 proud
    // of it. Changing one height means rechecking the other two.
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k)
            m.box(Vector3(-lx * 0.5f + lx * (i + 0.5f) / nx, ly * 0.5f - 4.0f,
                          -lz * 0.5f + lz * (k + 0.5f) / nz),
                  Vector3(lx / nx - 4.0f, 8.0f, lz / nz - 4.0f), kSlab * 1.1f);
    m.box(Vector3(0, -4.0f, 0), Vector3(lx - 2.0f, ly - 8.0f, lz - 2.0f), kSlab * 0.75f);
    m.box(Vector3(0, ly * 0.5f - 9.0f, 0), Vector3(lx, 6.0f, lz), kSlab * 0.9f);
    // Glowing runes along the front and back edges: it is conjured, not built.
    m.setMaterial("Tarvok/GlowCyan");
    for (float side : {1.0f, -1.0f}) {
        for (int i = 0; i < 5; ++i) {
            const float x = -120.0f + 60.0f * static_cast<float>(i);
            // Turned by 45 degrees, the 12 unit square becomes a diamond reaching about 8.5 up and
            // down from y = -4. That keeps it below the lip, which starts at 8, and above the
            // glowing strip, whose top is at -13.5.
            m.pushTransform(MeshData::placement(Vector3(x, -4.0f, side * (lz * 0.5f)),
                                                Quaternion(Ogre::Degree(45), Vector3::UNIT_Z)));
            m.box(Vector3::ZERO, Vector3(12, 12, 3), kRune);
            m.popTransform();
        }
        m.box(Vector3(0, -15.0f, side * (lz * 0.5f)), Vector3(lx - 30.0f, 3.0f, 3.0f), kRune);
    }
    m.setMaterial("Tarvok/Lit");
}

void heart(MeshData& m)
{
    std::vector<Vector2> outline;
    const int n = 28;
    for (int i = 0; i < n; ++i) {
        const float t = Ogre::Math::TWO_PI * static_cast<float>(i) / n;
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y =
            13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // The curve runs from y = -17 at the bottom point to about 11.9 on the lobes, so adding
        // 2.5 centres it on the origin. The factor 1.4 then turns its width of 32 into 44.8.
        outline.emplace_back(x * 1.4f, (y + 2.5f) * 1.4f);
    }
    m.setMaterial("Tarvok/GlowRed");
    m.slab(outline, 16.0f, 4.0f, kHeart, kHeart * 0.75f);
    m.setMaterial("Tarvok/Lit");
    // A highlight on the upper left lobe sells it as glossy.
    std::vector<Vector2> spot;
    for (int k = 0; k < 8; ++k) {
        const float a = Ogre::Math::TWO_PI * static_cast<float>(k) / 8.0f;
        spot.emplace_back(-11.0f + std::cos(a) * 4.5f, 10.0f + std::sin(a) * 3.0f);
    }
    // At 8.3 the spots lie just beyond half of the slab's thickness of 16, so they do not share a
    // plane with its faces.
    m.polygon(spot, 8.3f, ColourValue(1.0f, 0.8f, 0.8f), true);
    m.polygon(spot, -8.3f, ColourValue(1.0f, 0.8f, 0.8f), false);
}

void crystal(MeshData& m, const Vector3& base, float height, float radius, const Quaternion& tilt)
{
    m.pushTransform(MeshData::placement(base, tilt));
    // Each profile row gives a height, two radii and a colour. Zero radii at both ends draw the
    // six-sided shape to a point, and the widest ring sits at 30 percent of the height.
    m.lathe({{0, 0, 0, kCrystal * 0.7f},
             {height * 0.3f, radius, radius, kCrystal},
             {height * 0.72f, radius * 0.9f, radius * 0.9f, kCrystal * 1.15f},
             {height, 0, 0, kCrystal}},
            6, false, false);
    m.popTransform();
}

void manaCrystal(MeshData& m)
{
    m.setMaterial("Tarvok/GlowBlue");
    m.setColourJitter(0.08f);
    // The main crystal starts at -31 and is 62 high, which centres the cluster vertically. The
    // smaller ones start at -26, inside its lower part, so their pointed bases are hidden; a
    // positive angle about z leans a crystal towards -x.
    crystal(m, Vector3(0, -31, 0), 62.0f, 12.0f, Quaternion::IDENTITY);
    crystal(m, Vector3(-4, -26, 2), 34.0f, 7.0f, Quaternion(Ogre::Degree(32), Vector3::UNIT_Z));
    crystal(m, Vector3(4, -26, -2), 30.0f, 6.5f, Quaternion(Ogre::Degree(-35), Vector3::UNIT_Z));
    crystal(m, Vector3(0, -26, 4), 24.0f, 5.0f, Quaternion(Ogre::Degree(-30), Vector3::UNIT_X));
    m.setMaterial("Tarvok/Lit");
}

void pennant(MeshData& m, const Vector3& top, const ColourValue& colour)
{
    m.rod(top, top + Vector3(0, 70, 0), 2.5f, 2.0f, 5, kIron);
    m.sphere(top + Vector3(0, 72, 0), Vector3(4.0f), 5, 3, kGoldFlag);
    // Waving pennant: two panels folded slightly, seen from both sides.
    const Vector3 a = top + Vector3(0, 66, 0), b = top + Vector3(0, 36, 0);
    const Vector3 fold = top + Vector3(30, 50, 6), tip = top + Vector3(60, 48, 0);
    // Both passes use the same corners and differ only in the normal, giving the cloth a front and
    // a back.
    for (float s : {1.0f, -1.0f}) {
        m.quad(a, fold + Vector3(0, 8, 0), fold - Vector3(0, 8, 0), b, colour, Vector3(0, 0, s));
        m.triangle(fold + Vector3(0, 8, 0), tip, fold - Vector3(0, 8, 0), colour * 0.9f,
                   Vector3(0, 0, s));
    }
}

void finishGate(MeshData& m)
{
    const float z = -100.0f, px = 170.0f;
    m.setColourJitter(0.05f);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * px;
        m.box(Vector3(x, 15, z), Vector3(70, 30, 70), kPillar * 0.85f);
        // Seven blocks on a pitch of 40 fill the shaft from the plinth top at 30 to the capital at
        // 310. Each is 38 high, which leaves a joint of 2.
        for (int i = 0; i < 7; ++i)
            m.box(Vector3(x, 30.0f + 40.0f * (i + 0.5f), z), Vector3(50, 38, 50),
                  kPillar * (i % 2 ? 0.95f : 1.0f));
        m.box(Vector3(x, 325, z), Vector3(66, 30, 66), kPillar * 0.85f);
        // The pole starts at the capital's top, y = 340, and passes through the lintel, which ends
        // at 370. The cloth's lowest corner is at 376, so it clears the stone.
        pennant(m, Vector3(x, 340, z), side < 0 ? kRed : kGoldFlag);
    }
    m.box(Vector3(0, 355, z), Vector3(2 * px + 90, 30, 80), kPillar * 0.9f);
    // Chequered banner under the lintel, the universal sign for the finish.
    m.setMaterial("Tarvok/GlowGold");
    const int cols = 12, rows = 3;
    // The width of 290 is exactly the opening between the shafts, whose inner faces are at x =
    // -145 and 145. It has to follow px and the shaft width of 50.
    const float w = 2 * px - 50.0f, h = 66.0f, top = 338.0f;
    for (int i = 0; i < cols; ++i) {
        for (int k = 0; k < rows; ++k) {
            const bool dark = (i + k) % 2 == 1;
            const float x0 = -w * 0.5f + w * i / cols, x1 = x0 + w / cols;
            const float y1 = top - h * k / rows, y0 = y1 - h / rows;
            // The sine takes the middle of the column, from 0 at the left edge of the banner to pi
            // at the right. The outermost columns drop by about 0.8 and the central ones by almost
            // 6. One value serves the whole column, so its tiles stay joined vertically while
            // neighbouring columns step.
            const float sag = 6.0f * std::sin(Ogre::Math::PI * (x0 + x1 + w) / (2.0f * w));
            const ColourValue c =
                dark ? ColourValue(0.12f, 0.12f, 0.14f) : ColourValue(0.98f, 0.96f, 0.9f);
            for (float s : {1.0f, -1.0f})
                m.quad(Vector3(x0, y0 - sag, z + s * 2), Vector3(x1, y0 - sag, z + s * 2),
                       Vector3(x1, y1 - sag, z + s * 2), Vector3(x0, y1 - sag, z + s * 2), c,
                       Vector3(0, 0, s));
        }
    }
    m.setMaterial("Tarvok/Lit");
}
} // namespace

// The separate scopes keep jitter and material settings from carrying over into the next mesh. The
// file names are what the rest of the program sees, and they need not match the builder: the crate
// is written as box.mesh.
void PropModels::generate(MediaWriter& writer)
{
    {
        MeshData m(8001);
        cube(m);
        writer.writeMesh("cube.mesh", m);
    }
    {
        MeshData m(8002);
        crate(m);
        writer.writeMesh("box.mesh", m);
    }
    {
        MeshData m(8003);
        platform(m);
        writer.writeMesh("platform.mesh", m);
    }
    {
        MeshData m(8004);
        heart(m);
        writer.writeMesh("health.mesh", m);
    }
    {
        MeshData m(8005);
        manaCrystal(m);
        writer.writeMesh("mana.mesh", m);
    }
    {
        MeshData m(8006);
        finishGate(m);
        writer.writeMesh("finish.mesh", m);
    }
}
