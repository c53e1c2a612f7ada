/*
 * Runs the whole application start-up against a real X display and checks its order, its results
 * and its failures. RecordingApplication overrides the start-up steps to note each one and then
 * mostly passes on to the base class; its flags, set before the run, choose a fault, a key press
 * or a resize. From createUserInterface on it is also a frame listener, which counts the frames
 * and asks for the end. The fixture gives each test a run folder, where the test writes config.lua
 * before it calls EntryPoint::run.
 */
#include "UserKeyPress.h"
#include "UserResize.h"
#include "tests/support/RunFolder.h"

#include "app/BasicApplication.h"
#include "app/Current.h"
#include "app/EntryPoint.h"
#include "app/SystemControlFrameListener.h"
#include "base/Config.h"
#include "control/ControllerManager.h"
#include "control/OISControllerManagerImp.h"
#include "control/OISKeyListener.h"
#include "physics/BulletScene.h"
#include "script/LuaManager.h"
#include "script/ObjectFactory.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreViewport.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Lumbra;
using testing::HasSubstr;

namespace {

// An empty DISPLAY counts as none, just like an unset one.
bool haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Runs the real start-up, with the saved render settings instead of the dialog,
// and quits after a few rendered frames.
class RecordingApplication : public BasicApplication, public Ogre::FrameListener {
public:
    RecordingApplication() : BasicApplication("Test") {}

    void setupResources() override
    {
        note("setupResources");
        BasicApplication::setupResources();
    }
    bool configure() override
    {
        note("configure");
        return configureFromSavedSettings();
    }
    void chooseSceneManager() override
    {
        note("chooseSceneManager");
        // Looked up before the base step runs, so the flag shows that an earlier step made the
        // manager.
        seenControllerManager = ControllerManager::getSingletonPtr() != nullptr;
        BasicApplication::chooseSceneManager();
    }
    void createCamera() override
    {
        note("createCamera");
        BasicApplication::createCamera();
    }
    void createViewports() override
    {
        note("createViewports");
        BasicApplication::createViewports();
    }
    void resourceHook() override { note("resourceHook"); }
    void loadResources() override
    {
        note("loadResources");
        BasicApplication::loadResources();
    }
    void createInput() override
    {
        note("createInput");
        // Without a display OIS cannot open the keyboard.
        if (breakInput)
            unsetenv("DISPLAY");
        BasicApplication::createInput();
    }
    void createSingletons() override
    {
        note("createSingletons");
        // Both must exist before this step; frameStarted later dereferences systemControl to end
        // the run.
        seenCurrentAndSystemControl = Current::getSingletonPtr() && systemControl;
        // An error box would wait for a click; from here on errors go to standard error only.
        if (hideDisplayForErrors)
            unsetenv("DISPLAY");
        BasicApplication::createSingletons();
    }
    void createUserInterface() override
    {
        note("createUserInterface");
        seenLuaManager = LuaManager::getSingletonPtr() != nullptr;
        BasicApplication::createUserInterface();
        // Ogre calls frameStarted from here on, so a start-up that ends before this line leaves
        // frames at 0.
        root->addFrameListener(this);
    }
    void createScene() override
    {
        note("createScene");
        // Made before the key is pressed, so that a recorder exists by the time the event is
        // handed out.
        keys = std::make_unique<KeyRecorder>();
        if (pressKeyBeforeFirstFrame)
            LumbraTest::pressKeyAsTheUserWould(window, "d");
    }

    // Notes presses and not releases, so one press and release of a key gives one entry.
    struct KeyRecorder : OISKeyListener {
        bool keyPressed(const OIS::KeyEvent& e) override
        {
            pressed.push_back(e.key);
            return true;
        }
        std::vector<OIS::KeyCode> pressed;
    };


    // Returning false would end Ogre's loop by itself; this returns true in every case, so the run
    // ends through systemControl, the way under test.
    bool frameStarted(const Ogre::FrameEvent&) override
    {
        // The count is raised first and starts at 1, so a resizeAt of 0 never matches.
        if (++frames == resizeAt)
            LumbraTest::resizeAsTheUserWould(window, 800, 400);
        // A resize run ends early, once the camera shows the new proportion: 800 / 400 is exactly
        // 2, so comparing with == works. The frame that asks for the resize cannot end the run
        // this way; if the change never arrives, quitAfter is the limit.
        if (frames == quitAfter ||
            (resizeAt && frames > resizeAt && ogreCamera->getAspectRatio() == 2))
            systemControl->setQuit();
        return true;
    }

