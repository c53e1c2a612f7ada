/*
 * Makes the presentation classes available to Lua scripts through luabind. registerClasses
 * describes each class with its script name, a constructor taking an identifier and the methods
 * scripts may call. The methods are bound through the LiveCall and LiveCallAs wrappers rather than
 * as bare member pointers. Attaching to a scene is not exposed, so that remains the work of C++
 * code.
 */
#include "presentation/PresentationBindings.h"

#include "presentation/CharacterAnimationComponent.h"
#include "presentation/MixerSoundComponent.h"
#include "presentation/OgreParticleComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "presentation/ParticleEmitter.h"
#include "script/LiveCall.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

namespace Lumbra {

// The base classes GameObjectComponent and GameObject have to be registered in the same state
// beforehand, since luabind looks bases up when a class is registered.
void PresentationBindings::registerClasses(lua_State* state)
{
    using namespace luabind;
    // CharacterAnimationComponent must follow OgreRendererComponent, its base. Script names differ
    // from the C++ ones: a script's "RendererComponent" is an OgreRendererComponent. LiveCallAs
    // appears where the bound method is named through a base that is not itself registered here,
    // such as RendererComponent::setMesh, and states the registered class to call it on.
    module(state)[(
        class_<OgreRendererComponent, GameObjectComponent>("RendererComponent")
            .def(constructor<std::string>())
            .def("setMesh", &LiveCallAs<OgreRendererComponent, &RendererComponent::setMesh>::call)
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
            .def("addType", &LiveCallAs<OgreParticleComponent, &ParticleComponent::addType>::call)
            .def("start", &LiveCallAs<OgreParticleComponent, &ParticleComponent::start>::call)
            .def("stop", &LiveCallAs<OgreParticleComponent, &ParticleComponent::stop>::call)
            .def("startAll", &LiveCallAs<OgreParticleComponent, &ParticleComponent::startAll>::call)
            .def("stopAll", &LiveCallAs<OgreParticleComponent, &ParticleComponent::stopAll>::call),
        class_<MixerSoundComponent, GameObjectComponent>("SoundComponent")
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
