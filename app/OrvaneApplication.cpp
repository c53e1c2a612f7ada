#include "app/OrvaneApplication.h"

namespace Orvane {

void Application::createScene()
{
    // The game's sound table and background music are registered here once sound exists.
}

void Application::createUserInterface()
{
    Lumbra::BasicApplication::createUserInterface();
    // The menu pages and their callbacks are registered here once the HTML interface exists.
}

} // namespace Orvane
