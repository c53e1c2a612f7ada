#pragma once

#include "core/GameObjectComponent.h"

#include <string>

namespace Lumbra {

// What moves enemies and platforms by itself; stored under the family "Lumbra::AIComponent".
class AIComponent : public GameObjectComponent {
public:
    explicit AIComponent(std::string id);
    ~AIComponent() override;

    std::string getFamily() const override;
};

} // namespace Lumbra
