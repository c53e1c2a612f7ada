/*
 * Drives a CharacterAnimationComponent on a real Ogre scene by raising events on its owner, then
 * reads the result back from the entity's animation states and the scene node's orientation. Most
 * tests follow one path: character() builds and attaches the component, send() raises a state
 * event, play() raises fixed-length frame events, and enabled(), animation() or yawDegrees()
 * inspect the outcome. Animation time moves only through play(), so a check placed straight after
 * send() sees what the event alone did. Looping animations and one-shots are tested against each
 * other, along with turning, content errors, late attachment and a change of owner.
 */
#include "FakePhysicsComponent.h"
#include "tests/support/RenderTest.h"
#include "tests/core/Listener.h"

#include "core/CharacterChangedEvent.h"
#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "core/MovementEvent.h"
#include "core/OrientationChangedEvent.h"
#include "core/PositionChangedEvent.h"
#include "presentation/CharacterAnimationComponent.h"

#include <OGRE/OgreAnimationState.h>
#include <OGRE/OgreEntity.h>
#include <OGRE/OgreSceneNode.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using Lumbra::CharacterAnimationComponent;
using Lumbra::CharacterChangedEvent;
using Lumbra::GameObject;
using Lumbra::MovementEvent;
using testing::HasSubstr;

namespace {

constexpr double kStep = 1.0 / 60.0;

class CharacterAnimationComponentTest : public RenderTest {
protected:
    // A character attached to the scene, as the level attaches its players.
    CharacterAnimationComponent* character(const std::string& objectId,
                                           const std::string& mesh = "player.mesh")
    {
        // The id ends in "_renderer", and the content error test searches the output for such ids,
        // for example "missing_renderer".
        auto* component = new CharacterAnimationComponent(objectId + "_renderer");
        component->setMesh(mesh);
        place(objectId, component);
        component->attachToScene(scene);
        return component;
    }

    static void send(CharacterAnimationComponent* c, const std::string& type)
    {
        // Death travels in a different event class from the rest. Any other type is wrapped in a
        // MovementEvent without a check, so a new non-movement event needs its own branch here.
        if (type == CharacterChangedEvent::DEATH) {
            c->getOwner()->raise(new CharacterChangedEvent(type), true);
        } else {
            c->getOwner()->raise(new MovementEvent(type), true);
        }
    }

    static void play(CharacterAnimationComponent* c, double seconds)
    {
        // The 0.5 rounds to the nearest whole frame, so a quotient just under an integer does not
        // lose one: 0.1 s gives 6 frames, 0.4 s gives 24, and kStep itself gives 1.
        for (int i = 0; i < int(seconds / kStep + 0.5); ++i) {
            c->getOwner()->raise(new Lumbra::FrameEvent(Lumbra::FrameEvent::NEW_FRAME, kStep),
                                 true);
        }
    }

    static Ogre::AnimationState* animation(CharacterAnimationComponent* c, const std::string& name)
    {
        return c->getEntity()->getAnimationState(name);
    }

    static std::set<std::string> enabled(CharacterAnimationComponent* c)
    {
        std::set<std::string> names;
        // Needs a mesh with animations: getAllAnimationStates() is null for one without, which is
        // why the content error test checks for null before calling this.
        for (const auto& entry : c->getEntity()->getAllAnimationStates()->getAnimationStates()) {
            if (entry.second->getEnabled()) {
                names.insert(entry.first);
            }
        }
        return names;
    }

    static float yawDegrees(CharacterAnimationComponent* c)
    {
        // Ogre returns the yaw between -180 and 180 degrees, so a model turned to 270 reads as
        // -90. Compare through expectYaw() rather than directly.
        return c->getSceneNode()->getOrientation().getYaw().valueDegrees();
    }
};

void expectYaw(float actual, float expected)
{
    // Same direction, whichever way the angle is written (270 is -90).
    float difference = std::fmod(actual - expected + 720.0f, 360.0f);
    // Takes the shorter way round the circle. An actual 359.995 against an expected 0 leaves
    // 359.995 after the fmod, and this line turns it into 0.005, which passes.
    difference = std::min(difference, 360.0f - difference);
    EXPECT_LT(difference, 0.01f) << actual << " is not " << expected;
}

} // namespace

