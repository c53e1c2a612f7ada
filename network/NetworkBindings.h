#pragma once

struct lua_State;

namespace Lumbra {

// The network folder's script class: "NetworkComponent".
class NetworkBindings {
public:
    static void registerClasses(lua_State* state);
};

} // namespace Lumbra
