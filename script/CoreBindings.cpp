#include "script/CoreBindings.h"

#include "core/Character.h"
#include "core/GameObject.h"
#include "core/GameObjectComponent.h"
#include "script/LiveCall.h"
#include "script/LuaOwnership.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include <string>

namespace Lumbra {

namespace {
// The owner takes the component over. Checked by hand, not by an adopt policy:
// that one looks into the object before anything can check it still exists,
// and releasing a component a second time (moving it to another owner) would
// cut the script's handle to it.
void addComponent(GameObject& owner, const luabind::object& value)
{
    LiveCheck::require(&owner);
    auto* component = luabind::object_cast<GameObjectComponent*>(value);
    LiveCheck::require(component);
    if (component && !component->getOwner())
        LuaOwnership::giveToEngine(value);
    owner.addGOC(component);
}
} // namespace

void CoreBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    module(state)[(
        // Objects made by scripts are handed to the engine, which owns them from then on.
        class_<GameObject>("GameObject")
            .def(constructor<std::string>())
            .def("changePosition", &LiveCall<&GameObject::changePosition>::call)
            .def("addGOC", &addComponent)
            .def("getID", &LiveCall<&GameObject::getID>::call),
        class_<GameObjectComponent>("GameObjectComponent"),
        class_<Character, GameObject>("Character")
            .def(constructor<std::string>())
            .def("setHealth", &LiveCall<&Character::setHealth>::call)
            .def("getHealth", &LiveCall<&Character::getHealth>::call)
            .def("changeHealth", &LiveCall<&Character::changeHealth>::call)
            .def("setMana", &LiveCall<&Character::setMana>::call)
            .def("getMana", &LiveCall<&Character::getMana>::call)
            .def("changeMana", &LiveCall<&Character::changeMana>::call)
            .def("setAttackDamage", &LiveCall<&Character::setAttackDamage>::call)
            .def("getAttackDamage", &LiveCall<&Character::getAttackDamage>::call)
            .def("setManaBonus", &LiveCall<&Character::setManaBonus>::call)
            .def("setSpecialOwnDamage", &LiveCall<&Character::setSpecialOwnDamage>::call)
            .def("setLives", &LiveCall<&Character::setLives>::call)
            .def("getLives", &LiveCall<&Character::getLives>::call))];
}

} // namespace Lumbra
