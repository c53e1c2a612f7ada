#pragma once

namespace OIS {
class KeyEvent;
}

namespace Lumbra {

class HookListener;

// Hands every key press and release, with the character it types, to one listener before the
// controller manager decides whether the game's key listeners get it: a page that holds the
// keys back from the game while the player types still receives them. One hook at a time.
class KeyboardHook {
public:
    explicit KeyboardHook(HookListener* listener);
    ~KeyboardHook();
    KeyboardHook(const KeyboardHook&) = delete;
    KeyboardHook& operator=(const KeyboardHook&) = delete;

    static KeyboardHook* getInstalled() { return installed; }
    // What the controller manager calls for each key event.
    static void forward(const OIS::KeyEvent& e, bool pressed);

private:
    HookListener* listener;
    static KeyboardHook* installed;
};

} // namespace Lumbra
