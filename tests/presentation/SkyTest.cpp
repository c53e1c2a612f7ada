/*
 * Runs the sky inside a real Ogre scene and checks what it does to lights, ambient, fog and
 * rendered pixels. The fixture builds a stage without a sky, and most tests then add one through a
 * SkyFrameListener. Setting the time of day refreshes colours, ambient and managed fog at once,
 * while light directions need a rendered frame as well. Rendered frames also move the sky's clock
 * on. The last tests take the sky away in different ways and keep rendering, to show that nothing
 * still depends on it.
 */
#include "tests/support/RenderStage.h"

#include "presentation/SkyFrameListener.h"
#include "presentation/SkySystem.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreEntity.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreLight.h>
#include <OGRE/OgreManualObject.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreViewport.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using Lumbra::SkyFrameListener;
using Lumbra::SkySystem;

namespace {

constexpr double kStep = 1.0 / 64.0; // exact in float, as Ogre hands it on

// Rec. 709 weights, which add up to 1, so a grey of 0.3 has a luminance of 0.3 and thresholds read
// as grey levels.
float luminance(const Ogre::ColourValue& c)
{
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// A stage of the game's set-up without its sky, so each test brings the sky it looks at.
class SkyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here also skips the test body, but TearDown() still runs; it then resets two
        // empty pointers, which does nothing.
        if (!LumbraTest::RenderStage::haveDisplay()) {
            GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
        }
        LumbraTest::RenderStage::Settings settings;
        settings.width = 160;
        settings.height = 120;
        settings.sky = false;
        stage = std::make_unique<LumbraTest::RenderStage>(settings);
        scene = stage->getSceneManager();
    }

    void TearDown() override
    {
        // The listener was built on the stage's window and camera, so it has to go while they
        // still exist.
        listener.reset();
        stage.reset();
    }

    // The returned reference belongs to the listener and dangles once the listener is reset.
    SkySystem& startSky()
    {
        listener = std::make_unique<SkyFrameListener>(stage->getWindow(), stage->getCamera());
        return *listener->getSkySystem();
    }

    // Lights take their node's new direction when the scene graph updates, as it does in a frame.
    void showAt(SkySystem& sky, double hours)
    {
        sky.setTimeOfDay(hours);
        // A step of zero updates the scene graph without moving the clock off the hour just set.
        stage->renderFrame(0.0);
    }

    std::size_t count(const std::string& type) const
    {
        return scene->getMovableObjects(type).size();
    }

    std::unique_ptr<LumbraTest::RenderStage> stage;
    Ogre::SceneManager* scene = nullptr;
    std::unique_ptr<SkyFrameListener> listener;
};

} // namespace

TEST_F(SkyTest, ListenerStartsTheGameSkyAndLeavesTheFogAlone)
{
    const Ogre::ColourValue fog(0.3f, 0.2f, 0.1f);
    // Set before the sky starts, so that both its start-up and its frames get the chance to
    // disturb these values.
    scene->setFog(Ogre::FOG_LINEAR, fog, 0.001f, 500.0f, 4000.0f);
    SkySystem& sky = startSky();

    EXPECT_EQ(listener->getSceneManager(), scene);
    EXPECT_EQ(listener->getRenderWindow(), stage->getWindow());
    // Midnight of the 25th is 2454915.5, and ten hours more give 2454915 + 11/12. The tolerance of
    // 1e-8 days is just under a millisecond.
    EXPECT_NEAR(sky.getClock().getJulianDay(), 2454915.0 + 11.0 / 12.0, 1e-8); // 2009-03-25 10:00
    EXPECT_EQ(sky.getClock().getTimeScale(), 128.0);
    EXPECT_TRUE(sky.getManageAmbientLight());
    EXPECT_EQ(sky.getMinimumAmbientLight(), Ogre::ColourValue(0.1f, 0.1f, 0.1f, 1.0f));
    EXPECT_FALSE(sky.getManageSceneFog());
    EXPECT_EQ(scene->getAmbientLight(), sky.getAmbient()) << "lit before the first frame";

    for (int frame = 0; frame < 3; ++frame)
        stage->renderFrame(kStep);
    EXPECT_EQ(scene->getFogMode(), Ogre::FOG_LINEAR);
    EXPECT_EQ(scene->getFogColour(), fog);
    EXPECT_EQ(scene->getFogStart(), 500.0f);
    EXPECT_EQ(scene->getFogEnd(), 4000.0f);
}

