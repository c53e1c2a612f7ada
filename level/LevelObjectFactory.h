#pragma once
#include "script/LuaObjectFactoryImp.h"

#include <string>

namespace Lumbra {

class Level;
class LevelBlock;
class LevelBlockTerrain;

// The content factory with the level's kinds: levels, level blocks and their terrains, each
// made by its content file's make like a game object. Scripts see it as the factory
// (getObjectFactory()) with these three requests besides getGameObject.
class LevelObjectFactory : public LuaObjectFactoryImp {
public:
    LevelBlockTerrain* getLevelBlockTerrain(const std::string& name, const std::string& id);
    LevelBlock* getLevelBlock(const std::string& name, const std::string& id, bool composeId);
    Level* getLevel(const std::string& name, const std::string& id);

    // The factory the game runs with, when it knows levels.
    static LevelObjectFactory* current();
};

} // namespace Lumbra
