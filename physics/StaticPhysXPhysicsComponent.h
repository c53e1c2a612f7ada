#pragma once
// A static body over Bullet: a triangle mesh baked from the owner's renderer mesh.
#include "physics/PhysXPhysicsComponent.h"

namespace Lumbra {

class StaticPhysXPhysicsComponent : public PhysXPhysicsComponent {
public:
    explicit StaticPhysXPhysicsComponent(std::string id);

    void afterOwnerChange() override {}
    void createInScene(BulletScene* scene) override;
};

} // namespace Lumbra
