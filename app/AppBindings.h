#pragma once

struct lua_State;

namespace Lumbra {

// The app folder's script names: "getCurrent" and its class "Current" (what the game is doing).
class AppBindings {
public:
    static void registerClasses(lua_State* state);
};

} // namespace Lumbra
