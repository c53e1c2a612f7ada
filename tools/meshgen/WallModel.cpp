/*
 * Generates the wall's skeleton with its rising animation, then its mesh: a plain mortar core,
 * stone blocks laid over the four sides, a battlemented top and a glowing sign on both ends. The
 * mesh refers to the skeleton by file name, so both writes must use the same one. Vertices take
 * the bone and material last set on the MeshData, which makes the order of those calls matter.
 */
#include "WallModel.h"

#include "MediaWriter.h"
#include "MeshData.h"
#include "Rig.h"

#include <OGRE/OgreMath.h>

#include <cmath>

using Ogre::ColourValue;
using Ogre::Vector2;
using Ogre::Vector3;

namespace {
const float kThick = 160.0f;
const float kDeep = 400.0f;
const float kHigh = 650.0f;
const float kCourse = 50.0f;
const ColourValue kMortar(0.30f, 0.29f, 0.28f);
const ColourValue kStone(0.62f, 0.60f, 0.56f);
const ColourValue kMoss(0.36f, 0.50f, 0.24f);
const ColourValue kRune(0.45f, 0.9f, 1.0f);

// One face of ashlar: courses of blocks in running bond, standing slightly proud of the core.
// `across` is the face's horizontal axis, `out` its normal; `width` its horizontal extent.
void ashlar(MeshData& m, const Vector3& centre, const Vector3& across, const Vector3& out,
            float width, float blockLength)
{
    Random& r = m.random();
    const int courses = static_cast<int>(kHigh / kCourse);
    for (int c = 0; c < courses; ++c) {
        const float y = kCourse * (static_cast<float>(c) + 0.5f);
        // Odd courses start half a block early and are clipped to the face. With width 160 and
        // blocks of 80, even courses hold 80 + 80 and odd ones 40 + 80 + 40, so the joints don't
        // line up.
        float s = -width * 0.5f - (c % 2 ? blockLength * 0.5f : 0.0f);
        while (s < width * 0.5f) {
            const float a = std::max(s, -width * 0.5f), b = std::min(s + blockLength, width * 0.5f);
            s += blockLength;
            // The joint takes 5 units off each block, so anything under 8 would leave a sliver;
            // the mortar shows there instead.
            if (b - a < 8.0f)
                continue;
            const float mid = (a + b) * 0.5f;
            const float proud = r.uniform(3.0f, 7.0f);
            ColourValue col = kStone * r.uniform(0.8f, 1.1f);
            // Only the top two courses can be mossy. The others skip the random draw as well, so
            // changing this condition alters every block that follows.
            if (c >= courses - 2 && r.uniform(0.0f, 1.0f) < 0.5f)
                col = col * 0.6f + kMoss * 0.4f;
            // The box is centred on the face, so doubling the depth makes it stand out by exactly
            // `proud` and sink in by as much. That symmetry lets opposite faces share one `out`
            // axis.
            const Vector3 size =
                across * (b - a - 5.0f) + Vector3::UNIT_Y * (kCourse - 5.0f) + out * proud * 2.0f;
            m.box(centre + across * mid + Vector3(0, y, 0),
                  Vector3(std::fabs(size.x), size.y, std::fabs(size.z)), col);
        }
    }
}
} // namespace

