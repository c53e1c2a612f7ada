/*
 * Collects coloured, skinned triangles for a mesh, grouped by material. The solids break down into
 * triangle, quad and shadedQuad, which apply the top of the transform stack, orient each face by
 * an outward hint and hand the corners to emitVertex. Material, bone or skin, jitter and transform
 * are current state: they affect geometry added afterwards, not what is already stored. Colour
 * jitter and rough shapes draw from the same seeded generator, so the order of calls influences
 * the result.
 */
#include "MeshData.h"

#include <OGRE/OgreMath.h>
#include <OGRE/OgreMatrix3.h>

#include <algorithm>
#include <cmath>

using Ogre::ColourValue;
using Ogre::Vector2;
using Ogre::Vector3;

namespace {
// Compared with squared cross products, so faces whose cross product is shorter than 0.001 count
// as having no area.
const float kDegenerate = 1e-6f;

// The mean of the corner points, not the centre of area, so closely spaced corners pull it towards
// them. The outline must not be empty.
Vector2 centroid(const std::vector<Vector2>& outline)
{
    Vector2 sum(0, 0);
    for (const Vector2& p : outline)
        sum += p;
    return sum / static_cast<float>(outline.size());
}
} // namespace

// Starts with one part and one identity matrix, so geometry can be added before any material or
// transform is set.
MeshData::MeshData(std::uint32_t seed) : random_(seed)
{
    parts_.push_back(Part{"Tarvok/Lit", {}});
    transforms_.push_back(Ogre::Matrix4::IDENTITY);
}

// Returning to an earlier material continues its part, so each material yields a single part
// however often it is switched.
void MeshData::setMaterial(const std::string& material)
{
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i].material == material) {
            currentPart_ = i;
            return;
        }
    }
    parts_.push_back(Part{material, {}});
    currentPart_ = parts_.size() - 1;
}

// Clears any skin function, because emitVertex prefers a skin over the rigid bone.
void MeshData::setBone(unsigned short bone)
{
    bone_ = bone;
    skin_ = nullptr;
}

// Leaves bone_ alone, as it remains the fallback for points where the skin returns no usable
// weight.
void MeshData::setSkin(SkinFunction skin)
{
    skin_ = std::move(skin);
}

// The amount is a fraction of brightness: 0.05 scales colours by 0.95 to 1.05. Zero or less turns
// jitter off.
void MeshData::setColourJitter(float amount)
{
    jitter_ = amount;
}

// The new transform is applied to points first and the enclosing ones after it, so nested parts
// are placed relative to their parent. Pair each push with a popTransform.
void MeshData::pushTransform(const Ogre::Matrix4& transform)
{
    transforms_.push_back(transforms_.back() * transform);
}

void MeshData::popTransform()
{
    // The bottom identity is kept, so transforms_.back() stays valid after an extra pop.
    if (transforms_.size() > 1)
        transforms_.pop_back();
}

// Points are scaled, then rotated, then moved.
Ogre::Matrix4 MeshData::placement(const Vector3& position, const Ogre::Quaternion& orientation,
                                  const Vector3& scale)
{
    Ogre::Matrix4 m;
    m.makeTransform(position, scale, orientation);
    return m;
}

Vector3 MeshData::toModel(const Vector3& p) const
{
    return transforms_.back() * p;
}

Vector3 MeshData::directionToModel(const Vector3& d) const
{
    // Normals transform with the inverse transpose, so mirrored or squashed solids stay lit right.
    const Ogre::Matrix3 linear = transforms_.back().linear();
    // The inverse requires a transform with no zero scale on any axis.
    Vector3 n = linear.Inverse().Transpose() * d;
    n.normalise();
    return n;
}

// One factor for all three channels changes the brightness but keeps the hue, apart from channels
// clamped at 1. Alpha is untouched. No random number is drawn while jitter is off.
ColourValue MeshData::jittered(const ColourValue& colour)
{
    if (jitter_ <= 0.0f)
        return colour;
    const float f = 1.0f + random_.uniform(-jitter_, jitter_);
    ColourValue c(colour.r * f, colour.g * f, colour.b * f, colour.a);
    c.saturate();
    return c;
}

