/*
 * Translates keys and mouse buttons into game actions through two maps, one per device. Lookups
 * answer None for anything unbound, and binding to None erases the entry, so None itself is not
 * stored. Several keys may share an action, but a key has one action at a time.
 */
#include "control/InputActions.h"

namespace Lumbra {

InputActions::InputActions()
{
    reset();
}

InputActions& InputActions::current()
{
    // Built on the first call, already holding the default bindings, and shared by all callers.
    static InputActions table;
    return table;
}

void InputActions::reset()
{
    // Assignment replaces the whole map, so keys the player added disappear too.
    keys = {
        {OIS::KC_A, Action::WalkLeft},    {OIS::KC_D, Action::WalkRight},
        {OIS::KC_SPACE, Action::Jump},    {OIS::KC_RETURN, Action::Attack},
        {OIS::KC_W, Action::ZoomIn},      {OIS::KC_S, Action::ZoomOut},
        {OIS::KC_Y, Action::Chat},        {OIS::KC_ESCAPE, Action::Menu},
        {OIS::KC_F1, Action::HidePages},  {OIS::KC_F2, Action::StartPage},
        {OIS::KC_F4, Action::PageZoomIn}, {OIS::KC_F5, Action::PageZoomOut},
    };
    buttons = {
        {OIS::MB_Left, Action::Attack},
        {OIS::MB_Right, Action::DrawSpell},
    };
}

InputActions::Action InputActions::forKey(OIS::KeyCode key) const
{
    auto found = keys.find(key);
    return found == keys.end() ? Action::None : found->second;
}

InputActions::Action InputActions::forButton(OIS::MouseButtonID button) const
{
    auto found = buttons.find(button);
    return found == buttons.end() ? Action::None : found->second;
}

OIS::KeyCode InputActions::keyFor(Action action) const
{
    // The map is sorted by key code: with Jump on both W (0x11) and Space (0x39), W is returned.
    for (const auto& [key, bound] : keys)
        if (bound == action)
            return key;
    return OIS::KC_UNASSIGNED;
}

void InputActions::bindKey(OIS::KeyCode key, Action action)
{
    if (action == Action::None)
        keys.erase(key);
    else
        keys[key] = action;
}

void InputActions::bindButton(OIS::MouseButtonID button, Action action)
{
    if (action == Action::None)
        buttons.erase(button);
    else
        buttons[button] = action;
}

} // namespace Lumbra
