/*
 * Sets up what the game adds to the engine's application: the web pages, the flow that answers
 * them, the session that plays levels, and the sounds. createUserInterface builds the pages first,
 * then the flow around them, and then gives the pages a pointer back to the flow. createScene
 * fills the sound manager from a table and, if a start level was given and the flow exists by
 * then, begins that level at once.
 */
#include "app/OrvaneApplication.h"

#include "app/GameFlow.h"
#include "app/GameSession.h"
#include "app/SystemControlFrameListener.h"
#include "base/Config.h"
#include "presentation/SoundManager.h"
#include "ui/GamePages.h"
#include "ui/WebPageUI.h"

#include <OGRE/Bites/OgreWindowEventUtilities.h>

#include <utility>

namespace Orvane {

Application::Application(std::string startLevel)
    : Lumbra::BasicApplication("Orvane"), startLevel(std::move(startLevel))
{}

// Defined here, where GameFlow is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
Application::~Application() = default;

void Application::createScene()
{
    struct SoundFile {
        const char* name;
        const char* file;
        bool fullName; // the file name has its extension already
        bool loop;
    };
    static const SoundFile table[] = {
        {"Boing", "Boing", false, false},
        {"Woosh", "Woosh", false, false},
        {"Footstep", "Footstep2", false, true},
        {"Background1", "Background1", false, true},
        {"HitHard", "HitHard", false, false},
        {"Hurt", "Hurt", false, false},
        {"Dead", "Dead", false, false},
        {"Spell", "Spell", false, false},
        {"Pop", "Pop", false, false},
        {"CreatePlatform", "CreatePlatform", false, false},
        {"Force2", "Force", false, false},
        {"Force", "TheForce.wav", true, false},
        {"ForceField", "ForceField.wav", true, false},
        {"Mana", "Mana", false, false},
        {"Health", "Health2", false, false},
        {"Error", "Error", false, false},
        {"Spawn", "Spawn", false, false},
    };
    Lumbra::SoundManager& sounds = Lumbra::SoundManager::getSingleton();
    const Lumbra::Config& config = Lumbra::Config::getSingleton();
    const std::string directory = config.get("SOUND_DIRECTORY");
    const std::string extension = config.get("SOUND_FILEEXTENSION");
    // A name without its extension gets the configured one: "Footstep" loads directory +
    // "Footstep2" + extension. With fullName set nothing is added, so "Force" loads directory +
    // "TheForce.wav".
    for (const SoundFile& sound : table)
        sounds.addSound(sound.name,
                        directory + sound.file + (sound.fullName ? std::string() : extension),
                        sound.loop);
    sounds.playSound("Background1");
    sounds.setVolume("Background1", 0.5);
    // One shared footstep loop, heard only while someone walks.
    sounds.playSound("Footstep");
    sounds.setMute("Footstep", true);

    if (!startLevel.empty() && flow)
        flow->startSinglePlayerLevel(startLevel);
}

void Application::createUserInterface()
{
    Lumbra::BasicApplication::createUserInterface();
    // The quit callback copies the systemControl pointer as it is now; if that is null, quitting
    // from the pages does nothing.
    userInterface = new Lumbra::WebPageUI(
        window, root, sceneManager,
        [control = systemControl] {
            if (control)
                control->setQuit();
        },
        camera, physicsScene);
    // The flow keeps a reference to the pages, so they must exist first. It also takes ownership
    // of the new session.
    flow = std::make_unique<Lumbra::GameFlow>(
        *userInterface, root, sceneManager, window, camera, physicsScene,
        new Lumbra::GameSession(sceneManager, physicsScene, camera));
    userInterface->setFlow(flow.get());
    OgreBites::WindowEventUtilities::addWindowEventListener(window, userInterface);
    Lumbra::GamePages::registerAll(*userInterface);
}

} // namespace Orvane
