/*
 * Paints three soft 64 by 64 sprites in code and writes them out with an OGRE material script and
 * a script of particle templates. The table behind sprites() ties the parts together: generate()
 * walks it to draw and store the textures, and materialScript() walks it to emit a material for
 * each. The templates are fixed text that refers to materials by name, so a material renamed in
 * the table must be renamed there too. Each drawing function hands a shading lambda to paint(),
 * which turns its levels into RGBA bytes.
 */
#include "ParticleEffects.h"

#include "MediaWriter.h"
#include "Random.h"
#include "TextureWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Pixel centres run from -31.5/32 to 31.5/32, about -0.984 to 0.984. The shapes below fade to
// nothing by 0.95, so the outermost texels stay empty; a much smaller texture would lose that
// margin.
const int kTextureSize = 64;

using Pixels = std::vector<unsigned char>;

// Also guards the fractional powers below: std::pow of a negative base with an exponent such as
// 1.4 gives NaN, which would happen just past the end of a ray.
float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

unsigned char toByte(float v)
{
    // Clamping comes first because converting an out-of-range float to unsigned char is undefined.
    // Adding 0.5 rounds to nearest: 0.92 gives 235.1 and is stored as 235.
    return static_cast<unsigned char>(clamp01(v) * 255.0f + 0.5f);
}

// Calls shade(u, v) for every pixel centre, u and v in (-1, 1) from the middle (v up), and
// stores the grey level and alpha it returns.
template <typename Shade>
Pixels paint(Shade shade)
{
    Pixels out(kTextureSize * kTextureSize * 4);
    const float half = kTextureSize * 0.5f;
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            // The half-pixel step keeps the sprite symmetric: x = 0 gives -0.984 and x = 63 gives
            // 0.984. For v the sign is turned round because row 0 is the top of the image.
            const float u = (x + 0.5f - half) / half;
            const float v = (half - y - 0.5f) / half;
            float grey = 0.0f, alpha = 0.0f;
            shade(u, v, grey, alpha);
            unsigned char* p = &out[(y * kTextureSize + x) * 4];
            p[0] = p[1] = p[2] = toByte(grey);
            p[3] = toByte(alpha);
        }
    }
    return out;
}

// Additive sprites ignore alpha, so their colour must fade to black: white premultiplied by a
// coverage that reaches zero well inside the border, leaving no square edge on a billboard.
Pixels glowDot()
{
    return paint([](float u, float v, float& grey, float& alpha) {
        const float r = std::sqrt(u * u + v * v);
        const float t = clamp01(1.0f - r / 0.94f);
        // The Gaussian never quite reaches zero by itself, so it is multiplied by t, which is zero
        // from r = 0.94 outwards. In the centre both halves add up to 1; at r = 0.47, t is 0.5 and
        // core about 0.086, which leaves an alpha of about 0.15.
        const float core = std::exp(-(r * r) / (0.3f * 0.3f));
        alpha = clamp01(0.5f * t * t + 0.5f * core * t);
        grey = alpha;
    });
}

// One ray along u: thick and bright in the middle, thinning to nothing at `length`.
float ray(float along, float across, float length)
{
    const float t = clamp01(1.0f - std::abs(along) / length);
    // The fourth power narrows the ray quickly: 0.095 wide in the middle, but already about 0.029
    // halfway out. The constant 0.025 keeps the width above zero at the tip, where it is still a
    // divisor.
    const float width = 0.025f + 0.07f * t * t * t * t;
    return std::pow(t, 1.4f) * std::exp(-(across * across) / (width * width));
}

