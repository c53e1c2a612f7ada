#include "tests/support/LevelRun.h"

#include "app/Config.h"
#include "app/Current.h"
#include "app/ScriptInterface.h"
#include "core/Delegate.h"
#include "core/GameObject.h"
#include "core/GameObjectCollection.h"
#include "core/LevelEvent.h"
#include "level/LevelBlock.h"
#include "level/LevelWalker.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelPagingManager.h"
#include "physics/BulletScene.h"
#include "physics/BulletWorld.h"
#include "script/LuaManager.h"
#include "script/LuaObjectFactoryImp.h"
#include "script/ObjectFactory.h"

#include <OGRE/OgreFrameListener.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <filesystem>
#include <stdexcept>

namespace LumbraTest {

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

    world = new Lumbra::BulletWorld("time-controller:ogre", stage->getRoot());
    physicsScene = world->createScene("NxOgreScene", stage->getSceneManager(),
                                      "gravity:yes, floor:yes, renderer:ogre");
    physicsScene->setGravity(Ogre::Vector3(0, -980, 0));
    bodiesAtStart = physicsScene->getActorCount();

    {
        new Lumbra::Current();
        new Lumbra::GameObjectCollection();
        new Lumbra::ObjectFactory(new Lumbra::LuaObjectFactoryImp());
        Lumbra::ScriptInterface::install();
        new Lumbra::LuaManager();
        level = Lumbra::OgreLevel::build(settings.level, "testLevel");
    }
    if (!level)
        throw std::runtime_error("the level " + settings.level + " could not be built");

    // Single player, as the game flow starts one: the second player goes, the first plays.
    level->setLoadMode(Lumbra::Level::LEFT_TO_RIGHT);
    level->setPlayerObject2(nullptr);
    level->setActivePlayer(level->getPlayerObject1());
    Lumbra::Current::getSingleton().level = level;
    level->addEventListenerForAll(
        Lumbra::Delegate::fromMethod<LevelRun>(this, &LevelRun::levelEvent));

    level->setUpScene(stage->getSceneManager(), physicsScene);
    pager = new Lumbra::OgreLevelPagingManager(level);
    pager->addTrackedObject(level->getActivePlayer());
    pager->setBlockWindow(5);
    pager->start();
    Lumbra::Current::getSingleton().pager = pager;

    walker = new Lumbra::LevelWalker(level->getActivePlayer(), settings.speed, 1);
    walker->follow(stage->getSceneManager()->getSceneNode("PlayerCamNode"));
}

LevelRun::~LevelRun()
{
    endLevel();
    delete Lumbra::LuaManager::getSingletonPtr();
    delete Lumbra::Config::getSingletonPtr();
    if (Lumbra::ObjectFactory* factory = Lumbra::ObjectFactory::getSingletonPtr()) {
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
    if (Lumbra::Current* current = Lumbra::Current::getSingletonPtr()) {
        current->pager = nullptr;
        current->level = nullptr;
    }
    delete walker;
    walker = nullptr;
    // The pager listens to its level: it goes first.
    delete pager;
    pager = nullptr;
    delete level;
    level = nullptr;
}

Lumbra::GameObject* LevelRun::getPlayer() const
{
    return level ? level->getActivePlayer() : nullptr;
}

std::size_t LevelRun::bodyCount() const
{
    return physicsScene->getActorCount();
}

void LevelRun::step(double dt)
{
    Ogre::Root* root = stage->getRoot();
    Ogre::FrameEvent event;
    event.timeSinceLastEvent = Ogre::Real(dt);
    event.timeSinceLastFrame = Ogre::Real(dt);
    root->_fireFrameStarted(event);
    root->_fireFrameRenderingQueued(event);
    root->_fireFrameEnded(event);
}

void LevelRun::render(double dt)
{
    stage->renderFrame(dt);
}

Ogre::Image LevelRun::capture(double dt)
{
    return stage->capture(dt);
}

void LevelRun::levelEvent(Lumbra::Event* e)
{
    std::string type = e->getType();
    const std::string prefix = "Lumbra::FrameEvent::";
    if (type.compare(0, prefix.size(), prefix) == 0)
        type = type.substr(prefix.size());
    auto* event = dynamic_cast<Lumbra::LevelEvent*>(e);
    std::string line = type;
    if (event && event->getBlock())
        line += " " + event->getBlock()->getID();
    events.push_back(line);
    if (onEvent)
        onEvent(line);
}

} // namespace LumbraTest
