#pragma once
// A static box of a given size at a given world position, over Bullet.
#include "physics/RigidBodyComponent.h"

namespace Lumbra {

class StaticWallBodyComponent : public RigidBodyComponent {
public:
    explicit StaticWallBodyComponent(std::string id);

    void afterOwnerChange() override {}
    void createInScene(BulletScene* scene) override;
    virtual void setWallPosition(const DVector3& position) { wallPosition = position; }
    virtual void setWallSize(double x, double y, double z) { wallSize = DVector3(x, y, z); }

    const DVector3& getWallPosition() const { return wallPosition; }
    const DVector3& getWallSize() const { return wallSize; }

private:
    DVector3 wallPosition;
    DVector3 wallSize;
};

} // namespace Lumbra
