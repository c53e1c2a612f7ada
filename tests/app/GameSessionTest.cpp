// A game session started, ended and started again leaves nothing of the first run behind.
#include "app/GameSession.h"
#include "core/GameObjectCollection.h"
#include "level/OgreLevel.h"
#include "physics/BulletScene.h"
#include "presentation/SideScrollingCamera.h"
#include "tests/support/LevelRun.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// One snapshot of what a running level occupies; comparing it as a whole catches a leftover of
// whichever kind.
struct Counts {
    std::size_t nodes;
    std::size_t bodies;
    std::size_t objects;
    bool operator==(const Counts& o) const
    {
        return nodes == o.nodes && bodies == o.bodies && objects == o.objects;
    }
};

// GoogleTest prints through this operator when two snapshots differ, so a failure names the
// counts.
std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << c.nodes << " nodes, " << c.bodies << " bodies, " << c.objects << " objects";
}

// The objects are counted in the global collection, the nodes and bodies through the run.
Counts countsOf(LumbraTest::LevelRun& run)
{
    return {run.sceneNodeCount(), run.bodyCount(),
            Lumbra::GameObjectCollection::getSingleton().size()};
}

LumbraTest::LevelRun::Settings tutorial()
{
    LumbraTest::LevelRun::Settings settings;
    settings.level = "tutorial";
    settings.width = 160;
    settings.height = 120;
    return settings;
}

TEST(GameSessionTest, StartingAgainLeavesNothingOfTheRunBefore)
{
    if (!LumbraTest::RenderStage::haveDisplay())
        GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
    LumbraTest::LevelRun run(tutorial());
    // The reference is used again after endLevel, so the session has to outlive the level it ran.
    Lumbra::GameSession& session = *run.getSession();
    const Counts running = countsOf(run);
    EXPECT_EQ(run.getCamera()->target, run.getPlayer());

    run.endLevel();
    const Counts stopped = countsOf(run);
    EXPECT_EQ(stopped.bodies, run.bodiesBefore());
    EXPECT_EQ(stopped.objects, 0u);
    // The player is no longer in the collection, so a target still set would point at an object
    // that has gone.
    EXPECT_EQ(run.getCamera()->target, nullptr);
    EXPECT_FALSE(session.isRunning());

    // Two more rounds, each compared with the first run, so that leftovers adding up from start to
    // start show. The run's own start was number one, hence the + 2 in the messages.
    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(session.start("tutorial"));
        EXPECT_EQ(countsOf(run), running) << "start number " << again + 2;
        session.stop();
        EXPECT_EQ(countsOf(run), stopped) << "stop number " << again + 2;
    }
}

TEST(GameSessionTest, ALevelThatCannotBeBuiltLeavesTheSessionIdle)
{
    if (!LumbraTest::RenderStage::haveDisplay())
        GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
    LumbraTest::LevelRun run(tutorial());
    // The failed start is measured from an idle session, so the counts taken next are what it has
    // to return to.
    run.endLevel();
    const Counts stopped = countsOf(run);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(run.getSession()->start("nosuchlevel"));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("nosuchlevel"), std::string::npos) << printed;
    EXPECT_FALSE(run.getSession()->isRunning());
    // Whatever the failed start had made before it gave up must have been taken down again.
    EXPECT_EQ(countsOf(run), stopped);
}

} // namespace
