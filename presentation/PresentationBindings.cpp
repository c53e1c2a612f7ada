#include "presentation/PresentationBindings.h"

#include "presentation/CharacterAnimationComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "script/LiveCall.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

namespace Lumbra {

namespace {
// Declared on a base class that the script interface does not expose.
void rendererSetMesh(OgreRendererComponent& renderer, const std::string& mesh)
{
    LiveCheck::require(&renderer);
    renderer.setMesh(mesh);
}
} // namespace

void PresentationBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    module(state)[(
        class_<OgreRendererComponent, GameObjectComponent>("RendererComponent")
            .def(constructor<std::string>())
            .def("setMesh", &rendererSetMesh)
            .def("setScale", &LiveCall<&OgreRendererComponent::setScale>::call),
        class_<CharacterAnimationComponent, OgreRendererComponent>("CharacterAnimationComponent")
            .def(constructor<std::string>())
            .def("setFaceRightYaw", &LiveCall<&CharacterAnimationComponent::setFaceRightYaw>::call)
            .def("defineAnimationState",
                 &LiveCall<&CharacterAnimationComponent::defineAnimationState>::call)
            .def("getAnimationStateString",
                 &LiveCall<&CharacterAnimationComponent::getAnimationStateString>::call))];
}

} // namespace Lumbra
