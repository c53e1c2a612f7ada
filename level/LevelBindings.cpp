#include "level/LevelBindings.h"

#include "core/GameObject.h"
#include "level/Level.h"
#include "script/LiveCall.h"
#include "script/LuaOwnership.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include <string>

namespace Lumbra {

namespace {
// The level owns its players. Handed over once only: releasing a script's object a second time
// would cut the script's handle to it.
GameObject* takePlayer(const Level& level, const luabind::object& value)
{
    if (luabind::type(value) == LUA_TNIL)
        return nullptr;
    auto* player = luabind::object_cast<GameObject*>(value);
    LiveCheck::require(player);
    if (player && player != level.getPlayerObject1() && player != level.getPlayerObject2())
        LuaOwnership::giveToEngine(value);
    return player;
}

void setPlayerObject1(Level& level, const luabind::object& value)
{
    level.setPlayerObject1(takePlayer(level, value));
}

void setPlayerObject2(Level& level, const luabind::object& value)
{
    level.setPlayerObject2(takePlayer(level, value));
}
} // namespace

void LevelBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    module(state)[(class_<Level>("Level")
                       .def(constructor<std::string>())
                       .def("addBlock", &LiveCall<&Level::addBlock>::call)
                       .def("setPlayerObject1", &setPlayerObject1)
                       .def("getPlayerObject1", &LiveCall<&Level::getPlayerObject1>::call)
                       .def("setPlayerObject2", &setPlayerObject2)
                       .def("getPlayerObject2", &LiveCall<&Level::getPlayerObject2>::call))];
}

} // namespace Lumbra
