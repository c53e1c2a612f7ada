/*
 * Hands the id on to the component base and answers with the family key it is stored under.
 */
#include "presentation/SoundComponent.h"

#include "core/ComponentFamily.h"

#include <utility>

namespace Lumbra {

SoundComponent::SoundComponent(std::string id) : GameObjectComponent(std::move(id)) {}

SoundComponent::~SoundComponent() = default;

std::string SoundComponent::getFamily() const
{
    return ComponentFamily::SOUND;
}

} // namespace Lumbra
