#include "app/OrvaneApplication.h"

#include "app/Config.h"
#include "app/GameSession.h"

#include <utility>

namespace Orvane {

Application::Application(std::string startLevel)
    : Lumbra::BasicApplication("Orvane"), startLevel(std::move(startLevel))
{}

Application::~Application()
{
    delete session;
    session = nullptr;
}

void Application::createScene()
{
    // The game's sound table and background music are registered here once sound exists.

    // Until the menus exist, the game starts straight into a level.
    std::string level = startLevel;
    if (level.empty() && Lumbra::Config::getSingletonPtr())
        level = Lumbra::Config::getSingleton().get("START_LEVEL");
    if (level.empty())
        level = "level1";
    session = new Lumbra::GameSession(sceneManager, physicsScene, camera);
    session->start(level);
}

void Application::createUserInterface()
{
    Lumbra::BasicApplication::createUserInterface();
    // The menu pages and their callbacks are registered here once the HTML interface exists.
}

} // namespace Orvane
