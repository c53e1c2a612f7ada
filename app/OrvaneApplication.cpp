#include "app/OrvaneApplication.h"

#include "ui/AwesomiumUI.h"
#include "ui/GamePages.h"

#include <OGRE/Bites/OgreWindowEventUtilities.h>

#include <utility>

namespace Orvane {

Application::Application(std::string startLevel)
    : Lumbra::BasicApplication("Orvane"), startLevel(std::move(startLevel))
{}

void Application::createScene()
{
    // The game's sound table and background music are registered here once sound exists.
    if (!startLevel.empty() && userInterface)
        userInterface->startSinglePlayerLevel(startLevel);
}

void Application::createUserInterface()
{
    Lumbra::BasicApplication::createUserInterface();
    userInterface =
        new Lumbra::AwesomiumUI(window, root, sceneManager, systemControl, camera, physicsScene);
    OgreBites::WindowEventUtilities::addWindowEventListener(window, userInterface);
    Lumbra::GamePages::registerAll(*userInterface);
}

} // namespace Orvane
