#pragma once
// A collision shape over Bullet: a convex hull or triangle mesh baked from an
// Ogre mesh at a scale, a box, or a capsule. Shapes are shared between actors;
// a mesh baked once at a scale is reused from a cache.
#include <OGRE/OgreQuaternion.h>
#include <OGRE/OgreVector.h>

#include <memory>
#include <string>

class btCollisionShape;

namespace Lumbra {

class BulletShape {
public:
    ~BulletShape();
    BulletShape(const BulletShape&) = delete;
    BulletShape& operator=(const BulletShape&) = delete;

    // Baked from the mesh's vertices (every submesh, shared or not) scaled per axis.
    // The mesh is loaded through Ogre's resource system if it is not yet. Throws
    // std::runtime_error naming the mesh when it cannot be loaded or has no vertices.
    static std::shared_ptr<BulletShape> convexHull(const std::string& mesh,
                                                   const Ogre::Vector3& scale);
    static std::shared_ptr<BulletShape> triangleMesh(const std::string& mesh,
                                                     const Ogre::Vector3& scale);
    // A triangle mesh of a ground strip: the upper edges of its end caps (the faces in the
    // planes of its smallest and largest x) are lowered a little, so a body sliding across two
    // strips that meet at one height does not catch there; a step up still stands.
    static std::shared_ptr<BulletShape> groundMesh(const std::string& mesh,
                                                   const Ogre::Vector3& scale);
    // Full extents (width, height, depth), centred on the actor's position.
    static std::shared_ptr<BulletShape> box(const Ogre::Vector3& size);
    // Along y: height is the distance between the centres of the two caps.
    static std::shared_ptr<BulletShape> capsule(double radius, double height);
    // The same capsule turned and moved in the actor's frame, e.g. a bone lying along x from
    // the actor's origin. Its mass centres on the capsule, not on the actor's origin.
    static std::shared_ptr<BulletShape> capsule(double radius, double height,
                                                const Ogre::Quaternion& localOrientation,
                                                const Ogre::Vector3& localPosition);
    // Empties the baking cache (shapes in use stay alive).
    static void clearCache();
    static std::size_t cacheSize();

    // Shapes of a shape group collide with another group only as
    // BulletScene::setShapeGroupCollisionResponse says; "" is the default group.
    const std::string& getShapeGroup() const { return shapeGroup; }
    void setShapeGroup(const std::string& group);
    // The group as a number, the same for the same name everywhere; 0 is "".
    int getShapeGroupId() const { return groupId; }
    static int shapeGroupId(const std::string& group);

    // Volume in cubic scene units, for the mass of a dynamic body given none.
    double getVolume() const { return volume; }
    bool isConcave() const;

    // Where the Bullet shape, and so the body's own frame and centre of mass, lies in the
    // actor's frame: the actor's origin except for a capsule placed off it.
    const Ogre::Vector3& getLocalPosition() const { return localPosition; }
    const Ogre::Quaternion& getLocalOrientation() const { return localOrientation; }
    bool hasLocalPose() const { return localPose; }

    btCollisionShape* getBulletShape() const { return shape.get(); }

private:
    static std::shared_ptr<BulletShape> bakeTriangleMesh(const std::string& mesh,
                                                         const Ogre::Vector3& scale, bool openEnds);
    BulletShape(std::unique_ptr<btCollisionShape> shape, double volume,
                std::shared_ptr<void> keepAlive = {});

    std::unique_ptr<btCollisionShape> shape;
    double volume;
    std::string shapeGroup;
    int groupId = 0;
    Ogre::Vector3 localPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion localOrientation = Ogre::Quaternion::IDENTITY;
    bool localPose = false;
    std::shared_ptr<void> keepAlive; // mesh data a triangle mesh shape points into
};

} // namespace Lumbra
