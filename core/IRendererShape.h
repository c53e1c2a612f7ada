#pragma once

#include <string>

namespace Ogre {
class Entity;
class SceneNode;
} // namespace Ogre

namespace Lumbra {

// What a physics component needs of its owner's renderer to shape a body after what is shown:
// the scene node (where and how large), the mesh's name and the entity (its skeleton). The
// renderers implement it next to their GameObjectComponent base; the physics finds it by
// casting the owner's "Lumbra::RendererComponent".
class IRendererShape {
public:
    virtual ~IRendererShape() = default;

    // Null until the renderer is attached to a scene.
    virtual Ogre::SceneNode* getSceneNode() const = 0;
    virtual Ogre::Entity* getEntity() const = 0;
    virtual std::string getMesh() const = 0;
};

} // namespace Lumbra
