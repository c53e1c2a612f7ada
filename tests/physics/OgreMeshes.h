/*
 * Gives tests an Ogre that has no window or render system and box meshes built in code.
 * Construction brings up the log manager, then Root, then the buffer manager, and only then makes
 * the resource group; destruction drops the meshes first and takes those three down afterwards. A
 * test describes its boxes as blocks and calls makeMesh, which turns each into eight corners and
 * twelve triangles and passes them through the two private helpers into buffers the mesh keeps.
 */
#pragma once
// Ogre without a window, as tools/meshgen runs it: buffers in system memory,
// enough to make meshes in code and read them back.
#include "physics/BulletShape.h"

#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSubMesh.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

class OgreMeshes : public testing::Test {
public:
    // An axis-aligned box, as one submesh with shared or its own vertices and
    // 16- or 32-bit indices.
    struct Block {
        Ogre::Vector3 low;
        Ogre::Vector3 high;
        // Shared blocks append their corners to one list for the whole mesh, so their indices
        // depend on the blocks before them; a block with its own vertices always counts from 0.
        bool shared;
        bool wideIndices;
        bool brokenCorner = false; // the high corner's x is not a number, as files can have
    };

protected:
    OgreMeshes() { Ogre::ResourceGroupManager::getSingleton().createResourceGroup(group); }

    ~OgreMeshes() override
    {
        // Baked shapes outlive no test; Ogre's resources go before Ogre does.
        Lumbra::BulletShape::clearCache();
        Ogre::MeshManager::getSingleton().removeAll();
        // Reset by hand because the members' own destruction, in reverse order of declaration,
        // would free buffers before root.
        root.reset();
        buffers.reset();
        log.reset();
    }

    // Made in a group of its own: baking must find meshes outside the default one.
    Ogre::MeshPtr makeMesh(const std::string& name, const std::vector<Block>& blocks)
    {
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, group);
        std::vector<float> shared;
        for (const Block& block : blocks) {
            Ogre::SubMesh* sub = mesh->createSubMesh();
            sub->useSharedVertices = block.shared;
            std::vector<float> own;
            std::vector<float>& positions = block.shared ? shared : own;
            // Three floats make a corner, so this is the number of corners already in the list. A
            // second shared block finds 24 floats and starts at 8.
            const std::uint32_t base = static_cast<std::uint32_t>(positions.size() / 3);
            // Bit 0 of the corner picks x, bit 1 y and bit 2 z, a set bit meaning the high side.
            // Corner 5 is high x, low y, high z; corner 7 is the high corner.
            for (int corner = 0; corner < 8; ++corner) {
                positions.push_back(corner == 7 && block.brokenCorner
                                        ? std::numeric_limits<float>::quiet_NaN()
                                        : corner & 1 ? block.high.x
                                                     : block.low.x);
                positions.push_back(corner & 2 ? block.high.y : block.low.y);
                positions.push_back(corner & 4 ? block.high.z : block.low.z);
            }
            std::vector<std::uint32_t> indices;
            // Two triangles per face, corners numbered by their bits.
            static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                            {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
            // A face is split along its first and third corners: {0, 2, 6, 4} becomes 0 2 6 and 0
            // 6 4. Six faces give 36 indices per block.
            for (const auto& f : faces)
                for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]})
                    indices.push_back(base + static_cast<std::uint32_t>(k));
            if (!block.shared)
                sub->vertexData = vertexData(own);
            setIndices(sub, indices, block.wideIndices);
        }
        // Done after the loop because each shared block still adds to the list. With no shared
        // block the mesh gets no shared vertices at all.
        if (!shared.empty())
            mesh->sharedVertexData = vertexData(shared);
        // A fixed cube, not fitted to the blocks, so a test cannot read a mesh's size from its
        // bounds.
        mesh->_setBounds(Ogre::AxisAlignedBox(-1000, -1000, -1000, 1000, 1000, 1000));
        mesh->load();
        return mesh;
    }

    const std::string group = "PhysicsTest";

private:
    static Ogre::VertexData* vertexData(const std::vector<float>& positions)
    {
        auto* data = new Ogre::VertexData();
        data->vertexCount = positions.size() / 3;
        data->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        auto buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            3 * sizeof(float), data->vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        buffer->writeData(0, buffer->getSizeInBytes(), positions.data(), true);
        data->vertexBufferBinding->setBinding(0, buffer);
        return data;
    }

    static void setIndices(Ogre::SubMesh* sub, const std::vector<std::uint32_t>& indices, bool wide)
    {
        auto buffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
            wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT,
            indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        if (wide) {
            buffer->writeData(0, buffer->getSizeInBytes(), indices.data(), true);
        } else {
            // Each index is cut to 16 bits, so a mesh with narrow indices must stay within 65536
            // shared corners.
            std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
            buffer->writeData(0, buffer->getSizeInBytes(), narrow.data(), true);
        }
        sub->indexData->indexBuffer = buffer;
        sub->indexData->indexStart = 0;
        sub->indexData->indexCount = indices.size();
    }

    static std::unique_ptr<Ogre::LogManager> quietLog()
    {
        auto manager = std::make_unique<Ogre::LogManager>();
        manager->createLog("physics_tests.log", true, false, true);
        return manager;
    }

    // Declared before root because Root uses a log manager that already exists and otherwise makes
    // its own, which would write a file.
    std::unique_ptr<Ogre::LogManager> log = quietLog();
    std::unique_ptr<Ogre::Root> root = std::make_unique<Ogre::Root>("", "", "");
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers =
        std::make_unique<Ogre::DefaultHardwareBufferManager>();
};