TEST_F(SkyTest, ManagedFogTakesTheHorizonsColourAndKeepsItsDistances)
{
    scene->setFog(Ogre::FOG_LINEAR, Ogre::ColourValue::White, 0.001f, 500.0f, 4000.0f);
    SkySystem& sky = startSky();
    sky.setManageSceneFog(true);
    // No frame is rendered before the checks: the fog colour has to follow from setting the time
    // alone.
    sky.setTimeOfDay(18.0);

    EXPECT_EQ(scene->getFogColour(), sky.getHorizonColour());
    EXPECT_EQ(scene->getFogMode(), Ogre::FOG_LINEAR);
    EXPECT_EQ(scene->getFogStart(), 500.0f);
    EXPECT_EQ(scene->getFogEnd(), 4000.0f);
}

TEST_F(SkyTest, ClockRuns128TimesFasterThanTheFrames)
{
    SkySystem& sky = startSky();
    const double startDay = sky.getClock().getJulianDay();
    const int frames = 45;
    for (int frame = 0; frame < frames; ++frame)
        stage->renderFrame(kStep);

    // 45 frames of 1/64 s are 0.703125 s, which the scale of 128 turns into 90 s of sky time.
    EXPECT_DOUBLE_EQ(sky.getClock().getElapsedSeconds(), 128.0 * frames * kStep);
    // The difference is converted to seconds first, so the tolerance is a millisecond.
    EXPECT_NEAR((sky.getClock().getJulianDay() - startDay) * 86400.0, 128.0 * frames * kStep, 1e-3);
}

TEST_F(SkyTest, AmbientNeverFallsBelowTheMinimumAllDay)
{
    SkySystem& sky = startSky();
    // The game's minimum, and one above the night sky's own ambient in two channels.
    for (const Ogre::ColourValue minimum :
         {Ogre::ColourValue(0.1f, 0.1f, 0.1f), Ogre::ColourValue(0.6f, 0.05f, 0.35f)}) {
        // Takes effect in the checks below through setTimeOfDay(), which works out the ambient
        // light again.
        sky.setMinimumAmbientLight(minimum);
        for (int halfHour = 0; halfHour < 48; ++halfHour) {
            const double hours = halfHour / 2.0;
            SCOPED_TRACE(testing::Message() << "minimum " << minimum << " at " << hours << " h");
            sky.setTimeOfDay(hours);
            const Ogre::ColourValue ambient = scene->getAmbientLight();
            EXPECT_EQ(ambient, sky.getAmbient());
            // The floor holds for each channel by itself: with the second minimum, plenty of green
            // cannot make up for red below 0.6.
            EXPECT_GE(ambient.r, minimum.r);
            EXPECT_GE(ambient.g, minimum.g);
            EXPECT_GE(ambient.b, minimum.b);
        }
    }
}