Pixels sparkleStar()
{
    return paint([](float u, float v, float& grey, float& alpha) {
        const float r = std::sqrt(u * u + v * v);
        const float d1 = (u + v) * 0.70710678f, d2 = (u - v) * 0.70710678f;
        // Swapping the arguments turns the ray by 90 degrees. The larger value is taken, not the
        // sum, so the arms do not brighten where they cross.
        const float rays = std::max(ray(u, v, 0.95f), ray(v, u, 0.95f));
        const float glints = 0.45f * std::max(ray(d1, d2, 0.5f), ray(d2, d1, 0.5f));
        const float core = std::exp(-(r * r) / (0.14f * 0.14f));
        const float halo = 0.3f * std::pow(clamp01(1.0f - r / 0.55f), 2.0f);
        // Core and halo are added on top, so the middle totals 2.3 before clamping and becomes a
        // solid white spot.
        alpha = clamp01(std::max(rays, glints) + core + halo);
        grey = alpha;
    });
}

// Smooth value noise over a small lattice of seeded values, for a cloudy puff.
class PuffNoise {
public:
    explicit PuffNoise(std::uint32_t seed)
    {
        Random random(seed);
        for (float& v : values_)
            v = random.uniform(0.0f, 1.0f);
    }

    float at(float u, float v) const
    {
        // The weights add up to 1, so the result keeps the 0 to 1 range of the lattice values.
        return 0.65f * octave(u, v, 4.0f) + 0.35f * octave(u, v, 8.0f);
    }

private:
    // Lattice points along one side, not cells: the finer octave spans 8 cells and needs 9 points
    // to close the last one. More than 8 cells would need a larger value here.
    static const int kCells = 9;

    float octave(float u, float v, float cells) const
    {
        const float x = (u * 0.5f + 0.5f) * cells, y = (v * 0.5f + 0.5f) * cells;
        // The cast equals floor only while u and v are not below -1. The limit of 7 keeps ix + 1
        // on the lattice: for u = 1 and 8 cells, x is 8, ix becomes 7 and fx becomes 1, which
        // picks the last point.
        const int ix = std::min(static_cast<int>(x), kCells - 2);
        const int iy = std::min(static_cast<int>(y), kCells - 2);
        const float fx = smooth(x - ix), fy = smooth(y - iy);
        const float top = lerp(value(ix, iy), value(ix + 1, iy), fx);
        const float bottom = lerp(value(ix, iy + 1), value(ix + 1, iy + 1), fx);
        return lerp(top, bottom, fy);
    }
    float value(int x, int y) const { return values_[y * kCells + x]; }
    // Flat at 0 and 1, so neighbouring cells meet without a visible crease.
    static float smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    static float lerp(float a, float b, float t) { return a + (b - a) * t; }

    float values_[kCells * kCells];
};

// Alpha-blended, so the colour stays a light grey everywhere (no dark fringe where filtering
// reaches transparent texels) and only the alpha carries the shape.
Pixels smokePuff()
{
    const PuffNoise noise(0x5310Cu);
    return paint([&noise](float u, float v, float& grey, float& alpha) {
        const float r = std::sqrt(u * u + v * v);
        const float body = std::pow(clamp01(1.0f - r / 0.92f), 1.3f);
        // The noise scales the body by 0.45 to 1.2: thin spots keep nearly half their density and
        // the thickest are clamped. Beyond r = 0.92 the body is zero, so noise cannot bring back
        // an edge.
        alpha = clamp01(body * (0.45f + 0.75f * noise.at(u, v)));
        grey = 0.92f;
    });
}

// The texture string is both the output file name and the name in the material, so the two cannot
// drift apart. The purpose is printed as a one-line script comment and must not contain a line
// break.
struct Sprite {
    const char* texture;
    const char* material;
    const char* purpose;
    bool additive;
    Pixels (*draw)();
};

const std::vector<Sprite>& sprites()
{
    static const std::vector<Sprite> list = {
        {"particle_glow.dds", "Tarvok/Particle/Glow", "soft round glow: pointer trail, blast", true,
         glowDot},
        {"particle_sparkle.dds", "Tarvok/Particle/Sparkle",
         "four-point star: pickup sparkle, spawn, new life", true, sparkleStar},
        {"particle_smoke.dds", "Tarvok/Particle/Smoke", "soft puff, alpha-blended: dust and smoke",
         false, smokePuff},
    };
    return list;
}