TEST(CharacterAnimationStates, MapTheFiveDefaultsAndWhatTheContentDefines)
{
    // No mesh, owner or scene is given, so the state table has to work on a bare component.
    CharacterAnimationComponent c("wall_renderer");
    c.defineAnimationState("RISE", "Rise");
    c.defineAnimationState("IDLE", "Breathe"); // replaces the default

    // The IDLE row holds the replacement, so the default "Idle" is not covered here; the event
    // test below relies on it instead.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"WALK", "Walk"},     {"JUMP", "Jump"},   {"IDLE", "Breathe"},
        {"ATTACK", "Attack"}, {"DEATH", "Death"}, {"RISE", "Rise"},
        {"FLY", ""},          {"walk", ""},       {"", ""},
    };
    for (const auto& [state, animation] : expected) {
        EXPECT_EQ(c.getAnimationStateString(state), animation) << state;
    }
    EXPECT_EQ(c.getFamily(), "Lumbra::RendererComponent");
}

TEST_F(CharacterAnimationComponentTest, EachEventPlaysItsAnimation)
{
    // The event names are spelled out rather than taken from the constants. The DEATH row
    // therefore also depends on its literal matching CharacterChangedEvent::DEATH, or send() would
    // wrap it in a MovementEvent.
    struct Case {
        const char* event;
        const char* animation;
        bool loops;
    };
    const Case cases[] = {
        {"Lumbra::MovementEvent::WALK_RIGHT", "Walk", true},
        {"Lumbra::MovementEvent::WALK_LEFT", "Walk", true},
        {"Lumbra::MovementEvent::WALK_STOP", "Idle", true},
        {"Lumbra::MovementEvent::JUMP_START", "Jump", false},
        {"Lumbra::MovementEvent::JUMP_END", "Idle", true},
        {"Lumbra::MovementEvent::ATTACK_BEGIN", "Attack", false},
        {"Lumbra::CharacterChangedEvent::DEATH", "Death", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // A new character for each case keeps a loop started by one event from showing up in the
        // next. It also means WALK_STOP and JUMP_END are tried with no walk or jump before them,
        // and both must lead to Idle.
        CharacterAnimationComponent* player = character("player" + std::to_string(n++));
        send(player, c.event);
        // Six frames are short enough for the one-shots to be still running, so the same checks of
        // time, weight and loop flag fit every row.
        play(player, 0.1);

        EXPECT_EQ(enabled(player), std::set<std::string>{c.animation});
        Ogre::AnimationState* state = animation(player, c.animation);
        EXPECT_EQ(state->getLoop(), c.loops);
        EXPECT_FLOAT_EQ(state->getWeight(), 1.0f);
        EXPECT_NEAR(state->getTimePosition(), 0.1, 1e-4);
    }
}

TEST_F(CharacterAnimationComponentTest, WalkingAgainRestartsTheWalkFromTheStart)
{
    CharacterAnimationComponent* player = character("player");
    send(player, MovementEvent::WALK_RIGHT);
    play(player, 0.4);
    ASSERT_NEAR(animation(player, "Walk")->getTimePosition(), 0.4, 1e-4);

    // Repeating the event for a running loop rewinds it from 0.4 to 0 at once, before another
    // frame is played. A repeated attack behaves the other way round and carries on.
    send(player, MovementEvent::WALK_RIGHT);
    EXPECT_FLOAT_EQ(animation(player, "Walk")->getTimePosition(), 0.0f);
    EXPECT_TRUE(animation(player, "Walk")->getEnabled());
    play(player, 0.1);
    EXPECT_NEAR(animation(player, "Walk")->getTimePosition(), 0.1, 1e-4);
}

TEST_F(CharacterAnimationComponentTest, JumpFreezesTheWalkWhichResumesWhenTheJumpEnds)
{
    CharacterAnimationComponent* player = character("player");
    send(player, MovementEvent::WALK_RIGHT);
    play(player, 0.25);
    Ogre::AnimationState* walk = animation(player, "Walk");
    Ogre::AnimationState* jump = animation(player, "Jump");
    // The walk stands near 0.25 here. The later checks compare with this stored value, so any time
    // that leaks into the walk during the jump is noticed.
    const float frozenAt = walk->getTimePosition();

    send(player, MovementEvent::JUMP_START);
    play(player, 0.5); // half the jump
    EXPECT_EQ(enabled(player), std::set<std::string>{"Jump"});
    EXPECT_FLOAT_EQ(walk->getTimePosition(), frozenAt);
    EXPECT_NEAR(jump->getTimePosition(), 0.5, 1e-4);

    // On to the jump's last frame, the walk frozen all along...
    for (int frame = 0; frame < 60 && jump->getTimePosition() < jump->getLength(); ++frame) {
        // One frame at a time, because summed float steps may reach the end a frame earlier or
        // later than plain division suggests. About 30 frames remain after the first half second,
        // and the limit of 60 stops the loop if the jump never ends.
        play(player, kStep);
        EXPECT_FALSE(walk->getEnabled());
    }
    // Arriving at the last frame does not end the jump: the loop above still found the walk
    // disabled after that step. Only the next frame switches over.
    ASSERT_FLOAT_EQ(jump->getTimePosition(), jump->getLength());
    EXPECT_FLOAT_EQ(walk->getTimePosition(), frozenAt);
    play(player, kStep); // ...then the jump is over, and the walk already gets this frame

    // The jump is rewound and its weight dropped to 0, so it adds nothing to the pose and can
    // start afresh. The walk goes on from where it froze, about 0.25 + 0.0167 = 0.2667, instead of
    // starting again.
    EXPECT_EQ(enabled(player), std::set<std::string>{"Walk"});
    EXPECT_FLOAT_EQ(jump->getTimePosition(), 0.0f);
    EXPECT_FLOAT_EQ(jump->getWeight(), 0.0f);
    EXPECT_NEAR(walk->getTimePosition(), frozenAt + kStep, 1e-4);
    EXPECT_FLOAT_EQ(walk->getWeight(), 1.0f);

    send(player, MovementEvent::JUMP_START); // a jump that has ended can start again
    EXPECT_EQ(enabled(player), std::set<std::string>{"Jump"});
}

TEST_F(CharacterAnimationComponentTest, OneShotRunningDecidesWhenLoopsPlay)
{
    CharacterAnimationComponent* player = character("player");
    send(player, MovementEvent::ATTACK_BEGIN);
    play(player, 0.3);
    Ogre::AnimationState* attack = animation(player, "Attack");

    send(player, MovementEvent::ATTACK_BEGIN); // already swinging: not started over
    EXPECT_NEAR(attack->getTimePosition(), 0.3, 1e-4);

    send(player, MovementEvent::WALK_STOP); // stopping mid-swing: the idle waits for the swing
    EXPECT_EQ(enabled(player), std::set<std::string>{"Attack"});
    // Idle must stay at 0 for as long as the swing is enabled. The check comes before play(), so
    // the frame that ends the swing is not tested against 0; that frame already moves Idle by one
    // step, as the last expectation shows.
    for (int frame = 0; frame < 60 && enabled(player).count("Attack") == 1; ++frame) {
        EXPECT_FLOAT_EQ(animation(player, "Idle")->getTimePosition(), 0.0f);
        play(player, kStep);
    }
    EXPECT_EQ(enabled(player), std::set<std::string>{"Idle"});
    EXPECT_NEAR(animation(player, "Idle")->getTimePosition(), kStep, 1e-4);
}

TEST_F(CharacterAnimationComponentTest, OneShotsWithoutRevertHoldTheirLastFrame)
{
    struct Case {
        const char* object;
        const char* mesh;
        const char* animation;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*start)(CharacterAnimationComponent*);
    };
    const Case cases[] = {
        {"player", "player.mesh", "Death",
         [](CharacterAnimationComponent* c) { send(c, CharacterChangedEvent::DEATH); }},
        // The level raises its walls this way.
        {"wall", "wall.mesh", "Rise",
         [](CharacterAnimationComponent* c) {
             // The state must be defined before it is set; an undefined one is reported as a
             // content error and changes nothing.
             c->defineAnimationState("RISE", "Rise");
             c->setAnimationState("RISE", true, false, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        CharacterAnimationComponent* component = character(c.object, c.mesh);
        // Only the player starts with a running loop, so its death has a walk to stop. The wall
        // begins with nothing enabled.
        if (std::string(c.object) == "player") {
            send(component, MovementEvent::WALK_RIGHT);
            play(component, 0.3);
        }
        c.start(component);
        // No frame has been played yet, so the loop must already be off when the start call
        // returns.
        EXPECT_EQ(enabled(component), std::set<std::string>{c.animation}); // no loop left
        play(component, 3.0); // longer than any of them

        Ogre::AnimationState* held = animation(component, c.animation);
        EXPECT_EQ(enabled(component), std::set<std::string>{c.animation});
        // After 180 frames the one-shot is still enabled at full weight on its final pose. Had it
        // reverted as the jump does, it would be rewound with weight 0.
        EXPECT_FLOAT_EQ(held->getTimePosition(), held->getLength());
        EXPECT_FLOAT_EQ(held->getWeight(), 1.0f);
        if (std::string(c.object) == "player") {
            EXPECT_FLOAT_EQ(animation(component, "Walk")->getWeight(), 0.0f);
        }
    }
}

TEST_F(CharacterAnimationComponentTest, TurnsToFaceTheWayItWalks)
{
    using Step = std::pair<const char*, float>; // event, yaw afterwards
    struct Case {
        // Walking right gives this yaw and walking left gives it plus 180: 90 becomes 270, 0
        // becomes 180 and -90 becomes 90. The repeated steps catch a turn that is added to the
        // current facing, since a second WALK_LEFT from 270 would then end at 90.
        int faceRightYaw;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {90,
         {{"Lumbra::MovementEvent::WALK_RIGHT", 90.0f},
          {"Lumbra::MovementEvent::WALK_LEFT", 270.0f},
          {"Lumbra::MovementEvent::WALK_LEFT", 270.0f},
          {"Lumbra::MovementEvent::WALK_RIGHT", 90.0f},
          {"Lumbra::MovementEvent::WALK_STOP", 90.0f}}},
        {0,
         {{"Lumbra::MovementEvent::WALK_LEFT", 180.0f},
          {"Lumbra::MovementEvent::WALK_RIGHT", 0.0f},
          {"Lumbra::MovementEvent::WALK_RIGHT", 0.0f}}},
        {-90,
         {{"Lumbra::MovementEvent::WALK_RIGHT", 270.0f},
          {"Lumbra::MovementEvent::WALK_LEFT", 90.0f}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("face-right yaw " + std::to_string(c.faceRightYaw));
        CharacterAnimationComponent* player = character("player" + std::to_string(n++));
        player->setFaceRightYaw(c.faceRightYaw);
        for (const auto& [event, yaw] : c.steps) {
            SCOPED_TRACE(event);
            send(player, event);
            // The yaw is read without playing a frame, so the turn has to be complete when the
            // event returns.
            expectYaw(yawDegrees(player), yaw);
            // A pure turn about y: the model stays upright.
            EXPECT_TRUE(player->getSceneNode()->getOrientation().yAxis().positionEquals(
                Ogre::Vector3::UNIT_Y, 1e-4f));
        }
    }
}

TEST_F(CharacterAnimationComponentTest, ItsOwnTurnIsAnnouncedAndNotUndoneByThePhysics)
{
    CharacterAnimationComponent* player = character("player");
    // The actor still points the old way when the renderer turns.
    auto* physics = new FakePhysicsComponent("player_physics");
    // The fake reports the identity orientation, a yaw of 0. If the component took that over in
    // response to its own turn, the 180 expected below would be lost.
    player->getOwner()->addGOC(physics);

    std::vector<std::string> heard;
    LumbraTest::Listener listener("turn", heard);
    player->getOwner()->addEventListener(Lumbra::OrientationChangedEvent::ORIENTATION_CHANGED,
                                         &listener, &LumbraTest::Listener::onEvent);

    send(player, MovementEvent::WALK_LEFT);
    expectYaw(yawDegrees(player), 180.0f);
    // Exactly one announcement: a second would mean that the turn had set off another.
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(listener.lastSource, player);
    // The listener lives on this function's stack while the owner lives on in the fixture, so it
    // must be unregistered before it goes out of scope.
    player->getOwner()->removeEventListenersOf(&listener);
}

TEST_F(CharacterAnimationComponentTest, ContentErrorsReportOneLineAndChangeNothing)
{
    struct Case {
        const char* object;
        const char* mesh;
        void (*act)(CharacterAnimationComponent*);
        // Texts that must all appear in the single line of output. An undefined state has no
        // animation name to report, so the first case expects only the component, state and mesh.
        std::vector<std::string> mentioned;
    };
    const Case cases[] = {
        {"undefined",
         "player.mesh",
         [](CharacterAnimationComponent* c) { c->setAnimationState("FLY", true, true, true); },
         {"undefined_renderer", "\"FLY\"", "\"player.mesh\""}},
        {"missing",
         "player.mesh",
         [](CharacterAnimationComponent* c) {
             c->defineAnimationState("WALK", "Swim");
             send(c, MovementEvent::WALK_RIGHT); // would stop the idle loop first
         },
         {"missing_renderer", "\"WALK\"", "\"Swim\"", "\"player.mesh\""}},
        {"missingOneShot",
         "player.mesh",
         [](CharacterAnimationComponent* c) {
             c->defineAnimationState("ATTACK", "Smash");
             send(c, MovementEvent::ATTACK_BEGIN); // would freeze the idle loop
         },
         {"missingOneShot_renderer", "\"ATTACK\"", "\"Smash\""}},
        {"noSkeleton",
         "box.mesh",
         [](CharacterAnimationComponent* c) { c->setAnimationState("DEATH", true, false, false); },
         {"noSkeleton_renderer", "\"DEATH\"", "\"Death\"", "\"box.mesh\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        CharacterAnimationComponent* component = character(c.object, c.mesh);
        const bool animated = component->getEntity()->getAllAnimationStates() != nullptr;
        if (animated) {
            // Gives animated meshes a running loop that the failed request could disturb. box.mesh
            // has no animation states, so it skips both this and the check at the end.
            component->setAnimationState("IDLE", true, true, true);
            play(component, 0.2);
        }

        // Capturing starts only now, so output from the setup does not count towards the one
        // expected line.
        testing::internal::CaptureStdout();
        c.act(component);
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        for (const std::string& text : c.mentioned) {
            EXPECT_THAT(out, HasSubstr(text));
        }
        if (animated) {
            play(component, 0.1);
            EXPECT_EQ(enabled(component), std::set<std::string>{"Idle"});
            // 0.2 s before the error plus 0.1 s after it makes 0.3. A restarted loop would stand
            // at 0.1 and a frozen one at 0.2.
            EXPECT_NEAR(animation(component, "Idle")->getTimePosition(), 0.3, 1e-4);
        }
    }
}

TEST_F(CharacterAnimationComponentTest, UnattachedCharacterIgnoresEventsAndFrames)
{
    // Built by hand because character() would attach it to the scene.
    auto* ghost = new CharacterAnimationComponent("ghost_renderer");
    ghost->setMesh("player.mesh");
    place("ghost", ghost);

    testing::internal::CaptureStdout();
    for (const char* event :
         {"Lumbra::MovementEvent::WALK_RIGHT", "Lumbra::MovementEvent::JUMP_START",
          "Lumbra::CharacterChangedEvent::DEATH"}) {
        send(ghost, event);
    }
    play(ghost, 0.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // Attached later, it starts from a clean slate.
    ghost->attachToScene(scene);
    send(ghost, MovementEvent::WALK_RIGHT);
    play(ghost, 0.1);
    // The earlier JUMP_START and DEATH must not be remembered: a jump or death carried over from
    // before would keep the walk from being the only enabled animation.
    EXPECT_EQ(enabled(ghost), std::set<std::string>{"Walk"});
}

TEST_F(CharacterAnimationComponentTest, ListensOnlyToItsCurrentOwner)
{
    CharacterAnimationComponent* player = character("player");
    // Stored before the move, since getOwner() returns the second object afterwards.
    GameObject* first = player->getOwner();
    objects.push_back(std::make_unique<GameObject>("second"));
    GameObject* second = objects.back().get();
    second->addGOC(player);

    for (const std::string& type :
         {MovementEvent::WALK_RIGHT, MovementEvent::WALK_LEFT, MovementEvent::WALK_STOP,
          MovementEvent::JUMP_START, MovementEvent::JUMP_END, MovementEvent::ATTACK_BEGIN,
          Lumbra::FrameEvent::NEW_FRAME, CharacterChangedEvent::DEATH,
          Lumbra::PositionChangedEvent::POSITION_CHANGED,
          Lumbra::OrientationChangedEvent::ORIENTATION_CHANGED}) {
        // Zero on the old owner shows that every listed listener was removed. Exactly one on the
        // new owner shows that none was registered twice, which would handle an event two times.
        EXPECT_EQ(first->getListenerCount(type), 0u) << type;
        EXPECT_EQ(second->getListenerCount(type), 1u) << type;
    }
    // Raised directly on the old owner, because send() goes through getOwner() and would reach the
    // new one.
    first->raise(new MovementEvent(MovementEvent::WALK_RIGHT), true);
    EXPECT_TRUE(enabled(player).empty());
    send(player, MovementEvent::WALK_RIGHT);
    EXPECT_EQ(enabled(player), std::set<std::string>{"Walk"});
}
