#pragma once
#include "script/FrameUpdateComponent.h"

#include <OGRE/OgreFrameListener.h>

namespace Lumbra {

// Raises "Lumbra::FrameEvent::NEW_FRAME" with the frame time at every frame start,
// with or without an owner, from construction to destruction.
class OgreFrameUpdateComponent : public FrameUpdateComponent, public Ogre::FrameListener {
public:
    explicit OgreFrameUpdateComponent(const std::string& id);
    ~OgreFrameUpdateComponent() override;

    void beforeOwnerChange() override {}
    void afterOwnerChange() override {}

    bool frameStarted(const Ogre::FrameEvent& evt) override;
};

} // namespace Lumbra
