/*
 * Registers getCurrent and a member-less Current class with luabind, so scripts can hold the
 * object but not its fields.
 */
#include "app/AppBindings.h"

#include "app/Current.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

namespace Lumbra {

void AppBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    module(state)[(def("getCurrent", &getCurrent), class_<Current>("Current"))];
}

} // namespace Lumbra
