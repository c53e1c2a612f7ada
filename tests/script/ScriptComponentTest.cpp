/*
 * Script components are tested as the link between engine events and Lua functions. Lua content,
 * or the test itself, registers a function for an event type, the test raises movement events on
 * the object, and the effect is read back from Lua globals or captured error output. The later
 * tests cover the ends of a lifetime: a component removed from its object, and one that outlives
 * the script state.
 */
#include "tests/support/ScriptFixture.h"

#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "core/MovementEvent.h"
#include "script/LuaScriptComponent.h"

#include <gmock/gmock.h>
#include <luabind/luabind.hpp>

#include <memory>

using namespace Lumbra;
using testing::HasSubstr;

namespace {

// A game object file whose script component counts events into globals; order
// says whether listeners are added before or after the component is attached.
std::string counterObject(const std::string& name, bool listenBeforeAttach)
{
    // The content name also names the counter, so early counts in early_left. That global starts
    // as nil, which the "or 0" turns into a number on the first event.
    const std::string listen =
        "  s:addLuaEventListener('Lumbra::MovementEvent::WALK_LEFT', function() " + name +
        "_left = (" + name + "_left or 0) + 1 end)\n";
    return name +
        " = {}\n"
        "function " +
        name +
        ".make(id)\n"
        "  local o = GameObject(id)\n"
        "  local s = LuaScriptComponent(id .. '_script')\n" +
        (listenBeforeAttach ? listen + "  o:addGOC(s)\n" : "  o:addGOC(s)\n" + listen) +
        "  return o\n"
        "end\n";
}

class ScriptComponentTest : public LumbraTest::ScriptFixture {
protected:
    // The global must be unset or hold a whole number. An unset one reads as 0, and stoi stops at
    // the newline that print adds.
    int counter(const std::string& global)
    {
        std::string printed = lua("print(" + global + " or 0)");
        return std::stoi(printed);
    }
    void walkLeft(GameObject& o) { o.raise(new MovementEvent(MovementEvent::WALK_LEFT), true); }
};

} // namespace

TEST_F(ScriptComponentTest, ListenersAddedBeforeOrAfterAttachRunOncePerEvent)
{
    writeObject("early", counterObject("early", true));
    writeObject("late", counterObject("late", false));
    start();
    for (const char* name : {"early", "late"}) {
        std::unique_ptr<GameObject> o(objects().getGameObject(name, "lvl"));
        ASSERT_NE(o, nullptr);
        walkLeft(*o);
        walkLeft(*o);
        o->raise(new MovementEvent(MovementEvent::WALK_RIGHT), true); // not listened to
        // Two left events give 2. A listener registered both on adding and on attaching would give
        // 4, and one lost on attaching would give 0.
        EXPECT_EQ(counter(std::string(name) + "_left"), 2) << name;
    }
}

TEST_F(ScriptComponentTest, SameTypeTwiceOnAnAttachedComponentRunsTheNewerFunctionTwice)
{
    start();
    GameObject o("o");
    auto* s = new LuaScriptComponent("o_script");
    o.addGOC(s);
    lua("component = nil");
    lua_State* L = LuaManager::getSingleton().state;
    // The chunk leaves its function on top of the Lua stack, where from_stack picks it up at index
    // -1.
    luaL_dostring(L, "return function() calls = (calls or '') .. 'old ' end");
    luabind::object oldFn(luabind::from_stack(L, -1));
    luaL_dostring(L, "return function() calls = (calls or '') .. 'new ' end");
    luabind::object newFn(luabind::from_stack(L, -1));
    // The luabind objects hold their own references, so clearing the stack does not lose the two
    // functions.
    lua_settop(L, 0);
    s->addLuaEventListener(MovementEvent::WALK_LEFT, oldFn);
    s->addLuaEventListener(MovementEvent::WALK_LEFT, newFn);
    walkLeft(o);
    // The second call replaces the stored function but still adds a listener, so one event reaches
    // the new function twice.
    EXPECT_EQ(lua("print(calls)"), "new new \n");
}

TEST_F(ScriptComponentTest, ErrorInAListenerIsPrintedAndDeliveryGoesOn)
{
    // The listener text is split over two literals but forms one Lua line, the fifth, which the
    // expected message names.
    writeObject("faulty",
                "faulty = {}\n"
                "function faulty.make(id)\n"
                "  local o = GameObject(id)\n"
                "  local s = LuaScriptComponent(id .. '_script')\n"
                "  s:addLuaEventListener('Lumbra::MovementEvent::WALK_LEFT', function() error('bad "
                "listener') end)\n"
                "  o:addGOC(s)\n"
                "  return o\n"
                "end\n");
    start();
    std::unique_ptr<GameObject> o(objects().getGameObject("faulty", "lvl"));
    ASSERT_NE(o, nullptr);
    int after = 0;
    struct Counter {
        int* n;
        void on(Event*) { ++*n; }
    } c{&after};
    // A plain C++ listener, added after the script's, shows whether delivery continues past the
    // error.
    o->addEventListener(MovementEvent::WALK_LEFT, &c, &Counter::on);
    testing::internal::CaptureStderr();
    walkLeft(*o);
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                HasSubstr("status=1, objects/faulty.lua:5: bad listener\n"));
    EXPECT_EQ(after, 1);
    // c is destroyed before o, so it is taken off first and o keeps no pointer to it.
    o->removeEventListenersOf(&c);
}

TEST_F(ScriptComponentTest, DetachedComponentLeavesNoListenerBehind)
{
    writeObject("moving", counterObject("moving", true));
    start();
    std::unique_ptr<GameObject> o(objects().getGameObject("moving", "lvl"));
    ASSERT_NE(o, nullptr);
    const size_t before = o->getListenerCount(MovementEvent::WALK_LEFT);
    // The count is unsigned, so it must be at least 1 before 1 is subtracted below.
    ASSERT_GE(before, 1u);
    o->removeComponent("Lumbra::ScriptComponent");
    EXPECT_EQ(o->getListenerCount(MovementEvent::WALK_LEFT), before - 1);
    walkLeft(*o);
    EXPECT_EQ(counter("moving_left"), 0);
}

TEST_F(ScriptComponentTest, ComponentOutlivingTheScriptStateIsHarmless)
{
    writeObject("survivor", counterObject("survivor", true));
    start();
    std::unique_ptr<GameObject> o(objects().getGameObject("survivor", "lvl"));
    ASSERT_NE(o, nullptr);
    // The component still refers to a Lua function at this point, and both the event and the
    // destruction below have to cope without a state.
    delete LuaManager::getSingletonPtr();
    walkLeft(*o); // the state is gone: nothing runs, nothing crashes
    o.reset();
}