// Expects position and normal in model space already, and the skin function is likewise called
// with the model-space position. Returns the index of the new vertex.
std::uint32_t MeshData::emitVertex(const Vector3& position, const Vector3& normal,
                                   const ColourValue& colour)
{
    Vertex v{position, normal, colour, {}, 0};
    std::vector<BoneWeight> weights;
    if (skin_) {
        // Blends may name a bone twice; Ogre wants one assignment per bone.
        for (const BoneWeight& w : skin_(position)) {
            auto same = std::find_if(weights.begin(), weights.end(),
                                     [&](const BoneWeight& o) { return o.bone == w.bone; });
            if (same == weights.end())
                weights.push_back(w);
            else
                same->weight += w.weight;
        }
    } else {
        weights.push_back(BoneWeight{bone_, 1.0f});
    }
    // Heaviest first, so the limit of four drops the least important bones and the loop below can
    // stop at the first negligible weight.
    std::stable_sort(weights.begin(), weights.end(),
                     [](const BoneWeight& a, const BoneWeight& b) { return a.weight > b.weight; });
    float total = 0.0f;
    for (const BoneWeight& w : weights) {
        if (v.weightCount == 4 || w.weight <= 0.001f)
            break;
        v.weights[v.weightCount++] = w;
        total += w.weight;
    }
    if (v.weightCount == 0) {
        // A skin that gives nothing falls back to the current rigid bone.
        v.weights[v.weightCount++] = BoneWeight{bone_, 1.0f};
        total = 1.0f;
    }
    // Restores a sum of one after weights were dropped: 0.4, 0.3, 0.15 and 0.1 total 0.95, so the
    // first becomes about 0.42.
    for (int i = 0; i < v.weightCount; ++i)
        v.weights[i].weight /= total;
    vertices_.push_back(v);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

// Each triangle gets three vertices of its own, because neighbours with different normals cannot
// share them in flat shading.
void MeshData::emitTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                            const Vector3& normal, const ColourValue& colour)
{
    std::vector<std::uint32_t>& indices = parts_[currentPart_].indices;
    indices.push_back(emitVertex(a, normal, colour));
    indices.push_back(emitVertex(b, normal, colour));
    indices.push_back(emitVertex(c, normal, colour));
}

// The corners may come in either order: outward only decides which side is the front, and its
// length does not matter. Faces with no area are dropped before a jitter value is drawn.
void MeshData::triangle(const Vector3& a, const Vector3& b, const Vector3& c,
                        const ColourValue& colour, const Vector3& outward)
{
    Vector3 A = toModel(a), B = toModel(b), C = toModel(c);
    Vector3 n = (B - A).crossProduct(C - A);
    if (n.squaredLength() < kDegenerate)
        return;
    n.normalise();
    // Winding is checked after transforming, so a mirroring transform cannot turn the face inside
    // out. Swapping two corners reverses the winding, and the normal is negated to match.
    if (n.dotProduct(directionToModel(outward)) < 0.0f) {
        std::swap(B, C);
        n = -n;
    }
    emitTriangle(A, B, C, n, jittered(colour));
}

void MeshData::quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                    const ColourValue& colour, const Vector3& outward)
{
    // Jitter is drawn once, so the quad has one even tint instead of a gradient between corners.
    const ColourValue col = jittered(colour);
    shadedQuad(a, b, c, d, {col, col, col, col}, outward);
}

