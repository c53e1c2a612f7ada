// An enemy's AI in a streamed level: it turns toward and attacks the active player only while
// the player is in its patrol range and in its own block.
#include "LevelStage.h"

#include "app/Current.h"
#include "core/FrameEvent.h"
#include "core/MovementEvent.h"
#include "level/DumbAIComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lumbra::DumbAIComponent;
using Lumbra::MovementEvent;

namespace {

class DumbAIInLevelTest : public LumbraTest::LevelStage {
public:
    void hear(Lumbra::Event* e)
    {
        const std::string type = e->getType();
        if (type == MovementEvent::WALK_LEFT)
            heard.push_back("left");
        else if (type == MovementEvent::WALK_RIGHT)
            heard.push_back("right");
        else if (type == MovementEvent::ATTACK_BEGIN)
            heard.push_back("attack");
    }

    std::vector<std::string> heard;
};

TEST_F(DumbAIInLevelTest, ItTurnsAndAttacksOnlyForAPlayerInItsRangeAndItsBlock)
{
    makeLevel(3, Lumbra::Level::LEFT_TO_RIGHT);
    startPaging();
    Lumbra::Current::getSingleton().level = level.get();
    Lumbra::OgreLevelBlock* home = block('B');
    ASSERT_NE(home, nullptr);
    const double homeX = home->getPosition().x;

    auto* guard = new Lumbra::GameObject("guard");
    auto* ai = new DumbAIComponent("guard_ai");
    ai->setLeftX(-480);
    ai->setRightX(480);
    guard->addGOC(ai);
    home->addObject(guard);
    guard->addEventListenerForAll(
        Lumbra::Delegate::fromMethod<DumbAIInLevelTest>(this, &DumbAIInLevelTest::hear));

    struct Case {
        const char* what;
        double guardX;
        int speed;
        double playerX; // world
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"behind it, in range: it turns", 0, 100, homeX - 200, {"left"}},
        {"ahead of it: no turn", 0, 100, homeX + 200, {}},
        {"within its margin: no turn", 0, -100, homeX + 70, {}},
        {"in reach: an attack every frame", 0, 100, homeX + 20, {"attack"}},
        {"just out of reach", 0, 100, homeX - 25, {}},
        {"past its patrol range", 0, 100, homeX - 490, {}},
        // Relative to its own block the player would be in range and behind it.
        {"in the next block", 470, 100, homeX + 600, {}},
        {"in no loaded block", -470, -100, homeX - 700, {}},
    };
    Lumbra::GameObject* p = level->getActivePlayer();
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        guard->changePosition(c.guardX, 0, 0);
        ai->setSpeedX(c.speed);
        p->changePosition(c.playerX, 0, 0);
        // The first frame only announces the direction; the second looks for the player.
        guard->raise(new Lumbra::FrameEvent(Lumbra::FrameEvent::NEW_FRAME, 0.0), true);
        heard.clear();
        guard->changePosition(c.guardX, 0, 0);
        guard->raise(new Lumbra::FrameEvent(Lumbra::FrameEvent::NEW_FRAME, 0.0), true);
        EXPECT_EQ(heard, c.heard) << c.what;
    }
    testing::internal::GetCapturedStdout();
    Lumbra::Current::getSingleton().level = nullptr;
}

} // namespace
