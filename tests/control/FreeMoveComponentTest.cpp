// The player's keys as the game delivers them: through the controller manager's dispatch, with
// the movement events heard on the owner, where physics, animation and sound listen.
#include "control/ControllerManager.h"
#include "control/FreeMoveComponent.h"
#include "control/InputActions.h"
#include "control/OISControllerManagerImp.h"

#include "app/Current.h"
#include "core/Character.h"
#include "core/ComponentFamily.h"
#include "core/Delegate.h"
#include "core/FrameEvent.h"
#include "core/MovementEvent.h"
#include "core/PositionChangedEvent.h"
#include "level/Level.h"
#include "tests/support/ScriptFixture.h"

#include <gmock/gmock.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Lumbra;

namespace {

class FreeMoveComponentTest : public testing::Test {
protected:
    FreeMoveComponentTest()
    {
        manager.imp = &imp;
        current->level = level.get();
        freshHero();
    }

    // A new hero at (0, 50) with a new component, nobody active and the keyboard free.
    void freshHero()
    {
        hero = std::make_unique<Character>("hero");
        hero->changePosition(0, 50, 0);
        move = new FreeMoveComponent("hero_move");
        hero->addGOC(move);
        hero->addEventListenerForAll(
            Delegate::fromMethod<FreeMoveComponentTest>(this, &FreeMoveComponentTest::heard));
        imp.setKeyboardBlocked(false);
        level->setActivePlayer(nullptr);
        events.clear();
        moves = 0;
    }

    // Movement events by their short name; position changes only counted.
    void heard(Event* e)
    {
        const std::string type = e->getType();
        if (type == PositionChangedEvent::POSITION_CHANGED) {
            ++moves;
            return;
        }
        const std::string prefix = "Lumbra::MovementEvent::";
        if (type.compare(0, prefix.size(), prefix) != 0)
            return;
        events.push_back(type.substr(prefix.size()));
        EXPECT_EQ(e->getSource(), move) << type;
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            hero->raise(new FrameEvent(FrameEvent::NEW_FRAME, 1.0 / 60), true);
    }

    // Runs space-separated steps: a number is that many frames of 1/60 s; "D+"/"D-" press and
    // release D (likewise A and W); "J" Space, "E" Enter, "M" and "R" the left and right mouse
    // buttons; "B+"/"B-" block and unblock the keyboard; "X" kills the hero; "H" makes the hero
    // the active player, "P" someone else.
    void play(const std::string& steps)
    {
        std::istringstream in(steps);
        for (std::string step; in >> step;) {
            if (std::isdigit(static_cast<unsigned char>(step[0])))
                frames(std::stoi(step));
            else if (step == "D+" || step == "A+" || step == "W+")
                imp.keyPressed(key(step[0]));
            else if (step == "D-" || step == "A-" || step == "W-")
                imp.keyReleased(key(step[0]));
            else if (step == "J")
                imp.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_SPACE, ' '));
            else if (step == "E")
                imp.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_RETURN, '\r'));
            else if (step == "M" || step == "R")
                imp.mousePressed(OIS::MouseEvent(nullptr, OIS::MouseState()),
                                 step == "M" ? OIS::MB_Left : OIS::MB_Right);
            else if (step == "B+" || step == "B-")
                imp.setKeyboardBlocked(step == "B+");
            else if (step == "X") {
                hero->setLives(1);
                hero->changeHealth(-hero->getHealth());
            } else if (step == "H" || step == "P")
                level->setActivePlayer(step == "H" ? hero.get() : &other);
            else
                ADD_FAILURE() << "unknown step " << step;
        }
    }

    static OIS::KeyEvent key(char name)
    {
        const OIS::KeyCode code = name == 'D' ? OIS::KC_D : name == 'A' ? OIS::KC_A : OIS::KC_W;
        return OIS::KeyEvent(nullptr, code, 0);
    }

    OISControllerManagerImp imp;
    ControllerManager manager;
    std::unique_ptr<Current> current = std::make_unique<Current>();
    std::unique_ptr<Level> level = std::make_unique<Level>("testLevel");
    GameObject other{"other"};
    std::unique_ptr<Character> hero;
    FreeMoveComponent* move = nullptr;
    std::vector<std::string> events;
    int moves = 0;
};

} // namespace

