/*
 * Runs an Ogre instance without a window to turn materials, rigs and MeshData into files, and
 * records the name of each file written. Materials and skeletons are also registered in Ogre's
 * managers under one resource group, where writeMesh finds them. That is why a skeleton has to be
 * written before a mesh that uses it, whereas writeFile bypasses Ogre altogether.
 */
#include "MediaWriter.h"

#include "MeshData.h"
#include "Rig.h"

#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreMeshSerializer.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSkeletonManager.h>
#include <OGRE/OgreSkeletonSerializer.h>
#include <OGRE/OgreSubMesh.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {
const char* const kGroup = Ogre::RGN_DEFAULT;

// Copied byte for byte into vertex buffer 0, so the field order must match offsets 0 and 12 of the
// declaration in writeMesh.
struct PackedVertex {
    float position[3];
    float normal[3];
};
static_assert(sizeof(PackedVertex) == 24, "vertex layout must match the declaration");

// Clamps first, since converting an out-of-range float to a byte is undefined, then rounds to
// nearest: 0.34 becomes 86.7, plus 0.5 is 87.2, stored as 87.
unsigned char toByte(float v)
{
    if (v < 0.0f)
        v = 0.0f;
    if (v > 1.0f)
        v = 1.0f;
    return static_cast<unsigned char>(v * 255.0f + 0.5f);
}
} // namespace

MediaWriter::MediaWriter(std::string outputDirectory) : directory_(std::move(outputDirectory))
{
    // The log manager comes before Root so that Root uses this one instead of creating its own.
    // The last argument of createLog suppresses the log file.
    log_ = std::make_unique<Ogre::LogManager>();
    log_->createLog("meshgen.log", true, false, true);
    root_ = std::make_unique<Ogre::Root>("", "", "");
    // Registers itself as the HardwareBufferManager singleton that writeMesh asks for buffers.
    buffers_ = std::make_unique<Ogre::DefaultHardwareBufferManager>();
}

// Resources go first, while Root and the buffer manager they depend on still exist. The explicit
// resets matter: default member destruction would run in reverse declaration order and drop
// buffers_ before root_.
MediaWriter::~MediaWriter()
{
    Ogre::MeshManager::getSingleton().removeAll();
    Ogre::SkeletonManager::getSingleton().removeAll();
    Ogre::MaterialManager::getSingleton().removeAll();
    root_.reset();
    buffers_.reset();
    log_.reset();
}

std::string MediaWriter::path(const std::string& fileName) const
{
    return directory_ + "/" + fileName;
}

void MediaWriter::writeMaterials(const std::string& fileName, const std::string& script)
{
    // The stream reads the string's own memory: it does not free it on close and is read-only,
    // which is what makes the const_cast acceptable.
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(
        fileName, const_cast<char*>(script.data()), script.size(), false, true));
    Ogre::MaterialManager::getSingleton().parseScript(stream, kGroup);
    std::ofstream out(path(fileName), std::ios::binary | std::ios::trunc);
    out << script;
    // A file that cannot be opened ends here, before its name is added to written_.
    if (!out)
        throw std::runtime_error("cannot write " + path(fileName));
    written_.push_back(fileName);
}

void MediaWriter::writeFile(const std::string& fileName, const std::string& bytes)
{
    // Binary mode keeps line endings and texture bytes unchanged on every platform.
    std::ofstream out(path(fileName), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path(fileName));
    written_.push_back(fileName);
}

void MediaWriter::writeSkeleton(const std::string& fileName, const Rig& rig)
{
    // The skeleton is named after its file, so writeMesh must be given that same file name as
    // skeletonName.
    Ogre::SkeletonPtr skeleton = rig.build(fileName, kGroup);
    Ogre::SkeletonSerializer().exportSkeleton(skeleton.get(), path(fileName));
    written_.push_back(fileName);
}

