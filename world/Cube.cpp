#include "world/Cube.h"

#include "base/Log.h"
#include "presentation/OgreRendererComponent.h"
#include "script/OgreFrameUpdateComponent.h"

#include <OGRE/OgreConfigFile.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreStringConverter.h>

#include <iostream>
#include <map>
#include <utility>

namespace Lumbra {

namespace {

double number(const std::map<std::string, std::string>& values, const char* key)
{
    const auto found = values.find(key);
    return found == values.end() || found->second.empty()
        ? 0.0
        : double(Ogre::StringConverter::parseReal(found->second));
}

bool present(const std::map<std::string, std::string>& values, const char* key)
{
    const auto found = values.find(key);
    return found != values.end() && !found->second.empty();
}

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
    while (!blocks.empty()) {
        GameObject* block = blocks.back();
        blocks.pop_back();
        delete block;
    }
}

void Cube::build(Ogre::SceneNode* node, BulletScene* physicsScene)
{
    (void)physicsScene;
    deleteBlocks();

    Ogre::ConfigFile config;
    bool read = Ogre::ResourceGroupManager::getSingletonPtr() != nullptr;
    if (read) {
        try {
            config.loadFromResourceSystem(configFile, "General", "\t:=", true);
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
        if (section.first.find("Block") == std::string::npos) {
            continue;
        }
        std::map<std::string, std::string> values; // of repeated keys the last wins
        for (const auto& setting : section.second) {
            values[setting.first] = setting.second;
        }
        if (!present(values, "Width") || !present(values, "Height") || !present(values, "Depth")) {
            continue;
        }

        auto* block = new GameObject(getID() + "_" + section.first);
        blocks.push_back(block);
        auto* renderer = new OgreRendererComponent(block->getID() + "_renderer");
        renderer->setMesh(mesh);
        renderer->setScale(number(values, "Width"), number(values, "Height"),
                           number(values, "Depth"));
        block->addGOC(renderer);
        block->addGOC(new OgreFrameUpdateComponent(block->getID() + "_frameListener"));
        renderer->attachUnderNode(node);
        if (Ogre::SceneNode* blockNode = renderer->getSceneNode()) {
            blockNode->yaw(Ogre::Degree(Ogre::Real(number(values, "Yaw"))), Ogre::Node::TS_LOCAL);
            blockNode->pitch(Ogre::Degree(Ogre::Real(number(values, "Pitch"))),
                             Ogre::Node::TS_LOCAL);
            blockNode->roll(Ogre::Degree(Ogre::Real(number(values, "Roll"))), Ogre::Node::TS_LOCAL);
        }
        block->changePosition(origin.x + number(values, "XOffset"),
                              origin.y + number(values, "YOffset"),
                              origin.z + number(values, "ZOffset"));
    }
}

} // namespace Lumbra
