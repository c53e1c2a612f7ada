#include "network/NetworkBindings.h"

#include "network/RaknetNetworkComponent.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

namespace Lumbra {

void NetworkBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    module(state)[class_<RaknetNetworkComponent, GameObjectComponent>("NetworkComponent")
                      .def(constructor<std::string>())];
}

} // namespace Lumbra