// Corners must run around the edge, in either direction. The colours are used as given, without
// jitter.
void MeshData::shadedQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                          const std::array<ColourValue, 4>& colours, const Vector3& outward)
{
    Vector3 p[4] = {toModel(a), toModel(b), toModel(c), toModel(d)};
    ColourValue col[4] = {colours[0], colours[1], colours[2], colours[3]};
    // The cross product of the diagonals still gives a normal when two neighbouring corners
    // coincide, as they do at the pole of a sphere.
    Vector3 n = (p[2] - p[0]).crossProduct(p[3] - p[1]);
    if (n.squaredLength() < kDegenerate)
        return;
    n.normalise();
    if (n.dotProduct(directionToModel(outward)) < 0.0f) {
        std::swap(p[1], p[3]);
        // Colours travel with their corners, otherwise the shading would flip along with the
        // winding.
        std::swap(col[1], col[3]);
        n = -n;
    }
    std::vector<std::uint32_t>& indices = parts_[currentPart_].indices;
    std::uint32_t id[4];
    for (int i = 0; i < 4; ++i)
        id[i] = emitVertex(p[i], n, col[i]);
    const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& t : tris) {
        const Vector3 area = (p[t[1]] - p[t[0]]).crossProduct(p[t[2]] - p[t[0]]);
        // With p[0] equal to p[1], triangle 0, 1, 2 has no area and is skipped, while 0, 2, 3
        // still covers the face.
        if (area.squaredLength() < kDegenerate)
            continue;
        for (int k : t)
            indices.push_back(id[k]);
    }
}

// Draws a fan around the centroid, so every outline edge must be visible from there; a deeply
// notched outline would produce overlapping triangles.
void MeshData::polygon(const std::vector<Vector2>& outline, float z, const ColourValue& colour,
                       bool facingFront)
{
    const Vector2 c = centroid(outline);
    const ColourValue col = jittered(colour);
    const float saved = jitter_;
    // The tint is already chosen. Leaving jitter on would make triangle() colour each wedge
    // differently.
    jitter_ = 0.0f;
    const Vector3 hint = facingFront ? Vector3::UNIT_Z : Vector3::NEGATIVE_UNIT_Z;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2& p = outline[i];
        const Vector2& q = outline[(i + 1) % outline.size()];
        triangle(Vector3(c.x, c.y, z), Vector3(p.x, p.y, z), Vector3(q.x, q.y, z), col, hint);
    }
    jitter_ = saved;
}

void MeshData::box(const Vector3& centre, const Vector3& size, const ColourValue& colour)
{
    box(centre, size, colour, colour);
}

void MeshData::box(const Vector3& centre, const Vector3& size, const ColourValue& sides,
                   const ColourValue& top)
{
    const Vector3 h = size * 0.5f;
    // Arguments are signs, so corner(1, 1, -1) is the +x, +y, -z corner.
    auto corner = [&](float sx, float sy, float sz) {
        return centre + Vector3(sx * h.x, sy * h.y, sz * h.z);
    };
    quad(corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1), top,
         Vector3::UNIT_Y);
    quad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), sides,
         Vector3::NEGATIVE_UNIT_Y);
    quad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), sides,
         Vector3::UNIT_X);
    quad(corner(-1, -1, -1), corner(-1, 1, -1), corner(-1, 1, 1), corner(-1, -1, 1), sides,
         Vector3::NEGATIVE_UNIT_X);
    quad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), sides,
         Vector3::UNIT_Z);
    quad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1), sides,
         Vector3::NEGATIVE_UNIT_Z);
}

