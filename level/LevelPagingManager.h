#pragma once

namespace Lumbra {

// Decides when a level loads the block ahead of the player and closes the one behind.
class LevelPagingManager {
public:
    virtual ~LevelPagingManager() = default;
    virtual void start() = 0;
};

} // namespace Lumbra
