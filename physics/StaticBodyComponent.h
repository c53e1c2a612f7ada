#pragma once
// A static body over Bullet: a triangle mesh baked from the owner's renderer mesh.
#include "physics/RigidBodyComponent.h"

namespace Lumbra {

class StaticBodyComponent : public RigidBodyComponent {
public:
    explicit StaticBodyComponent(std::string id);

    void afterOwnerChange() override {}
    void createInScene(BulletScene* scene) override;

    // A ground strip that joins the next block's edge to edge: the tops of its end caps are
    // lowered a little, so nothing sliding along the ground catches where two strips meet.
    void setOpenEnds(bool value) { openEnds = value; }
    bool hasOpenEnds() const { return openEnds; }

private:
    bool openEnds = false;
};

} // namespace Lumbra
