#pragma once
#include <OGRE/OgreSingleton.h>

namespace Lumbra {

class Level;
class LevelPagingManager;

// What the game is doing right now; the game flow writes it, everyone may read it.
class Current : public Ogre::Singleton<Current> {
public:
    Current() = default;
    virtual ~Current() = default;

    Level* level = nullptr;
    LevelPagingManager* pager = nullptr;
    bool gameRunning = false;
    bool multiplayer = false;
};

Current* getCurrent();

} // namespace Lumbra
