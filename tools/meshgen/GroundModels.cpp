#include "GroundModels.h"

#include "MediaWriter.h"
#include "Scenery.h"

#include <OGRE/OgreMath.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using Ogre::ColourValue;
using Ogre::Vector3;

namespace {
const ColourValue kGrass(0.36f, 0.62f, 0.22f);
const ColourValue kGrassLip(0.30f, 0.55f, 0.18f);
const ColourValue kSoil(0.50f, 0.34f, 0.20f);
const ColourValue kDeepSoil(0.27f, 0.18f, 0.12f);
const ColourValue kStone(0.56f, 0.54f, 0.50f);

using Profile = std::function<float(float x)>;

// Slab with the given top profile: a grass top, a grass lip over the front edge and an earth
// face with strata and embedded stones below it.
void strip(MeshData& m, const Profile& top)
{
    const float half = GroundModels::kLength * 0.5f;
    const float front = GroundModels::kDepth * 0.5f;
    const float back = -front;
    const float cell = 50.0f;
    Random& r = m.random();

    m.setColourJitter(0.07f);
    Scenery::heightField(
        m, -half, half, back, front, cell, [&](float x, float) { return top(x); },
        [](float, float, float z) { return kGrass * (1.0f - 0.1f * (z + 400.0f) / 800.0f); });

    // Earth faces: front (seen by the camera), back and both ends, in bands of colour.
    const int columns = static_cast<int>(GroundModels::kLength / 100.0f);
    const float bands[] = {0.0f,    -40.0f,  -110.0f,  -220.0f, -380.0f,
                           -600.0f, -900.0f, -1300.0f, -2000.0f};
    for (int i = 0; i < columns; ++i) {
        const float x0 = -half + 100.0f * static_cast<float>(i), x1 = x0 + 100.0f;
        for (int b = 0; b + 1 < 9; ++b) {
            const float depthShade = static_cast<float>(b) / 7.0f;
            const ColourValue soil = kSoil * (1.0f - depthShade) + kDeepSoil * depthShade;
            auto y = [&](float x, float band) {
                return band == 0.0f ? top(x) : std::min(top(x), 0.0f) + band;
            };
            // Front face: vertical strips follow the top profile for the uppermost band.
            const int sub = b == 0 ? 2 : 1;
            for (int s = 0; s < sub; ++s) {
                const float a0 = x0 + (x1 - x0) * static_cast<float>(s) / sub;
                const float a1 = x0 + (x1 - x0) * static_cast<float>(s + 1) / sub;
                m.quad(Vector3(a0, y(a0, bands[b]), front), Vector3(a1, y(a1, bands[b]), front),
                       Vector3(a1, y(a1, bands[b + 1]), front),
                       Vector3(a0, y(a0, bands[b + 1]), front), soil, Vector3::UNIT_Z);
                m.quad(Vector3(a0, y(a0, bands[b]), back), Vector3(a1, y(a1, bands[b]), back),
                       Vector3(a1, y(a1, bands[b + 1]), back),
                       Vector3(a0, y(a0, bands[b + 1]), back), soil * 0.8f,
                       Vector3::NEGATIVE_UNIT_Z);
            }
        }
    }
    for (float x : {-half, half}) {
        const Vector3 out(x < 0 ? -1.0f : 1.0f, 0, 0);
        m.quad(Vector3(x, top(x), back), Vector3(x, top(x), front),
               Vector3(x, GroundModels::kBottom, front), Vector3(x, GroundModels::kBottom, back),
               kSoil * 0.8f, out);
    }
    m.quad(Vector3(-half, GroundModels::kBottom, back), Vector3(half, GroundModels::kBottom, back),
           Vector3(half, GroundModels::kBottom, front),
           Vector3(-half, GroundModels::kBottom, front), kDeepSoil, Vector3::NEGATIVE_UNIT_Y);

    // Grass hanging over the front edge as a ragged fringe.
    m.setColourJitter(0.1f);
    const float step = 25.0f;
    for (float x = -half; x < half - 1.0f; x += step) {
        const float drop = r.uniform(14.0f, 30.0f);
        const float xm = x + step * 0.5f;
        // The fringe's top continues the walkable surface exactly, so it adds no bump.
        const Vector3 a(x, top(x), front + 3.0f), b(x + step, top(x + step), front + 3.0f);
        const Vector3 tip(xm + r.uniform(-4.0f, 4.0f), top(xm) - drop, front + 3.0f);
        m.triangle(a, b, tip, kGrassLip, Vector3::UNIT_Z);
        m.quad(Vector3(x, top(x), front), Vector3(x + step, top(x + step), front), b, a, kGrass,
               Vector3::UNIT_Y);
    }

    // Stones set into the earth face, more of them deeper down.
    m.setColourJitter(0.05f);
    for (int i = 0; i < 70; ++i) {
        // Kept clear of the ends so the strip stays exactly 2000 long.
        const float s = r.uniform(18.0f, 55.0f);
        const float x = r.uniform(-half + s * 0.8f, half - s * 0.8f);
        const float y =
            std::min(top(x), 0.0f) - 60.0f - std::pow(r.uniform(0.0f, 1.0f), 1.6f) * 1200.0f;
        m.lump(Vector3(x, y, front - s * 0.2f), Vector3(s, s * r.uniform(0.5f, 0.8f), s * 0.5f), 6,
               3, kStone * r.uniform(0.8f, 1.1f), 0.2f);
    }
}

float mound(float x)
{
    // Ramps of 300 units up to a 120-high plateau between x = -400 and 400.
    const float d = std::fabs(x);
    if (d <= 400.0f)
        return 120.0f;
    if (d >= 700.0f)
        return 0.0f;
    const float t = (700.0f - d) / 300.0f;
    return 120.0f * t * t * (3.0f - 2.0f * t);
}
} // namespace

void GroundModels::generate(MediaWriter& writer)
{
    struct Variant {
        const char* name;
        Profile top;
    };
    const Variant variants[] = {
        {"foreground_1.mesh", [](float) { return 0.0f; }},
        {"foreground_2.mesh", [](float) { return 100.0f; }},
        {"foreground_3.mesh", [](float) { return 200.0f; }},
        {"foreground_4.mesh", mound},
    };
    std::uint32_t seed = 3001;
    for (const Variant& v : variants) {
        MeshData m(seed++);
        strip(m, v.top);
        writer.writeMesh(v.name, m);
    }
}
