#pragma once

struct lua_State;

namespace Lumbra {

// The level folder's script class: "Level".
class LevelBindings {
public:
    static void registerClasses(lua_State* state);
};

} // namespace Lumbra
