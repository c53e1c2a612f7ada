#pragma once

#include "app/LevelSession.h"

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
class GameSession : public LevelSession {
public:
    GameSession(Ogre::SceneManager* sceneManager, BulletScene* physicsScene,
                SideScrollingCamera* camera);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool start(const std::string& levelName, Role role = Role::SINGLE) override;
    void stop() override;

    bool isRunning() const override { return level != nullptr; }
    bool isWon() const { return won; }
    bool isTwoPlayer() const override { return level != nullptr && role != Role::SINGLE; }
    Role getRole() const { return role; }
    OgreLevel* getLevel() const override { return level; }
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
