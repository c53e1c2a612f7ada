#pragma once
#include "core/GameObjectComponent.h"

namespace Lumbra {

// Gives its object a per-frame heartbeat.
class FrameUpdateComponent : public GameObjectComponent {
public:
    explicit FrameUpdateComponent(const std::string& id) : GameObjectComponent(id) {}
    std::string getFamily() const override { return "Lumbra::FrameUpdateComponent"; }
};

} // namespace Lumbra