TEST_F(FreeMoveComponentTest, KeysAndButtonsWalkStopAndAttack)
{
    struct Case {
        const char* name;
        int speed;
        std::string steps;
        double x;
        std::vector<std::string> events;
        int moves; // position changes, one per frame walked
    };
    const Case cases[] = {
        {"holding D one second", 200, "D+ 60", 200, {"WALK_RIGHT"}, 60},
        {"A while D is held reverses", 200, "D+ 60 A+ 30", 100, {"WALK_RIGHT", "WALK_LEFT"}, 90},
        {"releasing A stops although D is down",
         200,
         "D+ 60 A+ 30 A- 60",
         100,
         {"WALK_RIGHT", "WALK_LEFT", "WALK_STOP"},
         90},
        {"a negative speed counts by its size",
         -120,
         "D+ 60 D- A+ 30",
         60,
         {"WALK_RIGHT", "WALK_STOP", "WALK_LEFT"},
         90},
        {"other keys and the right button do nothing", 200, "W+ 30 W- R 30", 0, {}, 0},
        {"Enter and the left button attack", 200, "E M", 0, {"ATTACK_BEGIN", "ATTACK_BEGIN"}, 0},
        {"a blocked keyboard leaves the mouse", 200, "B+ D+ J E 60 M", 0, {"ATTACK_BEGIN"}, 0},
        // The release is swallowed, so the walk must end by itself, once.
        {"blocking while walking stops",
         200,
         "D+ 30 B+ D- 30 B- 30",
         100,
         {"WALK_RIGHT", "WALK_STOP"},
         30},
        {"the dead do nothing", 200, "X D+ J E M 60", 0, {}, 0},
        // No stop event: it would turn the death animation into the idle one.
        {"dying while walking stops silently",
         200,
         "D+ 30 X 30 D- A+ M 30",
         100,
         {"WALK_RIGHT"},
         30},
        {"another player is active", 200, "P D+ J E M 60", 0, {}, 0},
        {"the active player walks until another is made active",
         200,
         "H D+ 30 P 30 D- A+ 30",
         100,
         {"WALK_RIGHT", "WALK_STOP"},
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshHero();
        move->setSpeedX(c.speed);
        play(c.steps);
        EXPECT_NEAR(hero->getPosition().x, c.x, 1e-6);
        EXPECT_EQ(hero->getPosition().y, 50);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(moves, c.moves);
    }
}

TEST_F(FreeMoveComponentTest, JumpsAreLimitedPerWindowFromTheFirstJump)
{
    struct Case {
        int maxJumps;
        int window;
        std::string steps;
        int jumps;
    };
    const Case cases[] = {
        {2, 70, "J J J", 2},
        {2, 70, "J J 70 J", 2},
        {2, 70, "J J 71 J J J", 4},
        {2, 70, "J 30 J 41 J", 3}, // the window runs from the first jump, not the last
        {2, 70, "30 J J 45 J", 2}, // nor from before it
        {2, 70, "J J 200 J J J 71 J", 5},
        {-1, 70, "J J J 1 J J", 5},
        {1, 3, "J 3 J 1 J", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        freshHero();
        move->setMaxNumberOfJumps(c.maxJumps);
        move->setJumpWindow(c.window);
        play(c.steps);
        EXPECT_EQ(events, std::vector<std::string>(c.jumps, "JUMP_START"));
    }
}

TEST_F(FreeMoveComponentTest, MovesOnlyTheObjectItBelongsTo)
{
    play("D+");
    GameObject mount("mount");
    mount.addGOC(move);
    frames(30);
    for (int i = 0; i < 30; ++i)
        mount.raise(new FrameEvent(FrameEvent::NEW_FRAME, 1.0 / 60), true);
    EXPECT_EQ(hero->getPosition().x, 0);
    EXPECT_NEAR(mount.getPosition().x, 100, 1e-6);

    // Deleted while owned: the mount's next frame must not reach it.
    delete move;
    mount.raise(new FrameEvent(FrameEvent::NEW_FRAME, 1.0 / 60), true);
    EXPECT_NEAR(mount.getPosition().x, 100, 1e-6);
}

// A player who walks with the arrow keys: movement follows the action table, not the keys.
TEST_F(FreeMoveComponentTest, WalksByTheKeysTheActionTableNames)
{
    struct Restore {
        ~Restore() { InputActions::current().reset(); }
    } restore;
    InputActions::current().bindKey(OIS::KC_RIGHT, InputActions::Action::WalkRight);
    InputActions::current().bindKey(OIS::KC_D, InputActions::Action::None);
    imp.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_D, 'd'));
    frames(30);
    EXPECT_EQ(hero->getPosition().x, 0);
    imp.keyPressed(OIS::KeyEvent(nullptr, OIS::KC_RIGHT, 0));
    frames(30);
    imp.keyReleased(OIS::KeyEvent(nullptr, OIS::KC_RIGHT, 0));
    frames(30);
    EXPECT_NEAR(hero->getPosition().x, 100, 1e-6);
    EXPECT_EQ(events, (std::vector<std::string>{"WALK_RIGHT", "WALK_STOP"}));
}

class FreeMoveScriptTest : public LumbraTest::ScriptFixture {};

TEST_F(FreeMoveScriptTest, ContentBuildsAndTunesTheComponent)
{
    writeObject("hero",
                "hero = {}\n"
                "function hero.make(id)\n"
                "  local c = Character(id)\n"
                "  local m = FreeMoveComponent(id .. '_move')\n"
                "  m:setSpeedX(150)\n"
                "  m:setMaxNumberOfJumps(2)\n"
                "  m:setJumpWindow(40)\n"
                "  c:addGOC(m)\n"
                "  return c\n"
                "end\n");
    EXPECT_THAT(start(), testing::Not(testing::HasSubstr("status="))); // content loads cleanly
    std::unique_ptr<GameObject> hero(objects().getGameObject("hero", "lvl"));
    ASSERT_NE(hero, nullptr);

    auto* move =
        dynamic_cast<FreeMoveComponent*>(hero->getComponent(ComponentFamily::KEYBOARD_CONTROLLER));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->getSpeedX(), 150);
    EXPECT_EQ(move->getMaxNumberOfJumps(), 2);
    EXPECT_EQ(move->getJumpWindow(), 40);
}
