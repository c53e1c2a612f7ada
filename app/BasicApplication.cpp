/*
 * Brings up the Ogre root, window, scene, input and game services, then hands control to Ogre's
 * render loop. setup replaces the base class's hook order with its own: singletons come before the
 * user interface, and the scene comes last. Later steps use the pointers stored by earlier ones,
 * above all root, window and ogreCamera, so the order can't be changed freely. When setup returns
 * false the loop never starts, and the destructor cleans up whatever exists by then.
 */
#include "app/BasicApplication.h"

#include "app/Current.h"
#include "app/ScriptInterface.h"
#include "app/SystemControlFrameListener.h"
#include "base/Config.h"
#include "base/HostSystem.h"
#include "control/ControllerManager.h"
#include "control/OISControllerManagerImp.h"
#include "core/GameObjectCollection.h"
#include "level/LevelObjectFactory.h"
#include "network/LanNetworkManagerImp.h"
#include "network/NetworkManager.h"
#include "physics/BulletScene.h"
#include "physics/BulletWorld.h"
#include "presentation/OgreRendererComponent.h"
#include "presentation/SideScrollingCamera.h"
#include "presentation/SkyFrameListener.h"
#include "presentation/SoundManager.h"
#include "script/LuaManager.h"
#include "script/ObjectFactory.h"
#include "ui/WebPageUI.h"

#include <OGRE/Bites/OgreBitesConfigDialog.h>
#include <OGRE/Bites/OgreWindowEventUtilities.h>
#include <OGRE/OgreCamera.h>
#include <OGRE/OgreConfigFile.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneManagerEnumerator.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreViewport.h>

#include <OIS.h>

#include <sstream>

namespace Lumbra {

BasicApplication::BasicApplication(const std::string& name) : Application(name) {}

BasicApplication::~BasicApplication()
{
    // Goes before the root, because the listeners are still unregistered from it and the world was
    // built on it.
    releaseSingletons();
    delete root;
    root = nullptr;
    // After the root, which still writes to the log while it shuts down. The pointer is null if
    // another log manager already existed, so that one is left alone.
    delete logManager;
    logManager = nullptr;
}

void BasicApplication::releaseSingletons()
{
    // The pages and the level they run go before everything they stand on.
    if (userInterface) {
        // Ogre keeps raw listener pointers, so each listener is unregistered before it is deleted.
        if (window)
            OgreBites::WindowEventUtilities::removeWindowEventListener(window, userInterface);
        delete userInterface;
        userInterface = nullptr;
    }
    if (camera) {
        if (root)
            root->removeFrameListener(camera);
        delete camera;
        camera = nullptr;
    }
    delete skyListener;
    skyListener = nullptr;
    // Deleting a null pointer does nothing, so these lines also hold when start-up ended before
    // the singletons were made.
    delete LuaManager::getSingletonPtr();
    if (ObjectFactory* factory = ObjectFactory::getSingletonPtr()) {
        delete factory->imp;
        delete factory;
    }
    delete GameObjectCollection::getSingletonPtr();
    delete Config::getSingletonPtr();
    delete Current::getSingletonPtr();
    delete NetworkManager::getSingletonPtr();
    delete SoundManager::getSingletonPtr();
    if (systemControl) {
        if (window) {
            OgreBites::WindowEventUtilities::removeWindowEventListener(window, systemControl);
            // Undoes the _addRenderWindow that setup calls right after creating the system control
            // listener.
            OgreBites::WindowEventUtilities::_removeRenderWindow(window);
        }
        if (root)
            root->removeFrameListener(systemControl);
        delete systemControl;
        systemControl = nullptr;
    }
    if (ControllerManager* controllers = ControllerManager::getSingletonPtr()) {
        delete controllers->imp;
        // Cleared before the manager goes, so its destructor can't reach the deleted
        // implementation through this pointer.
        controllers->imp = nullptr;
        delete controllers;
    }
    if (world) {
        // Borrowed from the world, so it is only cleared here and never deleted on its own.
        physicsScene = nullptr;
        delete world;
        world = nullptr;
    }
}

void BasicApplication::run()
{
    // Blocks until Ogre is told to stop rendering. A cancelled dialog or an early quit skips it
    // and returns normally.
    if (setup())
        root->startRendering();
}

bool BasicApplication::setup()
{
    // Ogre's own messages go to "Ogre.log" only, so the console shows the game's lines.
    if (!Ogre::LogManager::getSingletonPtr()) {
        // Made before the root, which then uses this log manager instead of creating its own. The
        // flags make the log the default, keep it off the debugger output and still write the
        // file.
        logManager = new Ogre::LogManager();
        logManager->createLog(resourcePath + "Ogre.log", true, false, false);
    }
    root = new Ogre::Root(resourcePath + "plugins.cfg", resourcePath + "ogre.cfg",
                          resourcePath + "Ogre.log");
    // Needs the root, whose constructor creates the resource group manager.
    setupResources();
    if (!configure())
        return false;
    // Must exist before createInput, which hands the opened devices to this implementation.
    new ControllerManager();
    ControllerManager::getSingleton().imp = new OISControllerManagerImp();
    setupScene();
    // The last chance for a subclass to act before the resource groups are initialised. The window
    // already exists, as loading GPU resources requires.
    resourceHook();
    loadResources();
    // The sky keeps its own clock and light from here on.
    skyListener = new SkyFrameListener(window, ogreCamera);
    createInput();
    systemControl = new SystemControlFrameListener();
    root->addFrameListener(systemControl);
    // Window messages are pumped by the system control listener: the close
    // button and resizes reach it.
    OgreBites::WindowEventUtilities::_addRenderWindow(window);
    OgreBites::WindowEventUtilities::addWindowEventListener(window, systemControl);
    createNetworkManager();
    new Current();
    createSoundManager();
    createSingletons();
    // A quit during start-up (a content script that never ends, say) ends here.
    if (HostSystem::quitRequested())
        return false;
    createUserInterface();
    createScene();
    return true;
}

void BasicApplication::setupResources()
{
    Ogre::ConfigFile file;
    // Tab, colon and equals sign all separate key from value. The key is the location type and the
    // value its path: "FileSystem=media" under [General] adds "media" to group General, without
    // subfolders. Nothing is loaded until loadResources.
    file.load(resourcePath + "resources.cfg", "\t:=", true);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const auto& section : file.getSettingsBySection())
        for (const auto& entry : section.second)
            groups.addResourceLocation(entry.second, entry.first, section.first, false);
}

