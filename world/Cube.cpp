/*
 * Builds a group of mesh blocks from a configuration file, one for each usable section whose name
 * contains "Block". Each build first deletes the blocks of the previous one, then reads the file,
 * checks a section's numbers and only then creates its object, so a refused section leaves nothing
 * half made. The blocks list owns the objects until the next build or the destructor. The mesh is
 * read during build, so setMesh has to come before it and does not change blocks already built.
 */
#include "world/Cube.h"

#include "base/Log.h"
#include "base/SettingsText.h"
#include "presentation/OgreRendererComponent.h"
#include "script/OgreFrameUpdateComponent.h"

#include <OGRE/OgreConfigFile.h>
#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreStringConverter.h>

#include <iostream>
#include <map>
#include <utility>

namespace Lumbra {

namespace {

// A key with an empty value counts as missing, so "Width=" is treated like no Width line at all.
bool present(const std::map<std::string, std::string>& values, const char* key)
{
    const auto found = values.find(key);
    return found != values.end() && !found->second.empty();
}

// Past these a block is nothing the renderer can bound: world units and degrees.
constexpr double kLargestSize = 1e6;
constexpr double kLargestOffset = 1e7;
// Ten full turns.
constexpr double kLargestAngle = 3600;

} // namespace

Cube::Cube(std::string id, std::string configFile)
    : Construction(std::move(id)), configFile(std::move(configFile))
{}

Cube::~Cube()
{
    deleteBlocks();
}

void Cube::setMesh(const std::string& value)
{
    mesh = value;
}

void Cube::deleteBlocks()
{
    // Blocks go in reverse order of creation, and each leaves the list before it is deleted, so
    // the list never holds a dangling pointer.
    while (!blocks.empty()) {
        GameObject* block = blocks.back();
        blocks.pop_back();
        delete block;
    }
}

void Cube::build(Ogre::SceneNode* node, BulletScene* physicsScene)
{
    (void)physicsScene;
    // This runs before the file is read, so a failed read leaves the cube with no blocks rather
    // than the old ones.
    deleteBlocks();

    Ogre::ConfigFile config;
    std::string text;
    bool read = Ogre::ResourceGroupManager::getSingletonPtr() != nullptr;
    if (read) {
        try {
            // The whole text is kept, not just the parsed settings, because a refused value is
            // looked up in it again for its line.
            text = Ogre::ResourceGroupManager::getSingleton()
                       .openResource(configFile, "General")
                       ->getAsString();
            // The stream reads text's own buffer without copying or freeing it (false) and is
            // read-only (true), so text must stay alive and unchanged while config loads.
            Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(const_cast<char*>(text.data()),
                                                                  text.size(), false, true));
            config.load(stream, "\t:=", true);
        } catch (const Ogre::Exception&) {
            read = false;
        }
    }
    if (!read) {
        Log::error() << "Cube " << getID() << ": the configuration file \"" << configFile
                     << "\" could not be read; nothing is built";
        return;
    }

    const DVector3 origin = getPosition();
    for (const auto& section : config.getSettingsBySection()) {
        // The match is case-sensitive and may fall anywhere: "Block1" and "BigBlock" pass,
        // "block1" does not.
        if (section.first.find("Block") == std::string::npos) {
            continue;
        }
        std::map<std::string, std::string> values; // of repeated keys the last wins
        for (const auto& setting : section.second) {
            values[setting.first] = setting.second;
        }
        // A section without all three sizes is skipped without a message, unlike one with an
        // unusable number.
        if (!present(values, "Width") || !present(values, "Height") || !present(values, "Depth")) {
            continue;
        }
        const struct {
            const char* key;
            double limit;
        } keys[] = {
            {"Width", kLargestSize},     {"Height", kLargestSize},    {"Depth", kLargestSize},
            {"XOffset", kLargestOffset}, {"YOffset", kLargestOffset}, {"ZOffset", kLargestOffset},
            {"Yaw", kLargestAngle},      {"Pitch", kLargestAngle},    {"Roll", kLargestAngle}};
        std::map<std::string, double> numbers;
        bool usable = true;
        for (const auto& k : keys) {
            // Indexing creates the entry, and n refers to it, so a parsed value lands straight in
            // the map and all nine keys exist once the loop completes.
            double& n = numbers[k.key];
            n = 0;
            // A missing offset or angle is 0.
            if (!present(values, k.key))
                continue;
            if (!SettingsText::number(values[k.key], k.limit, n)) {
                SettingsText::refuse(configFile, SettingsText::lineOf(text, section.first, k.key),
                                     k.key, values[k.key], k.limit,
                                     "the block \"" + section.first + "\" is not built");
                usable = false;
                // One bad value drops the whole block, and only the first is reported.
                break;
            }
        }
        if (!usable)
            continue;
        const auto number = [&](const char* key) { return numbers[key]; };

        auto* block = new GameObject(getID() + "_" + section.first);
        blocks.push_back(block);
        auto* renderer = new OgreRendererComponent(block->getID() + "_renderer");
        // Mesh and scale are set before the renderer is attached under the node.
        renderer->setMesh(mesh);
        renderer->setScale(number("Width"), number("Height"), number("Depth"));
        block->addGOC(renderer);
        block->addGOC(new OgreFrameUpdateComponent(block->getID() + "_frameListener"));
        renderer->attachUnderNode(node);
        if (Ogre::SceneNode* blockNode = renderer->getSceneNode()) {
            // Each turn is about the block's own axes as the earlier turns left them, so changing
            // the order yaw, pitch, roll would change the final orientation.
            blockNode->yaw(Ogre::Degree(Ogre::Real(number("Yaw"))), Ogre::Node::TS_LOCAL);
            blockNode->pitch(Ogre::Degree(Ogre::Real(number("Pitch"))), Ogre::Node::TS_LOCAL);
            blockNode->roll(Ogre::Degree(Ogre::Real(number("Roll"))), Ogre::Node::TS_LOCAL);
        }
        // Offsets count from the cube's position: with the cube at x 100, an XOffset of -20 puts
        // the block at 80.
        block->changePosition(origin.x + number("XOffset"), origin.y + number("YOffset"),
                              origin.z + number("ZOffset"));
    }
}

} // namespace Lumbra
