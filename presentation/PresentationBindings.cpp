#include "presentation/PresentationBindings.h"

#include "presentation/CharacterAnimationComponent.h"
#include "presentation/FmodSoundComponent.h"
#include "presentation/OgreParticleComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "presentation/ParticleEmitter.h"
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

// A member declared on a base class that the script interface does not expose, called on the
// class it does expose.
template <class D, auto Member>
struct OnExposed;

template <class D, class C, class R, class... A, R (C::*Member)(A...)>
struct OnExposed<D, Member> {
    static R call(D& self, A... args)
    {
        LiveCheck::require(&self);
        return (self.*Member)(static_cast<A&&>(args)...);
    }
};

using Particles = OgreParticleComponent;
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
                 &LiveCall<&CharacterAnimationComponent::getAnimationStateString>::call),
        class_<OgreParticleComponent, GameObjectComponent>("ParticleComponent")
            .def(constructor<std::string>())
            .def("addType", &OnExposed<Particles, &ParticleComponent::addType>::call)
            .def("start", &OnExposed<Particles, &ParticleComponent::start>::call)
            .def("stop", &OnExposed<Particles, &ParticleComponent::stop>::call)
            .def("startAll", &OnExposed<Particles, &ParticleComponent::startAll>::call)
            .def("stopAll", &OnExposed<Particles, &ParticleComponent::stopAll>::call),
        class_<FmodSoundComponent, GameObjectComponent>("SoundComponent")
            .def(constructor<std::string>()),
        class_<ParticleEmitter, GameObject>("ParticleEmitter")
            .def(constructor<std::string>())
            .def("addType", &LiveCall<&ParticleEmitter::addType>::call)
            .def("start", &LiveCall<&ParticleEmitter::start>::call)
            .def("stop", &LiveCall<&ParticleEmitter::stop>::call)
            .def("startAll", &LiveCall<&ParticleEmitter::startAll>::call)
            .def("stopAll", &LiveCall<&ParticleEmitter::stopAll>::call))];
}

} // namespace Lumbra
