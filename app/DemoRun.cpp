/*
 * Plays one level over and over without input. begin builds the level, publishes it through
 * Current and starts the pager and the walker. The level's win event stops the walker and sets
 * sinceWon to zero, and frameStarted counts from there until it calls end and begin again.
 */
#include "app/DemoRun.h"

#include "app/Current.h"
#include "core/GameObject.h"
#include "core/LevelEvent.h"
#include "level/LevelWalker.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelPagingManager.h"

#include <OGRE/OgreRoot.h>

#include <iostream>

namespace Orvane {

namespace {
const double kWalkingSpeed = 200.0;
const double kPauseAfterWin = 4.0;
} // namespace

DemoRun::DemoRun(const std::string& levelName, Ogre::SceneManager* sceneManager,
                 Lumbra::BulletScene* physicsScene, Ogre::SceneNode* cameraNode)
    : levelName(levelName), sceneManager(sceneManager), physicsScene(physicsScene),
      cameraNode(cameraNode)
{
    begin();
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->addFrameListener(this);
}

DemoRun::~DemoRun()
{
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->removeFrameListener(this);
    end();
}

void DemoRun::begin()
{
    level = Lumbra::OgreLevel::build(levelName, "testLevel");
    // When the first build fails, sinceWon stays negative and frameStarted has nothing to do.
    if (!level)
        return;
    level->setLoadMode(Lumbra::Level::LEFT_TO_RIGHT);
    level->setPlayerObject2(nullptr);
    level->setActivePlayer(level->getPlayerObject1());
    if (Lumbra::Current* current = Lumbra::Current::getSingletonPtr()) {
        current->level = level;
        current->multiplayer = false;
    }
    // Registered on every run, because each run has a new level object.
    level->addEventListener(Lumbra::LevelEvent::ON_WON, this, &DemoRun::won);
    level->setUpScene(sceneManager, physicsScene);
    pager = new Lumbra::OgreLevelPagingManager(level);
    pager->addTrackedObject(level->getActivePlayer());
    pager->setBlockWindow(5);
    pager->start();
    if (Lumbra::Current* current = Lumbra::Current::getSingletonPtr()) {
        current->pager = pager;
        current->gameRunning = true;
    }
    walker = new Lumbra::LevelWalker(level->getActivePlayer(), kWalkingSpeed, 1);
    walker->follow(cameraNode);
    // Negative switches the countdown off until the next win.
    sinceWon = -1.0;
}

void DemoRun::end()
{
    // Cleared before the deletions, so nobody reads a dangling level or pager through Current.
    if (Lumbra::Current* current = Lumbra::Current::getSingletonPtr()) {
        current->pager = nullptr;
        current->level = nullptr;
        current->gameRunning = false;
    }
    // The walker holds the level's player, so it goes before the level. After a failed build these
    // pointers are null and the deletes do nothing.
    delete walker;
    walker = nullptr;
    // The pager listens to its level: it goes first.
    delete pager;
    pager = nullptr;
    delete level;
    level = nullptr;
}

void DemoRun::won(Lumbra::Event* e)
{
    (void)e;
    std::cout << "DemoRun : " << levelName << " won; it starts again in " << kPauseAfterWin << " s"
              << std::endl;
    walker->setWalking(false);
    sinceWon = 0.0;
}

bool DemoRun::frameStarted(const Ogre::FrameEvent& event)
{
    if (sinceWon < 0.0)
        return true;
    // At 60 frames a second each step adds about 0.017, so the restart comes roughly 240 frames
    // after the win.
    sinceWon += event.timeSinceLastFrame;
    // Not from inside the level's own event: the level may only go between frames.
    if (sinceWon >= kPauseAfterWin) {
        end();
        begin();
    }
    return true;
}

} // namespace Orvane
