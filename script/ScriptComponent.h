#pragma once
#include "core/GameObjectComponent.h"

namespace Lumbra {

// Lets content attach script functions to its object's events.
class ScriptComponent : public GameObjectComponent {
public:
    explicit ScriptComponent(const std::string& id) : GameObjectComponent(id) {}
    std::string getFamily() const override { return "Lumbra::ScriptComponent"; }
};

} // namespace Lumbra
