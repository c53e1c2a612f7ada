/*
 * Paints two flat, vertex-coloured mountain backdrops and passes them to the MediaWriter. For each
 * one generate fills a Palette, and backdrop then lays sky, clouds, a far range and a near range
 * one in front of the other along z. The outlines come from skyline, which range turns into quads
 * and snow caps. Clouds and ranges draw from the mesh's random generator in turn, so an added or
 * moved draw changes the shapes that come after it.
 */
#include "BackdropModels.h"

#include "MediaWriter.h"
#include "MeshData.h"

#include <OGRE/OgreMath.h>

#include <algorithm>
#include <cmath>
#include <vector>

using Ogre::ColourValue;
using Ogre::Vector2;
using Ogre::Vector3;

namespace {
// Sky and skylines both start at -kHalf and end at kHalf, which is what lets tiles meet edge to
// edge.
const float kHalf = 1000.0f;
const float kBottom = -1000.0f;
const float kTop = 4000.0f;

// The sky list must not be empty and its heights must rise, because skyAt reads its first and last
// entries unchecked and searches upwards.
struct Palette {
    // Sky colours from the horizon up.
    std::vector<std::pair<float, ColourValue>> sky;
    ColourValue farFoot, farPeak, snow, nearFoot, nearPeak, cloud;
    // A far peak must rise above this height to get a snow cap.
    float snowLine;
};

// Blends linearly between the two stops around y and holds the end colours outside them. In the
// day palette y = 300 lies halfway between the stops at 0 and 600, which gives (0.825, 0.88,
// 0.89).
ColourValue skyAt(const Palette& p, float y)
{
    if (y <= p.sky.front().first)
        return p.sky.front().second;
    for (std::size_t i = 0; i + 1 < p.sky.size(); ++i) {
        if (y <= p.sky[i + 1].first) {
            const float t = (y - p.sky[i].first) / (p.sky[i + 1].first - p.sky[i].first);
            return p.sky[i].second * (1.0f - t) + p.sky[i + 1].second * t;
        }
    }
    return p.sky.back().second;
}

// Cuts the sky into strips at the palette's stops, so that blending between vertices follows the
// same gradient as skyAt. The strict comparisons drop a stop lying on an edge: the day stop at
// 4000 equals kTop and would otherwise add a strip of no height.
void sky(MeshData& m, const Palette& p)
{
    std::vector<float> ys = {kBottom};
    for (const auto& stop : p.sky)
        if (stop.first > kBottom && stop.first < kTop)
            ys.push_back(stop.first);
    ys.push_back(kTop);
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const ColourValue lo = skyAt(p, ys[i]), hi = skyAt(p, ys[i + 1]);
        m.shadedQuad(Vector3(-kHalf, ys[i], 0), Vector3(kHalf, ys[i], 0),
                     Vector3(kHalf, ys[i + 1], 0), Vector3(-kHalf, ys[i + 1], 0), {lo, lo, hi, hi},
                     Vector3::UNIT_Z);
    }
}

// Mountain range: peaks and valleys at uneven spacing with a shoulder on each slope; both ends
// are the same valley so neighbouring tiles join.
std::vector<Vector2> skyline(Random& r, int peaks, float valleyLow, float valleyHigh, float peakLow,
                             float peakHigh)
{
    const int turns = peaks * 2;
    std::vector<Vector2> turnPoints;
    for (int i = 0; i <= turns; ++i) {
        const float step = 2.0f * kHalf / static_cast<float>(turns);
        // Inner points move by at most 0.3 of a step, so neighbours stay at least 0.4 of a step
        // apart and x keeps rising. The two end points get no jitter and stay on the tile's edges.
        const float jitter = (i > 0 && i < turns) ? r.uniform(-0.3f, 0.3f) * step : 0.0f;
        const float x = -kHalf + step * static_cast<float>(i) + jitter;
        // Even points are valleys and odd ones peaks; as turns is even, the line begins and ends
        // in a valley.
        const float y = i % 2 ? r.uniform(peakLow, peakHigh) : r.uniform(valleyLow, valleyHigh);
        turnPoints.emplace_back(x, y);
    }
    turnPoints.back().y = turnPoints.front().y;
    std::vector<Vector2> line;
    for (int i = 0; i < turns; ++i) {
        const Vector2 a = turnPoints[i], b = turnPoints[i + 1];
        line.push_back(a);
        // The shoulder lies 35 to 65 percent along the slope, and the bump shifts it by at most 12
        // percent of the height difference. It thus stays between the two ends, and no extra
        // summit appears.
        const float t = r.uniform(0.35f, 0.65f);
        const float bump = r.uniform(-0.12f, 0.12f) * std::fabs(b.y - a.y);
        line.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t + bump);
    }
    line.push_back(turnPoints.back());
    return line;
}

