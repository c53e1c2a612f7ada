#pragma once

struct lua_State;

namespace Lumbra {

// The presentation folder's script classes: "RendererComponent" and
// "CharacterAnimationComponent".
class PresentationBindings {
public:
    static void registerClasses(lua_State* state);
};

} // namespace Lumbra
