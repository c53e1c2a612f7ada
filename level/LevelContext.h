#pragma once

#include "core/GameContext.h"

namespace Lumbra {

class Level;

// The game being played as the layers above the level see it: with the level itself.
class LevelContext : public GameContext {
public:
    ~LevelContext() override;

    // None between games.
    virtual Level* getLevel() const = 0;

    // The level being played, or none without a game.
    static Level* playedLevel();

protected:
    LevelContext();
};

} // namespace Lumbra
