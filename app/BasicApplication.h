#pragma once
#include "app/Application.h"

#include <memory>
#include <string>

namespace Ogre {
class Root;
class SceneManager;
class RenderWindow;
class Camera;
class Viewport;
class LogManager;
} // namespace Ogre

namespace Lumbra {

class BulletWorld;
class BulletScene;
class SideScrollingCamera;
class SkyFrameListener;
class SystemControlFrameListener;
class WebPageUI;

// The engine's application: owns the Ogre root and brings every service up in a
// fixed order, then runs Ogre's render loop.
class BasicApplication : public Application {
public:
    explicit BasicApplication(const std::string& name);
    // Releases what start-up created, newest first, and finally the Ogre root.
    ~BasicApplication() override;

    void run() override;
    void setupResources() override;
    void setupScene() override;
    void createScene() override {}
    void createInput() override;
    void createUserInterface() override;
    void createSingletons() override;

    virtual bool setup();
    virtual bool configure();
    virtual void chooseSceneManager();
    virtual void createCamera();
    virtual void createViewports();
    virtual void resourceHook() {}
    virtual void loadResources();

    Ogre::Root* getRoot() const { return root; }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }
    Ogre::RenderWindow* getWindow() const { return window; }
    Ogre::Camera* getOgreCamera() const { return ogreCamera; }
    BulletWorld* getWorld() const { return world; }
    BulletScene* getPhysicsScene() const { return physicsScene; }
    SystemControlFrameListener* getSystemControl() const { return systemControl; }
    SideScrollingCamera* getCamera() const { return camera; }
    SkyFrameListener* getSky() const { return skyListener; }
    WebPageUI* getUserInterface() const { return userInterface; }

protected:
    SideScrollingCamera* camera = nullptr;
    Ogre::Root* root = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::RenderWindow* window = nullptr;
    std::string resourcePath;
    BulletWorld* world = nullptr;
    BulletScene* physicsScene = nullptr;
    WebPageUI* userInterface = nullptr;
    SkyFrameListener* skyListener = nullptr;
    SystemControlFrameListener* systemControl = nullptr;
    Ogre::Camera* ogreCamera = nullptr;

    // configure without the dialog: the settings saved in "ogre.cfg" and the same
    // window. For tools, tests and benchmarks that run unattended.
    bool configureFromSavedSettings();

private:
    Ogre::LogManager* logManager = nullptr;
    void createNetworkManager();
    void createSoundManager();
    void releaseSingletons();
};

} // namespace Lumbra
