#pragma once

#include <OGRE/OgreFrameListener.h>
#include <OGRE/OgreImage.h>

#include <memory>
#include <string>
#include <vector>

namespace Lumbra {
class SkyFrameListener;
} // namespace Lumbra

namespace Ogre {
class Camera;
class LogManager;
class RenderWindow;
class Root;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace LumbraTest {

// An Ogre root with one window and the game's scene set-up, for programs and tests that render:
// RenderSystem_GL from the game's plugins.cfg, the generated media, the scene manager
// "Default Scenemanager", the camera "PlayerCam" placed as the game places it, and the game's sky
// and light with its clock held at the game's start, 10:00. Frames advance by a fixed time step,
// so the same scene gives the same pixels.
class RenderStage : public Ogre::FrameListener {
public:
    struct Settings {
        int width = 640;
        int height = 480;
        std::string pluginsFile; // empty: the game's plugins.cfg
        std::string mediaDirectory; // empty: the build's generated media
        std::vector<std::string> moreResourceLocations; // folders, e.g. the game's constructions
        std::string logFile; // empty: Ogre logs nowhere
        unsigned seed = 1; // for anything in Ogre that draws random numbers
        bool sky = true; // false: no sky and no light, for those who bring their own
    };

    // Throws std::runtime_error when Ogre cannot start.
    explicit RenderStage(const Settings& settings);
    RenderStage();
    ~RenderStage() override;
    RenderStage(const RenderStage&) = delete;
    RenderStage& operator=(const RenderStage&) = delete;

    // Windows need an X display; without one, callers skip instead of failing.
    static bool haveDisplay();

    Ogre::Root* getRoot() const { return root.get(); }
    Ogre::RenderWindow* getWindow() const { return window; }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }
    Ogre::Camera* getCamera() const { return camera; }
    // None without Settings::sky. Its clock stands still until someone sets a time scale.
    Lumbra::SkyFrameListener* getSky() const { return sky.get(); }

    // The game's view, slid along x: from (x, 100, 1000) towards (x, -100, -300).
    void aimGameCamera(double x);

    void renderFrame(double dt);
    // Renders one frame and returns what it shows (PF_BYTE_RGB).
    Ogre::Image capture(double dt);
    void screenshot(const std::string& file, double dt);

    bool frameRenderingQueued(const Ogre::FrameEvent& event) override;

private:
    void start(const Settings& settings);

    std::unique_ptr<Ogre::LogManager> logManager;
    std::unique_ptr<Ogre::Root> root;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    std::unique_ptr<Lumbra::SkyFrameListener> sky;
    Ogre::Image* pendingCapture = nullptr; // filled in frameRenderingQueued, before the swap
};

} // namespace LumbraTest