// Sizes in world units: the player is 175 tall and the camera about 1000 away, where one unit
// is about one pixel of a 1280-wide window. Every template is in world space (the default), so
// particles stay where a moving node left them. Axes of area emitters turned to `direction 0 1 0`:
// width runs along x, height along z and depth up y.
const char* const kTemplates = R"(
// Trail of the pointer while the player draws a spell: attach it to a node moved to the pointer
// every frame; the particles stay behind and fade within half a second.
particle_system Tarvok/PointerTrail
{
    material Tarvok/Particle/Glow
    quota 300
    particle_width 36
    particle_height 36

    emitter Point
    {
        emission_rate 320
        angle 180
        velocity_min 15
        velocity_max 70
        time_to_live_min 0.4
        time_to_live_max 0.6
        colour_range_start 0.25 0.8 1 1
        colour_range_end 0.65 0.35 1 1
    }

    affector ColourFader
    {
        red -1.9
        green -1.9
        blue -1.9
        alpha -1.9
    }

    affector Scaler
    {
        rate -40
    }
}

// Force-field blast: one 0.08 s burst of glowing particles flying out from the origin in the x-y
// plane to a radius of about 600, gone after 0.6 s. Create it again to replay it.
particle_system Tarvok/Blast
{
    material Tarvok/Particle/Glow
    quota 200
    particle_width 64
    particle_height 64

    emitter Ring
    {
        // Facing +z the ring lies in the x-y plane; particles leave away from its centre.
        direction 0 0 1
        width 60
        height 60
        depth 0
        inner_width 0.6
        inner_height 0.6
        direction_position_reference 0 0 0 1
        emission_rate 2400
        duration 0.08
        velocity_min 800
        velocity_max 1000
        time_to_live_min 0.5
        time_to_live_max 0.6
        colour 1 1 1 1
    }

    affector ColourInterpolator
    {
        time0 0
        colour0 1 1 1 1
        time1 0.2
        colour1 0.45 0.85 1 1
        time2 0.6
        colour2 0.3 0.35 1 1
        time3 1
        colour3 0 0 0 0
    }

    affector Scaler
    {
        rate 60
    }
}

// Gentle gold and white twinkle around a floating heart or crystal (about 50 units), rising
// slowly. Runs for ever; off screen it stops updating after a second.
particle_system Tarvok/PickupSparkle
{
    material Tarvok/Particle/Sparkle
    quota 30
    particle_width 32
    particle_height 32
    billboard_rotation_type vertex
    nonvisible_update_timeout 1

    emitter Ellipsoid
    {
        direction 0 1 0
        angle 25
        width 90
        height 30
        depth 90
        emission_rate 12
        velocity_min 12
        velocity_max 28
        time_to_live_min 1.2
        time_to_live_max 1.8
    }

    affector ColourInterpolator
    {
        time0 0
        colour0 0 0 0 0
        time1 0.15
        colour1 1 0.8 0.3 1
        time2 0.35
        colour2 0.5 0.38 0.12 1
        time3 0.55
        colour3 1 1 0.9 1
        time4 0.8
        colour4 0.55 0.4 0.15 1
        time5 1
        colour5 0 0 0 0
    }

    affector Rotator
    {
        rotation_range_start 0
        rotation_range_end 45
        rotation_speed_range_start -60
        rotation_speed_range_end 60
    }
}

