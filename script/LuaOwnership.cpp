#include "script/LuaOwnership.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include <stdexcept>

namespace Lumbra {

void LuaOwnership::giveToEngine(const luabind::object& value)
{
    lua_State* L = value.interpreter();
    if (!L)
        return;
    value.push(L);
    if (luabind::detail::object_rep* rep = luabind::detail::get_instance(L, -1)) {
        try {
            rep->release();
        } catch (const std::runtime_error&) {
            // A plain pointer from the engine: the engine owns it already.
        }
    }
    lua_pop(L, 1);
}

} // namespace Lumbra
