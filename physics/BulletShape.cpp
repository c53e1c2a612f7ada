#include "physics/BulletShape.h"

#include <OGRE/OgreException.h>
#include <OGRE/OgreHardwareBuffer.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreSubMesh.h>

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Lumbra {

namespace {

// Bullet's default margin (0.04) is sized for metres; scene units are centimetres,
// and a wider margin keeps resting contacts on the cheap, stable margin path.
constexpr btScalar convexMargin = 0.5f;

enum class Kind { Hull, Mesh, OpenEndedMesh };
using CacheKey = std::tuple<Kind, std::string, float, float, float>;

std::mutex cacheMutex;
// Strong references: a level streamed out and in again reuses its bakes until
// clearCache, instead of baking the same meshes again.
std::map<CacheKey, std::shared_ptr<BulletShape>>& cache()
{
    static std::map<CacheKey, std::shared_ptr<BulletShape>> shapes;
    return shapes;
}

struct Geometry {
    std::vector<float> positions; // x, y, z per vertex, scaled
    std::vector<int> indices; // three per triangle
};

std::runtime_error meshError(const std::string& mesh, const std::string& why)
{
    return std::runtime_error("physics: mesh '" + mesh + "' " + why);
}

Ogre::MeshPtr loadMesh(const std::string& name)
{
    Ogre::MeshManager* manager = Ogre::MeshManager::getSingletonPtr();
    if (!manager)
        throw meshError(name, "cannot be loaded: Ogre is not running");
    Ogre::MeshPtr mesh;
    bool created = false;
    try {
        // Shadow buffers let the vertices be read back cheaply when the mesh is
        // loaded here first; a mesh the renderer loaded is read as it is.
        auto result =
            manager->createOrRetrieve(name, Ogre::RGN_AUTODETECT, false, nullptr, nullptr,
                                      Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                                      Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
        mesh = Ogre::static_pointer_cast<Ogre::Mesh>(result.first);
        created = result.second;
        mesh->load();
    } catch (const Ogre::Exception& e) {
        // A failed load would otherwise stay in the manager as a broken entry.
        if (created && mesh)
            manager->remove(mesh->getHandle());
        throw meshError(name, "cannot be loaded: " + e.getDescription());
    }
    return mesh;
}

// Appends the positions of data, scaled; returns false for a position format
// other than three floats or doubles.
bool readPositions(const Ogre::VertexData* data, const Ogre::Vector3& scale,
                   std::vector<float>& out)
{
    const Ogre::VertexElement* element =
        data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    if (!element || data->vertexCount == 0)
        return true;
    if (element->getType() != Ogre::VET_FLOAT3 && element->getType() != Ogre::VET_DOUBLE3)
        return false;
    Ogre::HardwareVertexBufferSharedPtr buffer =
        data->vertexBufferBinding->getBuffer(element->getSource());
    const size_t stride = buffer->getVertexSize();
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const auto* base = static_cast<const unsigned char*>(lock.pData) + data->vertexStart * stride +
        element->getOffset();
    out.reserve(out.size() + data->vertexCount * 3);
    for (size_t i = 0; i < data->vertexCount; ++i) {
        const unsigned char* at = base + i * stride;
        double p[3];
        if (element->getType() == Ogre::VET_FLOAT3) {
            float f[3];
            std::memcpy(f, at, sizeof f);
            std::copy(f, f + 3, p);
        } else {
            std::memcpy(p, at, sizeof p);
        }
        out.push_back(static_cast<float>(p[0] * scale.x));
        out.push_back(static_cast<float>(p[1] * scale.y));
        out.push_back(static_cast<float>(p[2] * scale.z));
    }
    return true;
}

// Appends the submesh's triangles as indices into its vertex data, offset by base.
void readTriangles(const Ogre::SubMesh* sub, size_t vertexCount, int base, std::vector<int>& out)
{
    const Ogre::IndexData* indexData = sub->indexData;
    std::vector<uint32_t> list;
    if (indexData && indexData->indexBuffer && indexData->indexCount > 0) {
        const Ogre::HardwareIndexBufferSharedPtr& buffer = indexData->indexBuffer;
        const bool wide = buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
        const size_t size = buffer->getIndexSize();
        Ogre::HardwareBufferLockGuard lock(buffer, indexData->indexStart * size,
                                           indexData->indexCount * size,
                                           Ogre::HardwareBuffer::HBL_READ_ONLY);
        list.resize(indexData->indexCount);
        if (wide) {
            std::memcpy(list.data(), lock.pData, indexData->indexCount * size);
        } else {
            const auto* narrow = static_cast<const uint16_t*>(lock.pData);
            std::copy(narrow, narrow + indexData->indexCount, list.begin());
        }
    } else {
        list.resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i)
            list[i] = static_cast<uint32_t>(i);
    }

    auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        // Out-of-range indices come from a broken file; degenerate ones add nothing.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount || a == b || b == c || a == c)
            return;
        out.push_back(base + static_cast<int>(a));
        out.push_back(base + static_cast<int>(b));
        out.push_back(base + static_cast<int>(c));
    };
    switch (sub->operationType) {
    case Ogre::RenderOperation::OT_TRIANGLE_LIST:
        for (size_t i = 0; i + 2 < list.size(); i += 3)
            add(list[i], list[i + 1], list[i + 2]);
        break;
    case Ogre::RenderOperation::OT_TRIANGLE_STRIP:
        for (size_t i = 0; i + 2 < list.size(); ++i)
            add(list[i], list[i + 1], list[i + 2]);
        break;
    case Ogre::RenderOperation::OT_TRIANGLE_FAN:
        for (size_t i = 1; i + 1 < list.size(); ++i)
            add(list[0], list[i], list[i + 1]);
        break;
    default: // points and lines have no surface
        break;
    }
}

bool finite(const float* p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

Geometry readMesh(const std::string& name, const Ogre::Vector3& scale, bool triangles)
{
    Ogre::MeshPtr mesh = loadMesh(name);
    Geometry geometry;
    // Shared vertex data is read once, however many submeshes use it.
    int sharedBase = -1;
    for (unsigned short i = 0; i < mesh->getNumSubMeshes(); ++i) {
        const Ogre::SubMesh* sub = mesh->getSubMesh(i);
        const Ogre::VertexData* data =
            sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData;
        if (!data)
            continue;
        int base = static_cast<int>(geometry.positions.size() / 3);
        if (sub->useSharedVertices) {
            if (sharedBase < 0) {
                sharedBase = base;
                if (!readPositions(data, scale, geometry.positions))
                    throw meshError(name, "has vertex positions in a format other than floats");
            }
            base = sharedBase;
        } else if (!readPositions(data, scale, geometry.positions)) {
            throw meshError(name, "has vertex positions in a format other than floats");
        }
        if (triangles)
            readTriangles(sub, data->vertexCount, base, geometry.indices);
    }
    if (triangles) {
        // A triangle with a corner that is not a number would poison the tree.
        std::vector<int> kept;
        kept.reserve(geometry.indices.size());
        for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
            const int* t = &geometry.indices[i];
            if (finite(&geometry.positions[3 * t[0]]) && finite(&geometry.positions[3 * t[1]]) &&
                finite(&geometry.positions[3 * t[2]]))
                kept.insert(kept.end(), t, t + 3);
        }
        geometry.indices.swap(kept);
    }
    if (geometry.positions.empty())
        throw meshError(name, "has no vertices");
    if (triangles && geometry.indices.empty())
        throw meshError(name, "has no triangles");
    return geometry;
}

// Volume of a closed hull by the divergence theorem: tetrahedra from the origin
// to each face, fanned into triangles. The hull's own vertices are rounded to
// its integer grid; the original points they came from are exact.
double hullVolume(const btConvexHullComputer& hull, const std::vector<btVector3>& exact)
{
    double volume = 0;
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3& a = exact[first->getSourceVertex()];
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        while (edge->getTargetVertex() != first->getSourceVertex()) {
            const btVector3& b = exact[edge->getSourceVertex()];
            const btVector3& c = exact[edge->getTargetVertex()];
            volume += static_cast<double>(a.dot(b.cross(c)));
            edge = edge->getNextEdgeOfFace();
        }
    }
    return std::abs(volume) / 6.0;
}

