#include "script/OgreFrameUpdateComponent.h"

#include "core/FrameEvent.h"

#include <OGRE/OgreRoot.h>

namespace Lumbra {

OgreFrameUpdateComponent::OgreFrameUpdateComponent(const std::string& id) : FrameUpdateComponent(id)
{
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->addFrameListener(this);
}

OgreFrameUpdateComponent::~OgreFrameUpdateComponent()
{
    // Ogre skips a listener removed during a frame and forgets it at the next frame
    // event, so no extra frame-ended notification is needed (it would run every
    // other listener's frame-end work a second time).
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->removeFrameListener(this);
}

bool OgreFrameUpdateComponent::frameStarted(const Ogre::FrameEvent& evt)
{
    raise(new FrameEvent(FrameEvent::NEW_FRAME, static_cast<double>(evt.timeSinceLastFrame)), true);
    return true;
}

} // namespace Lumbra
