#pragma once

#include <functional>
#include <string>

namespace Ogre {
class SceneManager;
}

namespace Lumbra {

class BulletScene;
class Event;
class OgreLevel;
class OgreLevelPagingManager;
class SideScrollingCamera;

// One level played from start to end on this machine: builds the level by name, makes this
// machine's player the active one, streams it, points the camera at the player and jolts it when
// a block closes; stop (or a new start) takes all of it out of the scene, the physics scene and
// the collections again. The menus start and stop levels through it.
class GameSession {
public:
    // Alone, the second player goes. In a two-player game both stay: the host plays the first
    // and the joiner the second, and the other one is moved by the network only (no keys, no
    // body of its own).
    enum class Role { SINGLE, HOST, JOINER };

    GameSession(Ogre::SceneManager* sceneManager, BulletScene* physicsScene,
                SideScrollingCamera* camera);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Ends a level still running first. False, after a line naming the level's file, when the
    // level cannot be built; nothing runs then.
    bool start(const std::string& levelName, Role role = Role::SINGLE);
    void stop();

    // Called with each level once it is built, before it streams its first blocks: the place
    // to listen to all of its events.
    std::function<void(OgreLevel&)> onLevelBuilt;

    bool isRunning() const { return level != nullptr; }
    bool isWon() const { return won; }
    bool isTwoPlayer() const { return level != nullptr && role != Role::SINGLE; }
    Role getRole() const { return role; }
    OgreLevel* getLevel() const { return level; }
    OgreLevelPagingManager* getPager() const { return pager; }
    const std::string& getLevelName() const { return levelName; }

private:
    void keepBothPlayers();
    void blockClosed(Event* e);
    void levelWon(Event* e);

    Ogre::SceneManager* sceneManager;
    BulletScene* physicsScene;
    SideScrollingCamera* camera;
    std::string levelName;
    Role role = Role::SINGLE;
    OgreLevel* level = nullptr;
    OgreLevelPagingManager* pager = nullptr;
    bool won = false;
};

} // namespace Lumbra
