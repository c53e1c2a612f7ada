#pragma once

struct lua_State;

namespace Lumbra {

// The control folder's script class: "FreeMoveComponent" (the player's keys).
class ControlBindings {
public:
    static void registerClasses(lua_State* state);
};

} // namespace Lumbra
