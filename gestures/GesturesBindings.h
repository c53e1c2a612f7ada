#pragma once

struct lua_State;

namespace Lumbra {

// The gesture folder's script classes: "SpellCast", which a spell's script is given, and
// "WorldPoint", a point of the playing field.
class GesturesBindings {
public:
    static void registerClasses(lua_State* state);
};

} // namespace Lumbra