TEST_F(SkyTest, SunCrossesTheSkyWithTheClock)
{
    SkySystem& sky = startSky();
    struct Case {
        double hours;
        bool up;
        int side; // sign of the sun's x: rises towards -x, sets towards +x
    };
    const Case cases[] = {{6.5, true, -1}, {10.0, true, -1}, {12.0, true, 0}, {15.0, true, 1},
                          {17.5, true, 1}, {19.5, false, 1}, {0.0, false, 0}, {4.5, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hours << " h");
        // Needs the frame in showAt(), since the light's derived direction is compared below.
        showAt(sky, c.hours);
        const Ogre::Vector3 towardsSun = sky.getSunDirection();
        EXPECT_EQ(towardsSun.y > 0.0f, c.up);
        // At noon and midnight the sun stands in the plane x = 0, where rounding decides the sign,
        // so closeness to zero is checked instead.
        if (c.side == 0)
            EXPECT_NEAR(towardsSun.x, 0.0f, 1e-5f);
        else
            EXPECT_EQ(towardsSun.x > 0.0f, c.side > 0);

        Ogre::Light* sun = sky.getSunLight();
        ASSERT_NE(sun, nullptr);
        if (c.up) {
            EXPECT_TRUE(sun->isVisible());
            EXPECT_GT(luminance(sun->getDiffuseColour()), 0.3f);
            // A light's direction runs from the sun to the scene, the opposite of
            // getSunDirection().
            EXPECT_TRUE(sun->getDerivedDirection().positionEquals(-towardsSun, 1e-4f))
                << sun->getDerivedDirection() << " from " << towardsSun;
            // Shines on the faces the game's camera sees from +z.
            EXPECT_LT(sun->getDerivedDirection().z, 0.0f);
        } else {
            EXPECT_FALSE(sun->isVisible());
        }
    }
    // The height at noon is the reference that the hours on both sides of it must stay below.
    sky.setTimeOfDay(12.0);
    const float noon = sky.getSunDirection().y;
    for (const double hours : {8.0, 11.0, 13.0, 16.0}) {
        showAt(sky, hours);
        EXPECT_LT(sky.getSunDirection().y, noon) << hours << " h";
    }
}

TEST_F(SkyTest, NightStaysReadableByMoonlightAndAmbient)
{
    SkySystem& sky = startSky();
    for (const double hours : {20.0, 22.0, 0.0, 2.0, 4.0}) {
        SCOPED_TRACE(testing::Message() << hours << " h");
        showAt(sky, hours);
        EXPECT_FALSE(sky.getSunLight()->isVisible());
        Ogre::Light* moon = sky.getMoonLight();
        // Stops the test here, as the pointer is dereferenced next.
        ASSERT_NE(moon, nullptr);
        EXPECT_TRUE(moon->isVisible());
        const Ogre::Vector3 direction = moon->getDerivedDirection();
        EXPECT_LT(direction.y, 0.0f) << "the moon is above the horizon";
        EXPECT_LT(direction.z, 0.0f) << "and lights the faces the camera sees";
        const float ambient = luminance(sky.getAmbient());
        EXPECT_GE(ambient, 0.15f);
        // Light on a face turned to +z: ambient plus the moon's diffuse times the cosine of the
        // angle, which is -direction.z for a unit vector. Ambient 0.2 and a moon of 0.4 at z =
        // -0.5 would give 0.4.
        EXPECT_GE(ambient + luminance(moon->getDiffuseColour()) * -direction.z, 0.3f);
    }
}

TEST_F(SkyTest, PropsAtMidnightKeepAThirdOfTheirDaylight)
{
    SkySystem& sky = startSky();
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
    node->attachObject(scene->createEntity("box.mesh"));
    Ogre::SceneNode* cameraNode = stage->getCamera()->getParentSceneNode();
    cameraNode->setPosition(0, 60, 220);
    cameraNode->setOrientation(Ogre::Quaternion::IDENTITY);
    cameraNode->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);

    // Mean luminance of the 20 by 20 pixels around the centre of the 160 by 120 picture, where the
    // box is. The captured step moves the clock about 2 s past the hour, too little to matter.
    const auto brightness = [&](double hours) {
        sky.setTimeOfDay(hours);
        const Ogre::Image image = stage->capture(kStep);
        float sum = 0.0f;
        int pixels = 0;
        for (std::size_t y = 50; y < 70; ++y)
            for (std::size_t x = 70; x < 90; ++x, ++pixels)
                sum += luminance(image.getColourAt(x, y, 0));
        return sum / float(pixels);
    };
    const float noon = brightness(12.0);
    const float midnight = brightness(0.0);
    // Keeps the ratio below meaningful: if noon were black, a nearly black midnight could pass as
    // a third of it.
    EXPECT_GT(noon, 0.25f);
    EXPECT_GT(midnight, noon / 3.0f);
    EXPECT_LT(midnight, noon) << "night is darker all the same";
}

