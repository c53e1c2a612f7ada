#pragma once

#include <OGRE/Bites/OgreWindowEventUtilities.h>
#include <OGRE/OgreFrameListener.h>

#include <memory>

namespace Ogre {
class Camera;
class RenderWindow;
class SceneManager;
} // namespace Ogre

namespace Lumbra {

class SkySystem;

// Our own small sky in Ogre (the class keeps the engine's historical name). Creates the game's
// sky for the camera's scene and owns it: the sky manages the ambient light
// (at least 0.1 grey) but not the fog, and its clock runs 128 times faster than real time from
// 25 March 2009, 10:00:00, advanced before every frame by the root and kept centred on the
// window's cameras. Destroy it before the window, the scene manager and the root.
class SkyFrameListener : public Ogre::FrameListener, public OgreBites::WindowEventListener {
public:
    SkyFrameListener(Ogre::RenderWindow* window, Ogre::Camera* camera);
    // Shuts the sky down: its scene objects go and nothing calls it any more.
    ~SkyFrameListener() override;
    SkyFrameListener(const SkyFrameListener&) = delete;
    SkyFrameListener& operator=(const SkyFrameListener&) = delete;

    SkySystem* getSkySystem() const { return skySystem.get(); }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }
    Ogre::RenderWindow* getRenderWindow() const { return renderWindow; }

private:
    std::unique_ptr<SkySystem> skySystem;
    Ogre::SceneManager* sceneManager;
    Ogre::RenderWindow* renderWindow; // not owned
};

} // namespace Lumbra
