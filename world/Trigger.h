#pragma once

#include "core/GameObject.h"

#include <string>

namespace Ogre {
class SceneNode;
}

namespace Lumbra {

class BulletScene;
class TriggerBodyComponent;

// A trigger volume of a level block: a box whose ENTER and LEAVE events arrive on this object.
class Trigger : public GameObject {
public:
    explicit Trigger(std::string id);
    ~Trigger() override;

    std::string getTypeName() const override;

    virtual void setSize(double x, double y, double z);
    // The box goes to this object's position relative to node (its world position added); the
    // object's own position stays as it is, so building again puts the box at the same place.
    virtual void build(Ogre::SceneNode* node, BulletScene* physicsScene);

    // None once the component was removed from this object.
    TriggerBodyComponent* getTriggerComponent() const;

private:
    TriggerBodyComponent* trigger;
};

} // namespace Lumbra
