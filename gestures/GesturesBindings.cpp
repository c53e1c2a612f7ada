/*
 * Publishes WorldPoint and SpellCast to Lua through luabind, so that a spell's cast function can
 * call methods on the object it is handed. Registration has to run in a state before a script
 * there is given either type. No constructor is registered, so scripts get their instances from
 * the engine, and the fields of a point are read-only to them.
 */
#include "gestures/GesturesBindings.h"

#include "core/Character.h"
#include "core/GameObject.h"
#include "gestures/SpellCast.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

namespace Lumbra {

namespace {
// A list a script walks with ipairs.
luabind::object objectsNear(lua_State* L, const SpellCast& cast, const SpellCast::WorldPoint& at,
                            int radius)
{
    luabind::object list = luabind::newtable(L);
    int i = 0;
    // The counter is raised before use, so the first object lands at index 1, where ipairs starts.
    // ipairs stops at the first nil; SpellCast::objectsNear has already dropped null pointers, so
    // the list has no gap.
    for (GameObject* o : cast.objectsNear(at, radius))
        list[++i] = o;
    return list;
}
} // namespace

void GesturesBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    // objectsNear is bound as the free function above: luabind supplies the state, the object
    // before the colon becomes cast, and the script passes just the point and the radius.
    module(state)[(class_<SpellCast::WorldPoint>("WorldPoint")
                       .def_readonly("x", &SpellCast::WorldPoint::x)
                       .def_readonly("y", &SpellCast::WorldPoint::y)
                       .def_readonly("hit", &SpellCast::WorldPoint::hit),
                   class_<SpellCast>("SpellCast")
                       .def("player", &SpellCast::player)
                       .def("strokeStart", &SpellCast::strokeStart)
                       .def("strokeEnd", &SpellCast::strokeEnd)
                       .def("inBlock", &SpellCast::inBlock)
                       .def("objectsNear", &objectsNear)
                       .def("isActivePlayer", &SpellCast::isActivePlayer)
                       .def("isCharacter", &SpellCast::isCharacter)
                       .def("hasBody", &SpellCast::hasBody)
                       .def("isRagdoll", &SpellCast::isRagdoll)
                       .def("xOf", &SpellCast::xOf)
                       .def("push", &SpellCast::push)
                       .def("kill", &SpellCast::kill)
                       .def("pop", &SpellCast::pop)
                       .def("watchTouches", &SpellCast::watchTouches)
                       .def("playSound", &SpellCast::playSound)
                       .def("replayEffect", &SpellCast::replayEffect)
                       .def("makeInBlockUnder", &SpellCast::makeInBlockUnder)
                       .def("say", &SpellCast::say))];
}

} // namespace Lumbra
