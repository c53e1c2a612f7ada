#pragma once

#include "tests/support/RenderStage.h"

#include <OGRE/OgreImage.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Lumbra {
class BulletScene;
class BulletWorld;
class Event;
class GameObject;
class LevelWalker;
class OgreLevel;
class OgreLevelPagingManager;
} // namespace Lumbra

namespace LumbraTest {

// A level of the game's own content run in this process as the game runs it: the script layer
// started in the game's run folder, a render stage, the physics world stepped by Ogre's frames,
// the level set up in mode 1 with its first player active, paged, and walked through by a
// scripted player that the camera follows.
class LevelRun {
public:
    struct Settings {
        std::string level = "level1";
        double speed = 200.0; // units per second: walking speed
        int width = 640;
        int height = 480;
    };

    // Throws std::runtime_error when Ogre cannot start or the level cannot be built.
    explicit LevelRun(const Settings& settings);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // One frame of dt seconds for every frame listener (physics, pager, walker, animations),
    // without drawing; render draws it too.
    void step(double dt);
    void render(double dt);
    Ogre::Image capture(double dt);

    // Releases the pager, the walker and the level, as the end of a game does.
    void endLevel();

    RenderStage& getStage() { return *stage; }
    Lumbra::OgreLevel* getLevel() const { return level; }
    Lumbra::OgreLevelPagingManager* getPager() const { return pager; }
    Lumbra::LevelWalker* getWalker() const { return walker; }
    Lumbra::GameObject* getPlayer() const;
    Lumbra::BulletScene* getPhysicsScene() const { return physicsScene; }
    std::size_t bodyCount() const;
    // Bodies in the scene before the level was built.
    std::size_t bodiesBefore() const { return bodiesAtStart; }

    // Every level event so far: "<type without its prefix> <block id>", e.g. "BLOCK_LOADED x".
    const std::vector<std::string>& getEvents() const { return events; }
    // Called after each level event has been logged.
    std::function<void(const std::string&)> onEvent;

private:
    void levelEvent(Lumbra::Event* e);

    // The game runs in its run folder: content files name what they read relative to it.
    struct InRunFolder {
        InRunFolder();
        ~InRunFolder();
        std::string previous;
    } inRunFolder;
    std::unique_ptr<RenderStage> stage;
    Lumbra::BulletWorld* world = nullptr;
    Lumbra::BulletScene* physicsScene = nullptr;
    Lumbra::OgreLevel* level = nullptr;
    Lumbra::OgreLevelPagingManager* pager = nullptr;
    Lumbra::LevelWalker* walker = nullptr;
    std::size_t bodiesAtStart = 0;
    std::vector<std::string> events;
};

} // namespace LumbraTest
