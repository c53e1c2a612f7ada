#pragma once
#include <luabind/object_fwd.hpp>

namespace Lumbra {

// Hands an object that a script holds over to the engine. Lua owns what a
// script constructed and has not handed over yet; what it got from the engine
// it never owned, and there is nothing to release.
class LuaOwnership {
public:
    static void giveToEngine(const luabind::object& value);
};

} // namespace Lumbra
