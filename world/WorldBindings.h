#pragma once

struct lua_State;

namespace Lumbra {

// The kinds of game object's script classes: "Pickup", "Construction", "Cube", "Trigger" and
// "Terrain".
class WorldBindings {
public:
    static void registerClasses(lua_State* state);
};

} // namespace Lumbra
