#pragma once
// A trigger volume over Bullet: objects entering and leaving its box raise
// "Lumbra::TriggerEvent::ENTER" and "Lumbra::TriggerEvent::LEAVE" on the owner.
#include "physics/BulletTrigger.h"
#include "physics/RigidBodyComponent.h"

#include <map>

namespace Lumbra {

class TriggerBodyComponent : public RigidBodyComponent, public IBulletTriggerCallback {
public:
    explicit TriggerBodyComponent(std::string id);
    ~TriggerBodyComponent() override;

    void afterOwnerChange() override {}
    void createInScene(BulletScene* scene) override;
    virtual void setTriggerSize(const DVector3& size) { triggerSize = size; }
    virtual void setTriggerPosition(const DVector3& position) { triggerPosition = position; }

    const DVector3& getTriggerSize() const { return triggerSize; }
    const DVector3& getTriggerPosition() const { return triggerPosition; }
    BulletTrigger* getTrigger() const { return trigger; }
    // Ragdolls count per object: ENTER once, LEAVE when the last contact left.
    int getContactCount(GameObject* object) const;

    void onEnter(BulletTrigger* trigger, BulletActor* actor) override;
    void onLeave(BulletTrigger* trigger, BulletActor* actor) override;

private:
    void report(const std::string& type, BulletActor* actor);

    DVector3 triggerPosition;
    DVector3 triggerSize;
    BulletTrigger* trigger = nullptr;
    std::map<GameObject*, int> contacts;
};

} // namespace Lumbra
