/*
 * Starts a level by building it, fitting its player objects to the role and then handing the
 * active player to the pager, the camera and the physics scene. Current, when it exists, gets the
 * level, the pager and the running and two-player flags. stop takes these links back before it
 * deletes the pager and the level, both owned here. The level pointer doubles as the running
 * state: start fills it and stop clears it.
 */
#include "app/GameSession.h"

#include "app/Current.h"
#include "base/Log.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/LevelEvent.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelPagingManager.h"
#include "network/ReplicatingNetworkComponent.h"
#include "physics/BulletScene.h"
#include "presentation/SideScrollingCamera.h"

namespace Lumbra {

GameSession::GameSession(Ogre::SceneManager* sceneManager, BulletScene* physicsScene,
                         SideScrollingCamera* camera)
    : sceneManager(sceneManager), physicsScene(physicsScene), camera(camera)
{}

GameSession::~GameSession()
{
    // A session destroyed in mid-level still clears the pointers that Current, the camera and the
    // physics scene hold.
    stop();
}

bool GameSession::start(const std::string& name, Role playedAs)
{
    // Comes before levelName changes, so the closing log line still names the old level.
    stop();
    levelName = name;
    role = playedAs;
    won = false;
    const bool twoPlayer = role != Role::SINGLE;
    Current* current = Current::getSingletonPtr();
    // Set before anything is built: the factory gives every object of a two-player game its
    // network component as it builds it.
    if (current)
        current->multiplayer = twoPlayer;
    level = OgreLevel::build(name, twoPlayer ? "LLevel" : "testLevel");
    // The earlier level is already gone here, so a failed start leaves nothing running.
    // isTwoPlayer is false too, whatever role was stored, because it also tests level.
    if (!level) {
        if (current)
            current->multiplayer = false;
        return false;
    }
    level->setLoadMode(Level::LEFT_TO_RIGHT);
    // Both branches settle the active player, which the pager, the camera and the physics scene
    // read further down.
    if (twoPlayer) {
        keepBothPlayers();
    } else {
        // One player on this machine: the second player's controls go with it.
        if (GameObject* second = level->getPlayerObject2())
            second->removeComponent(ComponentFamily::KEYBOARD_CONTROLLER);
        level->setPlayerObject2(nullptr);
        level->setActivePlayer(level->getPlayerObject1());
    }
    if (current)
        current->level = level;

    if (onLevelBuilt)
        onLevelBuilt(*level);
    level->setUpScene(sceneManager, physicsScene);
    pager = new OgreLevelPagingManager(level);
    pager->addTrackedObject(level->getActivePlayer());
    pager->setBlockWindow(5);
    pager->start();
    if (current)
        current->pager = pager;
    if (camera)
        camera->target = level->getActivePlayer();
    level->addEventListener(LevelEvent::BLOCK_CLOSED, this, &GameSession::blockClosed);
    level->addEventListener(LevelEvent::ON_WON, this, &GameSession::levelWon);
    if (current)
        current->gameRunning = true;
    if (physicsScene) {
        physicsScene->setPlayer(level->getActivePlayer());
        physicsScene->setPlaying(true);
    }
    Log::info() << "GameSession : " << name << " started" << std::endl;
    return true;
}

void GameSession::keepBothPlayers()
{
    // HOST takes player object 1 as its own and object 2 as the other; JOINER takes them the
    // opposite way round.
    GameObject* own = role == Role::HOST ? level->getPlayerObject1() : level->getPlayerObject2();
    GameObject* other = role == Role::HOST ? level->getPlayerObject2() : level->getPlayerObject1();
    for (GameObject* player : {own, other}) {
        if (!player)
            continue;
        // Positions go relative to the block: the two machines' levels stand in different places.
        auto* component = new ReplicatingNetworkComponent(player->getID() + "networkComponent");
        component->setBlockRelative(true);
        player->addGOC(component);
    }
    if (other) {
        other->removeComponent(ComponentFamily::KEYBOARD_CONTROLLER);
        other->removeComponent(ComponentFamily::PHYSICS);
    }
    level->setActivePlayer(own);
}

void GameSession::stop()
{
    // With no level this does nothing, so start and the destructor can call it unconditionally,
    // and a second call is harmless.
    if (!level)
        return;
    if (camera)
        camera->target = nullptr;
    // The shared pointers are cleared before the deletes below, so none of them is left pointing
    // at a deleted level or pager.
    if (Current* current = Current::getSingletonPtr()) {
        current->gameRunning = false;
        current->pager = nullptr;
        current->level = nullptr;
        current->multiplayer = false;
    }
    if (physicsScene) {
        physicsScene->setPlaying(false);
        physicsScene->setPlayer(nullptr);
    }
    // The pager listens to its level: it goes first.
    delete pager;
    pager = nullptr;
    delete level;
    level = nullptr;
    Log::info() << "GameSession : " << levelName << " ended" << std::endl;
}

void GameSession::blockClosed(Event* e)
{
    (void)e;
    // The wall rising behind the player lifts and shakes the view for half a second.
    if (camera) {
        camera->shakeAmplitude = 20;
        camera->shakeOffset = 20;
        camera->shakeStep = -5;
    }
}

void GameSession::levelWon(Event* e)
{
    // A repeated win event changes nothing until the next start resets the flag.
    if (won)
        return;
    won = true;
    Log::info() << e->getType() << " : " << levelName << " is won" << std::endl;
}

} // namespace Lumbra
