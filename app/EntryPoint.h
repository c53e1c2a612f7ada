#pragma once

namespace Lumbra {

class Application;

// Runs an application the way the game program does: console, guarded run, the
// error box for an Ogre exception. Returns the process exit code (0, or 1 after
// an error).
class EntryPoint {
public:
    static int run(Application& application);
};

} // namespace Lumbra