// The player appearing: blue-white sparkles rising from a tube of radius 65 around a character
// standing on the origin, from its feet to above its head. Emits for 1.6 s, then stops.
particle_system Tarvok/Spawn
{
    material Tarvok/Particle/Sparkle
    quota 160
    particle_width 36
    particle_height 36
    billboard_rotation_type vertex

    emitter Ring
    {
        direction 0 1 0
        angle 6
        position 0 100 0
        width 130
        height 130
        depth 200
        inner_width 0.8
        inner_height 0.8
        emission_rate 150
        duration 1.6
        velocity_min 50
        velocity_max 120
        time_to_live_min 0.5
        time_to_live_max 0.9
    }

    affector ColourInterpolator
    {
        time0 0
        colour0 0.3 0.5 1 1
        time1 0.2
        colour1 0.9 0.97 1 1
        time2 0.6
        colour2 0.45 0.65 1 1
        time3 1
        colour3 0 0 0 0
    }

    affector Rotator
    {
        rotation_range_start 0
        rotation_range_end 45
        rotation_speed_range_start -120
        rotation_speed_range_end 120
    }
}

// An extra life: a short golden burst rising around the character. Emits for 1 s, then stops.
particle_system Tarvok/NewLife
{
    material Tarvok/Particle/Sparkle
    quota 150
    particle_width 36
    particle_height 36
    billboard_rotation_type vertex

    emitter Ring
    {
        direction 0 1 0
        angle 8
        position 0 90 0
        width 120
        height 120
        depth 180
        inner_width 0.75
        inner_height 0.75
        emission_rate 170
        duration 1
        velocity_min 80
        velocity_max 180
        time_to_live_min 0.4
        time_to_live_max 0.8
    }

    affector ColourInterpolator
    {
        time0 0
        colour0 1 0.7 0.2 1
        time1 0.2
        colour1 1 0.95 0.7 1
        time2 0.6
        colour2 0.9 0.6 0.1 1
        time3 1
        colour3 0 0 0 0
    }

    affector Rotator
    {
        rotation_range_start 0
        rotation_range_end 45
        rotation_speed_range_start -120
        rotation_speed_range_end 120
    }
}
)";
} // namespace

std::string ParticleEffects::materialScript()
{
    std::string out = "// Generated by tarvok-meshgen. Particle sprites: unlit, coloured by each "
                      "particle, drawn\n// without writing depth.\n";
    for (const Sprite& s : sprites()) {
        out += "\n// " + std::string(s.purpose) + "\n";
        out += "material " + std::string(s.material) + "\n{\n    technique\n    {\n";
        out += "        pass\n        {\n            lighting off\n";
        // Additive blending adds the colour without looking at alpha; alpha_blend weights it by
        // alpha and dims what lies behind.
        out +=
            s.additive ? "            scene_blend add\n" : "            scene_blend alpha_blend\n";
        // Overlapping particles must not hide one another by depth. Depth checking keeps its
        // default, so solid objects in front still cover them.
        out += "            depth_write off\n";
        // Fog would tint additive sprites towards the fog colour and light up their quads.
        if (s.additive)
            out += "            fog_override true\n";
        out += "            texture_unit\n            {\n";
        out += "                texture " + std::string(s.texture) + "\n";
        // With wrapping, filtering at the border would blend in texels from the opposite edge.
        out += "                tex_address_mode clamp\n";
        out += "            }\n        }\n    }\n}\n";
    }
    return out;
}

// Rates, lifetimes and quotas in the templates depend on each other: Tarvok/PointerTrail emits 320
// a second for up to 0.6 s, so at most about 192 particles live at once within its quota of 300.
// Raising a rate or lifetime may need a larger quota, or emission stalls.
std::string ParticleEffects::particleScript()
{
    return std::string("// Generated by tarvok-meshgen. Needs Plugin_ParticleFX.\n") + kTemplates;
}

void ParticleEffects::generate(MediaWriter& writer)
{
    for (const Sprite& s : sprites())
        writer.writeFile(s.texture, TextureWriter::dds(kTextureSize, kTextureSize, s.draw()));
    writer.writeFile("tarvok_particles.material", materialScript());
    writer.writeFile("tarvok.particle", particleScript());
}
