// The pager driven frame by frame over a level of five blocks of width 1000, from its start:
// A closed, B (1000 to 2000) and C (2000 to 3000) loaded, the player on B.
#include "LevelStage.h"

#include <OGRE/OgreFrameListener.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace Lumbra;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class LevelPagingTest : public LumbraTest::LevelStage {
protected:
    void SetUp() override
    {
        LevelStage::SetUp();
        if (IsSkipped())
            return;
        makeLevel(5, Level::LEFT_TO_RIGHT);
        startPaging();
        events.take();
    }

    // Runs n frames; returns what they printed.
    std::string frames(int n)
    {
        testing::internal::CaptureStdout();
        Ogre::FrameEvent event;
        event.timeSinceLastEvent = event.timeSinceLastFrame = 1.0f / 60.0f;
        for (int i = 0; i < n; ++i)
            pager->frameStarted(event);
        return testing::internal::GetCapturedStdout();
    }

    void moveTo(double x) { player->changePosition(x, 160, 0); }
};

} // namespace

TEST_F(LevelPagingTest, StepsIntoTheNewestBlockLoadOneAndCloseOneInTheSameFrame)
{
    const std::string notNewest =
        "OgreLevelPagingManager::frameStarted : nieuwe levelblock was niet de lastLoaded\n";
    struct Step {
        const char* what;
        double x;
        int frames;
        std::vector<std::string> events;
        char current;
        std::string output; // "*" for any
    };
    const Step steps[] = {
        // The first check finds where the player is, even in the newest block, and loads nothing.
        {"first check", 2500, 1, {}, 'C', ""},
        {"back into B, between checks", 1500, 24, {}, 'C', ""},
        {"check in B", 1500, 1, {}, 'B', "new currentblock field@B_ VS. field@C_\n" + notNewest},
        {"into C, between checks", 2500, 24, {}, 'B', ""},
        {"check in C",
         2500,
         1,
         {"BLOCK_LOADED field@D_", "BLOCK_BEFORE_UNLOAD field@A_", "BLOCK_CLOSED field@B_"},
         'C',
         "*"},
        {"stays in C", 2600, 25, {}, 'C', ""},
    };
    for (const Step& s : steps) {
        moveTo(s.x);
        const std::string out = frames(s.frames);
        EXPECT_EQ(events.take(), s.events) << s.what;
        EXPECT_EQ(pager->getCurrentBlock(), block(s.current)) << s.what;
        if (s.output != "*") {
            EXPECT_EQ(out, s.output) << s.what;
        }
    }
    EXPECT_EQ(level->getNumberOfLoadedBlocks(), 2);
}

TEST_F(LevelPagingTest, APlayerOnABoundaryDelaysTheNextCheckByTenFrames)
{
    frames(1);
    ASSERT_EQ(pager->getCurrentBlock(), block('B'));
    moveTo(2000); // between B and C: in neither
    pager->setFrameCounter(25);
    frames(1);
    EXPECT_EQ(pager->getFrameCounter(), OgreLevelPagingManager::AFTER_MISS + 1);
    EXPECT_TRUE(events.take().empty());

    moveTo(2500);
    frames(9);
    EXPECT_TRUE(events.take().empty());
    frames(1);
    EXPECT_THAT(events.take(),
                ElementsAre("BLOCK_LOADED field@D_", "BLOCK_BEFORE_UNLOAD field@A_",
                            "BLOCK_CLOSED field@B_"));
}

TEST_F(LevelPagingTest, TheCounterWrapsAfterACheckAtTwentyFiveThousand)
{
    struct Step {
        int counter;
        bool checks;
        int after;
    };
    const Step steps[] = {{24999, false, 25000}, {25000, true, 0}, {0, true, 1}, {1, false, 2}};
    bool first = true;
    for (const Step& s : steps) {
        // A level set anew forgets the current block: a check finds it again.
        pager->setLevel(level.get());
        if (first)
            pager->setFrameCounter(s.counter);
        first = false;
        ASSERT_EQ(pager->getFrameCounter(), s.counter);
        frames(1);
        EXPECT_EQ(pager->getCurrentBlock(), s.checks ? block('B') : nullptr) << s.counter;
        EXPECT_EQ(pager->getFrameCounter(), s.after) << s.counter;
    }
}

TEST_F(LevelPagingTest, TheWallBehindRisesOnlyOnceThePlayerIsWhollyPastItsEdge)
{
    // The player starts on the second block and walks into the third, the newest loaded: over
    // C's left edge (2000) or, backwards from E, over C's right edge (398000).
    struct Case {
        const char* what;
        int mode;
        double edge;
        int inward;
        char start, released, loaded; // the start block is the one closed
    };
    const Case cases[] = {{"left to right", Level::LEFT_TO_RIGHT, 2000, 1, 'B', 'A', 'D'},
                          {"right to left", Level::RIGHT_TO_LEFT, 398000, -1, 'D', 'E', 'B'}};
    const double depth = OgreLevelPagingManager::ENTER_DEPTH;
    for (const Case& c : cases) {
        makeLevel(5, c.mode);
        startPaging();
        moveTo(c.edge - c.inward * 500);
        frames(25);
        ASSERT_EQ(pager->getCurrentBlock(), block(c.start)) << c.what;
        events.take();

        // A capsule this close to the edge would lie across the wall.
        moveTo(c.edge + c.inward * (depth - 10));
        frames(25);
        EXPECT_TRUE(events.take().empty()) << c.what;
        EXPECT_EQ(pager->getCurrentBlock(), block(c.start)) << c.what;

        moveTo(c.edge + c.inward * (depth + 10));
        frames(25);
        EXPECT_THAT(events.take(),
                    ElementsAre("BLOCK_LOADED " + idOf(c.loaded),
                                "BLOCK_BEFORE_UNLOAD " + idOf(c.released),
                                "BLOCK_CLOSED " + idOf(c.start)))
            << c.what;
        EXPECT_EQ(pager->getCurrentBlock(), block('C')) << c.what;
    }
}
