#pragma once
// A level streamed into a live Ogre scene and a physics scene, its blocks built by the object
// factory from content files this fixture writes into a throwaway run folder.
#include "tests/support/RenderStage.h"
#include "tests/support/ScriptFixture.h"

#include "core/Delegate.h"
#include "core/Event.h"
#include "core/GameObject.h"
#include "core/LevelEvent.h"
#include "level/LevelBlock.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelBlock.h"
#include "level/OgreLevelPagingManager.h"
#include "physics/BulletScene.h"

#include <OGRE/OgreSceneManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace LumbraTest {

// "BLOCK_LOADED <block id>", "ON_WON", ... for every event a level raises, in order.
struct LevelEventLog {
    void record(Lumbra::Event* e)
    {
        std::string type = e->getType();
        type = type.substr(type.rfind(':') + 1);
        auto* event = dynamic_cast<Lumbra::LevelEvent*>(e);
        // The block must still be whole while its listeners hear of it.
        if (event && event->getBlock())
            type += " " + event->getBlock()->getID();
        lines.push_back(type);
    }
    void listenTo(Lumbra::OgreLevel& level)
    {
        level.addEventListenerForAll(
            Lumbra::Delegate::fromMethod<LevelEventLog>(this, &LevelEventLog::record));
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
    std::vector<std::string> lines;
};

class LevelStage : public ScriptFixture {
protected:
    static constexpr int kWidth = 1000;

    void SetUp() override
    {
        if (!RenderStage::haveDisplay())
            GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
        RenderStage::Settings settings;
        settings.width = 160;
        settings.height = 120;
        stage = std::make_unique<RenderStage>(settings);
        scene = stage->getSceneManager();
        physics = std::make_unique<Lumbra::BulletScene>("level", scene, true, true);
        physics->setGravity(Ogre::Vector3(0, -980, 0));
        writeContent();
        start();
    }

    // Every block is a "field": 1000 wide, standing at y 100, bodies kept between z -30 and 70,
    // with a ground and one crate at block-relative x -300.
    void writeContent()
    {
        writeObject("wall",
                    "wall = {}\n"
                    "function wall.make(id)\n"
                    "  local o = GameObject(id)\n"
                    "  local look = CharacterAnimationComponent(id .. '_renderer')\n"
                    "  look:setMesh('wall.mesh')\n"
                    "  look:defineAnimationState('RISE', 'Rise')\n"
                    "  o:addGOC(look)\n"
                    "  return o\n"
                    "end\n");
        writeObject("finish",
                    "finish = {}\n"
                    "function finish.make(id)\n"
                    "  local o = GameObject(id)\n"
                    "  local look = RendererComponent(id .. '_renderer')\n"
                    "  look:setMesh('finish.mesh')\n"
                    "  o:addGOC(look)\n"
                    "  return o\n"
                    "end\n");
        writeObject("crate",
                    "crate = {}\n"
                    "function crate.make(id)\n"
                    "  local o = GameObject(id)\n"
                    "  local look = RendererComponent(id .. '_renderer')\n"
                    "  look:setMesh('box.mesh')\n"
                    "  o:addGOC(look)\n"
                    "  o:addGOC(PhysicsComponent(id .. '_physics'))\n"
                    "  return o\n"
                    "end\n");
        run.write("terrains/ground.lua",
                  "ground = {}\n"
                  "function ground.make(id)\n"
                  "  local t = RenderableLevelBlockTerrain(id)\n"
                  "  t:setForeground(Terrain(id .. 'fg_', 'foreground_1.mesh', Terrain.FOREGROUND, "
                  "1, 1, 1))\n"
                  "  return t\n"
                  "end\n");
        run.write("blocks/field.lua",
                  "field = {}\n"
                  "function field.make(id)\n"
                  "  local b = RenderableLevelBlock(id)\n"
                  "  b:setWidth(1000)\n"
                  "  b:setYPosition(100)\n"
                  "  b:limitZRange(-30, 70)\n"
                  "  b:setSpawnPointLeft(-400, 60, 0)\n"
                  "  b:setSpawnPointRight(400, 60, 10)\n"
                  "  local f = getObjectFactory()\n"
                  "  b:setTerrain(f:getLevelBlockTerrain('ground', id .. 't_'))\n"
                  "  local c = f:getGameObject('crate', id .. 'c1_')\n"
                  "  c:changePosition(-300, 200, 0)\n"
                  "  b:addObject(c)\n"
                  "  return b\n"
                  "end\n");
    }

    // A level of field blocks owned by "A", "B", ... in that order, set up in the scene with a
    // plain active player; events go to the log.
    Lumbra::OgreLevel& makeLevel(int blocks, int mode)
    {
        pager.reset();
        level.reset();
        events.lines.clear();
        level = std::make_unique<Lumbra::OgreLevel>("lvl");
        for (int i = 0; i < blocks; ++i)
            level->addBlock("field", std::string(1, char('A' + i)));
        player = new Lumbra::GameObject("player");
        level->setPlayerObject1(player);
        level->setActivePlayer(player);
        level->setLoadMode(mode);
        level->setUpScene(scene, physics.get());
        events.listenTo(*level);
        return *level;
    }

    // The level paged from its start, the player tracked.
    void startPaging()
    {
        pager = std::make_unique<Lumbra::OgreLevelPagingManager>(level.get());
        pager->addTrackedObject(player);
        pager->setBlockWindow(5);
        testing::internal::CaptureStdout();
        pager->start();
        testing::internal::GetCapturedStdout();
    }

    static std::string idOf(char owner) { return std::string("field@") + owner + "_"; }

    Lumbra::OgreLevelBlock* block(char owner) const
    {
        return static_cast<Lumbra::OgreLevelBlock*>(level->getLoadedBlock(idOf(owner)));
    }

    // Runs f with standard output captured; returns what it printed.
    template <class F>
    static std::string printed(F&& f)
    {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }

    std::size_t bodies() const { return physics->getActorCount(); }

    // Declared so that the pager goes before its level, the level before the scenes.
    std::unique_ptr<RenderStage> stage;
    Ogre::SceneManager* scene = nullptr;
    std::unique_ptr<Lumbra::BulletScene> physics;
    LevelEventLog events;
    std::unique_ptr<Lumbra::OgreLevel> level;
    std::unique_ptr<Lumbra::OgreLevelPagingManager> pager;
    Lumbra::GameObject* player = nullptr; // owned by the level
};

} // namespace LumbraTest
