/*
 * Sets up a landscape mesh in its constructor: the renderer is added for every kind, then the kind
 * fixes the depth and whether a static body follows.
 */
#include "world/Terrain.h"

#include "physics/StaticBodyComponent.h"
#include "presentation/OgreRendererComponent.h"

#include <utility>

namespace Lumbra {

Terrain::Terrain(std::string id, std::string mesh, int kind, int scaleX, int scaleY, int scaleZ)
    : GameObject(std::move(id)), mesh(std::move(mesh)), kind(kind), scaleX(scaleX), scaleY(scaleY),
      scaleZ(scaleZ)
{
    auto* renderer = new OgreRendererComponent(getID() + "_renderer");
    // The member is meant: the parameter of the same name was moved from above.
    renderer->setMesh(this->mesh);
    renderer->setScale(scaleX, scaleY, scaleZ);
    addGOC(renderer);

    switch (kind) {
    case FOREGROUND:
        changePosition(0, 0, 0);
        {
            auto* ground = new StaticBodyComponent(getID() + "_physics");
            ground->setOpenEnds(true);
            addGOC(ground);
        }
        break;
    case BACKGROUND:
        changePosition(0, 0, -500);
        break;
    case BACKGROUND_IMAGE:
        changePosition(0, 0, -2000);
        break;
    case FRONT:
        changePosition(0, 0, 300);
        break;
    // An unknown kind is still drawn, but gets no body and no position here.
    default:
        break;
    }
}

Terrain::~Terrain() = default;

} // namespace Lumbra
