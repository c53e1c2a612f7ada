#pragma once
#include "app/IFrameListener.h"
#include "control/OISKeyListener.h"

namespace Lumbra {

// Captures the input devices at each frame start (so every input callback runs
// there, keyboard first) and ends the render loop once quit is set.
class SystemControlFrameListener : public IFrameListener, public OISKeyListener {
public:
    SystemControlFrameListener();

    bool frameStarted(const Ogre::FrameEvent& evt) override;
    bool frameRenderingQueued(const Ogre::FrameEvent& evt) override;
    // False ends the render loop; also true after SIGINT or SIGTERM.
    bool frameEnded(const Ogre::FrameEvent& evt) override;

    bool keyPressed(const OIS::KeyEvent& e) override;
    bool keyReleased(const OIS::KeyEvent& e) override;

    void setQuit() { quit = true; }
    bool isQuit() const { return quit; }

private:
    bool quit = false;
};

} // namespace Lumbra
