#pragma once

#include "core/GameObjectComponent.h"

#include <string>

namespace Lumbra {

// Base of the components that steer their owner from the keyboard; a game object finds its
// controller under this family whatever the concrete class.
class KeyboardControllerComponent : public GameObjectComponent {
public:
    explicit KeyboardControllerComponent(std::string id);
    ~KeyboardControllerComponent() override;

    // Nothing to subscribe to here; the concrete controllers that follow their owner override
    // these.
    void beforeOwnerChange() override;
    void afterOwnerChange() override;
    std::string getFamily() const override;
};

} // namespace Lumbra
