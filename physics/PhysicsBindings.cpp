#include "physics/PhysicsBindings.h"

#include "physics/PhysXPhysicsComponent.h"
#include "physics/RagdollComponent.h"
#include "script/LiveCall.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

namespace Lumbra {

namespace {
// Declared on the abstract base, which scripts do not see.
void lockRotation(PhysXPhysicsComponent& physics, bool x, bool y, bool z)
{
    LiveCheck::require(&physics);
    physics.lockRotation(x, y, z);
}

void lockPosition(PhysXPhysicsComponent& physics, bool x, bool y, bool z)
{
    LiveCheck::require(&physics);
    physics.lockPosition(x, y, z);
}
} // namespace

void PhysicsBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    module(
        state)[(class_<PhysXPhysicsComponent, GameObjectComponent>("PhysicsComponent")
                    .def(constructor<std::string>())
                    .def("setMass", &LiveCall<&PhysXPhysicsComponent::setMass>::call)
                    .def("lockRotation", &lockRotation)
                    .def("lockPosition", &lockPosition)
                    .def("notifyOnCollisionWith",
                         &LiveCall<&PhysXPhysicsComponent::notifyOnCollisionWith>::call)),
               class_<RagdollComponent, PhysXPhysicsComponent>("RagdollComponent")
                   .def(constructor<std::string>())
                   .def("setControlToBones", &LiveCall<&RagdollComponent::setControlToBones>::call)
                   .def("setControlToActors",
                        &LiveCall<&RagdollComponent::setControlToActors>::call)
                   .def("setCapsuleOffset", &LiveCall<&RagdollComponent::setCapsuleOffset>::call)];
}

} // namespace Lumbra