// Flat-shaded meshes repeat every corner once per face; the hull needs it once.
// Points that are not numbers are left out: they crash Bullet's hull.
std::vector<float> distinctPoints(const std::vector<float>& positions)
{
    std::vector<std::array<float, 3>> points;
    points.reserve(positions.size() / 3);
    for (size_t i = 0; i + 2 < positions.size(); i += 3)
        if (finite(&positions[i]))
            points.push_back({positions[i], positions[i + 1], positions[i + 2]});
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    std::vector<float> result;
    result.reserve(points.size() * 3);
    for (const auto& point : points)
        result.insert(result.end(), point.begin(), point.end());
    return result;
}

double boundsVolume(const std::vector<float>& positions)
{
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    for (size_t i = 0; i + 2 < positions.size(); i += 3) {
        if (!finite(&positions[i]))
            continue;
        btVector3 p(positions[i], positions[i + 1], positions[i + 2]);
        low.setMin(p);
        high.setMax(p);
    }
    btVector3 extent = high - low;
    return static_cast<double>(extent.x()) * extent.y() * extent.z();
}

template <typename Bake>
std::shared_ptr<BulletShape> cached(Kind kind, const std::string& mesh, const Ogre::Vector3& scale,
                                    Bake bake)
{
    CacheKey key(kind, mesh, scale.x, scale.y, scale.z);
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        auto found = cache().find(key);
        if (found != cache().end())
            return found->second;
    }
    // Baked outside the lock: Ogre may load the mesh, which can take a while.
    std::shared_ptr<BulletShape> shape = bake();
    std::lock_guard<std::mutex> lock(cacheMutex);
    return cache().emplace(key, shape).first->second;
}

} // namespace