    void note(const char* step) { steps.push_back(step); }

    std::vector<std::string> steps;
    int frames = 0;
    int quitAfter = 5;
    int resizeAt = 0; // 0: never
    bool hideDisplayForErrors = false;
    bool breakInput = false;
    bool seenControllerManager = false;
    bool seenCurrentAndSystemControl = false;
    bool seenLuaManager = false;
    bool pressKeyBeforeFirstFrame = false;
    // Null until createScene has run.
    std::unique_ptr<KeyRecorder> keys;
};

// Skips its tests without a display and otherwise prepares a folder with the Ogre files and an
// objects directory. Config.lua is left to each test, because one of them needs a broken one.
class StartupTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!haveDisplay())
            GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
        run.copyOgreFiles();
        run.mkdir("objects");
    }
    // Runs app, which may take DISPLAY away; it is back afterwards.
    static int runRestoringDisplay(RecordingApplication& app)
    {
        // The value is copied before the run, since the pointer from getenv need not survive
        // unsetenv. The destructor puts it back even if run throws. DISPLAY must be set on entry,
        // as a string cannot be built from null; SetUp has made sure of that.
        struct Restore {
            std::string value;
            ~Restore() { setenv("DISPLAY", value.c_str(), 1); }
        } restore{std::getenv("DISPLAY")};
        return EntryPoint::run(app);
    }

    LumbraTest::RunFolder run;
};

} // namespace

TEST_F(StartupTest, RunsTheSequenceRendersAndQuitsWhenAsked)
{
    run.write("config.lua", LumbraTest::configScript());
    RecordingApplication app;
    EXPECT_EQ(EntryPoint::run(app), 0);

    // The whole list is compared, so a step that is missing, repeated or out of order fails here.
    EXPECT_EQ(app.steps,
              (std::vector<std::string>{"setupResources", "configure", "chooseSceneManager",
                                        "createCamera", "createViewports", "resourceHook",
                                        "loadResources", "createInput", "createSingletons",
                                        "createUserInterface", "createScene"}));
    EXPECT_TRUE(app.seenControllerManager);
    EXPECT_TRUE(app.seenCurrentAndSystemControl);
    EXPECT_TRUE(app.seenLuaManager);
    // The frame that set quit is completed, then the loop ends.
    EXPECT_EQ(app.frames, app.quitAfter);
    EXPECT_TRUE(app.getSystemControl()->isQuit());

    // Everything from here on is read after the loop has ended, so the scene, the window and the
    // input must live as long as app does.
    Ogre::SceneManager* scene = app.getSceneManager();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getName(), "Default Scenemanager");
    Ogre::Camera* camera = scene->getCamera("PlayerCam");
    EXPECT_NEAR(camera->getNearClipDistance(), 5, 1e-6);
    EXPECT_EQ(camera->getDerivedPosition(), Ogre::Vector3(0, 100, 1000));
    Ogre::Viewport* viewport = app.getWindow()->getViewport(0);
    EXPECT_EQ(viewport->getCamera(), camera);
    // The cast keeps the division from being done in integers, where 800 by 600 would give 1
    // instead of 1.333; the tolerance covers the camera storing a float.
    EXPECT_NEAR(camera->getAspectRatio(),
                double(viewport->getActualWidth()) / viewport->getActualHeight(), 1e-5);

    // The physics scene was stepped by the frames, by no one else.
    ASSERT_NE(app.getPhysicsScene(), nullptr);
    EXPECT_EQ(app.getPhysicsScene()->getName(), "NxOgreScene");
    EXPECT_EQ(app.getPhysicsScene()->getGravity(), Ogre::Vector3(0, -980, 0));
    EXPECT_TRUE(app.getPhysicsScene()->hasFloor());

    // The cast is not checked at run time: it holds only while the OIS implementation is the one
    // installed.
    auto* input = static_cast<OISControllerManagerImp*>(ControllerManager::getSingleton().imp);
    ASSERT_NE(input->getMouse(), nullptr);
    // OIS keeps the absolute mouse position within this width and height, so they have to match
    // the window.
    EXPECT_EQ(input->getMouse()->getMouseState().width, int(app.getWindow()->getWidth()));
    EXPECT_EQ(input->getMouse()->getMouseState().height, int(app.getWindow()->getHeight()));
    EXPECT_EQ(Config::getSingleton().get("GAMEOBJECT_DIRECTORY"), "objects/");
}

