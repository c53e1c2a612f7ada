#include "app/GameFlow.h"

#include "base/Log.h"
#include "core/Character.h"
#include "core/CharacterChangedEvent.h"
#include "core/ComponentFamily.h"
#include "core/LevelEvent.h"
#include "core/NetworkEvent.h"
#include "gestures/GestureCapture.h"
#include "level/OgreLevel.h"
#include "network/NetworkManager.h"
#include "presentation/ParticleComponent.h"
#include "presentation/SideScrollingCamera.h"
#include "presentation/SoundManager.h"
#include "ui/ScriptText.h"
#include "ui/WebPageUI.h"

namespace Lumbra {

namespace {

NetworkManager* network()
{
    return NetworkManager::getSingletonPtr();
}

std::string eventMessage(Event* e)
{
    auto* message = dynamic_cast<NetworkEvent*>(e);
    return message ? message->getMessage() : std::string();
}

void playSound(const std::string& name)
{
    if (SoundManager* sounds = SoundManager::getSingletonPtr())
        sounds->playSound(name);
}

} // namespace

GameFlow::GameFlow(WebPageUI& pages, Ogre::Root* root, Ogre::SceneManager* sceneManager,
                   Ogre::RenderWindow* window, SideScrollingCamera* camera,
                   BulletScene* physicsScene, LevelSession* session)
    : pages(pages), root(root), sceneManager(sceneManager), window(window), camera(camera),
      physicsScene(physicsScene), session(session)
{
    if (NetworkManager* net = network()) {
        net->addEventListener(NetworkEvent::READY, this, &GameFlow::readyReceived);
        net->addEventListener(NetworkEvent::UNREADY, this, &GameFlow::unreadyReceived);
        net->addEventListener(NetworkEvent::PLAYER_JOINED, this, &GameFlow::playerJoined);
        net->addEventListener(NetworkEvent::SERVER_STARTED, this, &GameFlow::serverStarted);
        net->addEventListener(NetworkEvent::NEW_SERVER, this, &GameFlow::newServer);
        // Once for the whole run: every game's result arrives through the same listener.
        net->addEventListener(NetworkEvent::RESULT, this, &GameFlow::resultReceived);
        net->addEventListener(NetworkEvent::CONNECTION_FAILED, this, &GameFlow::connectionFailed);
        net->addEventListener(NetworkEvent::PLAYER_LEFT, this, &GameFlow::playerLeft);
    }
    this->session->onLevelBuilt = [this](OgreLevel&) { attachLevelToNetwork(); };
}

GameFlow::~GameFlow()
{
    // The pages outlive the flow: they must not call it from here on.
    if (pages.getFlow() == this)
        pages.setFlow(nullptr);
    endCapture();
    session.reset();
    if (NetworkManager* net = network())
        net->removeEventListenersOf(this);
}

// --- Starting levels ---------------------------------------------------------------------------

void GameFlow::startLevel(const std::string& levelName)
{
    showLoading(levelName, LevelSession::Role::SINGLE);
}

void GameFlow::showLoading(const std::string& levelName, LevelSession::Role role)
{
    pages.callScript("wait", "changeLevel(level);", {{"level", levelName}});
    pages.showView("wait");
    pendingLevel = levelName;
    pendingRole = role;
    pendingFrames = 0;
    pendingPainted = false;
    gameStarted = true;
}

void GameFlow::pageCopied(const std::string& view)
{
    if (!pendingLevel.empty() && view == "wait")
        pendingPainted = true;
}

void GameFlow::pagesUpdated()
{
    // The loading page has been on screen for a frame: now the level may take its time.
    if (!pendingLevel.empty() && ++pendingFrames >= 2 && (pendingPainted || pendingFrames > 30)) {
        const std::string level = pendingLevel;
        pendingLevel.clear();
        startPlayingLevel(level, pendingRole);
    }
}

bool GameFlow::startSinglePlayerLevel(const std::string& levelName)
{
    return startPlayingLevel(levelName, LevelSession::Role::SINGLE);
}

bool GameFlow::startPlayingLevel(const std::string& levelName, LevelSession::Role role)
{
    pendingLevel.clear();
    pages.runScript("game", role == LevelSession::Role::SINGLE ? "disableChat()" : "enableChat()");
    pages.runScript("game", "window.frames['frameChatMessage'].enableChat();");
    gameStarted = true;
    gameEnded = false;
    // A level still running goes completely first: scene, bodies, objects and listeners.
    endCapture();
    if (!session->start(levelName, role)) {
        pages.showView("start");
        return false;
    }
    beginPlay();
    return true;
}

void GameFlow::beginPlay()
{
    OgreLevel* level = session->getLevel();
    level->addEventListener(LevelEvent::ON_WON, this, &GameFlow::levelWon);
    auto* player = dynamic_cast<Character*>(level->getActivePlayer());
    // The respawn before the HUD hears of the lost life.
    if (player) {
        player->addEventListener(CharacterChangedEvent::DEATH, this, &GameFlow::playerDied);
        player->addEventListener(CharacterChangedEvent::LIFE_LOST, this, &GameFlow::lifeLost);
    }
    pages.runScript("game", "resetGame()");
    pages.showView("game");
    if (player)
        pages.followPlayer(*player);
    capture = new GestureCapture(root, sceneManager, window, camera, physicsScene);
    capture->setLevel(level);
    // The host names what its spells make from 6000 on, apart from the joiner's.
    if (hostLobbyPrepared)
        capture->setObjectCounter(6000);
}

// Before the level streams its first blocks, so that the network layer hears of every block
// loaded and can apply what the other side sends for it.
void GameFlow::attachLevelToNetwork()
{
    if (!session->isTwoPlayer())
        return;
    if (NetworkManager* net = network())
        net->attachToLevel(); // the session has made it the current level
}

void GameFlow::unloadLevel()
{
    endCapture();
    if (session)
        session->stop();
    if (camera) {
        camera->target = nullptr;
        camera->savedTarget = nullptr;
    }
    gameStarted = false;
}

void GameFlow::endCapture()
{
    delete capture;
    capture = nullptr;
}

void GameFlow::setMenuOpen(bool open)
{
    if (capture)
        capture->setPaused(open);
}

// --- Playing -----------------------------------------------------------------------------------

void GameFlow::lifeLost(Event*)
{
    OgreLevel* level = session->getLevel();
    if (!level)
        return;
    level->respawnPlayer();
    playSound("Spawn");
    if (auto* player = dynamic_cast<Character*>(level->getActivePlayer())) {
        pages.writeManaAndHealth(*player);
        // The player's arrival effect, if its kind has one, plays again where it stands.
        if (auto* particles =
                dynamic_cast<ParticleComponent*>(player->getComponent(ComponentFamily::PARTICLE))) {
            particles->start("spawn");
            particles->replay("spawn");
        }
    }
}

void GameFlow::playerDied(Event*)
{
    if (gameEnded)
        return;
    gameEnded = true;
    pages.runScript("game", "onGameOver()");
    Log::info() << "BAHAA verloren!" << std::endl;
    if (NetworkManager* net = network())
        net->sendResult("LOSE");
}

void GameFlow::levelWon(Event*)
{
    if (gameEnded)
        return;
    gameEnded = true;
    Log::info() << "WOHOOOO gewonnen!" << std::endl;
    if (NetworkManager* net = network())
        net->sendResult("WIN");
    pages.runScript("game", "onWon()");
}

void GameFlow::resultReceived(Event* e)
{
    const std::string result = eventMessage(e);
    // Decided by the other side: what happens here afterwards decides nothing more.
    if (result == "WIN" || result == "LOSE")
        gameEnded = true;
    if (result == "WIN") {
        Log::info() << "BAHAA verloren!" << std::endl;
        pages.runScript("game", "onGameOver()");
    } else if (result == "LOSE") {
        Log::info() << "WOHOOOO gewonnen!" << std::endl;
        pages.runScript("game", "onWon()");
    } else {
        return;
    }
    // The panels speak of this side's own finish or fall: in a two-player game the page is told
    // what the other player did, and the lives the defeat panel cleared are written back.
    if (!session->isTwoPlayer())
        return;
    pages.callScript("game", "otherPlayerResult(result);", {{"result", result}});
    if (auto* player = dynamic_cast<Character*>(session->getLevel()->getActivePlayer()))
        pages.runScript("game", ScriptText::livesScript(player->getLives()));
}

// --- Lobbies -----------------------------------------------------------------------------------

void GameFlow::openHostLobby()
{
    if (hostLobbyPrepared)
        return;
    pages.runScript("startCreateMultiPlayer", "window.frames['frameChatMessage'].setMultiplayer()");
    if (NetworkManager* net = network())
        net->startServer();
    pages.fillLevelList("startCreateMultiPlayer");
    hostLobbyPrepared = true;
}

void GameFlow::leaveHostLobby()
{
    hostLobbyPrepared = false;
}

void GameFlow::openJoinLobby()
{
    pages.runScript("startJoinMultiPlayer", "window.frames['frameChatMessage'].setMultiplayer()");
    if (NetworkManager* net = network())
        net->searchServers();
    pages.fillLevelList("startJoinMultiPlayer");
}

void GameFlow::connect(const std::string& address)
{
    if (NetworkManager* net = network())
        net->connectToServer(address);
    pages.runScript("startJoinMultiPlayer", "window.frames['frameChatMessage'].enableChat();");
    pages.runScript("startJoinMultiPlayer", "enableReady();");
}

// This side's ready state, told to the other player and shown by the lobby's two buttons.
void GameFlow::setOwnReady(const std::string& lobby, bool ready)
{
    if (NetworkManager* net = network())
        net->sendReady(ready);
    localReady = ready;
    pages.runScript(lobby, ready ? "enableUnready()" : "enableReady()");
    pages.runScript(lobby, ready ? "disableReady()" : "disableUnready()");
}

void GameFlow::hostReady(const std::string& levelName)
{
    selectedLevel = levelName;
    setOwnReady("startCreateMultiPlayer", true);
    startCheck();
}

void GameFlow::hostUnready()
{
    setOwnReady("startCreateMultiPlayer", false);
    startCheck();
}

void GameFlow::joinerReady()
{
    setOwnReady("startJoinMultiPlayer", true);
    startCheck();
}

void GameFlow::joinerUnready()
{
    setOwnReady("startJoinMultiPlayer", false);
}

void GameFlow::startCheck()
{
    Log::info() << "CheckToStart: " << localReady << " " << remoteReady << " " << hostLobbyPrepared
                << std::endl;
    const char* script =
        localReady && remoteReady && hostLobbyPrepared ? "enableStart();" : "disableStart();";
    Log::info() << script << std::endl;
    pages.runScript("startCreateMultiPlayer", script);
}

void GameFlow::startHostedGame()
{
    if (selectedLevel.empty())
        return;
    // The button is enabled by the other player's ready, but that player may have gone since.
    NetworkManager* net = network();
    if (!net || !net->isConnected()) {
        Log::info() << "No other player to start with." << std::endl;
        pages.runScript("startCreateMultiPlayer", "disableStart();");
        return;
    }
    net->sendStart(selectedLevel);
    showLoading(selectedLevel, LevelSession::Role::HOST);
}

void GameFlow::readyReceived(Event*)
{
    remoteReady = true;
    startCheck();
}

void GameFlow::unreadyReceived(Event*)
{
    remoteReady = false;
    startCheck();
}

void GameFlow::playerJoined(Event* e)
{
    pages.runScript("startCreateMultiPlayer", "enableReady();");
    pages.callScript("startCreateMultiPlayer", "joinedIp(address);",
                     {{"address", eventMessage(e)}});
    pages.runScript("startCreateMultiPlayer", "window.frames['frameChatMessage'].enableChat();");
    // The joiner hears of its own connection the same way.
    pages.callScript("startJoinMultiPlayer", "connected(address);", {{"address", eventMessage(e)}});
}

void GameFlow::connectionFailed(Event* e)
{
    localReady = false;
    pages.callScript("startJoinMultiPlayer", "connectionFailed(address);",
                     {{"address", eventMessage(e)}});
    pages.runScript("startJoinMultiPlayer", "disableReady();");
    pages.runScript("startJoinMultiPlayer", "disableUnready();");
}

void GameFlow::playerLeft(Event* e)
{
    Log::info() << "The other player has left: " << eventMessage(e) << std::endl;
    localReady = false;
    remoteReady = false;
    // Both lobbies say so: the host waits for another player, the joiner may join again.
    for (const char* lobby : {"startCreateMultiPlayer", "startJoinMultiPlayer"}) {
        pages.callScript(lobby, "playerLeft(address);", {{"address", eventMessage(e)}});
        pages.runScript(lobby, "disableReady();");
        pages.runScript(lobby, "disableUnready();");
    }
    startCheck();
    // A two-player game still being played ends here; the level goes on behind the page.
    if (session->isTwoPlayer() && !gameEnded) {
        gameEnded = true;
        pages.runScript("game", "onPlayerLeft()");
    }
}

void GameFlow::serverStarted(Event* e)
{
    const std::string level = eventMessage(e);
    if (level.empty())
        return;
    showLoading(level, LevelSession::Role::JOINER);
}

void GameFlow::newServer(Event* e)
{
    pages.callScript("startJoinMultiPlayer", "addServer(description)",
                     {{"description", eventMessage(e)}});
}

} // namespace Lumbra