// Sweeps the rings around the y axis, with offsets that let a ring sit off the axis. List rings
// from bottom to top: the hint is built from dy, so reversed rings would turn the walls inward.
// Each band takes the colour of its lower ring; the last ring's colour shows only on the top cap.
void MeshData::lathe(const std::vector<Ring>& rings, int sides, bool capBottom, bool capTop,
                     float phase)
{
    auto point = [&](const Ring& r, int k) {
        const float a =
            phase + Ogre::Math::TWO_PI * static_cast<float>(k) / static_cast<float>(sides);
        return Vector3(r.offsetX + r.radiusX * std::cos(a), r.y,
                       r.offsetZ + r.radiusZ * std::sin(a));
    };
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const Ring& lo = rings[i];
        const Ring& hi = rings[i + 1];
        // The profile runs up the outside: its outward normal is (dy, -dr) in the radial plane.
        const float dy = hi.y - lo.y;
        const float dr = 0.5f * ((hi.radiusX + hi.radiusZ) - (lo.radiusX + lo.radiusZ));
        // Two equal rings enclose no band and would give a hint of zero length.
        if (std::fabs(dy) < 1e-4f && std::fabs(dr) < 1e-4f)
            continue;
        for (int k = 0; k < sides; ++k) {
            const float am = phase +
                Ogre::Math::TWO_PI * (static_cast<float>(k) + 0.5f) / static_cast<float>(sides);
            // For a cone shrinking from radius 10 to 0 over a height of 10, dy is 10 and dr is
            // -10, so the hint points equally outward and upward. For a cylinder dr is 0 and it is
            // horizontal.
            const Vector3 hint =
                Vector3(std::cos(am), 0.0f, std::sin(am)) * dy + Vector3::UNIT_Y * -dr;
            quad(point(lo, k), point(lo, k + 1), point(hi, k + 1), point(hi, k), lo.colour, hint);
        }
    }
    auto cap = [&](const Ring& r, const Vector3& hint) {
        // A ring that has shrunk to a point needs no cap.
        if (r.radiusX <= 0.0f && r.radiusZ <= 0.0f)
            return;
        const ColourValue col = jittered(r.colour);
        const float saved = jitter_;
        jitter_ = 0.0f;
        const Vector3 centre(r.offsetX, r.y, r.offsetZ);
        for (int k = 0; k < sides; ++k)
            triangle(centre, point(r, k), point(r, k + 1), col, hint);
        jitter_ = saved;
    };
    if (capBottom && !rings.empty())
        cap(rings.front(), Vector3::NEGATIVE_UNIT_Y);
    if (capTop && !rings.empty())
        cap(rings.back(), Vector3::UNIT_Y);
}

// Builds an upright lathe of the right length and uses a pushed transform to turn +y onto the axis
// and move the base to from. Rods shorter than 0.0001 are skipped, as their direction cannot be
// normalised.
void MeshData::rod(const Vector3& from, const Vector3& to, float radiusFrom, float radiusTo,
                   int sides, const ColourValue& colour, bool caps)
{
    const Vector3 axis = to - from;
    const float length = axis.length();
    if (length < 1e-4f)
        return;
    const Ogre::Quaternion q = Vector3::UNIT_Y.getRotationTo(axis / length);
    pushTransform(placement(from, q));
    // Half a side of phase puts flats instead of edges on the local axes for a four-sided rod,
    // with corners at 45 degrees.
    lathe({Ring{0.0f, radiusFrom, radiusFrom, colour}, Ring{length, radiusTo, radiusTo, colour}},
          sides, caps, caps, Ogre::Math::PI / static_cast<float>(sides));
    popTransform();
}

// Rings run from the bottom pole to the top one at equal angles, so four stacks place them at 0,
// 45, 90, 135 and 180 degrees. The pole rings have practically no radius, so shadedQuad keeps one
// triangle per quad there and no caps are needed.
void MeshData::sphere(const Vector3& centre, const Vector3& radii, int slices, int stacks,
                      const ColourValue& colour)
{
    std::vector<Ring> rings;
    for (int i = 0; i <= stacks; ++i) {
        const float phi = Ogre::Math::PI * static_cast<float>(i) / static_cast<float>(stacks);
        const float s = std::sin(phi);
        rings.push_back(Ring{-std::cos(phi) * radii.y, s * radii.x, s * radii.z, colour});
    }
    pushTransform(placement(centre));
    lathe(rings, slices, false, false, Ogre::Math::PI / static_cast<float>(slices));
    popTransform();
}

