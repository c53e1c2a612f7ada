#pragma once
#include "level/LevelContext.h"

#include <OGRE/OgreSingleton.h>

namespace Lumbra {

class Level;
class LevelPagingManager;

// What the game is doing right now; the game flow writes it, and the layers below read it as
// their game context.
class Current : public Ogre::Singleton<Current>, public LevelContext {
public:
    Current() = default;
    ~Current() override = default;

    GameObject* getActivePlayer() const override;
    bool isRunning() const override { return gameRunning; }
    bool isTwoPlayer() const override { return multiplayer; }
    Level* getLevel() const override { return level; }

    Level* level = nullptr;
    LevelPagingManager* pager = nullptr;
    bool gameRunning = false;
    bool multiplayer = false;
};

Current* getCurrent();

} // namespace Lumbra
