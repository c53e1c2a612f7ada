#pragma once

#include "core/GameObjectComponent.h"

#include <string>

namespace Lumbra {

// Gives a game object its sound effects; stored under the family "Lumbra::SoundComponent".
class SoundComponent : public GameObjectComponent {
public:
    explicit SoundComponent(std::string id);
    ~SoundComponent() override;

    std::string getFamily() const override;
};

} // namespace Lumbra
