#pragma once
#include "control/OISKeyListener.h"
#include "control/OISMouseListener.h"
#include "ui/HookListener.h"
#include "ui/KeyboardHook.h"

#include <string>

namespace Lumbra {

class WebPageUI;

// The mouse and the keyboard for the page on screen: moves, left clicks and wheel steps; the keys
// that hide, switch and zoom the pages and open the chat; and every key with its character
// through the keyboard hook, which reaches the page even while the game is denied the keys (the
// chat typed into, a content file edited).
class PageInput : public OISMouseListener, public OISKeyListener, public HookListener {
public:
    explicit PageInput(WebPageUI& pages);
    ~PageInput() override;

    // The keys go to the page only, until given back.
    void suspendKeys();
    void resumeKeys();
    bool isTyping() const { return typing; }
    // A page came on screen: a chat left open on another page gives the keys back, and typing
    // a content file in an editor must not move the player.
    void pageShown(const std::string& view);

    bool mouseMoved(const OIS::MouseEvent& e) override;
    bool mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID id) override;
    bool keyPressed(const OIS::KeyEvent& e) override;
    bool keyReleased(const OIS::KeyEvent& e) override;

    void receiveKeyMessage(const KeyMessage& key) override;

private:
    void catchUpPointer(const OIS::MouseEvent& e);
    void movePointer(int x, int y);

    WebPageUI& pages;
    KeyboardHook hook;
    int pointerX = 0; // where the page last saw the pointer
    int pointerY = 0;
    bool typing = false;
};

} // namespace Lumbra
