#pragma once

#include <OGRE/OgreAxisAlignedBox.h>

#include <memory>
#include <string>
#include <vector>

class MeshData;
class Rig;

namespace Ogre {
class DefaultHardwareBufferManager;
class LogManager;
class Root;
} // namespace Ogre

// Turns generated geometry into Ogre files. Runs Ogre without a render system: buffers live in
// system memory, which is all the serializers need.
class MediaWriter {
public:
    explicit MediaWriter(std::string outputDirectory);
    ~MediaWriter();
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;

    // Materials must be known to Ogre before a mesh that names them is written.
    void writeMaterials(const std::string& fileName, const std::string& script);
    void writeSkeleton(const std::string& fileName, const Rig& rig);
    // Bounds are given explicitly for animated meshes: Ogre culls by the mesh bounds, and an
    // animation (a rising wall, a falling body) moves far outside the bind pose.
    void writeMesh(const std::string& fileName, const MeshData& data,
                   const std::string& skeletonName = std::string(),
                   const Ogre::AxisAlignedBox* bounds = nullptr);
    // Files written as they are: particle scripts, textures and the materials naming textures
    // (parsing a texture_unit needs a texture manager, which Ogre without a render system lacks).
    void writeFile(const std::string& fileName, const std::string& bytes);

    const std::vector<std::string>& writtenFiles() const { return written_; }

private:
    std::string path(const std::string& fileName) const;

    std::string directory_;
    std::unique_ptr<Ogre::LogManager> log_;
    std::unique_ptr<Ogre::Root> root_;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers_;
    std::vector<std::string> written_;
};
