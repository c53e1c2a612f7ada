/*
 * Stores the mesh name and the family under which renderers are found.
 */
#include "presentation/RendererComponent.h"

#include "core/ComponentFamily.h"

#include <utility>

namespace Lumbra {

RendererComponent::RendererComponent(std::string id) : GameObjectComponent(std::move(id)) {}

RendererComponent::~RendererComponent() = default;

std::string RendererComponent::getFamily() const
{
    return ComponentFamily::RENDERER;
}

std::string RendererComponent::getMesh() const
{
    return mesh;
}

void RendererComponent::setMesh(const std::string& mesh)
{
    // Only the name changes; an entity already built from the old mesh stays.
    this->mesh = mesh;
}

} // namespace Lumbra
