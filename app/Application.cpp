/*
 * Runs each start-up hook once, resources first and singletons last, then returns.
 */
#include "app/Application.h"

namespace Lumbra {

void Application::run()
{
    setupResources();
    setupScene();
    createScene();
    createInput();
    createUserInterface();
    createSingletons();
}

} // namespace Lumbra
