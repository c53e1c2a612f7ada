/*
 * Builds a scaled mesh with a static body in its constructor, by adding a render and a physics
 * component.
 */
#include "world/EntityTerrain.h"

#include "physics/StaticBodyComponent.h"
#include "presentation/OgreRendererComponent.h"

#include <utility>

namespace Lumbra {

EntityTerrain::EntityTerrain(std::string id, const std::string& mesh, int scaleX, int scaleY,
                             int scaleZ)
    : GameObject(std::move(id))
{
    // The parameter id is already moved from, so getID() supplies it: "hill" gives
    // "hill_renderer".
    auto* renderer = new OgreRendererComponent(getID() + "_renderer");
    renderer->setMesh(mesh);
    renderer->setScale(scaleX, scaleY, scaleZ);
    addGOC(renderer);
    addGOC(new StaticBodyComponent(getID() + "_physics"));
}

EntityTerrain::~EntityTerrain() = default;

} // namespace Lumbra
