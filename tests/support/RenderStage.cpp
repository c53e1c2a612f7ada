/*
 * Brings up Ogre with one window, the game's camera and optionally its sky, then renders frames on
 * request and reads them back. The constructor runs start, which ends by registering the stage as
 * a frame listener. capture leaves a pointer to its image in pendingCapture and renders a frame;
 * Ogre calls frameRenderingQueued during that frame, which fills the image and clears the pointer
 * to report success. The destructor takes things down in reverse, because the sky, window, scene
 * and camera all depend on the root.
 */
#include "tests/support/RenderStage.h"

#include "tests/support/PngFile.h"

#include "presentation/SkyFrameListener.h"
#include "presentation/SkySystem.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneManagerEnumerator.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreViewport.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#ifndef TARVOK_PLUGINS_CFG
#error "TARVOK_PLUGINS_CFG must name the game's plugins.cfg"
#endif
#ifndef TARVOK_MEDIA_DIR
#error "TARVOK_MEDIA_DIR must name the generated media folder"
#endif

namespace LumbraTest {

namespace {

const char* const kRenderSystem = "OpenGL Rendering Subsystem";
const Ogre::ColourValue kSky(0.58f, 0.72f, 0.86f);

} // namespace

RenderStage::RenderStage() : RenderStage(Settings()) {}

RenderStage::RenderStage(const Settings& settings)
{
    // When start throws, the destructor does not run; the members made so far go in reverse order
    // of declaration, so sky, root and logManager must stay declared in the opposite order.
    try {
        start(settings);
    } catch (const Ogre::Exception& e) {
        // Only its own strings: the file and type texts point into the plug-in that threw it,
        // which may be unloaded already (a render system that cannot open the display fails
        // inside Root's constructor).
        throw std::runtime_error("Ogre could not start: " + e.getSource() + ": " +
                                 e.getDescription());
    }
}

void RenderStage::start(const Settings& settings)
{
    std::srand(settings.seed);

    // Made before Root, which would otherwise create a log manager of its own. When quiet, file
    // output is suppressed and the name is only a label.
    logManager = std::make_unique<Ogre::LogManager>();
    const bool quiet = settings.logFile.empty();
    logManager->createLog(quiet ? "render-stage.log" : settings.logFile, true, false, quiet);

    const std::string plugins =
        settings.pluginsFile.empty() ? TARVOK_PLUGINS_CFG : settings.pluginsFile;
    // The empty names mean no saved configuration and no log file, so the render system is chosen
    // in code below.
    root = std::make_unique<Ogre::Root>(plugins, "", "");
    Ogre::RenderSystem* gl = root->getRenderSystemByName(kRenderSystem);
    if (gl == nullptr) {
        throw std::runtime_error("RenderSystem_GL is not loaded by " + plugins);
    }
    gl->setConfigOption("Full Screen", "No");
    root->setRenderSystem(gl);
    // Needs the render system to be set already. False means no automatic window, so that the one
    // below gets the size from the settings.
    root->initialise(false);

    Ogre::NameValuePairList params;
    params["vsync"] = "false";
    window = root->createRenderWindow("Tarvok render stage", unsigned(settings.width),
                                      unsigned(settings.height), false, &params);

    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
    resources.addResourceLocation(settings.mediaDirectory.empty() ? TARVOK_MEDIA_DIR
                                                                  : settings.mediaDirectory,
                                  "FileSystem", Ogre::RGN_DEFAULT);
    for (const std::string& location : settings.moreResourceLocations)
        resources.addResourceLocation(location, "FileSystem", Ogre::RGN_DEFAULT);
    // The characters' ragdolls, as the game's resource configuration has them.
    const std::string bones = std::string(TARVOK_MEDIA_DIR) + "/../bones";
    // Looked up beside the build's media even when settings name another media directory; without
    // the folder there is no "Bones" group.
    if (std::filesystem::is_directory(bones))
        resources.addResourceLocation(bones, "FileSystem", "Bones");
    // Comes after the window, as loading may need its GL context, and after all locations are
    // added, so that their scripts are parsed.
    resources.initialiseAllResourceGroups();

    sceneManager = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME,
                                            "Default Scenemanager");
    camera = sceneManager->createCamera("PlayerCam");
    cameraNode = sceneManager->getRootSceneNode()->createChildSceneNode("PlayerCamNode");
    cameraNode->attachObject(camera);
    camera->setNearClipDistance(5);
    aimGameCamera(0.0);
    Ogre::Viewport* viewport = window->addViewport(camera, 0, 0, 0, 1, 1);
    viewport->setBackgroundColour(kSky);
    camera->setAspectRatio(Ogre::Real(viewport->getActualWidth()) /
                           Ogre::Real(viewport->getActualHeight()));

    if (settings.sky) {
        sky = std::make_unique<Lumbra::SkyFrameListener>(window, camera);
        // Held at the game's start time: however many frames a picture takes, it shows 10:00.
        sky->getSkySystem()->getClock().setTimeScale(0.0);
    }

    // Ogre keeps a plain pointer, which the destructor has to remove before the stage goes.
    root->addFrameListener(this);
}

RenderStage::~RenderStage()
{
    // The sky goes while its window and camera still exist. Root owns those, and the log manager
    // outlasts it because Root still logs while shutting down.
    sky.reset();
    if (root) {
        root->removeFrameListener(this);
        root.reset();
    }
    logManager.reset();
}

bool RenderStage::haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

void RenderStage::aimGameCamera(double x)
{
    const auto ox = Ogre::Real(x);
    cameraNode->setPosition(ox, 100, 1000);
    // lookAt turns the node from its current position and orientation, so both are set first and
    // earlier aims leave no trace. With x on both ends the view only slides: it drops 200 over
    // 1300, about 8.7 degrees, for every x.
    cameraNode->setOrientation(Ogre::Quaternion::IDENTITY);
    cameraNode->lookAt(Ogre::Vector3(ox, -100, -300), Ogre::Node::TS_WORLD);
}

void RenderStage::renderFrame(double dt)
{
    root->renderOneFrame(Ogre::Real(dt));
}

Ogre::Image RenderStage::capture(double dt)
{
    Ogre::Image image(Ogre::PF_BYTE_RGB, window->getWidth(), window->getHeight());
    pendingCapture = &image;
    renderFrame(dt);
    const bool captured = pendingCapture == nullptr;
    // The image is local, so no later frame may find a pointer to it.
    pendingCapture = nullptr;
    if (!captured) {
        throw std::runtime_error("the frame to capture was not rendered");
    }
    return image;
}

void RenderStage::screenshot(const std::string& file, double dt)
{
    PngFile::write(file, capture(dt));
}

bool RenderStage::frameRenderingQueued(const Ogre::FrameEvent&)
{
    if (pendingCapture != nullptr) {
        window->copyContentsToMemory(Ogre::Box(0, 0, window->getWidth(), window->getHeight()),
                                     pendingCapture->getPixelBox());
        pendingCapture = nullptr;
    }
    return true;
}

} // namespace LumbraTest
