#pragma once

#include <string>

// Family texts under which game objects store and find their components: the qualified name
// of each family's base class. A game object holds one component per family.
namespace Lumbra::ComponentFamily {

inline const std::string RENDERER{"Lumbra::RendererComponent"};
inline const std::string PHYSICS{"Lumbra::PhysicsComponent"};
inline const std::string PARTICLE{"Lumbra::ParticleComponent"};
inline const std::string SOUND{"Lumbra::SoundComponent"};
inline const std::string KEYBOARD_CONTROLLER{"Lumbra::KeyboardControllerComponent"};
inline const std::string AI{"Lumbra::AIComponent"};
inline const std::string SCRIPT{"Lumbra::ScriptComponent"};
inline const std::string FRAME_UPDATE{"Lumbra::FrameUpdateComponent"};
inline const std::string NETWORK{"Lumbra::NetworkComponent"};

} // namespace Lumbra::ComponentFamily
