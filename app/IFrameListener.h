#pragma once
#include <OGRE/OgreFrameListener.h>
#include <OGRE/Bites/OgreWindowEventUtilities.h>

namespace Lumbra {

// Base of the engine's frame listeners: keeps rendering unless a subclass says otherwise.
class IFrameListener : public Ogre::FrameListener, public OgreBites::WindowEventListener {
public:
    ~IFrameListener() override = default;
    bool frameStarted(const Ogre::FrameEvent&) override { return true; }
    bool frameRenderingQueued(const Ogre::FrameEvent&) override { return true; }
    bool frameEnded(const Ogre::FrameEvent&) override { return true; }
};

} // namespace Lumbra
