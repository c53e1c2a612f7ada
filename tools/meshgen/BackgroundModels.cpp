/*
 * Builds three tiles of scenery from a meadow, one or two ridges and randomly placed trees, rocks,
 * pillars or columns. Each scene function lays the ground first and then scatters its pieces
 * through the mesh's random generator, so the order of draws decides the result. Many pieces are
 * spread by dividing the width into equal slots and picking a spot inside each, which avoids both
 * bare stretches and a visible grid. More distant parts generally get more haze.
 */
#include "BackgroundModels.h"

#include "MediaWriter.h"
#include "Scenery.h"

#include <OGRE/OgreMath.h>

#include <algorithm>
#include <cmath>

using Ogre::ColourValue;
using Ogre::Vector3;

namespace {
const float kHalf = 1000.0f;
const float kNear = 100.0f;
const float kFar = -1500.0f;
const ColourValue kMeadow(0.38f, 0.60f, 0.24f);
const ColourValue kRidge(0.30f, 0.52f, 0.24f);
const ColourValue kCliff(0.58f, 0.50f, 0.42f);
const ColourValue kRuin(0.72f, 0.68f, 0.60f);

// A period that fits a whole number of times into the 2000 units of a tile gives equal values at
// both ends. The ridges rely on this with 2000 and 1000.
float wave(float x, float period, float phase)
{
    return std::sin(Ogre::Math::TWO_PI * x / period + phase);
}

// Meadow from the back edge of the ground strip to the first hills, slightly below y = 0 so
// it never fights with the strip's top.
void meadow(MeshData& m, const ColourValue& grass)
{
    // The jitter is a setting of the mesh that later shapes share, so builders set their own value
    // before drawing.
    m.setColourJitter(0.06f);
    // Haze grows from 0 at z = 100 to 1600 / 4000 = 0.4 at z = -1500.
    Scenery::heightField(
        m, -kHalf, kHalf, kFar, kNear, 100.0f, [](float, float) { return -1.0f; },
        [&](float, float, float z) { return Scenery::haze(grass, (kNear - z) / 4000.0f); });
}

// A rounded ridge across the whole width whose height varies along x with period 2000.
void ridge(MeshData& m, float zFront, float zBack, float height, float phase,
           const ColourValue& colour, float hazeAmount)
{
    m.setColourJitter(0.05f);
    Scenery::heightField(
        m, -kHalf, kHalf, zBack, zFront, 80.0f,
        [=](float x, float z) {
            // Runs from 0 at the back edge to 1 at the front, so the two depths must differ.
            const float u = (z - zBack) / (zFront - zBack);
            // The factor stays between 0.3 and 1, so a ridge of height 620 varies from 186 to 620
            // along its crest.
            const float h = height *
                (0.65f + 0.25f * wave(x, 2000.0f, phase) + 0.1f * wave(x, 1000.0f, phase * 2.0f));
            // sin(PI * 1) is a hair below zero in float, and pow of a negative base is NaN.
            const float profile = std::max(0.0f, std::sin(Ogre::Math::PI * u));
            // At both edges the profile is about 0 and the ridge lies at -2, just under the meadow
            // at -1, which hides its rim. A power below 1 makes the flanks steeper and the top
            // rounder.
            return -2.0f + h * std::pow(profile, 0.7f);
        },
        [=](float, float y, float) {
            // Brightens the colour from about 0.85 at the foot towards 1.15 at full height.
            return Scenery::haze(colour * (0.85f + 0.3f * std::min(1.0f, y / (height + 1.0f))),
                                 hazeAmount);
        });
}

// The far ridge is taller and hazier than the near one, so it shows above it as a distant layer.
// The two overlap between z = -700 and -750.
void forestHills(MeshData& m)
{
    meadow(m, kMeadow);
    ridge(m, -700.0f, -1450.0f, 620.0f, 1.3f, kRidge, 0.45f);
    ridge(m, -250.0f, -750.0f, 300.0f, 0.2f, kRidge * 1.1f, 0.15f);
    Random& r = m.random();
    m.setColourJitter(0.05f);
    for (int i = 0; i < 26; ++i) {
        // One tree in each of 26 slots about 74 wide, with 40 units kept free at both ends of the
        // tile.
        const float x = -kHalf + 40.0f +
            (2 * kHalf - 80.0f) * (static_cast<float>(i) + r.uniform(0.1f, 0.9f)) / 26.0f;
        const float z = r.uniform(-40.0f, -230.0f);
        const float h = r.uniform(190.0f, 330.0f);
        if (r.uniform(0.0f, 1.0f) < 0.55f)
            Scenery::conifer(m, Vector3(x, 0, z), h, 0.05f);
        else
            Scenery::roundTree(m, Vector3(x, 0, z), h * 0.85f, 0.05f);
    }
    for (int i = 0; i < 8; ++i) {
        const float x = r.uniform(-kHalf + 50.0f, kHalf - 50.0f);
        Scenery::rock(
            m, Vector3(x, 0, r.uniform(20.0f, 80.0f)),
            Vector3(r.uniform(40.0f, 90.0f), r.uniform(30.0f, 60.0f), r.uniform(40.0f, 70.0f)),
            0.0f);
    }
}

// Mixes a tenth of the cliff colour into the meadow so that the ground suits the rock.
void rockyCliffs(MeshData& m)
{
    meadow(m, kMeadow * 0.9f + kCliff * 0.1f);
    ridge(m, -800.0f, -1450.0f, 700.0f, 2.2f, kCliff * 0.75f, 0.3f);
    Random& r = m.random();
    // Rock pillars: faceted columns in bands of tone, narrowing upwards, grass on top.
    m.setColourJitter(0.08f);
    for (int i = 0; i < 12; ++i) {
        const float x = -kHalf + 80.0f +
            (2 * kHalf - 160.0f) * (static_cast<float>(i) + r.uniform(0.2f, 0.8f)) / 12.0f;
        const float z = r.uniform(-380.0f, -620.0f);
        const float h = r.uniform(260.0f, 560.0f);
        const float w = r.uniform(70.0f, 110.0f);
        const int levels = 5;
        std::vector<MeshData::Ring> rings;
        for (int k = 0; k <= levels; ++k) {
            const float t = static_cast<float>(k) / levels;
            // The radius shrinks to 65 percent at the top, with a random factor per ring for a
            // rough outline. For w = 100 the lowest ring gets 85 to 110 and the top one about 55
            // to 72.
            const float radius = w * (1.0f - 0.35f * t) * r.uniform(0.85f, 1.1f);
            const ColourValue tone =
                Scenery::haze(kCliff * (k % 2 ? 0.85f : 1.0f) * r.uniform(0.9f, 1.05f), 0.12f);
            // The last ring takes the ridge's green instead of a rock tone, which makes the grassy
            // top. The sideways offset lets the pillar lean unevenly.
            rings.push_back({h * t, radius, radius * 0.85f,
                             k == levels ? Scenery::haze(kRidge, 0.12f) : tone,
                             r.uniform(-12.0f, 12.0f), 0.0f});
        }
        // The foot is sunk to -5, below the meadow at -1, so no gap shows under it.
        m.pushTransform(MeshData::placement(Vector3(x, -5.0f, z)));
        m.lathe(rings, 6, false, true, r.uniform(0.0f, 1.0f));
        m.popTransform();
        // The tree has to follow the top ring's offset and the pillar's lowering by 5, or it would
        // stand beside or above the summit.
        if (r.uniform(0.0f, 1.0f) < 0.7f)
            Scenery::conifer(m, Vector3(x + rings.back().offsetX, h - 5.0f, z),
                             r.uniform(110.0f, 170.0f), 0.12f);
    }
    for (int i = 0; i < 16; ++i) {
        const float x = -kHalf + 30.0f +
            (2 * kHalf - 60.0f) * (static_cast<float>(i) + r.uniform(0.1f, 0.9f)) / 16.0f;
        // Slots 0, 3, 6 and so on up to 15 get a rock, the other ten a conifer.
        if (i % 3 == 0)
            Scenery::rock(m, Vector3(x, 0, r.uniform(-30.0f, -200.0f)),
                          Vector3(r.uniform(70.0f, 140.0f), r.uniform(50.0f, 110.0f),
                                  r.uniform(60.0f, 100.0f)),
                          0.05f);
        else
            Scenery::conifer(m, Vector3(x, 0, r.uniform(-60.0f, -260.0f)),
                             r.uniform(200.0f, 320.0f), 0.05f);
    }
}

// Stacks a base slab, whole drums and, on an unbroken column, a top slab.
void column(MeshData& m, const Vector3& base, float height, bool broken)
{
    Random& r = m.random();
    const ColourValue stone = kRuin * r.uniform(0.9f, 1.05f);
    m.box(base + Vector3(0, 10, 0), Vector3(70, 20, 70), stone * 0.9f);
    // The cast rounds down: height 300 gives six drums, and broken heights of 110 to 220 give two
    // to four.
    const int drums = static_cast<int>(height / 45.0f);
    for (int i = 0; i < drums; ++i) {
        // Drums are 44 tall but set 45 apart, which leaves a thin joint between them.
        const float y0 = 20.0f + 45.0f * static_cast<float>(i);
        // On a broken column the topmost drum is tipped by 8 degrees.
        const float tilt = broken && i == drums - 1 ? 8.0f : 0.0f;
        m.pushTransform(MeshData::placement(base + Vector3(0, y0, 0),
                                            Ogre::Quaternion(Ogre::Degree(tilt), Vector3::UNIT_Z)));
        m.lathe({{0, 22, 22, stone}, {44, 21, 21, stone}}, 8, false, true,
                0.2f * static_cast<float>(i));
        m.popTransform();
    }
    if (!broken)
        m.box(base + Vector3(0, 20.0f + 45.0f * static_cast<float>(drums) + 10.0f, 0),
              Vector3(64, 20, 64), stone);
}

void ruins(MeshData& m)
{
    meadow(m, kMeadow);
    ridge(m, -600.0f, -1450.0f, 480.0f, 0.7f, kRidge, 0.4f);
    Random& r = m.random();
    m.setColourJitter(0.05f);
    // A colonnade with a lintel over two of its columns, then scattered remains.
    const float z = -260.0f;
    const float xs[] = {-820, -560, -420, -150, 120, 260, 540, 800};
    for (int i = 0; i < 8; ++i) {
        const bool broken = i % 3 == 2;
        const float h = broken ? r.uniform(110.0f, 220.0f) : 300.0f;
        column(m, Vector3(xs[i], 0, z), h, broken);
    }
    m.box(Vector3(-490, 345, z), Vector3(340, 30, 80), kRuin * 0.95f);
    m.box(Vector3(190, 345, z), Vector3(230, 30, 80), kRuin * 0.9f);
    for (int i = 0; i < 6; ++i) {
        const float x = r.uniform(-kHalf + 90.0f, kHalf - 90.0f);
        // The right-hand rotation acts first. It tips the drum's axis within the y-z plane, and
        // the quarter turn about z then lays that plane flat, so the drum lies on its side with a
        // heading up to 40 degrees off the x axis. At radius 20 and height 18 it sinks slightly
        // into the grass.
        m.pushTransform(MeshData::placement(
            Vector3(x, 18, r.uniform(-120.0f, -200.0f)),
            Ogre::Quaternion(Ogre::Degree(90), Vector3::UNIT_Z) *
                Ogre::Quaternion(Ogre::Degree(r.uniform(-40.0f, 40.0f)), Vector3::UNIT_X)));
        m.lathe({{-22, 20, 20, kRuin * 0.85f}, {22, 20, 20, kRuin * 0.85f}}, 8, true, true);
        m.popTransform();
    }
    for (int i = 0; i < 10; ++i) {
        // These trees stand behind the colonnade, which is at z = -260.
        const float x = -kHalf + 50.0f +
            (2 * kHalf - 100.0f) * (static_cast<float>(i) + r.uniform(0.1f, 0.9f)) / 10.0f;
        Scenery::roundTree(m, Vector3(x, 0, r.uniform(-380.0f, -520.0f)), r.uniform(240.0f, 360.0f),
                           0.12f);
    }
}
} // namespace

void BackgroundModels::generate(MediaWriter& writer)
{
    {
        MeshData m(4001);
        forestHills(m);
        writer.writeMesh("background_1.mesh", m);
    }
    {
        MeshData m(4002);
        rockyCliffs(m);
        writer.writeMesh("background_2.mesh", m);
    }
    {
        MeshData m(4003);
        ruins(m);
        writer.writeMesh("background_3.mesh", m);
    }
}
