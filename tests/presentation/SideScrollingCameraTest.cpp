/*
 * Drives SideScrollingCamera frame by frame and checks where the camera node stands and looks. Key
 * and wheel events set a zoom velocity, and each frame() call then applies it while there is a
 * target. In follow mode the result is kept within a least and a greatest distance, averaged over
 * recent frames and shaken by a jolt; editor mode does without all three. The tests call frame()
 * directly, apart from the last, which lets Ogre's own loop do it. Destroying a followed object
 * must leave the controller with a null pointer.
 */
#include "tests/support/RenderTest.h"

#include "core/GameObject.h"
#include "presentation/SideScrollingCamera.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using Lumbra::GameObject;
using Lumbra::SideScrollingCamera;

namespace {

// The controller on the game's camera set-up: "PlayerCam" on "PlayerCamNode" at (0, 100, 1000).
class SideScrollingCameraTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        // The node belongs to the scene, so it stays valid while restart() replaces the
        // controller.
        node = scene->getSceneNode("PlayerCamNode");
        restart();
    }

    // A new controller, with the camera back where the application puts it.
    void restart()
    {
        // A fresh controller drops the histories, zoom and jolt of the previous case, which would
        // otherwise leak into the next one.
        camera = std::make_unique<SideScrollingCamera>();
        camera->ogreCamera = stage->getCamera();
        stage->aimGameCamera(0.0);
    }

    GameObject* object(double x, double y, double z)
    {
        // The current size of the list makes the name unique.
        objects.push_back(std::make_unique<GameObject>("object" + std::to_string(objects.size())));
        objects.back()->changePosition(x, y, z);
        return objects.back().get();
    }

    // Empties the slot but keeps it in the list, so the list never shrinks and names made by
    // object() do not repeat. Code that walks the list afterwards meets a null entry.
    void destroy(GameObject* gone)
    {
        for (auto& owned : objects) {
            if (owned.get() == gone)
                owned.reset();
        }
    }

    void press(OIS::KeyCode key) { camera->keyPressed(OIS::KeyEvent(nullptr, key, 0)); }
    void release(OIS::KeyCode key) { camera->keyReleased(OIS::KeyEvent(nullptr, key, 0)); }
    // Takes the wheel's absolute position, not a step. The controller works out the direction from
    // the position it saw last, so wheel(120) twice is one step forward and then none.
    void wheel(int position)
    {
        OIS::MouseState state;
        state.Z.abs = position;
        camera->mouseMoved(OIS::MouseEvent(nullptr, state));
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            camera->frame();
    }

    // The zoom velocity each of the next frames moves with.
    std::vector<int> velocitiesInEffect(int count)
    {
        std::vector<int> velocities;
        for (int i = 0; i < count; ++i) {
            // Read before frame(), because that call may end a wheel step and set the velocity to
            // zero.
            velocities.push_back(camera->zoomVelocity);
            camera->frame();
        }
        return velocities;
    }

    Ogre::Vector3 position() const { return node->getPosition(); }
    Ogre::Vector3 viewDirection() const
    {
        // An unrotated Ogre camera looks along negative z.
        return node->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    }

    void expectLookingAt(const Ogre::Vector3& point) const
    {
        const Ogre::Vector3 wanted = (point - position()).normalisedCopy();
        EXPECT_TRUE(viewDirection().positionEquals(wanted, 1e-4f))
            << viewDirection() << " != " << wanted;
        // The horizon stays level: the view's right axis has no vertical part.
        EXPECT_NEAR((node->getOrientation() * Ogre::Vector3::UNIT_X).y, 0.0f, 1e-4f);
    }

    std::unique_ptr<SideScrollingCamera> camera;
    Ogre::SceneNode* node = nullptr;
};

void expectVector(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    EXPECT_TRUE(actual.positionEquals(expected, 1e-3f)) << actual << " != " << expected;
}

// The parentheses matter: with braces the vector would hold the two numbers count and value
// instead of count copies of value.
std::vector<int> repeated(int value, int count)
{
    return std::vector<int>(std::size_t(count), value);
}

