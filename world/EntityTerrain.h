#pragma once

#include "core/GameObject.h"

#include <string>

namespace Lumbra {

// A scaled mesh with a static body, at its own position.
class EntityTerrain : public GameObject {
public:
    EntityTerrain(std::string id, const std::string& mesh, int scaleX, int scaleY, int scaleZ);
    ~EntityTerrain() override;
};

} // namespace Lumbra
