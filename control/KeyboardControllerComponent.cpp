/*
 * Files keyboard controllers under one shared family and gives them empty owner-change hooks, so a
 * subclass overrides only what it needs.
 */
#include "control/KeyboardControllerComponent.h"

#include "core/ComponentFamily.h"

#include <utility>

namespace Lumbra {

KeyboardControllerComponent::KeyboardControllerComponent(std::string id)
    : GameObjectComponent(std::move(id))
{}

KeyboardControllerComponent::~KeyboardControllerComponent() = default;

void KeyboardControllerComponent::beforeOwnerChange() {}

void KeyboardControllerComponent::afterOwnerChange() {}

std::string KeyboardControllerComponent::getFamily() const
{
    return ComponentFamily::KEYBOARD_CONTROLLER;
}

} // namespace Lumbra
