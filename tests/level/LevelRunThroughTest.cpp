// The first level of the game's own content, walked through in process at walking speed.
#include "core/Character.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "level/LevelBlock.h"
#include "physics/BulletActor.h"
#include "physics/RagdollComponent.h"
#include "tests/support/ScriptedPlayer.h"
#include "level/OgreLevel.h"
#include "tests/support/LevelRun.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using LumbraTest::LevelRun;

// The events of a left-to-right run that ends at the finish: three loads and a close at the
// start, then each step into the newest block loads one, unloads the closed one and closes the
// one behind. The finish stands on the last block but one, so the run ends there.
std::vector<std::string> expectedEvents(const std::vector<std::string>& ids)
{
    const int n = static_cast<int>(ids.size());
    std::vector<std::string> events = {"BLOCK_LOADED " + ids[0], "BLOCK_LOADED " + ids[1],
                                       "BLOCK_LOADED " + ids[2], "BLOCK_CLOSED " + ids[0]};
    for (int entered = 2; entered <= n - 2; ++entered) {
        events.push_back("BLOCK_LOADED " + ids[entered + 1]);
        events.push_back("BLOCK_BEFORE_UNLOAD " + ids[entered - 2]);
        events.push_back("BLOCK_CLOSED " + ids[entered - 1]);
    }
    events.push_back("ON_WON");
    return events;
}

TEST(LevelRunThroughTest, TheFirstLevelStreamsInOrderIsFoughtThroughAndWonOnceAndLeavesNoBodies)
{
    if (!LumbraTest::RenderStage::haveDisplay())
        GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
    LevelRun::Settings settings;
    settings.width = 160;
    settings.height = 120;
    LevelRun run(settings);
    const std::vector<std::string> ids = run.getLevel()->getBlockIDs();
    ASSERT_GE(ids.size(), 8u);

    int wins = 0;
    run.onEvent = [&](const std::string& line) {
        if (line == "ON_WON") {
            ++wins;
            run.getScriptedPlayer()->setWalking(false);
        }
    };
    const double dt = 1.0 / 60.0;
    const int frameLimit = 60 * 60 * 4; // far more than walking the whole level takes
    int frame = 0;
    std::size_t mostLoaded = 0;
    std::size_t mostClosed = 0;
    // The enemies met on the way, and those that fell as ragdolls.
    std::set<std::string> enemies;
    std::set<std::string> fallen;
    double lowestHealth = 1e9;
    auto* hero = dynamic_cast<Lumbra::Character*>(run.getPlayer());
    ASSERT_NE(hero, nullptr);
    for (; frame < frameLimit && wins == 0; ++frame) {
        run.step(dt);
        mostLoaded = std::max(mostLoaded, run.getLevel()->getLoadedBlocks().size());
        mostClosed = std::max(mostClosed, run.getLevel()->getClosedBlocks().size());
        lowestHealth = std::min(lowestHealth, hero->getHealth());
        for (Lumbra::LevelBlock* block : run.getLevel()->getLoadedBlocks())
            for (Lumbra::GameObject* o : block->getObjects()) {
                auto* enemy = dynamic_cast<Lumbra::Character*>(o);
                if (!enemy)
                    continue;
                enemies.insert(o->getID());
                auto* body = dynamic_cast<Lumbra::RagdollComponent*>(
                    o->getComponent(Lumbra::ComponentFamily::PHYSICS));
                // Down: its pelvis lies lower than a standing one's hips.
                if (enemy->isDead() && body && body->isControlledByActors() &&
                    !body->getBones().empty() &&
                    body->getBones().front().actor->getGlobalPosition().y < o->getPosition().y + 50)
                    fallen.insert(o->getID());
            }
    }
    ASSERT_EQ(wins, 1) << "stopped at x = " << run.getPlayer()->getPosition().x << " after "
                       << frame << " frames";
    // The player stands still at the finish for a while: no second win, nothing else paged.
    for (int i = 0; i < 120; ++i)
        run.step(dt);
    EXPECT_EQ(run.getEvents(), expectedEvents(ids));
    EXPECT_EQ(wins, 1);
    EXPECT_LE(mostLoaded, 3u);
    EXPECT_LE(mostClosed, 1u);
    EXPECT_GE(enemies.size(), 4u);
    EXPECT_FALSE(fallen.empty()) << "no enemy was felled on the way";
    EXPECT_LT(lowestHealth, hero->getMaxHealth()) << "no enemy hit the player";

    run.endLevel();
    EXPECT_EQ(run.bodyCount(), run.bodiesBefore());
}

} // namespace
