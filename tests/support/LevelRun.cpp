/*
 * Builds a whole level in the test process and drives it one frame at a time. The constructor sets
 * up the stage, physics, singletons, camera and session in dependency order, and the destructor
 * ends the level before taking these apart. Every way of running a frame advances the physics
 * first and then lets Ogre notify its listeners, with or without drawing. Level events come back
 * through levelEvent, which keeps them as text lines.
 */
#include "tests/support/LevelRun.h"

#include "app/Current.h"
#include "app/GameSession.h"
#include "app/ScriptInterface.h"
#include "base/Config.h"
#include "core/Delegate.h"
#include "core/GameObject.h"
#include "core/GameObjectCollection.h"
#include "core/LevelEvent.h"
#include "level/LevelBlock.h"
#include "level/LevelObjectFactory.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelPagingManager.h"
#include "physics/BulletScene.h"
#include "physics/BulletWorld.h"
#include "presentation/OgreRendererComponent.h"
#include "presentation/SideScrollingCamera.h"
#include "script/LuaManager.h"
#include "script/ObjectFactory.h"
#include "tests/support/ScriptedPlayer.h"

#include <OGRE/OgreFrameListener.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace LumbraTest {

// The working directory belongs to the whole process. As the first member of LevelRun, this object
// switches it before the constructor body runs and restores it after the other members are gone,
// even if construction throws.
LevelRun::InRunFolder::InRunFolder() : previous(std::filesystem::current_path().string())
{
    std::filesystem::current_path(TARVOK_RUN_DIR);
}

LevelRun::InRunFolder::~InRunFolder()
{
    std::filesystem::current_path(previous);
}

LevelRun::LevelRun(const Settings& settings)
{
    RenderStage::Settings stageSettings;
    stageSettings.width = settings.width;
    stageSettings.height = settings.height;
    stageSettings.moreResourceLocations = {std::string(TARVOK_RUN_DIR) + "/media/constructions"};
    stage = std::make_unique<RenderStage>(stageSettings);

    // Stepped here before each frame's listeners, as the game's world steps first, so a frame's
    // physics can be timed apart from the rest.
    world = new Lumbra::BulletWorld("", stage->getRoot());
    physicsScene = world->createScene("NxOgreScene", stage->getSceneManager(),
                                      "gravity:yes, floor:yes, renderer:ogre");
    physicsScene->setGravity(Ogre::Vector3(0, -980, 0));
    // Counted before the level exists, so a test can subtract the scene's own bodies from
    // bodyCount.
    bodiesAtStart = physicsScene->getActorCount();

    // These pointers are not kept; the destructor finds the objects again through getSingletonPtr.
    new Lumbra::Current();
    new Lumbra::GameObjectCollection();
    new Lumbra::ObjectFactory(new Lumbra::LevelObjectFactory());
    Lumbra::ScriptInterface::install();
    new Lumbra::LuaManager();

    Lumbra::OgreRendererComponent::preloadMeshes();
    camera = new Lumbra::SideScrollingCamera();
    camera->ogreCamera = stage->getCamera();
    stage->getRoot()->addFrameListener(camera);

    session = new Lumbra::GameSession(stage->getSceneManager(), physicsScene, camera);
    const int direction = settings.direction;
    // Has to be set before start, which builds the level, so that the load mode and the event
    // listener are in place for it.
    session->onLevelBuilt = [this, direction](Lumbra::OgreLevel& level) {
        if (direction < 0)
            level.setLoadMode(Lumbra::Level::RIGHT_TO_LEFT);
        level.addEventListenerForAll(
            Lumbra::Delegate::fromMethod<LevelRun>(this, &LevelRun::levelEvent));
    };
    if (!session->start(settings.level))
        throw std::runtime_error("the level " + settings.level + " could not be built");
    if (settings.scriptedPlayer)
        scriptedPlayer = new ScriptedPlayer(getLevel()->getActivePlayer(), direction);
}

