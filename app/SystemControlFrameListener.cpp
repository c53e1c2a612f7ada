/*
 * Drives the input devices and the end of the render loop from OGRE's frame callbacks. The window,
 * the quit signals and outside callers of setQuit all end up in one quit flag, which frameEnded
 * turns into the return value that stops rendering.
 */
#include "app/SystemControlFrameListener.h"

#include "base/HostSystem.h"
#include "control/OISControllerManagerImp.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreViewport.h>

namespace Lumbra {

SystemControlFrameListener::SystemControlFrameListener() : quit(false) {}

bool SystemControlFrameListener::frameStarted(const Ogre::FrameEvent&)
{
    OgreBites::WindowEventUtilities::messagePump();
    // Without a controller manager, or with one device absent, the frame simply goes on without
    // that input.
    if (OISControllerManagerImp* imp = OISControllerManagerImp::current()) {
        if (OIS::Keyboard* keyboard = imp->getKeyboard())
            keyboard->capture();
        if (OIS::Mouse* mouse = imp->getMouse())
            mouse->capture();
    }
    return true;
}

bool SystemControlFrameListener::frameRenderingQueued(const Ogre::FrameEvent&)
{
    return true;
}

bool SystemControlFrameListener::frameEnded(const Ogre::FrameEvent&)
{
    // The signal is copied into quit, so isQuit reports it from here on as well.
    if (HostSystem::quitRequested())
        quit = true;
    return !quit;
}

bool SystemControlFrameListener::windowClosing(Ogre::RenderWindow*)
{
    quit = true;
    return false;
}

void SystemControlFrameListener::windowResized(Ogre::RenderWindow* window)
{
    for (unsigned short i = 0; i < window->getNumViewports(); ++i) {
        Ogre::Viewport* viewport = window->getViewport(i);
        // A height of zero would divide by zero, so such a viewport keeps its old ratio. A
        // viewport of 1280 by 720 gives about 1.78.
        if (viewport->getCamera() && viewport->getActualHeight() > 0)
            viewport->getCamera()->setAspectRatio(Ogre::Real(viewport->getActualWidth()) /
                                                  Ogre::Real(viewport->getActualHeight()));
    }
}

bool SystemControlFrameListener::keyPressed(const OIS::KeyEvent&)
{
    return true;
}

bool SystemControlFrameListener::keyReleased(const OIS::KeyEvent&)
{
    return true;
}

} // namespace Lumbra
