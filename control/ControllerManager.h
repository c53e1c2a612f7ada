#pragma once
#include <OGRE/OgreSingleton.h>

namespace Lumbra {

class IControllerManagerImp;

// The one door through which keyboard and mouse events reach the game.
class ControllerManager : public Ogre::Singleton<ControllerManager> {
public:
    ControllerManager() = default;
    virtual ~ControllerManager() = default;

    IControllerManagerImp* imp = nullptr;
};

} // namespace Lumbra
