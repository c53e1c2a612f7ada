#pragma once

struct lua_State;

namespace Lumbra {

// The physics folder's script class: "PhysicsComponent" (a dynamic body).
class PhysicsBindings {
public:
    static void registerClasses(lua_State* state);
};

} // namespace Lumbra