bool BasicApplication::configure()
{
    // Quitting while the dialog is open is like cancelling it.
    HostSystem::enterModal(0);
    const bool accepted = root->showConfigDialog(OgreBites::getNativeConfigDialog());
    HostSystem::leaveModal();
    // No window exists yet, so setup must stop here: the viewport and the input both need one.
    if (!accepted)
        return false;
    window = root->initialise(true, "OGRE Render Window");
    return true;
}

bool BasicApplication::configureFromSavedSettings()
{
    // Fails when no usable settings were saved. The window then stays null, and the caller must
    // not go on to the scene.
    if (!root->restoreConfig())
        return false;
    window = root->initialise(true, "OGRE Render Window");
    return true;
}

void BasicApplication::setupScene()
{
    // The camera is created by the scene manager, and the viewport needs both the camera and the
    // window.
    chooseSceneManager();
    createCamera();
    createViewports();
}

void BasicApplication::chooseSceneManager()
{
    sceneManager = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME,
                                            "Default Scenemanager");
    // Stepped from Ogre's frame events by the world itself; nothing else steps it.
    world = new BulletWorld("time-controller:ogre, log:yes", root);
    physicsScene =
        world->createScene("NxOgreScene", sceneManager, "gravity:yes, floor:yes, renderer:ogre");
    physicsScene->setGravity(Ogre::Vector3(0, -980, 0));
}

void BasicApplication::createCamera()
{
    ogreCamera = sceneManager->createCamera("PlayerCam");
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("PlayerCamNode");
    node->attachObject(ogreCamera);
    node->setPosition(0, 100, 1000);
    // lookAt works from the node's current position, so it follows setPosition. From (0, 100,
    // 1000) the view drops 200 over a depth of 1300, about 9 degrees downwards.
    node->lookAt(Ogre::Vector3(0, -100, -300), Ogre::Node::TS_WORLD);
    ogreCamera->setNearClipDistance(5);
    // Idle where it stands until the game gives it a target.
    camera = new SideScrollingCamera();
    // The scene manager owns the Ogre camera, while the side-scrolling camera wrapped around it is
    // deleted in releaseSingletons.
    camera->ogreCamera = ogreCamera;
    root->addFrameListener(camera);
}

