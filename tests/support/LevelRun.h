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
class GameSession;
class OgreLevel;
class OgreLevelPagingManager;
class SideScrollingCamera;
} // namespace Lumbra

namespace LumbraTest {

class ScriptedPlayer;

// A level of the game's own content run in this process as the game runs it: the script layer
// started in the game's run folder, a render stage, the physics world stepped by Ogre's frames,
// the game's camera controller, the level started by a game session and, unless told otherwise,
// walked through by a scripted player that holds the walking key and jumps when held back.
class LevelRun {
public:
    struct Settings {
        std::string level = "level1";
        int width = 640;
        int height = 480;
        // +1 runs the level from left to right as the game does, -1 from right to left.
        int direction = 1;
        // false leaves the player to the test.
        bool scriptedPlayer = true;
    };

    // Throws std::runtime_error when Ogre cannot start or the level cannot be built.
    explicit LevelRun(const Settings& settings);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // One frame of dt seconds: the physics step, then every frame listener (pager, camera,
    // scripted player, animations), without drawing; render draws it too.
    void step(double dt);
    void render(double dt);
    Ogre::Image capture(double dt);

    // Where a drawn frame's time went, in milliseconds.
    struct FrameTimes {
        double logic = 0.0; // the frame listeners: game objects, pager, camera, scripted player
        double physics = 0.0;
        double rendering = 0.0;
    };
    FrameTimes timedFrame(double dt);

    // Ends the game session: the scripted player, the pager and the level go.
    void endLevel();

    RenderStage& getStage() { return *stage; }
    Lumbra::OgreLevel* getLevel() const;
    Lumbra::OgreLevelPagingManager* getPager() const;
    Lumbra::GameSession* getSession() const { return session; }
    Lumbra::SideScrollingCamera* getCamera() const { return camera; }
    ScriptedPlayer* getScriptedPlayer() const { return scriptedPlayer; }
    Lumbra::GameObject* getPlayer() const;
    Lumbra::BulletScene* getPhysicsScene() const { return physicsScene; }
    std::size_t bodyCount() const;
    // Every scene node, the root included.
    std::size_t sceneNodeCount() const;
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
    Lumbra::SideScrollingCamera* camera = nullptr;
    Lumbra::GameSession* session = nullptr;
    ScriptedPlayer* scriptedPlayer = nullptr;
    std::size_t bodiesAtStart = 0;
    std::vector<std::string> events;
};

} // namespace LumbraTest
