/*
 * Offers ReplicatingNetworkComponent to Lua as "NetworkComponent", built from one string; luabind
 * needs its base, GameObjectComponent, registered beforehand.
 */
#include "network/NetworkBindings.h"

#include "network/ReplicatingNetworkComponent.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

namespace Lumbra {

void NetworkBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    module(state)[class_<ReplicatingNetworkComponent, GameObjectComponent>("NetworkComponent")
                      .def(constructor<std::string>())];
}

} // namespace Lumbra
