#pragma once

namespace Lumbra {

// The game's whole script interface: hands each folder's bindings to the Lua
// manager, in the order their classes build on each other. Call before the Lua
// manager is created.
class ScriptInterface {
public:
    static void install();
};

} // namespace Lumbra
