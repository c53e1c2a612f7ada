/*
 * Owns the physics scenes by name and steps them all by the same elapsed time. Option strings are
 * parsed into a map, which decides whether the world registers as an Ogre frame listener; if so,
 * each frame start passes its elapsed time to advance, otherwise time moves only when advance is
 * called directly.
 */
#include "physics/BulletWorld.h"

#include "base/Log.h"
#include "physics/BulletScene.h"

#include <OGRE/OgreRoot.h>

#include <cstdio>

namespace Lumbra {

namespace {
std::string trim(const std::string& s)
{
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}
} // namespace

// Splits at commas, then at an item's first colon: "log, time-controller: ogre" gives log=yes and
// time-controller=ogre. A repeated key keeps its last value.
std::map<std::string, std::string> BulletWorld::parseParams(const std::string& params)
{
    std::map<std::string, std::string> result;
    size_t start = 0;
    // A trailing comma leaves start equal to the size, where substr still validly returns an empty
    // item.
    while (start <= params.size()) {
        size_t comma = params.find(',', start);
        std::string item = trim(
            params.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!item.empty()) {
            size_t colon = item.find(':');
            if (colon == std::string::npos)
                result[item] = "yes";
            else
                result[trim(item.substr(0, colon))] = trim(item.substr(colon + 1));
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return result;
}

BulletWorld::BulletWorld(const std::string& params, Ogre::Root* root) : root(root)
{
    auto p = parseParams(params);
    // A missing key reads as an empty string, so the option stays off.
    steppedByOgre = p["time-controller"] == "ogre";
    log = p["log"] == "yes";
    if (steppedByOgre && root)
        root->addFrameListener(this);
}

BulletWorld::~BulletWorld()
{
    // Mirrors the constructor's condition, so root must outlive this world.
    if (steppedByOgre && root)
        root->removeFrameListener(this);
}

BulletScene* BulletWorld::createScene(const std::string& name, Ogre::SceneManager* sceneManager,
                                      const std::string& params)
{
    // A name already in use returns its scene unchanged, ignoring the new params.
    auto existing = scenes.find(name);
    if (existing != scenes.end())
        return existing->second.get();
    auto p = parseParams(params);
    auto scene = std::make_unique<BulletScene>(name, sceneManager, p["gravity"] == "yes",
                                               p["floor"] == "yes");
    BulletScene* raw = scene.get();
    scenes.emplace(name, std::move(scene));
    if (log)
        Log::info() << "Physics: created scene " << name;
    return raw;
}

BulletScene* BulletWorld::getScene(const std::string& name) const
{
    auto it = scenes.find(name);
    return it == scenes.end() ? nullptr : it->second.get();
}

void BulletWorld::advance(double seconds)
{
    for (auto& entry : scenes)
        entry.second->simulate(seconds);
}

bool BulletWorld::frameStarted(const Ogre::FrameEvent& evt)
{
    // Returning true lets Ogre keep rendering.
    advance(evt.timeSinceLastFrame);
    return true;
}

} // namespace Lumbra