BulletShape::BulletShape(std::unique_ptr<btCollisionShape> shape, double volume,
                         std::shared_ptr<void> keepAlive)
    : shape(std::move(shape)), volume(volume), keepAlive(std::move(keepAlive))
{}

BulletShape::~BulletShape()
{
    // The shape first: a triangle mesh shape points into keepAlive.
    shape.reset();
}

bool BulletShape::isConcave() const
{
    return shape->isConcave();
}

std::shared_ptr<BulletShape> BulletShape::convexHull(const std::string& mesh,
                                                     const Ogre::Vector3& scale)
{
    return cached(Kind::Hull, mesh, scale, [&] {
        Geometry geometry = readMesh(mesh, scale, false);
        const std::vector<float> p = distinctPoints(geometry.positions);
        if (p.empty())
            throw meshError(mesh, "has no vertices that are numbers");
        const int count = static_cast<int>(p.size() / 3);
        btConvexHullComputer hull;
        hull.compute(p.data(), 3 * sizeof(float), count, 0, 0);
        std::vector<btVector3> corners;
        for (int i = 0; i < hull.original_vertex_index.size(); ++i) {
            const int k = 3 * hull.original_vertex_index[i];
            corners.emplace_back(p[k], p[k + 1], p[k + 2]);
        }
        double volume = hull.faces.size() > 0 ? hullVolume(hull, corners) : 0;
        if (!(volume > 0)) // flat or a single point: the box around it is all there is
            volume = boundsVolume(p);

        // Each corner is pulled towards the centre by the margin, so that hull plus
        // margin stays within the mesh's outline (and at most a margin inside it).
        // Shrinking the faces instead would be exact but can triple the corners,
        // and every contact test walks them all.
        auto shape = std::make_unique<btConvexHullShape>();
        if (!corners.empty()) {
            btVector3 centre(0, 0, 0), low = corners[0], high = corners[0];
            for (const btVector3& corner : corners) {
                centre += corner;
                low.setMin(corner);
                high.setMax(corner);
            }
            centre /= btScalar(corners.size());
            const btVector3 half = (high - low) / 2;
            // Thin hulls get a thinner margin; Bullet needs some to find contacts cheaply.
            const btScalar margin =
                std::max(btScalar(0.04), std::min(convexMargin, half[half.minAxis()] * 0.2f));
            for (const btVector3& corner : corners) {
                btVector3 inward = centre - corner;
                btScalar distance = inward.length();
                shape->addPoint(distance > margin ? corner + inward * (margin / distance) : corner,
                                false);
            }
            shape->setMargin(margin);
        } else {
            for (int i = 0; i < count; ++i)
                shape->addPoint(btVector3(p[3 * i], p[3 * i + 1], p[3 * i + 2]), false);
        }
        shape->recalcLocalAabb();
        return std::shared_ptr<BulletShape>(new BulletShape(std::move(shape), volume));
    });
}

