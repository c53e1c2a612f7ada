#include "script/LuaObjectFactoryImp.h"

namespace Lumbra {

// Building objects arrives with the object model.
GameObject* LuaObjectFactoryImp::getGameObject(const std::string&, const std::string&) { return nullptr; }
LevelBlockTerrain* LuaObjectFactoryImp::getLevelBlockTerrain(const std::string&, const std::string&) { return nullptr; }
LevelBlock* LuaObjectFactoryImp::getLevelBlock(const std::string&, const std::string&, bool) { return nullptr; }
Level* LuaObjectFactoryImp::getLevel(const std::string&, const std::string&) { return nullptr; }

} // namespace Lumbra
