// The script layer's own script classes.
#include "script/ScriptBindings.h"

#include "base/Config.h"
#include "script/LiveCall.h"
#include "script/LuaObjectFactoryImp.h"
#include "script/LuaScriptComponent.h"
#include "script/ObjectFactory.h"
#include "script/OgreFrameUpdateComponent.h"
#include "script/ScriptError.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <luabind/exception_handler.hpp>
#include <luabind/luabind.hpp>

#include <cstdio>
#include <string>

namespace Lumbra {

namespace {
// As Lua's own print: any number of values, each as tostring gives it, separated
// by tabs, then a line end; flushed, so lines interleave with the engine's.
int scriptPrint(lua_State* L)
{
    // Counted before tostring is pushed, so the arguments keep indexes 1 to count and tostring
    // sits just above them. For print("a", 2) the line becomes "a", a tab, "2" and a line end.
    const int count = lua_gettop(L);
    std::string line;
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= count; ++i) {
        // lua_call consumes the function it calls, so each round calls a copy; popping the result
        // brings tostring back to the top for the next.
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t length = 0;
        // Taking the length keeps zero bytes inside a string, which would otherwise end the text
        // early.
        const char* text = lua_tolstring(L, -1, &length);
        if (!text)
            return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1)
            line += '\t';
        line.append(text, length);
        lua_pop(L, 1);
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    return 0;
}

void raiseScriptError(lua_State* L, const ScriptError& e)
{
    // luabind raises the value left on top of the stack as the Lua error.
    lua_pushstring(L, e.what());
}

LuaObjectFactoryImp* getObjectFactory()
{
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    // Null without a factory, and also when its implementation is of another class.
    return factory ? dynamic_cast<LuaObjectFactoryImp*>(factory->imp) : nullptr;
}
} // namespace

void ScriptBindings::registerClasses(lua_State* state)
{
    lua_register(state, "print", &scriptPrint);
    // luabind's handlers are process-wide: one is enough for every state.
    static const bool handlerRegistered =
        (luabind::register_exception_handler<ScriptError>(&raiseScriptError), true);
    (void)handlerRegistered;

    using namespace luabind;
    // Config and LuaObjectFactoryImp get no constructor, so scripts reach the engine's objects
    // through the two get functions. luabind needs a base class registered before its derived
    // ones, so GameObjectComponent must already be in this state.
    module(state)[(
        def("getConfig", &getConfig), def("getObjectFactory", &getObjectFactory),
        class_<Config>("Config").def("define", &Config::define).def("get", &Config::get),
        class_<LuaObjectFactoryImp>("LuaObjectFactoryImp")
            .def("getGameObject", &LuaObjectFactoryImp::getGameObject),
        class_<LuaScriptComponent, GameObjectComponent>("LuaScriptComponent")
            .def(constructor<const std::string&>())
            .def("addLuaEventListener", &LiveCall<&LuaScriptComponent::addLuaEventListener>::call),
        class_<OgreFrameUpdateComponent, GameObjectComponent>("FrameUpdateComponent")
            .def(constructor<const std::string&>()))];
}

} // namespace Lumbra
