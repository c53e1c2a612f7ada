#pragma once

struct lua_State;

namespace Lumbra {

// The object model's script classes: "GameObject", "GameObjectComponent" and the kinds of game
// object ("Character", "Pickup", "Construction", "Cube", "Trigger", "Terrain"). Registered
// first: every other folder's classes build on them.
class CoreBindings {
public:
    static void registerClasses(lua_State* state);
};

} // namespace Lumbra
