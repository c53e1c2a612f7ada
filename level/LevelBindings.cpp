/*
 * Makes levels, blocks, terrains, the content factory and an AI component usable from Lua through
 * luabind. Setters that pass an object to a new owner are bound to the free functions here, which
 * take the raw Lua value: they turn nil into null or ignore it, cast the value, and move ownership
 * from the script to the engine before the C++ setter runs. Other methods of the level classes are
 * bound through LiveCall, those of the factory directly.
 */
#include "level/LevelBindings.h"

#include "core/GameObject.h"
#include "level/DumbAIComponent.h"
#include "level/Level.h"
#include "level/LevelBlock.h"
#include "level/LevelBlockTerrain.h"
#include "level/LevelObjectFactory.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelBlock.h"
#include "level/OgreLevelBlockTerrain.h"
#include "script/LiveCall.h"
#include "script/LuaOwnership.h"
#include "world/Terrain.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include <algorithm>
#include <string>

namespace Lumbra {

namespace {
// The level owns its players. Handed over once only: releasing a script's object a second time
// would cut the script's handle to it.
GameObject* takePlayer(const Level& level, const luabind::object& value)
{
    if (luabind::type(value) == LUA_TNIL)
        return nullptr;
    auto* player = luabind::object_cast<GameObject*>(value);
    LiveCheck::require(player);
    // A player already in either slot was handed over earlier. Setting the first player again, or
    // putting it in the second slot too, therefore skips the handover and only passes the pointer
    // on.
    if (player && player != level.getPlayerObject1() && player != level.getPlayerObject2())
        LuaOwnership::giveToEngine(value);
    return player;
}

void setPlayerObject1(Level& level, const luabind::object& value)
{
    // takePlayer runs before the setter, so it compares the value with the slots as they were
    // before this call.
    level.setPlayerObject1(takePlayer(level, value));
}

void setPlayerObject2(Level& level, const luabind::object& value)
{
    level.setPlayerObject2(takePlayer(level, value));
}

// A script's object handed to its new owner; what the engine already owns stays as it is.
template <typename T>
T* handOver(const luabind::object& value)
{
    if (luabind::type(value) == LUA_TNIL)
        return nullptr;
    auto* object = luabind::object_cast<T*>(value);
    LuaOwnership::giveToEngine(value);
    return object;
}

void setTerrain(LevelBlock& block, const luabind::object& value)
{
    // Nil arrives as null, with which LevelBlock::setTerrain deletes the present terrain and
    // leaves the block without one.
    block.setTerrain(handOver<LevelBlockTerrain>(value));
}

void addObject(LevelBlock& block, const luabind::object& value)
{
    if (luabind::type(value) == LUA_TNIL)
        return;
    auto* object = luabind::object_cast<GameObject*>(value);
    LiveCheck::require(object);
    // The list is searched before the object is added, or every object would look as if it were
    // owned already. Adding the same object twice hands it over once but still lists it twice,
    // which the block's destructor allows for.
    const auto& listed = block.getObjects();
    if (std::find(listed.begin(), listed.end(), object) == listed.end())
        LuaOwnership::giveToEngine(value);
    block.addObject(object);
}

// The setter is a template argument, so each of the four Lua methods gets a plain function of its
// own that luabind can bind, with the same ownership check in all of them.
template <void (LevelBlockTerrain::*setter)(Terrain*)>
void setLayer(LevelBlockTerrain& terrain, const luabind::object& value)
{
    Terrain* layer = nullptr;
    if (luabind::type(value) != LUA_TNIL) {
        layer = luabind::object_cast<Terrain*>(value);
        LiveCheck::require(layer);
        // All four slots are checked, not just the one being set: a layer moved from background to
        // front already belongs to the terrain and must not be handed over again.
        if (layer != terrain.getBackgroundImage() && layer != terrain.getBackground() &&
            layer != terrain.getForeground() && layer != terrain.getFront())
            LuaOwnership::giveToEngine(value);
    }
    (terrain.*setter)(layer);
}
} // namespace

void LevelBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    // Without a module name, luabind puts the classes in Lua's global table. A base class has to
    // be registered before the classes derived from it, so keep Level ahead of RenderableLevel and
    // so on down the list.
    module(state)[(
        class_<Level>("Level")
            .def(constructor<std::string>())
            .def("addBlock", &LiveCall<&Level::addBlock>::call)
            .def("setPlayerObject1", &setPlayerObject1)
            .def("getPlayerObject1", &LiveCall<&Level::getPlayerObject1>::call)
            .def("setPlayerObject2", &setPlayerObject2)
            .def("getPlayerObject2", &LiveCall<&Level::getPlayerObject2>::call)
            .enum_("loadMode")[value("FRONT_TO_BACK", Level::LEFT_TO_RIGHT),
                               value("BACK_TO_FRONT", Level::RIGHT_TO_LEFT)],
        class_<OgreLevel, Level>("RenderableLevel")
            .def(constructor<std::string>())
            .def("addBlock", &LiveCall<&OgreLevel::addBlock>::call),
        class_<LevelBlock>("LevelBlock")
            .def(constructor<std::string>())
            .def("setTerrain", &setTerrain)
            .def("addObject", &addObject),
        class_<OgreLevelBlock, LevelBlock>("RenderableLevelBlock")
            .def(constructor<std::string>())
            .def("setTerrain", &setTerrain)
            .def("addObject", &addObject)
            .def("setWidth", &LiveCall<&OgreLevelBlock::setWidth>::call)
            .def("setYPosition", &LiveCall<&OgreLevelBlock::setYPosition>::call)
            .def("limitZRange", &LiveCall<&OgreLevelBlock::limitZRange>::call)
            .def("setSpawnPointLeft", &LiveCall<&OgreLevelBlock::setSpawnPointLeft>::call)
            .def("setSpawnPointRight", &LiveCall<&OgreLevelBlock::setSpawnPointRight>::call),
        class_<LevelBlockTerrain>("LevelBlockTerrain")
            .def(constructor<std::string>())
            .def("setBackgroundImage", &setLayer<&LevelBlockTerrain::setBackgroundImage>)
            .def("setBackground", &setLayer<&LevelBlockTerrain::setBackground>)
            .def("setForeground", &setLayer<&LevelBlockTerrain::setForeground>)
            .def("setFront", &setLayer<&LevelBlockTerrain::setFront>),
        class_<OgreLevelBlockTerrain, LevelBlockTerrain>("RenderableLevelBlockTerrain")
            .def(constructor<std::string>()),
        // What getObjectFactory() returns in the game: scripts ask it for these three besides
        // game objects.
        class_<LevelObjectFactory, LuaObjectFactoryImp>("LevelObjectFactory")
            .def("getLevelBlockTerrain", &LevelObjectFactory::getLevelBlockTerrain)
            .def("getLevelBlock", &LevelObjectFactory::getLevelBlock)
            .def("getLevel", &LevelObjectFactory::getLevel),
        class_<DumbAIComponent, AreaAIComponent>("DumbAIComponent")
            .def(constructor<std::string>())
            .def("setFollowPlayer", &LiveCall<&DumbAIComponent::setFollowPlayer>::call)
            .def("setAttackRadius", &LiveCall<&DumbAIComponent::setAttackRadius>::call))];
}

} // namespace Lumbra