LevelRun::~LevelRun()
{
    // The level goes first, while the world, scene and singletons it was built on still exist. The
    // stage goes last because the world was created with its root.
    endLevel();
    delete session;
    if (camera) {
        stage->getRoot()->removeFrameListener(camera);
        delete camera;
    }
    delete Lumbra::LuaManager::getSingletonPtr();
    delete Lumbra::Config::getSingletonPtr();
    if (Lumbra::ObjectFactory* factory = Lumbra::ObjectFactory::getSingletonPtr()) {
        // imp must be deleted before the factory, since the pointer to it is lost with the
        // factory.
        delete factory->imp;
        delete factory;
    }
    delete Lumbra::GameObjectCollection::getSingletonPtr();
    delete Lumbra::Current::getSingletonPtr();
    delete world;
    stage.reset();
}

void LevelRun::endLevel()
{
    // The destructor comes through here again after a test has ended the level itself, so the
    // pointer is cleared to make the second delete harmless.
    delete scriptedPlayer;
    scriptedPlayer = nullptr;
    if (session)
        session->stop();
}

Lumbra::OgreLevel* LevelRun::getLevel() const
{
    return session ? session->getLevel() : nullptr;
}

Lumbra::OgreLevelPagingManager* LevelRun::getPager() const
{
    return session ? session->getPager() : nullptr;
}

Lumbra::GameObject* LevelRun::getPlayer() const
{
    return getLevel() ? getLevel()->getActivePlayer() : nullptr;
}

std::size_t LevelRun::bodyCount() const
{
    return physicsScene->getActorCount();
}

namespace {

// Counts the node itself plus everything below it: a node with two childless children gives 3.
std::size_t nodesUnder(const Ogre::Node* node)
{
    std::size_t count = 1;
    for (const Ogre::Node* child : node->getChildren())
        count += nodesUnder(child);
    return count;
}

} // namespace

std::size_t LevelRun::sceneNodeCount() const
{
    return nodesUnder(stage->getSceneManager()->getRootSceneNode());
}

void LevelRun::step(double dt)
{
    world->advance(dt);
    Ogre::Root* root = stage->getRoot();
    Ogre::FrameEvent event;
    // The times are filled in by hand, so listeners see exactly dt however long the frame really
    // took.
    event.timeSinceLastEvent = Ogre::Real(dt);
    event.timeSinceLastFrame = Ogre::Real(dt);
    root->_fireFrameStarted(event);
    root->_fireFrameRenderingQueued(event);
    root->_fireFrameEnded(event);
}

void LevelRun::render(double dt)
{
    world->advance(dt);
    stage->renderFrame(dt);
}

Ogre::Image LevelRun::capture(double dt)
{
    world->advance(dt);
    return stage->capture(dt);
}

LevelRun::FrameTimes LevelRun::timedFrame(double dt)
{
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    FrameTimes times;
    Ogre::Root* root = stage->getRoot();
    Ogre::FrameEvent event;
    event.timeSinceLastEvent = Ogre::Real(dt);
    event.timeSinceLastFrame = Ogre::Real(dt);
    Clock::time_point start = Clock::now();
    world->advance(dt);
    times.physics = since(start);
    start = Clock::now();
    root->_fireFrameStarted(event);
    times.logic = since(start);
    start = Clock::now();
    // Ogre fires frameRenderingQueued from inside this call, so the time of those listeners counts
    // as rendering, not as logic.
    root->_updateAllRenderTargets(event);
    times.rendering = since(start);
    start = Clock::now();
    root->_fireFrameEnded(event);
    // Added to the earlier value, because the listeners run both before and after drawing.
    times.logic += since(start);
    return times;
}

void LevelRun::levelEvent(Lumbra::Event* e)
{
    std::string type = e->getType();
    const std::string prefix = "Lumbra::FrameEvent::";
    // "Lumbra::FrameEvent::BLOCK_LOADED" becomes "BLOCK_LOADED"; a type without the prefix is
    // logged unchanged.
    if (type.compare(0, prefix.size(), prefix) == 0)
        type = type.substr(prefix.size());
    // An event that is not a LevelEvent, or has no block, is logged by its type alone.
    auto* event = dynamic_cast<Lumbra::LevelEvent*>(e);
    std::string line = type;
    if (event && event->getBlock())
        line += " " + event->getBlock()->getID();
    // Stored before the callback runs, so onEvent already finds the line in getEvents.
    events.push_back(line);
    if (onEvent)
        onEvent(line);
}

} // namespace LumbraTest
