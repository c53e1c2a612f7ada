#pragma once
#include "control/IControllerManagerImp.h"

#include <OIS.h>

namespace Lumbra {

// Keyboard and mouse through OIS: receives its buffered events and fans them out
// to the registered listeners, unless the device is blocked.
class OISControllerManagerImp : public IControllerManagerImp,
                                public OIS::MouseListener,
                                public OIS::KeyListener {
public:
    OISControllerManagerImp() = default;
    ~OISControllerManagerImp() override;

    // The controller manager's implementation when it is this one; none otherwise.
    static OISControllerManagerImp* current();

    virtual void setKeyboardBlocked(bool blocked) { keyboardBlocked = blocked; }
    virtual void setMouseBlocked(bool blocked) { mouseBlocked = blocked; }
    bool isKeyboardBlocked() const { return keyboardBlocked; }

    // Sees every key event first, blocked or not (pressed: true for a press).
    using KeyHook = void (*)(const OIS::KeyEvent& e, bool pressed);
    void setKeyHook(KeyHook hook) { keyHook = hook; }

    // Takes the devices over and becomes their event callback.
    void setDevices(OIS::InputManager* inputManager, OIS::Keyboard* keyboard, OIS::Mouse* mouse);
    OIS::InputManager* getInputManager() const { return inputManager; }
    OIS::Keyboard* getKeyboard() const { return keyboard; }
    OIS::Mouse* getMouse() const { return mouse; }

    bool keyPressed(const OIS::KeyEvent& e) override;
    bool keyReleased(const OIS::KeyEvent& e) override;
    bool mouseMoved(const OIS::MouseEvent& e) override;
    bool mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID id) override;

private:
    OIS::Keyboard* keyboard = nullptr;
    OIS::Mouse* mouse = nullptr;
    OIS::InputManager* inputManager = nullptr;
    KeyHook keyHook = nullptr;
    bool keyboardBlocked = false;
    bool mouseBlocked = false;
};

} // namespace Lumbra
