/*
 * Builds terrains, blocks and levels from their content files. Each request first checks the name
 * against the list for its kind and returns null if it is not there, then passes the identifier,
 * the file path and a matching cast function to request, whose untyped result it casts back.
 */
#include "level/LevelObjectFactory.h"

#include "core/NameHelpers.h"
#include "level/Level.h"
#include "level/LevelBlock.h"
#include "level/LevelBlockTerrain.h"
#include "script/ObjectFactory.h"

#include <luabind/luabind.hpp>


namespace Lumbra {

namespace {

template <typename T>
void* castTo(const luabind::object& value)
{
    // The cast ends at exactly T* before it becomes void*, because the static_cast in the caller
    // is only valid for that same type.
    return luabind::object_cast<T*>(value);
}

} // namespace

LevelBlockTerrain* LevelObjectFactory::getLevelBlockTerrain(const std::string& name,
                                                            const std::string& id)
{
    if (!listed(getLevelBlockTerrainNames(), name))
        return nullptr;
    return static_cast<LevelBlockTerrain*>(
        request(name, composeID(name, id), "LevelBlockTerrain",
                contentFile("LEVELBLOCKTERRAIN_DIRECTORY", "LEVELBLOCKTERRAIN_FILEEXTENSION", name),
                false, &castTo<LevelBlockTerrain>));
}

LevelBlock* LevelObjectFactory::getLevelBlock(const std::string& name, const std::string& id,
                                              bool composeId)
{
    if (!listed(getLevelBlockNames(), name))
        return nullptr;
    // With composeId false the identifier is used as given. OgreLevel asks this way, since its
    // block identifiers are composed already.
    return static_cast<LevelBlock*>(
        request(name, composeId ? composeID(name, id) : id, "LevelBlock",
                contentFile("LEVELBLOCK_DIRECTORY", "LEVELBLOCK_FILEEXTENSION", name), false,
                &castTo<LevelBlock>));
}

Level* LevelObjectFactory::getLevel(const std::string& name, const std::string& id)
{
    if (!listed(getLevelNames(), name))
        return nullptr;
    return static_cast<Level*>(request(name, composeID(name, id), "Level",
                                       contentFile("LEVEL_DIRECTORY", "LEVEL_FILEEXTENSION", name),
                                       false, &castTo<Level>));
}

LevelObjectFactory* LevelObjectFactory::current()
{
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    return factory ? dynamic_cast<LevelObjectFactory*>(factory->imp) : nullptr;
}

} // namespace Lumbra
