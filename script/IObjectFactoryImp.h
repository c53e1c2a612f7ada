#pragma once
#include <string>

namespace Lumbra {

class GameObject;
class LevelBlockTerrain;
class LevelBlock;
class Level;

// Builds content objects by content name and identifier; the caller owns the result.
class IObjectFactoryImp {
public:
    virtual ~IObjectFactoryImp() = default;
    virtual GameObject* getGameObject(const std::string& name, const std::string& id) = 0;
    virtual LevelBlockTerrain* getLevelBlockTerrain(const std::string& name,
                                                    const std::string& id) = 0;
    virtual LevelBlock* getLevelBlock(const std::string& name, const std::string& id,
                                      bool composeId) = 0;
    virtual Level* getLevel(const std::string& name, const std::string& id) = 0;
};

} // namespace Lumbra