// A key pressed while the game still loads (after its input opened, before the first frame)
// is not lost: a player holding the walking key through the load walks once play begins.
TEST_F(StartupTest, AKeyPressedBeforeTheFirstFrameReachesTheGame)
{
    run.write("config.lua", LumbraTest::configScript());
    RecordingApplication app;
    // createScene sends the key, when the input is already open but no frame has been drawn.
    app.pressKeyBeforeFirstFrame = true;
    EXPECT_EQ(EntryPoint::run(app), 0);
    // Stops here if createScene never ran, as the next line dereferences the recorder.
    ASSERT_NE(app.keys, nullptr);
    // Exactly one entry is expected: a lost press fails, and so does one delivered twice.
    EXPECT_EQ(app.keys->pressed, std::vector<OIS::KeyCode>{OIS::KC_D});
}

// The window's messages are pumped every frame: a resize reaches the camera.
TEST_F(StartupTest, ResizingTheWindowKeepsTheCameraInProportion)
{
    run.write("config.lua", LumbraTest::configScript());
    RecordingApplication app;
    app.resizeAt = 2;
    // The resize travels through the X server and may take an unknown number of frames, so the
    // limit is generous.
    app.quitAfter = 500;
    EXPECT_EQ(EntryPoint::run(app), 0);
    // Fewer than 500 frames means that the new proportion ended the run and not the limit.
    EXPECT_LT(app.frames, app.quitAfter) << "the resize never arrived";
    Ogre::Viewport* viewport = app.getWindow()->getViewport(0);
    EXPECT_EQ(viewport->getActualWidth(), 800);
    EXPECT_EQ(viewport->getActualHeight(), 400);
    EXPECT_FLOAT_EQ(app.getOgreCamera()->getAspectRatio(), 2.0f);
}

// What start-up made through OIS before the failure is released (the sanitizer
// build's leak check fails this test otherwise).
TEST_F(StartupTest, InputThatCannotOpenEndsStartUpWithCodeOne)
{
    run.write("config.lua", LumbraTest::configScript());
    RecordingApplication app;
    // DISPLAY is removed inside createInput, after the window has been made, so only the input
    // fails to open.
    app.breakInput = true;
    testing::internal::CaptureStderr();
    const int code = runRestoringDisplay(app);
    const std::string errors = testing::internal::GetCapturedStderr();
    // The failure has to come back as a return value; an exception leaving run would fail the test
    // before this line.
    EXPECT_EQ(code, 1);
    EXPECT_THAT(
        errors,
        HasSubstr("An exception has occured!\nThe keyboard and mouse could not be opened: "));
    // The input opens before the frame listener is added, so no frame may have been counted.
    EXPECT_EQ(app.frames, 0);
}

TEST_F(StartupTest, BrokenConfigurationEndsStartUpWithCodeOne)
{
    run.write("config.lua", "config = { make = 3 ");
    RecordingApplication app;
    app.hideDisplayForErrors = true;
    testing::internal::CaptureStderr();
    const int code = runRestoringDisplay(app);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    // Only fixed parts of the messages are matched; the parser's own wording after the line number
    // is left open.
    EXPECT_THAT(errors, HasSubstr("status=1, config.lua:1:"));
    EXPECT_THAT(errors, HasSubstr("An exception has occured!"));
    EXPECT_THAT(errors, HasSubstr("The configuration could not be loaded"));
    EXPECT_EQ(app.frames, 0);
    // A failed start must not leave its Lua manager behind, as another test in this process makes
    // its own.
    EXPECT_EQ(LuaManager::getSingletonPtr(), nullptr);
}
