#include "app/SystemControlFrameListener.h"

#include "app/HostSystem.h"
#include "control/ControllerManager.h"
#include "control/OISControllerManagerImp.h"

namespace Lumbra {

SystemControlFrameListener::SystemControlFrameListener() : quit(false) {}

bool SystemControlFrameListener::frameStarted(const Ogre::FrameEvent&)
{
    ControllerManager* manager = ControllerManager::getSingletonPtr();
    if (auto* imp = manager ? dynamic_cast<OISControllerManagerImp*>(manager->imp) : nullptr) {
        if (OIS::Keyboard* keyboard = imp->getKeyboard())
            keyboard->capture();
        if (OIS::Mouse* mouse = imp->getMouse())
            mouse->capture();
    }
    return true;
}

bool SystemControlFrameListener::frameRenderingQueued(const Ogre::FrameEvent&) { return true; }

bool SystemControlFrameListener::frameEnded(const Ogre::FrameEvent&)
{
    if (HostSystem::quitRequested())
        quit = true;
    return !quit;
}

bool SystemControlFrameListener::keyPressed(const OIS::KeyEvent&) { return true; }

bool SystemControlFrameListener::keyReleased(const OIS::KeyEvent&) { return true; }

} // namespace Lumbra
