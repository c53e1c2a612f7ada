#pragma once

#include "control/KeyboardControllerComponent.h"
#include "control/OISKeyListener.h"

#include <string>

namespace Lumbra {

// A keyboard controller fed by OIS: hears every key from construction to destruction.
class OISKeyboardControllerComponent : public KeyboardControllerComponent, public OISKeyListener {
public:
    explicit OISKeyboardControllerComponent(std::string id);
    ~OISKeyboardControllerComponent() override;
};

} // namespace Lumbra