// Copies the vertices into shared buffers, makes one submesh per non-empty part, binds the
// skeleton if one is named, sets the bounds and exports. An empty skeletonName gives a static
// mesh, and null bounds means the box is computed from the vertices.
void MediaWriter::writeMesh(const std::string& fileName, const MeshData& data,
                            const std::string& skeletonName, const Ogre::AxisAlignedBox* bounds)
{
    const std::vector<MeshData::Vertex>& vertices = data.vertices();
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(fileName, kGroup);

    // Ownership passes to the mesh, which deletes the vertex data when it is destroyed.
    auto* vertexData = new Ogre::VertexData();
    mesh->sharedVertexData = vertexData;
    vertexData->vertexCount = vertices.size();
    Ogre::VertexDeclaration* decl = vertexData->vertexDeclaration;
    // Skinning rewrites positions and normals in a buffer of their own; colours must live apart.
    decl->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    decl->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    decl->addElement(1, 0, Ogre::VET_UBYTE4_NORM, Ogre::VES_DIFFUSE);

    std::vector<PackedVertex> packed(vertices.size());
    std::vector<unsigned char> colours(vertices.size() * 4);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const MeshData::Vertex& v = vertices[i];
        PackedVertex& p = packed[i];
        std::memcpy(p.position, v.position.ptr(), sizeof p.position);
        std::memcpy(p.normal, v.normal.ptr(), sizeof p.normal);
        // Bytes go in r, g, b, a order, as VET_UBYTE4_NORM expects.
        colours[i * 4 + 0] = toByte(v.colour.r);
        colours[i * 4 + 1] = toByte(v.colour.g);
        colours[i * 4 + 2] = toByte(v.colour.b);
        colours[i * 4 + 3] = toByte(v.colour.a);
    }
    Ogre::HardwareVertexBufferSharedPtr vbuf =
        Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            decl->getVertexSize(0), vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    vbuf->writeData(0, vbuf->getSizeInBytes(), packed.data(), true);
    vertexData->vertexBufferBinding->setBinding(0, vbuf);
    Ogre::HardwareVertexBufferSharedPtr cbuf =
        Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            decl->getVertexSize(1), vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    cbuf->writeData(0, cbuf->getSizeInBytes(), colours.data(), true);
    vertexData->vertexBufferBinding->setBinding(1, cbuf);

    // With 65535 vertices the highest index is 65534, which fits in 16 bits. One index width
    // serves the whole mesh because all submeshes share the vertices.
    const bool wide = vertices.size() > 65535;
    for (const MeshData::Part& part : data.parts()) {
        // The default part exists even when nothing was drawn with it, and would otherwise become
        // an empty submesh.
        if (part.indices.empty())
            continue;
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->useSharedVertices = true;
        sub->operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
        Ogre::HardwareIndexBufferSharedPtr ibuf =
            Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
                wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT,
                part.indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        if (wide) {
            ibuf->writeData(0, ibuf->getSizeInBytes(), part.indices.data(), true);
        } else {
            // Narrowing loses nothing here, as each index is below the vertex count.
            std::vector<std::uint16_t> narrow(part.indices.begin(), part.indices.end());
            ibuf->writeData(0, ibuf->getSizeInBytes(), narrow.data(), true);
        }
        sub->indexData->indexBuffer = ibuf;
        sub->indexData->indexStart = 0;
        sub->indexData->indexCount = part.indices.size();
        sub->setMaterialName(part.material, kGroup);
    }

    if (!skeletonName.empty()) {
        Ogre::SkeletonPtr skeleton =
            Ogre::SkeletonManager::getSingleton().getByName(skeletonName, kGroup);
        if (!skeleton)
            throw std::runtime_error("skeleton " + skeletonName + " must be written before " +
                                     fileName);
        mesh->_notifySkeleton(skeleton);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const MeshData::Vertex& v = vertices[i];
            // emitVertex has already limited the weights to four distinct bones that add up to
            // one.
            for (int k = 0; k < v.weightCount; ++k)
                mesh->addBoneAssignment(Ogre::VertexBoneAssignment{
                    static_cast<unsigned int>(i), v.weights[k].bone, v.weights[k].weight});
        }
    }

    const Ogre::AxisAlignedBox box = bounds ? *bounds : data.bounds();
    mesh->_setBounds(box, false);
    // Ogre's bounding sphere is centred on the origin, not on the box, so the radius must reach
    // the farthest corner. A box from (-20, 0, -30) to (40, 158, 30) gives (40, 158, 30) and a
    // radius of about 165.7.
    const Ogre::Vector3 far(std::max(std::abs(box.getMinimum().x), std::abs(box.getMaximum().x)),
                            std::max(std::abs(box.getMinimum().y), std::abs(box.getMaximum().y)),
                            std::max(std::abs(box.getMinimum().z), std::abs(box.getMaximum().z)));
    mesh->_setBoundingSphereRadius(far.length());

    Ogre::MeshSerializer().exportMesh(mesh.get(), path(fileName));
    written_.push_back(fileName);
    // Once exported, the mesh is dropped from the manager so its buffers do not pile up over the
    // run.
    Ogre::MeshManager::getSingleton().remove(mesh);
}
