/*
 * Runs the real application loop on content scripts and compares how often a script's frame
 * listener ran with the number of frames rendered. The fixture writes the configuration and object
 * files before app.run(), since start-up reads them. FrameApplication then calls onScene once,
 * where the objects are built, and onFrame at the start of each frame, until quitAfter is reached.
 * The script counts in the Lua global ticks, which luaNumber() reads after the loop.
 */
#include "tests/support/RunFolder.h"

#include "app/BasicApplication.h"
#include "app/SystemControlFrameListener.h"
#include "core/GameObject.h"
#include "script/LuaManager.h"
#include "script/LuaObjectFactoryImp.h"
#include "script/ObjectFactory.h"

#include <OGRE/OgreRoot.h>
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cstdlib>
#include <functional>
#include <memory>

using namespace Lumbra;

namespace {

// The real start-up with the saved render settings; runs a scene hook, then
// renders a fixed number of frames.
class FrameApplication : public BasicApplication, public Ogre::FrameListener {
public:
    FrameApplication() : BasicApplication("Test") {}

    bool configure() override { return configureFromSavedSettings(); }
    void createScene() override
    {
        root->addFrameListener(this);
        if (onScene)
            onScene();
    }
    bool frameStarted(const Ogre::FrameEvent&) override
    {
        // Counted before the hook runs, so the first frame is number 1.
        ++frames;
        if (onFrame)
            onFrame(frames);
        return true;
    }
    // Ends the loop itself, so its own frame-end count is exact.
    bool frameEnded(const Ogre::FrameEvent&) override
    {
        ++framesEnded;
        // With quitAfter at 6 this is true after frames 1 to 5 and false after the sixth, which
        // makes Ogre leave its loop.
        return frames < quitAfter;
    }

    int frames = 0;
    int framesEnded = 0;
    int quitAfter = 6;
    // Both hooks are optional, but have to be set before run().
    std::function<void()> onScene;
    std::function<void(int)> onFrame;
};

int luaNumber(const char* global)
{
    lua_State* L = LuaManager::getSingleton().state;
    lua_getglobal(L, global);
    // A global that was not set reads as 0, so a script that did not tick gives 0 and no error.
    const int value = static_cast<int>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return value;
}

class FrameUpdateTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        // Skipping in SetUp also keeps the test body from running.
        if (!display || !*display)
            GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
        run.copyOgreFiles();
        run.write("config.lua", LumbraTest::configScript());
        // The script gets its frame events through the FrameUpdateComponent on the same object,
        // which is why removing that component stops the count.
        run.write("objects/ticker.lua",
                  "ticker = {}\n"
                  "function ticker.make(id)\n"
                  "  local o = GameObject(id)\n"
                  "  local s = LuaScriptComponent(id .. '_script')\n"
                  "  s:addLuaEventListener('Lumbra::FrameEvent::NEW_FRAME', function() ticks = "
                  "(ticks or 0) + 1 end)\n"
                  "  o:addGOC(s)\n"
                  "  o:addGOC(FrameUpdateComponent(id .. '_frameListener'))\n"
                  "  return o\n"
                  "end\n");
        run.write("objects/broken.lua",
                  "broken = {}\nfunction broken.make(id) error('cannot build') end\n");
    }

    // Works only once start-up has created the factory, so it is called from onScene. The caller
    // owns the result.
    GameObject* build(const char* name)
    {
        auto* factory = static_cast<LuaObjectFactoryImp*>(ObjectFactory::getSingleton().imp);
        return factory->getGameObject(name, "testLevel");
    }

    LumbraTest::RunFolder run;
};

} // namespace

TEST_F(FrameUpdateTest, ContentObjectRunsItsScriptOncePerRenderedFrame)
{
    FrameApplication app;
    // Declared after app, so it is destroyed before app even if an assertion returns early.
    std::unique_ptr<GameObject> ticker;
    app.onScene = [&] {
        ticker.reset(build("ticker"));
        // A content file whose make fails is reported and the game keeps running.
        testing::internal::CaptureStderr();
        EXPECT_EQ(build("broken"), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "status=1, objects/broken.lua:2: cannot build\n");
    };
    app.run();
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(app.frames, app.quitAfter);
    EXPECT_EQ(luaNumber("ticks"), app.frames);
    ticker.reset();
}

TEST_F(FrameUpdateTest, DeletingTheComponentDuringAFrameStopsItsEventsAndRunsNoExtraFrameEnd)
{
    FrameApplication app;
    std::unique_ptr<GameObject> ticker;
    app.onScene = [&] { ticker.reset(build("ticker")); };
    app.onFrame = [&](int frame) {
        // Removes the component by its type name, not by its id, while Ogre is in the middle of
        // notifying its frame listeners.
        if (frame == 3)
            ticker->removeComponent("Lumbra::FrameUpdateComponent");
    };
    app.run();
    ASSERT_NE(ticker, nullptr);
    // Frames 1 and 2 ticked; frame 3 may tick before or after the removal, as
    // Ogre orders listeners; nothing after it.
    EXPECT_GE(luaNumber("ticks"), 2);
    EXPECT_LE(luaNumber("ticks"), 3);
    EXPECT_EQ(app.framesEnded, app.frames);
    ticker.reset();
}
