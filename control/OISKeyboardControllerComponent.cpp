/*
 * Passes the id to the controller base; the OISKeyListener base registers itself during
 * construction.
 */
#include "control/OISKeyboardControllerComponent.h"

#include <utility>

namespace Lumbra {

OISKeyboardControllerComponent::OISKeyboardControllerComponent(std::string id)
    : KeyboardControllerComponent(std::move(id))
{}

OISKeyboardControllerComponent::~OISKeyboardControllerComponent() = default;

} // namespace Lumbra
