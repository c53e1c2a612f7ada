/*
 * Drives the area and dumb AI components through a real GameObject and checks where they move it
 * and what they announce. A test places an AI on a new owner, sets its speed and edges, and raises
 * frame events of a chosen length on that owner. The component answers by changing the owner's
 * position; the movement events it raises come back through hear and pile up in heard. Positions
 * are compared exactly, so the order of turning, nudging and stepping matters.
 */
#include "control/AreaAIComponent.h"
#include "core/CharacterChangedEvent.h"
#include "core/Delegate.h"
#include "core/Event.h"
#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "core/MovementEvent.h"
#include "level/DumbAIComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Lumbra::AreaAIComponent;
using Lumbra::DumbAIComponent;
using Lumbra::FrameEvent;
using Lumbra::GameObject;
using Lumbra::MovementEvent;

namespace {

// An owner at a position, fed frames of a given length; the movement events it hears.
class AIComponentTest : public testing::Test {
protected:
    // Each call replaces the owner, so a loop can start every case afresh, and an AI from an
    // earlier call should no longer be used. It does not empty heard; tests that compare events
    // clear it themselves.
    template <class AI>
    AI* place(AI* ai, double x, double y = 0.0)
    {
        owner = std::make_unique<GameObject>("walker");
        owner->changePosition(x, y, 0.0);
        owner->addGOC(ai);
        // The listener gets every event the owner raises, the frames included, so hear picks out
        // the movement types.
        owner->addEventListenerForAll(
            Lumbra::Delegate::fromMethod<AIComponentTest>(this, &AIComponentTest::hear));
        return ai;
    }

    void hear(Lumbra::Event* e)
    {
        const std::string type = e->getType();
        if (type == MovementEvent::WALK_LEFT || type == MovementEvent::WALK_RIGHT ||
            type == MovementEvent::ATTACK_BEGIN)
            heard.push_back(type);
    }

    void frame(double seconds)
    {
        owner->raise(new FrameEvent(FrameEvent::NEW_FRAME, seconds), true);
    }

    double x() const { return owner->getPosition().x; }