void BasicApplication::createViewports()
{
    // Z-order 0, then left, top, width and height as fractions of the window, so it fills the
    // window.
    Ogre::Viewport* viewport = window->addViewport(ogreCamera, 0, 0, 0, 1, 1);
    viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
    // Converted before dividing: 1280 by 720 gives about 1.78, where integer division would give
    // 1.
    ogreCamera->setAspectRatio(Ogre::Real(viewport->getActualWidth()) /
                               Ogre::Real(viewport->getActualHeight()));
}

void BasicApplication::loadResources()
{
    // Applies only to textures loaded from now on, so it is set before the groups are initialised.
    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(5);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    OgreRendererComponent::preloadMeshes();
}

void BasicApplication::createInput()
{
    // OIS takes its parameters as text, so the native window handle is written out in decimal:
    // handle 4194311 becomes "4194311".
    size_t handle = 0;
    window->getCustomAttribute("WINDOW", &handle);
    std::ostringstream handleText;
    handleText << handle;

    OIS::ParamList params;
    params.insert(std::make_pair(std::string("WINDOW"), handleText.str()));
    // Share the pointer and keyboard with the desktop: no grabs, pointer stays visible.
    params.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_mouse_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_mouse_hide"), std::string("false")));
    // Declared outside the try block so that the handler can tell how far creation got.
    OIS::InputManager* input = nullptr;
    OIS::Keyboard* keyboard = nullptr;
    try {
        input = OIS::InputManager::createInputSystem(params);
        // True asks for buffered mode: key events are delivered to a listener during capture, not
        // just readable as current state.
        keyboard = static_cast<OIS::Keyboard*>(input->createInputObject(OIS::OISKeyboard, true));
        auto* mouse = static_cast<OIS::Mouse*>(input->createInputObject(OIS::OISMouse, true));
        unsigned int width, height, depth;
        int left, top;
        window->getMetrics(width, height, depth, left, top);
        // OIS keeps the absolute pointer position within this width and height, which the
        // application must fill in. The state is handed out as const, hence the cast.
        auto& state = const_cast<OIS::MouseState&>(mouse->getMouseState());
        state.width = static_cast<int>(width);
        state.height = static_cast<int>(height);
        // OIS warps the pointer to (6, 6) on creation but reports (0, 0).
        state.X.abs = 6;
        state.Y.abs = 6;
        // The cast is unchecked and relies on setup having installed exactly this implementation.
        auto* imp = static_cast<OISControllerManagerImp*>(ControllerManager::getSingleton().imp);
        imp->setDevices(input, keyboard, mouse);
        // OIS asks the X server for the window's keys and pointer moves without sending the
        // request: until the first capture, a key pressed while the game loads went nowhere.
        keyboard->capture();
        mouse->capture();
    } catch (const OIS::Exception& e) {
        // Nothing half-made stays behind: the devices go with their input system.
        if (input) {
            if (keyboard)
                input->destroyInputObject(keyboard);
            OIS::InputManager::destroyInputSystem(input);
        }
        // Turned into an Ogre exception, so EntryPoint::run shows this text together with the
        // source name.
        OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR,
                    std::string("The keyboard and mouse could not be opened: ") + e.eText,
                    "Application::createOIS");
    }
}

void BasicApplication::createNetworkManager()
{
    new NetworkManager(new LanNetworkManagerImp());
}

void BasicApplication::createSoundManager()
{
    // Without an audio device it says so once and the game goes on silent.
    new SoundManager();
}

void BasicApplication::createSingletons()
{
    // releaseSingletons finds these objects through their singleton pointers, so no member keeps
    // them.
    new GameObjectCollection();
    new ObjectFactory(new LevelObjectFactory());
    ScriptInterface::install();
    new LuaManager();
}

// Leaves userInterface null unless a subclass creates one, which releaseSingletons allows for.
void BasicApplication::createUserInterface() {}

} // namespace Lumbra
