// The kinds of game object's script classes.
#include "world/WorldBindings.h"

#include "script/LiveCall.h"
#include "world/Construction.h"
#include "world/Cube.h"
#include "world/Pickup.h"
#include "world/Terrain.h"
#include "world/Trigger.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include <string>

namespace Lumbra {

// Adds the classes to the global table of the given state. GameObject has to be registered with
// luabind before this runs, as it is the base named here, and Construction stands before Cube for
// the same reason.
void WorldBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    // The inner parentheses make the commas luabind's operator, which joins the classes into one
    // scope. Setters are bound through LiveCall rather than as plain member pointers. The kinds
    // are readable on the class itself, so a script can write Terrain("hill", "hill.mesh",
    // Terrain.FRONT, 2, 2, 2) and gets a mesh at z 300.
    module(state)[(
        class_<Pickup, GameObject>("Pickup")
            .def(constructor<std::string>())
            .def("setHealthChange", &LiveCall<&Pickup::setHealthChange>::call)
            .def("setManaChange", &LiveCall<&Pickup::setManaChange>::call)
            .def("setCanHitPlayer", &LiveCall<&Pickup::setCanHitPlayer>::call)
            .def("setCanHitEnemy", &LiveCall<&Pickup::setCanHitEnemy>::call)
            .def("setRemoveAfterCollision", &LiveCall<&Pickup::setRemoveAfterCollision>::call),
        class_<Construction, GameObject>("Construction").def(constructor<std::string>()),
        class_<Cube, Construction>("Cube")
            .def(constructor<std::string, std::string>())
            .def("setMesh", &LiveCall<&Cube::setMesh>::call),
        class_<Trigger, GameObject>("Trigger")
            .def(constructor<std::string>())
            .def("setSize", &LiveCall<&Trigger::setSize>::call),
        class_<Terrain, GameObject>("Terrain")
            .def(constructor<std::string, std::string, int, int, int, int>())
            .enum_("kinds")[value("FOREGROUND", Terrain::FOREGROUND),
                            value("BACKGROUND", Terrain::BACKGROUND),
                            value("BACKGROUND_IMAGE", Terrain::BACKGROUND_IMAGE),
                            value("FRONT", Terrain::FRONT)])];
}

} // namespace Lumbra
