#pragma once

#include "core/GameObject.h"

#include <string>

namespace Lumbra {

// A piece of a level block's landscape: a scaled mesh at the depth of its kind. Only the
// foreground, where characters walk, has a static body.
class Terrain : public GameObject {
public:
    static constexpr int FOREGROUND = 0;
    static constexpr int BACKGROUND = 1;
    static constexpr int BACKGROUND_IMAGE = 2;
    static constexpr int FRONT = 3;

    Terrain(std::string id, std::string mesh, int kind, int scaleX, int scaleY, int scaleZ);
    ~Terrain() override;

    std::string getMesh() const { return mesh; }
    int getKind() const { return kind; }
    int getScaleX() const { return scaleX; }
    int getScaleY() const { return scaleY; }
    int getScaleZ() const { return scaleZ; }

private:
    std::string mesh;
    int kind;
    int scaleX;
    int scaleY;
    int scaleZ;
};

} // namespace Lumbra
