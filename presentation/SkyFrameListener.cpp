/*
 * Creates the sky for the camera's scene, sets its light, fog and clock, and only then registers
 * it with the window and the root, which from there on call the sky directly.
 */
#include "presentation/SkyFrameListener.h"

#include "presentation/SkySystem.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>

namespace Lumbra {

namespace {

// A whole sky day passes in 86400 / 128 = 675 real seconds, a little over eleven minutes.
constexpr double kTimeScale = 128.0;

} // namespace

SkyFrameListener::SkyFrameListener(Ogre::RenderWindow* window, Ogre::Camera* camera)
    : sceneManager(camera->getSceneManager()), renderWindow(window)
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    skySystem = std::make_unique<SkySystem>(root, sceneManager);
    skySystem->setManageAmbientLight(true);
    skySystem->setMinimumAmbientLight(Ogre::ColourValue(0.1f, 0.1f, 0.1f, 1.0f));
    skySystem->setManageSceneFog(false);
    SkyClock& clock = skySystem->getClock();
    clock.setTimeScale(kTimeScale);
    clock.setGregorianDateTime(2009, 3, 25, 10, 0, 0.0);
    skySystem->update(0.0); // the scene is lit for the start time before the first frame
    renderWindow->addListener(skySystem.get());
    root->addFrameListener(skySystem.get());
}

SkyFrameListener::~SkyFrameListener()
{
    // The window and the root hold plain pointers to the sky, so it unregisters before it is
    // freed.
    if (skySystem)
        skySystem->shutdown();
}

} // namespace Lumbra