TEST_F(SkyTest, SkyFillsTheViewBehindTheSceneWhereverTheCameraStands)
{
    startSky();
    Ogre::Viewport* viewport = stage->getWindow()->getViewport(0);
    // Pure magenta survives the trip through 8-bit channels exactly, so uncovered pixels can be
    // found by equality.
    viewport->setBackgroundColour(Ogre::ColourValue(1, 0, 1)); // shows wherever the sky is not
    Ogre::SceneNode* boxNode = scene->getRootSceneNode()->createChildSceneNode();
    boxNode->attachObject(scene->createEntity("box.mesh"));
    Ogre::Camera* camera = stage->getCamera();
    Ogre::SceneNode* cameraNode = camera->getParentSceneNode();

    struct Case {
        float x;
        float distance;
        float farClip; // 0: the stage's
    };
    // The game's nearest and farthest camera, and a short far clip a dome left behind would miss.
    const Case cases[] = {{0, 600, 0}, {3000, 4500, 0}, {-2000, 1000, 2500}};
    // Read before the loop, because the cases overwrite it and a farClip of 0 has to restore it.
    const float stageFarClip = camera->getFarClipDistance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera at x " << c.x << ", z " << c.distance);
        camera->setFarClipDistance(c.farClip > 0 ? c.farClip : stageFarClip);
        // A crate in the middle of the view, a fifth of its height whatever the distance.
        boxNode->setPosition(c.x, 0, 0);
        // Size grows with distance, 1.2 at 600 and 9 at 4500, so the crate covers the middle pixel
        // in each case.
        boxNode->setScale(Ogre::Vector3(c.distance / 500.0f));
        cameraNode->setPosition(c.x, 100, c.distance);
        // Clears the turn left by the previous case, so that lookAt() starts from the same
        // orientation each time.
        cameraNode->setOrientation(Ogre::Quaternion::IDENTITY);
        cameraNode->lookAt(Ogre::Vector3(c.x, 0, 0), Ogre::Node::TS_WORLD);

        const Ogre::Image image = stage->capture(kStep);
        int background = 0;
        for (std::size_t y = 0; y < image.getHeight(); ++y)
            for (std::size_t x = 0; x < image.getWidth(); ++x)
                background += image.getColourAt(x, y, 0) == Ogre::ColourValue(1, 0, 1) ? 1 : 0;
        EXPECT_EQ(background, 0);
        const Ogre::ColourValue middle = image.getColourAt(80, 60, 0);
        const Ogre::ColourValue corner = image.getColourAt(2, 2, 0);
        // Blue over red relies on daylight: the sky starts at 10:00 and the three captures move it
        // on by only some 6 s.
        EXPECT_GT(corner.b, corner.r) << "sky in the corner: " << corner;
        EXPECT_GT(middle.r, middle.b) << "the wooden crate, drawn over the sky: " << middle;
    }
}

