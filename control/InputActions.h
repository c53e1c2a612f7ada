#pragma once

#include <OIS.h>

#include <map>

namespace Lumbra {

// What a key or mouse button means to the game. Movement, the camera and the pages ask this
// table instead of naming keys, so that a player can remap them in one place.
class InputActions {
public:
    enum class Action {
        None,
        WalkLeft,
        WalkRight,
        Jump,
        Attack,
        ZoomIn, // the camera closer
        ZoomOut, // the camera farther
        Chat, // open the chat line on the game page
        Menu, // leave the chat; the pages' own menu key
        HidePages, // no page over the scene
        StartPage, // back to the start menu page
        PageZoomIn, // the page's text larger
        PageZoomOut,
        DrawSpell, // held while drawing a gesture
    };

    // Today's keys: A and D walk, Space jumps, Enter and the left button attack, W and S and
    // the wheel zoom, Y chats, Escape for the menu, F1 hides the pages, F2 the start page, F4 and
    // F5 zoom the page, the right button draws a spell.
    InputActions();

    // The table the game runs with.
    static InputActions& current();

    Action forKey(OIS::KeyCode key) const;
    Action forButton(OIS::MouseButtonID button) const;
    // The key bound to action (the first, by key code), KC_UNASSIGNED if none.
    OIS::KeyCode keyFor(Action action) const;

    // key now means action; what it meant before is forgotten. Action::None unbinds it.
    void bindKey(OIS::KeyCode key, Action action);
    void bindButton(OIS::MouseButtonID button, Action action);
    // Back to today's keys.
    void reset();

private:
    std::map<OIS::KeyCode, Action> keys;
    std::map<OIS::MouseButtonID, Action> buttons;
};

} // namespace Lumbra
