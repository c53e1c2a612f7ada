#pragma once
#include "app/IFrameListener.h"
#include "control/OISKeyListener.h"

namespace Lumbra {

// Pumps the window's messages and captures the input devices at each frame
// start (so every input callback runs there, keyboard first), and ends the
// render loop once quit is set. Closing the window sets quit.
class SystemControlFrameListener : public IFrameListener, public OISKeyListener {
public:
    SystemControlFrameListener();

    bool frameStarted(const Ogre::FrameEvent& evt) override;
    bool frameRenderingQueued(const Ogre::FrameEvent& evt) override;
    // False ends the render loop; also true after SIGINT or SIGTERM.
    bool frameEnded(const Ogre::FrameEvent& evt) override;

    // The window stays open until shutdown, so the last frame still has it.
    bool windowClosing(Ogre::RenderWindow* window) override;
    // Keeps every viewport's camera at the window's new aspect ratio.
    void windowResized(Ogre::RenderWindow* window) override;

    bool keyPressed(const OIS::KeyEvent& e) override;
    bool keyReleased(const OIS::KeyEvent& e) override;

    void setQuit() { quit = true; }
    bool isQuit() const { return quit; }

private:
    bool quit = false;
};

} // namespace Lumbra
