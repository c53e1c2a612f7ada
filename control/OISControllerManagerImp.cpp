/*
 * Receives buffered key and mouse events from OIS and passes them through deliver() to the
 * listeners registered in the base class. Key events go to the hook first, then the blocked flag
 * decides whether listeners hear them; mouse events have no hook. setDevices connects the devices,
 * and the destructor destroys them.
 */
#include "control/OISControllerManagerImp.h"

#include "control/ControllerManager.h"
#include "control/OISKeyListener.h"
#include "control/OISMouseListener.h"

namespace Lumbra {

OISControllerManagerImp* OISControllerManagerImp::current()
{
    ControllerManager* manager = ControllerManager::getSingletonPtr();
    // The cast also gives null when no implementation is set.
    return manager ? dynamic_cast<OISControllerManagerImp*>(manager->imp) : nullptr;
}

OISControllerManagerImp::~OISControllerManagerImp()
{
    if (inputManager) {
        // Devices go first, while the input system that created them still exists.
        if (keyboard)
            inputManager->destroyInputObject(keyboard);
        if (mouse)
            inputManager->destroyInputObject(mouse);
        OIS::InputManager::destroyInputSystem(inputManager);
    }
}

void OISControllerManagerImp::setDevices(OIS::InputManager* manager, OIS::Keyboard* kb,
                                         OIS::Mouse* m)
{
    inputManager = manager;
    keyboard = kb;
    // Either device may be null and is then left unconnected.
    if (keyboard)
        keyboard->setEventCallback(this);
    mouse = m;
    if (mouse)
        mouse->setEventCallback(this);
}

// Every registered key listener is an OISKeyListener and every mouse listener an
// OISMouseListener: those are the only classes deriving from the registration bases.
bool OISControllerManagerImp::keyPressed(const OIS::KeyEvent& e)
{
    if (keyHook)
        keyHook(e, true);
    // Read after the hook has run, so a hook that blocks the keyboard already holds back this
    // event.
    if (!keyboardBlocked)
        deliver(keyListeners,
                [&](IKeyListener* l) { static_cast<OISKeyListener*>(l)->keyPressed(e); });
    // True lets OIS go on with the buffered events; the listeners' own results are ignored.
    return true;
}

bool OISControllerManagerImp::keyReleased(const OIS::KeyEvent& e)
{
    if (keyHook)
        keyHook(e, false);
    // Releases are held back too, so a listener that tracks a held key must check for blocking
    // itself, as FreeMoveComponent does each frame.
    if (!keyboardBlocked)
        deliver(keyListeners,
                [&](IKeyListener* l) { static_cast<OISKeyListener*>(l)->keyReleased(e); });
    return true;
}

bool OISControllerManagerImp::mouseMoved(const OIS::MouseEvent& e)
{
    if (!mouseBlocked)
        deliver(mouseListeners,
                [&](IMouseListener* l) { static_cast<OISMouseListener*>(l)->mouseMoved(e); });
    return true;
}

bool OISControllerManagerImp::mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id)
{
    if (!mouseBlocked)
        deliver(mouseListeners,
                [&](IMouseListener* l) { static_cast<OISMouseListener*>(l)->mousePressed(e, id); });
    return true;
}

bool OISControllerManagerImp::mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID id)
{
    if (!mouseBlocked)
        deliver(mouseListeners, [&](IMouseListener* l) {
            static_cast<OISMouseListener*>(l)->mouseReleased(e, id);
        });
    return true;
}

} // namespace Lumbra