    std::unique_ptr<GameObject> owner;
    std::vector<std::string> heard;
};

TEST_F(AIComponentTest, ALongFrameMovesAsFarAsTheLongestStep)
{
    // At speed 100, half a second would be 50 units, but only 9 are covered: a frame counts for at
    // most 0.09 s. The short frame after it adds its full 1.
    auto* ai = place(new AreaAIComponent("ai"), 0);
    ai->setSpeedX(100);
    frame(0.5);
    EXPECT_DOUBLE_EQ(x(), 9.0);
    frame(0.01);
    EXPECT_DOUBLE_EQ(x(), 10.0);
}

TEST_F(AIComponentTest, TheEdgesTurnItBackAndAnOwnerOutsideHeadsBackIn)
{
    // A frame at speed 100 steps 1 unit, and a turn first nudges by 5 towards the inside: -1 + 5 +
    // 1 = 5 on the left, 1001 - 5 - 1 = 995 on the right. Being exactly on an edge is not yet
    // outside, and an owner already heading back in gets no nudge.
    struct Case {
        const char* what;
        double start;
        int speed;
        double after; // x after one frame of 0.01 s
        int speedAfter;
    };
    const Case cases[] = {
        {"on the left edge: no bounce", 0, -100, -1, -100},
        {"one past the left edge: nudged back and turned", -1, -100, 5, 100},
        {"one past the right edge: nudged back and turned", 1001, 100, 995, -100},
        {"far outside and heading back in: not turned again", -300, 100, -299, 100},
        {"far outside and heading away: turned once", 1500, 100, 1494, -100},
    };
    for (const Case& c : cases) {
        auto* ai = place(new AreaAIComponent("ai"), c.start);
        ai->setLeftX(0);
        ai->setRightX(1000);
        ai->setSpeedX(c.speed);
        frame(0.01);
        EXPECT_DOUBLE_EQ(x(), c.after) << c.what;
        EXPECT_EQ(ai->getSpeedX(), c.speedAfter) << c.what;
    }
}

TEST_F(AIComponentTest, AnObjectFarOutsideReachesItsAreaInsteadOfShaking)
{
    auto* ai = place(new AreaAIComponent("ai"), -500);
    ai->setLeftX(0);
    ai->setRightX(1000);
    ai->setSpeedX(-200);
    // Five seconds in all: the first frame turns it, then 200 a second bring it to about -500 + 5
    // + 1000 = 505, well between the edges. Turning again in every frame would keep it near -500.
    for (int i = 0; i < 300; ++i)
        frame(1.0 / 60.0);
    EXPECT_GT(x(), 0.0);
    EXPECT_LT(x(), 1000.0);
}

TEST_F(AIComponentTest, WithoutBoundsItMovesOnAndVerticallyItBouncesToo)
{
    auto* ai = place(new AreaAIComponent("platform"), 0, 100);
    ai->setSpeedX(50);
    ai->setSpeedY(-100);
    ai->setBottomY(99);
    ai->setTopY(300);
    frame(0.02); // 100 - 2 = 98: below
    frame(0.02); // turned: 98 + 5 + 2
    EXPECT_DOUBLE_EQ(owner->getPosition().y, 105.0);
    EXPECT_EQ(ai->getSpeedY(), 100);
    // Without a left or right edge, x gains 50 * 0.02 = 1 in each of the two frames.
    EXPECT_DOUBLE_EQ(x(), 2.0);
    EXPECT_DOUBLE_EQ(owner->getPosition().z, 0.0);
}

TEST_F(AIComponentTest, AfterItsOwnersDeathItNeitherMovesNorSpeaks)
{
    // The dumb AI is handled through a pointer to the area AI, so both kinds must keep the same
    // rule.
    for (bool dumb : {false, true}) {
        AreaAIComponent* ai =
            dumb ? place(new DumbAIComponent("ai"), 10) : place(new AreaAIComponent("ai"), 10);
        ai->setSpeedX(100);
        heard.clear();
        // The death is raised on the owner, not told to the AI, which has to pick it up from
        // there. Alive, it would move from 10 to 15 in the frame that follows.
        owner->raise(new Lumbra::CharacterChangedEvent(Lumbra::CharacterChangedEvent::DEATH), true);
        frame(0.05);
        EXPECT_DOUBLE_EQ(x(), 10.0) << (dumb ? "dumb" : "area");
        EXPECT_TRUE(heard.empty()) << (dumb ? "dumb" : "area");
        EXPECT_TRUE(ai->isDead());
    }
}

TEST_F(AIComponentTest, ADumbAISaysWhichWayItWalksFirstAndAtEveryTurn)
{
    // Each frame moves 6 units. The edge is tested before the step, so the frame that reaches 1002
    // does not turn yet; the next one does.
    auto* ai = place(new DumbAIComponent("enemy"), 990);
    ai->setLeftX(0);
    ai->setRightX(1000);
    ai->setSpeedX(600);
    heard.clear();
    frame(0.01); // first frame: announces, moves to 996
    frame(0.01); // 1002
    frame(0.01); // past the edge: turns
    // Two events from three frames: the second frame walks on in the same direction and stays
    // silent.
    EXPECT_EQ(heard,
              (std::vector<std::string>{MovementEvent::WALK_RIGHT, MovementEvent::WALK_LEFT}));
    EXPECT_EQ(ai->getSpeedX(), -600);
}

// No level runs (an editor stage, a menu): it patrols and never looks for a player.
TEST_F(AIComponentTest, ADumbAIWithoutALevelOnlyPatrols)
{
    auto* ai = place(new DumbAIComponent("enemy"), 100);
    ai->setLeftX(0);
    ai->setRightX(1000);
    ai->setSpeedX(-100);
    heard.clear();
    // Ten steps of 1 lead from 100 to 90, far from both edges, so the first frame's announcement
    // stays the only one.
    for (int i = 0; i < 10; ++i)
        frame(0.01);
    EXPECT_DOUBLE_EQ(x(), 90.0);
    EXPECT_EQ(heard, (std::vector<std::string>{MovementEvent::WALK_LEFT}));
}

} // namespace
