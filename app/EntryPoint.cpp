#include "app/EntryPoint.h"

#include "app/Application.h"
#include "base/HostSystem.h"

#include <OGRE/OgreException.h>

namespace Lumbra {

int EntryPoint::run(Application& application)
{
    HostSystem::openConsole();
    HostSystem::keepFreedMemory();
    HostSystem::installQuitSignals();
    try {
        HostSystem::showCursor();
        application.run();
        HostSystem::releaseConsole();
    } catch (const Ogre::Exception& e) {
        // What went wrong first (for content, the file and line); where it was
        // noticed after it, without the engine's source paths.
        HostSystem::showErrorBox("An exception has occured!",
                                 e.getDescription() + "\n\n(in " + e.getSource() + ")");
        return 1;
    } catch (const std::exception& e) {
        // Anything else that escapes start-up or the loop ends the game the same way.
        HostSystem::showErrorBox("An exception has occured!", e.what());
        return 1;
    }
    return 0;
}

} // namespace Lumbra
