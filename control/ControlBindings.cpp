/*
 * Makes the two movement components available to Lua scripts, which build them from a string id
 * and then tune them. The setters are bound through LiveCall rather than as plain member pointers.
 * Both classes name GameObjectComponent as their base, so luabind must already know that class
 * when this runs.
 */
#include "control/ControlBindings.h"

#include "control/AreaAIComponent.h"
#include "control/FreeMoveComponent.h"
#include "script/LiveCall.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

namespace Lumbra {

void ControlBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    // The inner parentheses keep the comma-joined classes one single argument to the subscript
    // operator.
    module(state)[(
        class_<FreeMoveComponent, GameObjectComponent>("FreeMoveComponent")
            .def(constructor<std::string>())
            .def("setSpeedX", &LiveCall<&FreeMoveComponent::setSpeedX>::call)
            .def("setMaxNumberOfJumps", &LiveCall<&FreeMoveComponent::setMaxNumberOfJumps>::call)
            .def("setJumpWindow", &LiveCall<&FreeMoveComponent::setJumpWindow>::call),
        class_<AreaAIComponent, GameObjectComponent>("AreaAIComponent")
            .def(constructor<std::string>())
            .def("setSpeedX", &LiveCall<&AreaAIComponent::setSpeedX>::call)
            .def("setSpeedY", &LiveCall<&AreaAIComponent::setSpeedY>::call)
            .def("setRightX", &LiveCall<&AreaAIComponent::setRightX>::call)
            .def("setLeftX", &LiveCall<&AreaAIComponent::setLeftX>::call)
            .def("setTopY", &LiveCall<&AreaAIComponent::setTopY>::call)
            .def("setBottomY", &LiveCall<&AreaAIComponent::setBottomY>::call))];
}

} // namespace Lumbra