TEST_F(SkyTest, SkyColoursFollowTheDay)
{
    SkySystem& sky = startSky();
    // Sets the clock as a side effect, so each call leaves the sky at the hour it was asked for.
    const auto zenithAt = [&](double hours) {
        sky.setTimeOfDay(hours);
        return luminance(sky.getZenithColour());
    };
    EXPECT_GT(zenithAt(12.0), zenithAt(6.0));
    EXPECT_GT(zenithAt(6.0), zenithAt(0.0));
    for (const double hours : {6.0, 18.0}) {
        sky.setTimeOfDay(hours);
        // Morning and evening horizons must have more red than blue; noon below must have it the
        // other way round.
        EXPECT_GT(sky.getHorizonColour().r, sky.getHorizonColour().b) << "warm at " << hours;
    }
    sky.setTimeOfDay(12.0);
    EXPECT_GT(sky.getHorizonColour().b, sky.getHorizonColour().r) << "blue at noon";
}

TEST_F(SkyTest, DestroyingTheListenerTakesTheSkyOutOfTheScene)
{
    // Counts are taken before the sky exists, so whatever the stage itself put in the scene does
    // not disturb the comparison.
    const std::size_t lights = count(Ogre::LightFactory::FACTORY_TYPE_NAME);
    const std::size_t manualObjects = count(Ogre::ManualObjectFactory::FACTORY_TYPE_NAME);
    const unsigned short rootChildren = scene->getRootSceneNode()->numChildren();

    SkySystem& sky = startSky();
    stage->renderFrame(kStep);
    // Without this, a sky that never created a light would pass the comparisons after the reset.
    ASSERT_GT(count(Ogre::LightFactory::FACTORY_TYPE_NAME), lights);
    // Copied while the light and its node still exist; after the reset only the name can be used
    // to look for the node.
    const std::string sunNodeName = sky.getSunLight()->getParentSceneNode()->getName();
    listener.reset();

    EXPECT_EQ(count(Ogre::LightFactory::FACTORY_TYPE_NAME), lights);
    EXPECT_EQ(count(Ogre::ManualObjectFactory::FACTORY_TYPE_NAME), manualObjects);
    EXPECT_EQ(scene->getRootSceneNode()->numChildren(), rootChildren);
    EXPECT_FALSE(scene->hasSceneNode(sunNodeName));
    for (int frame = 0; frame < 3; ++frame)
        stage->renderFrame(kStep); // nobody calls the sky that is gone
}

TEST_F(SkyTest, ShutDownSkyIsCalledNoMore)
{
    Ogre::Root* root = stage->getRoot();
    // Built without SkyFrameListener, so the test does the registering itself. As a local it is
    // destroyed at the end of the body, before TearDown() removes the stage it refers to.
    SkySystem sky(root, scene);
    // At a scale of 1 the elapsed time equals the frame step, and 1/64 is exact, so plain equality
    // works.
    sky.getClock().setTimeScale(1.0);
    root->addFrameListener(&sky);
    // The sky listens to the root and the window, and after shutdown() neither may reach it with
    // any effect.
    stage->getWindow()->addListener(&sky);
    stage->renderFrame(kStep);
    ASSERT_EQ(sky.getClock().getElapsedSeconds(), kStep);

    sky.shutdown();
    EXPECT_TRUE(sky.isShutDown());
    EXPECT_EQ(sky.getSunLight(), nullptr);
    for (int frame = 0; frame < 3; ++frame)
        stage->renderFrame(kStep);
    // Had the three later frames still counted, this would be 4/64 instead of 1/64.
    EXPECT_EQ(sky.getClock().getElapsedSeconds(), kStep);
    sky.shutdown(); // again: nothing to do
}

TEST_F(SkyTest, SceneClearedUnderTheSkyIsLeftAlone)
{
    startSky();
    // Destroys the sky's lights and nodes along with the rest, so pointers the sky took to them
    // earlier no longer lead to live objects.
    scene->clearScene();
    // Frames and the shutdown must neither crash nor destroy anything twice.
    for (int frame = 0; frame < 3; ++frame)
        stage->renderFrame(kStep);
    // Runs the sky's own clean-up after its objects have gone, and the frames that follow show
    // that the root and window can carry on.
    listener.reset();
    for (int frame = 0; frame < 3; ++frame)
        stage->renderFrame(kStep);
}