namespace {

// Lowers the upper edge of the end caps of a ground strip (the faces in the planes of the
// smallest and largest x) by drop: where two strips meet at one height, a body sliding across
// must not catch on the corner of the next strip's cap; a step up still stands as a wall.
void lowerEndCaps(Geometry& g, float drop)
{
    if (g.positions.empty())
        return;
    float low = g.positions[0], high = g.positions[0];
    for (std::size_t i = 0; i < g.positions.size(); i += 3) {
        low = std::min(low, g.positions[i]);
        high = std::max(high, g.positions[i]);
    }
    const float tolerance = 0.01f * std::max(1.0f, high - low);
    auto x = [&](int v) { return g.positions[3 * std::size_t(v)]; };
    auto y = [&](int v) { return g.positions[3 * std::size_t(v) + 1]; };
    auto inPlane = [&](const int* t, float plane) {
        for (int k = 0; k < 3; ++k)
            if (std::abs(x(t[k]) - plane) > tolerance)
                return false;
        return true;
    };
    for (float plane : {low, high}) {
        std::vector<std::size_t> caps;
        float top = -std::numeric_limits<float>::max();
        for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3)
            if (inPlane(&g.indices[t], plane)) {
                caps.push_back(t);
                for (int k = 0; k < 3; ++k)
                    top = std::max(top, y(g.indices[t + k]));
            }
        std::map<int, int> lowered;
        for (std::size_t t : caps)
            for (int k = 0; k < 3; ++k) {
                const int v = g.indices[t + k];
                if (y(v) < top - drop)
                    continue;
                auto found = lowered.find(v);
                if (found == lowered.end()) {
                    const int copy = static_cast<int>(g.positions.size() / 3);
                    const float px = x(v), py = y(v) - drop,
                                pz = g.positions[3 * std::size_t(v) + 2];
                    g.positions.insert(g.positions.end(), {px, py, pz});
                    found = lowered.emplace(v, copy).first;
                }
                g.indices[t + k] = found->second;
            }
    }
}

} // namespace

std::shared_ptr<BulletShape> BulletShape::triangleMesh(const std::string& mesh,
                                                       const Ogre::Vector3& scale)
{
    return bakeTriangleMesh(mesh, scale, false);
}

std::shared_ptr<BulletShape> BulletShape::groundMesh(const std::string& mesh,
                                                     const Ogre::Vector3& scale)
{
    return bakeTriangleMesh(mesh, scale, true);
}

