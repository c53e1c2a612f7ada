#pragma once

#include "app/LevelSession.h"
#include "ui/LevelFlow.h"

#include <memory>
#include <string>

namespace Ogre {
class RenderWindow;
class Root;
class SceneManager;
} // namespace Ogre

namespace Lumbra {

class BulletScene;
class Event;
class GestureCapture;
class SideScrollingCamera;
class WebPageUI;

// The game flow: levels started from the pages, alone or as either side of a two-player game,
// through the loading page; the lobbies' ready and start; lives lost and the respawn; the
// player's death, the win and the other side's result, each ending a game once; back to the
// menus. Owns the session that plays the levels and the gesture capture of each level, and
// answers through the pages' own operations.
class GameFlow : public LevelFlow {
public:
    // session plays the levels, owned from here on; the rest is for the gesture capture.
    GameFlow(WebPageUI& pages, Ogre::Root* root, Ogre::SceneManager* sceneManager,
             Ogre::RenderWindow* window, SideScrollingCamera* camera, BulletScene* physicsScene,
             LevelSession* session);
    ~GameFlow() override;
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // Builds the level and begins play on this machine at once (the "startLevel" callback
    // shows the loading page first and calls this a few frames later). False when the level
    // cannot be built; the start menu is shown then.
    bool startSinglePlayerLevel(const std::string& levelName);
    // The same for either side of a two-player game.
    bool startPlayingLevel(const std::string& levelName, LevelSession::Role role);

    LevelSession* getSession() const { return session.get(); }
    GestureCapture* getCapture() const { return capture; }
    const std::string& getPendingLevel() const { return pendingLevel; }
    bool isHostLobbyPrepared() const { return hostLobbyPrepared; }
    bool isLocalReady() const { return localReady; }
    bool isRemoteReady() const { return remoteReady; }

    // LevelFlow
    void startLevel(const std::string& levelName) override;
    void setMenuOpen(bool open) override;
    bool isGameStarted() const override { return gameStarted; }
    void unloadLevel() override;
    void openHostLobby() override;
    void leaveHostLobby() override;
    void openJoinLobby() override;
    void connect(const std::string& address) override;
    void hostReady(const std::string& levelName) override;
    void hostUnready() override;
    void joinerReady() override;
    void joinerUnready() override;
    void startHostedGame() override;
    void pageCopied(const std::string& view) override;
    void pagesUpdated() override;

private:
    void beginPlay();
    // Shows the loading page; the level is built once it is on screen.
    void showLoading(const std::string& levelName, LevelSession::Role role);
    void attachLevelToNetwork();
    // The capture goes before the level it draws on.
    void endCapture();
    void startCheck();
    void setOwnReady(const std::string& lobby, bool ready);

    // Events.
    void lifeLost(Event* e);
    void playerDied(Event* e);
    void levelWon(Event* e);
    void readyReceived(Event* e);
    void unreadyReceived(Event* e);
    void playerJoined(Event* e);
    void serverStarted(Event* e);
    void newServer(Event* e);
    void resultReceived(Event* e);
    void connectionFailed(Event* e);
    void playerLeft(Event* e);

    WebPageUI& pages;
    Ogre::Root* root;
    Ogre::SceneManager* sceneManager;
    Ogre::RenderWindow* window;
    SideScrollingCamera* camera;
    BulletScene* physicsScene;
    std::unique_ptr<LevelSession> session;
    // Spells by drawing while a level is played; made anew for every level.
    GestureCapture* capture = nullptr;

    std::string selectedLevel;
    bool localReady = false;
    bool remoteReady = false;
    bool hostLobbyPrepared = false;
    bool gameStarted = false;
    bool gameEnded = false;

    // The level the loading page announces; built once that page is on screen.
    std::string pendingLevel;
    LevelSession::Role pendingRole = LevelSession::Role::SINGLE;
    int pendingFrames = 0;
    bool pendingPainted = false;
};

} // namespace Lumbra
