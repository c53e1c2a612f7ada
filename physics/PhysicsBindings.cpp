/*
 * Exposes the physics components to Lua through luabind. Scripts see RigidBodyComponent under the
 * name "PhysicsComponent", with RagdollComponent derived from it. Methods are bound through
 * LiveCall, except the two locks, whose wrappers here make the LiveCheck call themselves.
 */
#include "physics/PhysicsBindings.h"

#include "physics/RagdollComponent.h"
#include "physics/RigidBodyComponent.h"
#include "script/LiveCall.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

namespace Lumbra {

namespace {
// Declared on the abstract base, which scripts do not see.
void lockRotation(RigidBodyComponent& physics, bool x, bool y, bool z)
{
    // Comes first, so that the check runs before any member of the component is touched.
    LiveCheck::require(&physics);
    physics.lockRotation(x, y, z);
}

void lockPosition(RigidBodyComponent& physics, bool x, bool y, bool z)
{
    LiveCheck::require(&physics);
    physics.lockPosition(x, y, z);
}
} // namespace

void PhysicsBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    // The base class is listed before RagdollComponent, which names it as its base and so inherits
    // setMass, the locks and notifyOnCollisionWith. setMass is virtual, so a script calling it on
    // a ragdoll reaches the ragdoll's own version.
    module(
        state)[(class_<RigidBodyComponent, GameObjectComponent>("PhysicsComponent")
                    .def(constructor<std::string>())
                    .def("setMass", &LiveCall<&RigidBodyComponent::setMass>::call)
                    .def("lockRotation", &lockRotation)
                    .def("lockPosition", &lockPosition)
                    .def("notifyOnCollisionWith",
                         &LiveCall<&RigidBodyComponent::notifyOnCollisionWith>::call)),
               class_<RagdollComponent, RigidBodyComponent>("RagdollComponent")
                   .def(constructor<std::string>())
                   .def("setControlToBones", &LiveCall<&RagdollComponent::setControlToBones>::call)
                   .def("setControlToActors",
                        &LiveCall<&RagdollComponent::setControlToActors>::call)
                   .def("setCapsuleOffset", &LiveCall<&RagdollComponent::setCapsuleOffset>::call)];
}

} // namespace Lumbra