std::vector<int> joined(std::vector<int> first, const std::vector<int>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

TEST_F(SideScrollingCameraTest, ZoomKeysSetTheVelocityAndItsReleaseStopsIt)
{
    using Key = std::pair<bool, OIS::KeyCode>; // pressed, key
    struct Case {
        const char* name;
        int zoomSpeed;
        std::vector<Key> keys;
        int velocity;
        bool held;
    };
    // The key pressed last decides the direction, but releasing either zoom key stops the zoom
    // even while the other is still down. Keys other than W and S change nothing.
    const Case cases[] = {
        {"W comes closer", 200, {{true, OIS::KC_W}}, -200, true},
        {"S goes away", 200, {{true, OIS::KC_S}}, 200, true},
        {"the set speed", 50, {{true, OIS::KC_W}}, -50, true},
        {"S while W is held", 200, {{true, OIS::KC_W}, {true, OIS::KC_S}}, 200, true},
        {"W released while S is held",
         200,
         {{true, OIS::KC_W}, {true, OIS::KC_S}, {false, OIS::KC_W}},
         0,
         false},
        {"S released while W is held",
         200,
         {{true, OIS::KC_W}, {true, OIS::KC_S}, {false, OIS::KC_S}},
         0,
         false},
        {"other keys", 200, {{true, OIS::KC_W}, {true, OIS::KC_A}, {false, OIS::KC_A}}, -200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        camera->zoomSpeed = c.zoomSpeed;
        for (const auto& [pressed, key] : c.keys) {
            if (pressed)
                press(key);
            else
                release(key);
        }
        EXPECT_EQ(camera->zoomVelocity, c.velocity);
        EXPECT_EQ(camera->zoomKeyHeld, c.held);
    }
}

TEST_F(SideScrollingCameraTest, WheelForwardComesCloserAndWheelBackGoesAway)
{
    struct Case {
        const char* name;
        std::vector<int> positions;
        int velocity;
        int zoomFrames;
    };
    // Positions are absolute. "forward then back" ends at 0, which is 120 less than before, so the
    // velocity turns to 200. The single 0 equals the starting position and counts as no movement.
    const Case cases[] = {
        {"forward", {120}, -200, 0},
        {"back", {-120}, 200, 0},
        {"unmoved", {0}, 0, 7},
        {"forward twice", {120, 240}, -200, 0},
        {"forward then back", {120, 0}, 200, 0},
        {"forward then unmoved", {120, 120}, -200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // A starting value other than zero shows whether the wheel restarts the frame count: a
        // real step sets it to 0, an unmoved wheel leaves the 7.
        camera->zoomFrames = 7;
        for (int position : c.positions)
            wheel(position);
        EXPECT_EQ(camera->zoomVelocity, c.velocity);
        EXPECT_EQ(camera->zoomFrames, c.zoomFrames);
        EXPECT_EQ(camera->zoomKeyHeld, false);
        EXPECT_EQ(camera->lastWheel, c.positions.back());
    }
}

TEST_F(SideScrollingCameraTest, AWheelStepZoomsForTenFrames)
{
    camera->target = object(0, 0, 0);
    wheel(120);
    // Three frames beyond the ten show that the zoom stops by itself.
    EXPECT_EQ(velocitiesInEffect(13), joined(repeated(-200, 10), repeated(0, 3)));
}

TEST_F(SideScrollingCameraTest, AHeldKeyZoomsUntilItIsReleased)
{
    camera->target = object(0, 0, 0);
    press(OIS::KC_W);
    // Fifteen frames is longer than a wheel step lasts, so the ten-frame limit does not apply to a
    // held key.
    EXPECT_EQ(velocitiesInEffect(15), repeated(-200, 15));

    release(OIS::KC_W);
    EXPECT_EQ(velocitiesInEffect(3), repeated(0, 3));
}

TEST_F(SideScrollingCameraTest, WithoutATargetTheCameraStaysAndTheZoomWaits)
{
    const Ogre::Vector3 before = position();
    const Ogre::Quaternion facing = node->getOrientation();
    wheel(120);
    // Half a wheel step's worth of frames passes without a target. None of them is charged to the
    // step, as the full ten frames further down confirm.
    frames(5);
    EXPECT_EQ(position(), before);
    EXPECT_EQ(node->getOrientation(), facing);
    EXPECT_EQ(camera->zoomFrames, 0);
    EXPECT_TRUE(camera->positionHistory.empty());

    camera->target = object(0, 0, 0);
    EXPECT_EQ(velocitiesInEffect(12), joined(repeated(-200, 10), repeated(0, 2)));
}

TEST_F(SideScrollingCameraTest, TheFirstFollowFrameStandsAboveTheTargetAtTheBoundedDistance)
{
    struct Case {
        const char* name;
        Ogre::Vector3 target;
        float startZ;
        int zoomVelocity;
        float z;
    };
    // Worked through: 1000 - 200 = 800 is in range; 700 - 200 = 500 is raised to 600; 4400 + 200 =
    // 4600 is lowered to 4500. In the first case the target's own z of 20 does not shift the
    // camera, so the bounds apply to the camera's z itself.
    const Case cases[] = {
        {"at the camera's distance", {300, -40, 20}, 1000, 0, 1000},
        {"zooming closer", {-250, 60, 0}, 1000, -200, 800},
        {"zooming away", {0, 0, 0}, 1000, 200, 1200},
        {"the fraction dropped", {0, 0, 0}, 1000.75f, 0, 1000},
        {"no closer than the least distance", {0, 0, 0}, 700, -200, 600},
        {"no farther than the greatest distance", {0, 0, 0}, 4400, 200, 4500},
        {"a camera too close pushed out", {0, 0, 0}, 200, 0, 600},
        {"a camera too far pulled in", {0, 0, 0}, 6000, 0, 4500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Has to follow restart(), which puts the camera back at its usual place.
        node->setPosition(0, 100, c.startZ);
        camera->zoomVelocity = c.zoomVelocity;
        camera->target = object(c.target.x, c.target.y, c.target.z);
        frames(1);
        // The first frame has no earlier positions to average with, so the wanted position appears
        // at once.
        expectVector(position(), Ogre::Vector3(c.target.x, c.target.y + 100, c.z));
        expectLookingAt(c.target);
    }
}

TEST_F(SideScrollingCameraTest, AViewLeftTurnedAsideComesBackLevel)
{
    // Turned towards a point off to the side and below, as an editor may leave it.
    node->lookAt(Ogre::Vector3(-2000, -900, 200), Ogre::Node::TS_WORLD);
    camera->target = object(0, 0, 0);
    frames(1);
    expectLookingAt(Ogre::Vector3(0, 0, 0));
}

TEST_F(SideScrollingCameraTest, FollowingAveragesTheLastSixFrames)
{
    GameObject* player = object(0, 0, 0);
    camera->target = player;
    // Puts one entry at x = 0 into the history before the player jumps.
    frames(1);
    player->changePosition(600, 0, 0);

    // The x after each frame: the one frame at 0 weighs in until six frames at 600 push it out.
    for (float x : {300.0f, 400.0f, 450.0f, 480.0f, 500.0f, 600.0f, 600.0f}) {
        SCOPED_TRACE(x);
        frames(1);
        // One 0 and one 600 average to 300, one 0 and two 600s to 400, and so on up to 3000 / 6 =
        // 500. The sixth frame at 600 drops the 0, and the average reaches 600.
        EXPECT_FLOAT_EQ(position().x, x);
        EXPECT_EQ(camera->positionHistory.size(), camera->lookAtHistory.size());
        EXPECT_LE(camera->lookAtHistory.size(), 6u);
        // The point looked at is averaged in step with the position, so the view does not swing
        // sideways while the camera catches up.
        expectLookingAt(Ogre::Vector3(x, 0, 0));
    }
}

TEST_F(SideScrollingCameraTest, FollowingKeepsTheDistanceWithinItsBounds)
{
    struct Case {
        OIS::KeyCode key;
        float bound;
    };
    // W runs towards the least distance and S towards the greatest. Both bounds are checked in
    // every frame, not just at the end.
    for (const Case& c : {Case{OIS::KC_W, 600}, Case{OIS::KC_S, 4500}}) {
        SCOPED_TRACE(c.bound);
        restart();
        camera->target = object(0, 0, 0);
        press(c.key);
        // Slow, as each wanted z starts from the smoothed one.
        for (int i = 0; i < 200; ++i) {
            frames(1);
            EXPECT_GE(position().z, 600);
            EXPECT_LE(position().z, 4500);
        }
        EXPECT_FLOAT_EQ(position().z, c.bound);
    }
}

TEST_F(SideScrollingCameraTest, AJoltLiftsAndShakesTheViewUntilItsAmplitudeIsSpent)
{
    struct Case {
        const char* name;
        int amplitude;
        std::vector<int> offsets; // in the frames after it starts
    };
    // After two frames at 20 the offset changes every third frame, swinging between 25 and a lower
    // value that climbs from 21 to 24. It is gone after 30 frames, and the four zeros check that
    // it stays away.
    const Case cases[] = {
        {"a block closing", 20,
         joined({20, 20, 25, 25, 25, 21, 21, 21, 25, 25, 25, 22, 22, 22, 25,
                 25, 25, 23, 23, 23, 25, 25, 25, 24, 24, 24, 25, 25, 25, 25},
                repeated(0, 4))},
        {"no amplitude", 0, repeated(0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // A still target keeps the plain average at (0, 100, 1000) looking at the origin.
        camera->target = object(0, 0, 0);
        camera->shakeAmplitude = c.amplitude;
        camera->shakeOffset = 20;
        camera->shakeStep = -5;

        std::vector<int> offsets;
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            frames(1);
            // The camera stands 100 above the target, which is at height 0, so what remains is the
            // jolt's lift.
            offsets.push_back(int(position().y) - 100);
            // The view shifts without tilting.
            EXPECT_TRUE(viewDirection().positionEquals(
                Ogre::Vector3(0, -100, -1000).normalisedCopy(), 1e-4f))
                << "frame " << i + 1;
            // The jolt is vertical only and leaves the distance alone.
            EXPECT_FLOAT_EQ(position().z, 1000);
        }
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_EQ(camera->shakeAmplitude, 0);
    }
}

TEST_F(SideScrollingCameraTest, EditorModeHoldsASidewaysOffsetWithoutSmoothingOrJolt)
{
    // As the editor stage sets it up.
    node->setPosition(0, 100, 700);
    camera->editorMode = true;
    camera->editorOffsetX = 70;
    camera->target = object(100, 50, 0);
    camera->shakeAmplitude = 20;
    camera->shakeOffset = 20;
    camera->shakeStep = -5;

    frames(1);
    // x is the target's 100 plus the offset of 70, y the target's 50 plus 100, and z stays where
    // the node was put.
    expectVector(position(), Ogre::Vector3(170, 150, 700));
    // The point looked at is shifted by the same 70, so the view stays straight and the target
    // appears off centre.
    expectLookingAt(Ogre::Vector3(170, 50, 0));
    EXPECT_TRUE(camera->positionHistory.empty());
    EXPECT_TRUE(camera->lookAtHistory.empty());
    EXPECT_EQ(camera->shakeFrames, 0);
    // The jolt is neither played nor used up in editor mode.
    EXPECT_EQ(camera->shakeOffset, 20);

    // Unbounded: a held S goes past the follow mode's greatest distance.
    press(OIS::KC_S);
    for (int i = 1; i <= 30; ++i) {
        frames(1);
        // Every frame adds the full 200 with no averaging; after 30 frames z is 6700, well past
        // 4500.
        EXPECT_FLOAT_EQ(position().z, 700.0f + 200.0f * float(i)) << "frame " << i;
    }
    release(OIS::KC_S);
    frames(3);
    EXPECT_FLOAT_EQ(position().z, 6700);
    expectVector(position(), Ogre::Vector3(170, 150, 6700));
}

TEST_F(SideScrollingCameraTest, EditorModeZoomsAWheelStepForTenFrames)
{
    node->setPosition(0, 100, 700);
    camera->editorMode = true;
    camera->target = object(0, 0, 0);
    wheel(-120);
    frames(12);
    // Two of the twelve frames come after the step has ended and add nothing, so z ends at 2700.
    EXPECT_FLOAT_EQ(position().z, 700.0f + 10 * 200.0f);
}

TEST_F(SideScrollingCameraTest, ADestroyedTargetIsDroppedAndTheCameraStays)
{
    GameObject* player = object(300, 0, 0);
    camera->target = player;
    frames(1);
    const Ogre::Vector3 before = position();
    const Ogre::Quaternion facing = node->getOrientation();

    destroy(player);
    wheel(120);
    frames(2);
    // The test never clears the pointer itself, so the controller has to notice that its target is
    // gone.
    EXPECT_EQ(camera->target, nullptr);
    EXPECT_EQ(position(), before);
    EXPECT_EQ(node->getOrientation(), facing);
    // The wheel step has used none of its frames, as when there was no target from the start.
    EXPECT_EQ(camera->zoomFrames, 0);
}

TEST_F(SideScrollingCameraTest, ADestroyedSavedTargetIsDroppedWhileTheTargetIsFollowed)
{
    GameObject* player = object(0, 0, 0);
    GameObject* edited = object(500, 0, 0);
    camera->savedTarget = player;
    camera->target = edited;

    // The saved target is destroyed while another object is followed, so the loss must be noticed
    // although the camera is not using that object.
    destroy(player);
    frames(1);
    EXPECT_EQ(camera->savedTarget, nullptr);
    // Losing the saved target must not disturb the one being followed.
    EXPECT_EQ(camera->target, edited);
    EXPECT_FLOAT_EQ(position().x, 500);
}

TEST_F(SideScrollingCameraTest, OgresFrameLoopDrivesIt)
{
    camera->target = object(300, 0, 0);
    stage->getRoot()->addFrameListener(camera.get());
    stage->renderFrame(1.0 / 60.0);
    // Ogre keeps a plain pointer to the listener, so it has to be removed before the fixture
    // destroys the controller.
    stage->getRoot()->removeFrameListener(camera.get());
    // The same position as a direct frame() call would give, so the listener callback runs the
    // normal follow step.
    expectVector(position(), Ogre::Vector3(300, 100, 1000));
}