// Fills the area under the line with one quad per segment, then caps high summits. A null snow
// colour skips the caps, and snowLine is then not used.
void range(MeshData& m, const std::vector<Vector2>& line, float z, const ColourValue& foot,
           const ColourValue& peak, const ColourValue* snow, float snowLine, float highest)
{
    const float base = 0.0f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector2 a = line[i], b = line[i + 1];
        auto shade = [&](float y) {
            // The clamp holds the foot colour below y = 0 and the peak colour above highest. With
            // highest at 1350, a point at 675 gets an even mix.
            const float t = std::min(1.0f, std::max(0.0f, (y - base) / (highest - base)));
            return foot * (1.0f - t) + peak * t;
        };
        // The lit flank faces left, the shaded flank right: two tones per slope read as relief.
        const bool rising = b.y > a.y;
        const float tone = rising ? 1.08f : 0.88f;
        m.shadedQuad(Vector3(a.x, kBottom, z), Vector3(b.x, kBottom, z), Vector3(b.x, b.y, z),
                     Vector3(a.x, a.y, z),
                     {foot * tone, foot * tone, shade(b.y) * tone, shade(a.y) * tone},
                     Vector3::UNIT_Z);
    }
    if (!snow)
        return;
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        const Vector2 top = line[i], prev = line[i - 1], next = line[i + 1];
        // Strict summits pass, which leaves out shoulders and valleys and also keeps the two
        // divisions below from dividing by zero.
        if (top.y <= snowLine || top.y <= prev.y || top.y <= next.y)
            continue;
        const float d = top.y - snowLine;
        // The cap runs down the slope by 0.8 of its height above the snow line, but no further
        // than the next point. For a top at 1350 and a snow line at 950, d is 400 and the drop
        // 320; with the neighbour 500 lower, that is 0.64 of the way.
        const Vector2 left = top + (prev - top) * std::min(1.0f, 0.8f * d / (top.y - prev.y));
        const Vector2 right = top + (next - top) * std::min(1.0f, 0.8f * d / (top.y - next.y));
        // Both dips lift the cap's lower edge by different amounts, 100 and 40 units for d = 400,
        // so it looks ragged.
        const Vector2 dip1 = left + (right - left) * 0.33f + Vector2(0, d * 0.25f);
        const Vector2 dip2 = left + (right - left) * 0.66f + Vector2(0, d * 0.1f);
        // One unit in front of the range, so that snow and mountain do not share a plane.
        m.polygon({top, left, dip1, dip2, right}, z + 1.0f, *snow, true);
    }
}

void cloud(MeshData& m, const Vector3& centre, float width, const ColourValue& colour)
{
    Random& r = m.random();
    const int puffs = 4;
    for (int i = 0; i < puffs; ++i) {
        // The four puffs sit at -1/2, -1/6, 1/6 and 1/2 of the width from the centre, with the
        // middle two enlarged.
        const float x = centre.x + width * (static_cast<float>(i) / (puffs - 1) - 0.5f);
        const float radius = width * r.uniform(0.16f, 0.26f) * (i == 1 || i == 2 ? 1.3f : 1.0f);
        std::vector<Vector2> outline;
        for (int k = 0; k < 10; ++k) {
            const float a = Ogre::Math::TWO_PI * static_cast<float>(k) / 10.0f;
            // The lower half is squashed more than the upper, which gives the puff a flat
            // underside.
            const float squash = std::sin(a) < 0 ? 0.35f : 0.8f;
            outline.emplace_back(x + std::cos(a) * radius,
                                 centre.y + std::sin(a) * radius * squash);
        }
        // Half a unit of z between puffs keeps the overlapping shapes out of one plane.
        m.polygon(outline, centre.z + static_cast<float>(i) * 0.5f, colour * (i % 2 ? 0.97f : 1.0f),
                  true);
    }
}

