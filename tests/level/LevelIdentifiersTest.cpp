// The identifiers of the game's own first level, every block loaded: physics callbacks find an
// object by its body's group name, and an object's identifier names its block and its content.
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/GameObjectCollection.h"
#include "core/GameObjectComponent.h"
#include "core/NameHelpers.h"
#include "level/LevelBlock.h"
#include "level/OgreLevel.h"
#include "script/LuaObjectFactoryImp.h"
#include "script/ObjectFactory.h"
#include "tests/support/LevelRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Lumbra;

namespace {

// Loads every block of the first level, then holds each object's identifier against three things:
// the block that contains it, the content names known to the Lua object factory, and the group
// name of its physics body. Objects without a body get only the first two checks.
TEST(LevelIdentifiersTest, EveryObjectOfTheFirstLevelIsNamedAfterItsBlockAndContent)
{
    if (!LumbraTest::RenderStage::haveDisplay())
        GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
    LumbraTest::LevelRun::Settings settings;
    settings.width = 160;
    settings.height = 120;
    LumbraTest::LevelRun run(settings);
    OgreLevel* level = run.getLevel();
    // What the loading prints is captured and dropped, so it stays out of the test's own output.
    testing::internal::CaptureStdout();
    // Stops with the index on the last identifier: of 8 blocks, index 7 ends the loop, since 7 + 1
    // < 8 is false.
    while (level->getBlockIndex() + 1 < static_cast<int>(level->getBlockIDs().size()))
        level->loadNextBlock();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(level->getFinishBlock(), nullptr);

    const auto& names =
        static_cast<LuaObjectFactoryImp*>(ObjectFactory::getSingleton().imp)->getGameObjectNames();
    // Closed and loaded blocks are kept in separate lists; the size check below makes sure that
    // together they cover the level.
    std::vector<LevelBlock*> blocks = level->getClosedBlocks();
    blocks.insert(blocks.end(), level->getLoadedBlocks().begin(), level->getLoadedBlocks().end());
    ASSERT_EQ(blocks.size(), level->getBlockIDs().size());
    int bodies = 0;
    for (LevelBlock* block : blocks) {
        for (GameObject* object : block->getObjects()) {
            const std::string id = object->getID();
            // The finish has one fixed name in every level, whichever block holds it.
            if (id == composeID("finish", "finishGO")) {
                EXPECT_EQ(block, level->getFinishBlock());
                continue;
            }
            EXPECT_EQ(namePrefix(id, 1), block->getID()) << id;
            EXPECT_THAT(names, testing::Contains(namePart(id))) << id;
            GameObjectComponent* body = object->getComponent(ComponentFamily::PHYSICS);
            if (!body)
                continue;
            // Counted so that a level whose objects have no bodies fails at the end instead of
            // passing unchecked.
            ++bodies;
            const std::string group = body->getID() + "_group";
            EXPECT_EQ(GameObjectCollection::collectionKey(group),
                      GameObjectCollection::collectionKey(id))
                << id;
            // Equal keys alone would not reveal two objects sharing one: the lookup can return
            // only one of them, so the other fails here.
            EXPECT_EQ(GameObjectCollection::getSingleton().get(group), object) << id;
        }
    }
    EXPECT_GT(bodies, 0);
}

} // namespace