void WallModel::generate(MediaWriter& writer)
{
    Rig rig;
    rig.addBone("Wall", -1, Vector3::ZERO, Vector3::UNIT_Y);
    rig.addClip(Clip("Rise", kRiseSeconds, [](float t) {
        // Eases out with a small overshoot and a rumble that settles as it rises.
        const float u = t / kRiseSeconds;
        // A cubic ease-out plus a small sine bump. Halfway through, 0.875 + 0.02 = 0.895, so the
        // wall is already about 805 units up after one second.
        const float eased =
            1.0f - std::pow(1.0f - u, 3.0f) + 0.04f * std::sin(Ogre::Math::PI * u) * (1.0f - u);
        // The sideways shake shrinks from 3 units to 0.45 and stops at 1.7 s, before the wall
        // comes to rest.
        const float rumble = u < 0.85f ? 3.0f * std::sin(80.0f * t) * (1.0f - u) : 0.0f;
        Pose p;
        p.shift(0, Vector3(rumble, kRise * std::min(eased, 1.02f), 0));
        // The end pose is set outright, so the wall rests at exactly kRise with no sideways
        // remainder.
        if (u >= 1.0f)
            p = Pose().shift(0, Vector3(0, kRise, 0));
        return p;
    }));
    writer.writeSkeleton("wall.skeleton", rig);

    MeshData m(7001);
    m.setBone(0);
    m.setColourJitter(0.04f);
    m.box(Vector3(0, kHigh * 0.5f, 0), Vector3(kThick, kHigh, kDeep), kMortar);
    ashlar(m, Vector3(0, 0, kDeep * 0.5f), Vector3::UNIT_X, Vector3::UNIT_Z, kThick, 80.0f);
    ashlar(m, Vector3(0, 0, -kDeep * 0.5f), Vector3::UNIT_X, Vector3::UNIT_Z, kThick, 80.0f);
    ashlar(m, Vector3(kThick * 0.5f, 0, 0), Vector3::UNIT_Z, Vector3::UNIT_X, kDeep, 110.0f);
    ashlar(m, Vector3(-kThick * 0.5f, 0, 0), Vector3::UNIT_Z, Vector3::UNIT_X, kDeep, 110.0f);

    // Coping and battlements along the top.
    m.box(Vector3(0, kHigh + 12.0f, 0), Vector3(kThick + 24.0f, 24.0f, kDeep + 24.0f),
          kStone * 0.9f);
    for (int i = 0; i < 5; ++i) {
        // Spaced evenly, the outer two would stand at ±188 and overhang the core. The clamp moves
        // them to ±170, where their 60-unit depth ends flush at ±200.
        const float z = -kDeep * 0.5f + 12.0f + (kDeep - 24.0f) * static_cast<float>(i) / 4.0f;
        const float zc = std::max(-kDeep * 0.5f + 30.0f, std::min(kDeep * 0.5f - 30.0f, z));
        m.box(Vector3(0, kHigh + 24.0f + 35.0f, zc), Vector3(kThick + 20.0f, 70.0f, 60.0f),
              kStone * 0.95f);
    }

    // A rune on each end marks the wall as summoned rather than built.
    m.setMaterial("Tarvok/GlowCyan");
    for (float side : {1.0f, -1.0f}) {
        // The blocks stand out by less than 7 units, so at 9 the sign clears them all.
        const float z = side * (kDeep * 0.5f + 9.0f);
        std::vector<Vector2> ring;
        for (int k = 0; k < 4; ++k) {
            const float a = Ogre::Math::HALF_PI * static_cast<float>(k);
            ring.emplace_back(std::cos(a) * 46.0f, 380.0f + std::sin(a) * 46.0f);
        }
        m.polygon(ring, z, kRune, side > 0);
        std::vector<Vector2> inner;
        for (int k = 0; k < 4; ++k) {
            const float a = Ogre::Math::HALF_PI * static_cast<float>(k);
            inner.emplace_back(std::cos(a) * 26.0f, 380.0f + std::sin(a) * 26.0f);
        }
        // The smaller diamond covers the middle of the glowing one and leaves a frame. Each layer
        // lies half a unit further out, so they don't flicker against each other.
        m.setMaterial("Tarvok/Lit");
        m.polygon(inner, z + side * 0.5f, kMortar, side > 0);
        m.setMaterial("Tarvok/GlowCyan");
        m.box(Vector3(0, 380.0f, z + side * 1.0f), Vector3(8, 40, 1), kRune);
        m.box(Vector3(0, 380.0f, z + side * 1.0f), Vector3(40, 8, 1), kRune);
    }
    m.setMaterial("Tarvok/Lit");

    // Bounds cover the wall both waiting and risen, or Ogre culls it at one end of the rise.
    const Ogre::AxisAlignedBox bounds(
        Vector3(-kThick, 0, -kDeep * 0.5f - 30.0f),
        Vector3(kThick, kHigh + 100.0f + kRise, kDeep * 0.5f + 30.0f));
    // The box ends at y = 1650, just above the risen battlements at 744 + 900 = 1644. A higher
    // wall or longer rise must keep that margin.
    writer.writeMesh("wall.mesh", m, "wall.skeleton", &bounds);
}