// Layers by z: sky at 0, clouds from 5 to 6.5, far range at 20 with its snow at 21, near range at
// 40.
void backdrop(MeshData& m, const Palette& p)
{
    m.setMaterial("Tarvok/Unlit");
    sky(m, p);
    Random& r = m.random();
    for (int i = 0; i < 3; ++i) {
        // Each cloud centre falls in the middle half of its own third; the first lies between
        // about -833 and -500.
        const float x =
            -kHalf + 2.0f * kHalf * (static_cast<float>(i) + r.uniform(0.25f, 0.75f)) / 3.0f;
        cloud(m, Vector3(x, r.uniform(1500.0f, 2600.0f), 5.0f), r.uniform(320.0f, 460.0f), p.cloud);
    }
    const auto far = skyline(r, 3, 350.0f, 600.0f, 850.0f, 1350.0f);
    // The last argument repeats the upper peak limit given to skyline, so that the full peak
    // colour belongs to the tallest possible peak. Change both together.
    range(m, far, 20.0f, p.farFoot, p.farPeak, &p.snow, p.snowLine, 1350.0f);
    const auto near = skyline(r, 5, 150.0f, 260.0f, 300.0f, 480.0f);
    range(m, near, 40.0f, p.nearFoot, p.nearPeak, nullptr, 0.0f, 480.0f);
}
} // namespace

void BackdropModels::generate(MediaWriter& writer)
{
    Palette day;
    day.sky = {{0.0f, ColourValue(0.93f, 0.92f, 0.84f)},
               {600.0f, ColourValue(0.72f, 0.84f, 0.94f)},
               {2000.0f, ColourValue(0.46f, 0.66f, 0.90f)},
               {4000.0f, ColourValue(0.24f, 0.42f, 0.78f)}};
    day.farFoot = ColourValue(0.62f, 0.70f, 0.82f);
    day.farPeak = ColourValue(0.48f, 0.55f, 0.74f);
    day.snow = ColourValue(0.96f, 0.97f, 1.0f);
    // Far peaks are drawn between 850 and 1350, so some may stay below this line and remain bare.
    day.snowLine = 950.0f;
    day.nearFoot = ColourValue(0.45f, 0.60f, 0.62f);
    day.nearPeak = ColourValue(0.38f, 0.52f, 0.58f);
    day.cloud = ColourValue(0.99f, 0.99f, 1.0f);

    Palette dusk;
    dusk.sky = {{0.0f, ColourValue(1.0f, 0.72f, 0.42f)},
                {700.0f, ColourValue(0.96f, 0.55f, 0.48f)},
                {2000.0f, ColourValue(0.55f, 0.36f, 0.58f)},
                {4000.0f, ColourValue(0.20f, 0.16f, 0.38f)}};
    dusk.farFoot = ColourValue(0.62f, 0.42f, 0.55f);
    dusk.farPeak = ColourValue(0.45f, 0.30f, 0.48f);
    dusk.snow = ColourValue(1.0f, 0.85f, 0.78f);
    dusk.snowLine = 1000.0f;
    dusk.nearFoot = ColourValue(0.33f, 0.24f, 0.38f);
    dusk.nearPeak = ColourValue(0.28f, 0.20f, 0.34f);
    dusk.cloud = ColourValue(1.0f, 0.78f, 0.62f);

    {
        MeshData m(6001);
        backdrop(m, day);
        writer.writeMesh("backdrop_1.mesh", m);
    }
    {
        MeshData m(6002);
        backdrop(m, dusk);
        writer.writeMesh("backdrop_2.mesh", m);
    }
}