// Like sphere, but each grid point is pushed in or out by a random factor, 0.8 to 1.2 for a
// roughness of 0.2. Keep roughness below 1 so points stay on their own side of the centre.
void MeshData::lump(const Vector3& centre, const Vector3& radii, int slices, int stacks,
                    const ColourValue& colour, float roughness)
{
    std::vector<std::vector<Vector3>> grid(stacks + 1, std::vector<Vector3>(slices));
    for (int i = 0; i <= stacks; ++i) {
        const float phi = Ogre::Math::PI * static_cast<float>(i) / static_cast<float>(stacks);
        for (int k = 0; k < slices; ++k) {
            const float a = Ogre::Math::TWO_PI * static_cast<float>(k) / static_cast<float>(slices);
            // All slices meet in one point at the poles, so those points must not be moved
            // separately.
            const float f =
                (i == 0 || i == stacks) ? 1.0f : 1.0f + random_.uniform(-roughness, roughness);
            grid[i][k] = centre +
                Vector3(std::sin(phi) * std::cos(a) * radii.x * f, -std::cos(phi) * radii.y * f,
                        std::sin(phi) * std::sin(a) * radii.z * f);
        }
    }
    for (int i = 0; i < stacks; ++i) {
        for (int k = 0; k < slices; ++k) {
            // Wrapping to the first slice reuses its displaced points, which closes the seam
            // without a gap.
            const int k1 = (k + 1) % slices;
            const Vector3 mid =
                (grid[i][k] + grid[i][k1] + grid[i + 1][k1] + grid[i + 1][k]) * 0.25f;
            quad(grid[i][k], grid[i][k1], grid[i + 1][k1], grid[i + 1][k], colour, mid - centre);
        }
    }
}

// Extrudes an outline in the xy plane along z, centred on z = 0. With depth 10 and bevel 2 the rim
// wall spans z from -3 to 3 and the faces lie at -5 and 5. The bevel must stay below half the
// depth.
void MeshData::slab(const std::vector<Vector2>& outline, float depth, float bevel,
                    const ColourValue& face, const ColourValue& rim)
{
    const Vector2 c = centroid(outline);
    const std::size_t n = outline.size();
    std::vector<Vector2> inner(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 towards = c - outline[i];
        const float len = towards.length();
        // Corners are moved straight towards the centroid by the bevel width. Those within 1.5
        // bevels of it stay put, so they cannot reach or cross the centre.
        inner[i] = len > bevel * 1.5f ? outline[i] + towards * (bevel / len) : outline[i];
    }
    // Outward edge normals depend on the outline's turning sense.
    float area = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2& p = outline[i];
        const Vector2& q = outline[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    // The doubled signed area is positive for a counter-clockwise outline. There an edge along +x
    // has its outside at -y, which is what (e.y, -e.x) gives; a clockwise outline needs the sign
    // flipped.
    const float turn = area >= 0.0f ? 1.0f : -1.0f;
    const float half = depth * 0.5f;
    const float side = half - bevel;
    polygon(inner, half, face, true);
    polygon(inner, -half, face, false);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vector2 e = outline[j] - outline[i];
        const Vector3 out = Vector3(e.y, -e.x, 0.0f) * turn;
        const Vector3 o0(outline[i].x, outline[i].y, 0), o1(outline[j].x, outline[j].y, 0);
        const Vector3 i0(inner[i].x, inner[i].y, 0), i1(inner[j].x, inner[j].y, 0);
        const Vector3 zs(0, 0, side), zh(0, 0, half);
        quad(o0 - zs, o1 - zs, o1 + zs, o0 + zs, rim, out);
        if (bevel > 0.0f) {
            // Adding a z part as long as out tilts the hint halfway between the rim and the face.
            quad(o0 + zs, o1 + zs, i1 + zh, i0 + zh, rim, out + Vector3(0, 0, out.length()));
            quad(o0 - zs, o1 - zs, i1 - zh, i0 - zh, rim, out - Vector3(0, 0, out.length()));
        }
    }
}

// Covers vertices after their transforms, in the bind pose. With no vertices the box stays null.
Ogre::AxisAlignedBox MeshData::bounds() const
{
    Ogre::AxisAlignedBox box;
    for (const Vertex& v : vertices_)
        box.merge(v.position);
    return box;
}

// Measured from the model origin, not from the centre of the box, and zero when there are no
// vertices.
float MeshData::boundingRadius() const
{
    float r = 0.0f;
    for (const Vertex& v : vertices_)
        r = std::max(r, v.position.length());
    return r;
}
