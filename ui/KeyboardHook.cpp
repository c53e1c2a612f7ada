/*
 * Hands OIS key events to one listener through a static function, which finds its object by the
 * static installed pointer that constructor and destructor keep.
 */
#include "ui/KeyboardHook.h"

#include "control/OISControllerManagerImp.h"
#include "ui/HookListener.h"
#include "ui/WebView.h"

#include <OIS.h>

namespace Lumbra {

KeyboardHook* KeyboardHook::installed = nullptr;

KeyboardHook::KeyboardHook(HookListener* listener) : listener(listener)
{
    installed = this;
    if (OISControllerManagerImp* imp = OISControllerManagerImp::current())
        imp->setKeyHook(&KeyboardHook::forward);
}

KeyboardHook::~KeyboardHook()
{
    // A newer hook has taken over: clearing the pointer here would cut that one off.
    if (installed != this)
        return;
    installed = nullptr;
    if (OISControllerManagerImp* imp = OISControllerManagerImp::current())
        imp->setKeyHook(nullptr);
}

void KeyboardHook::forward(const OIS::KeyEvent& e, bool pressed)
{
    if (!installed || !installed->listener)
        return;
    KeyMessage key;
    key.kind = pressed ? KeyMessage::KEY_DOWN : KeyMessage::KEY_UP;
    key.keyCode = static_cast<int>(e.key);
    // Releases carry no character, so a letter is typed once per press.
    key.text = pressed ? e.text : 0;
    installed->listener->receiveKeyMessage(key);
}

} // namespace Lumbra
