#include "ui/KeyboardHook.h"

#include "control/ControllerManager.h"
#include "control/OISControllerManagerImp.h"
#include "ui/HookListener.h"
#include "ui/WebView.h"

#include <OIS.h>

namespace Lumbra {

KeyboardHook* KeyboardHook::installed = nullptr;

namespace {

OISControllerManagerImp* oisControllers()
{
    ControllerManager* manager = ControllerManager::getSingletonPtr();
    return manager ? dynamic_cast<OISControllerManagerImp*>(manager->imp) : nullptr;
}

} // namespace

KeyboardHook::KeyboardHook(HookListener* listener) : listener(listener)
{
    installed = this;
    if (OISControllerManagerImp* imp = oisControllers())
        imp->setKeyHook(&KeyboardHook::forward);
}

KeyboardHook::~KeyboardHook()
{
    if (installed != this)
        return;
    installed = nullptr;
    if (OISControllerManagerImp* imp = oisControllers())
        imp->setKeyHook(nullptr);
}

void KeyboardHook::forward(const OIS::KeyEvent& e, bool pressed)
{
    if (!installed || !installed->listener)
        return;
    KeyMessage key;
    key.kind = pressed ? KeyMessage::KEY_DOWN : KeyMessage::KEY_UP;
    key.keyCode = static_cast<int>(e.key);
    key.text = pressed ? e.text : 0;
    installed->listener->receiveKeyMessage(key);
}

} // namespace Lumbra