std::shared_ptr<BulletShape>
BulletShape::bakeTriangleMesh(const std::string& mesh, const Ogre::Vector3& scale, bool openEnds)
{
    return cached(openEnds ? Kind::OpenEndedMesh : Kind::Mesh, mesh, scale, [&] {
        // The vertex array points into the geometry: both live as long as the shape.
        struct Data {
            Geometry geometry;
            btTriangleIndexVertexArray array;
        };
        auto data = std::make_shared<Data>();
        data->geometry = readMesh(mesh, scale, true);
        Geometry& g = data->geometry;
        if (openEnds)
            lowerEndCaps(g, 6.0f);
        btIndexedMesh triangles;
        triangles.m_numTriangles = static_cast<int>(g.indices.size() / 3);
        triangles.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(g.indices.data());
        triangles.m_triangleIndexStride = 3 * sizeof(int);
        triangles.m_numVertices = static_cast<int>(g.positions.size() / 3);
        triangles.m_vertexBase = reinterpret_cast<const unsigned char*>(g.positions.data());
        triangles.m_vertexStride = 3 * sizeof(float);
        triangles.m_indexType = PHY_INTEGER;
        triangles.m_vertexType = PHY_FLOAT;
        data->array.addIndexedMesh(triangles, PHY_INTEGER);

        // Never the mass of anything (it is static): the bounds are enough.
        double volume = boundsVolume(g.positions);

        auto shape = std::make_unique<btBvhTriangleMeshShape>(&data->array, true, true);
        return std::shared_ptr<BulletShape>(new BulletShape(std::move(shape), volume, data));
    });
}

std::shared_ptr<BulletShape> BulletShape::box(const Ogre::Vector3& size)
{
    btVector3 half(std::abs(size.x) / 2, std::abs(size.y) / 2, std::abs(size.z) / 2);
    auto shape = std::make_unique<btBoxShape>(half);
    // A box's margin lies inside its extents; small boxes get a smaller one.
    shape->setMargin(std::min(convexMargin, std::min({half.x(), half.y(), half.z()}) * 0.2f));
    double volume = 8.0 * half.x() * half.y() * half.z();
    return std::shared_ptr<BulletShape>(new BulletShape(std::move(shape), volume));
}

std::shared_ptr<BulletShape> BulletShape::capsule(double radius, double height)
{
    radius = std::abs(radius);
    height = std::abs(height);
    auto shape = std::make_unique<btCapsuleShape>(static_cast<btScalar>(radius),
                                                  static_cast<btScalar>(height));
    const double pi = 3.14159265358979323846;
    double volume = pi * radius * radius * height + 4.0 / 3.0 * pi * radius * radius * radius;
    return std::shared_ptr<BulletShape>(new BulletShape(std::move(shape), volume));
}

std::shared_ptr<BulletShape> BulletShape::capsule(double radius, double height,
                                                  const Ogre::Quaternion& localOrientation,
                                                  const Ogre::Vector3& localPosition)
{
    // The body's own frame is the capsule's: Bullet puts a body's centre of mass at its
    // origin, and a limb whose mass sat on its joint would never swing under gravity.
    // The actor reports its own origin all the same.
    std::shared_ptr<BulletShape> shape = capsule(radius, height);
    shape->localOrientation =
        localOrientation.Norm() > 0 ? localOrientation : Ogre::Quaternion::IDENTITY;
    shape->localOrientation.normalise();
    shape->localPosition = localPosition;
    shape->localPose = !(shape->localOrientation == Ogre::Quaternion::IDENTITY &&
                         localPosition == Ogre::Vector3::ZERO);
    return shape;
}

namespace {
std::mutex groupMutex;
} // namespace

int BulletShape::shapeGroupId(const std::string& group)
{
    if (group.empty())
        return 0;
    std::lock_guard<std::mutex> lock(groupMutex);
    static std::unordered_map<std::string, int> ids;
    return ids.emplace(group, static_cast<int>(ids.size()) + 1).first->second;
}

void BulletShape::setShapeGroup(const std::string& group)
{
    shapeGroup = group;
    groupId = shapeGroupId(group);
}

void BulletShape::clearCache()
{
    std::map<CacheKey, std::shared_ptr<BulletShape>> released;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        released.swap(cache());
    }
}

std::size_t BulletShape::cacheSize()
{
    std::lock_guard<std::mutex> lock(cacheMutex);
    return cache().size();
}

} // namespace Lumbra
