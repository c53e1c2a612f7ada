#pragma once
#include <string>

namespace Lumbra {

class BulletActor;

// Told when two actor groups with a registered pair start touching.
class IBulletContactCallback {
public:
    virtual ~IBulletContactCallback() = default;
    // a belongs to the group that owns this callback, b to the other group.
    virtual void onStartTouch(BulletActor* a, BulletActor* b) = 0;
};

// A named set of actors that reports the start of touch with chosen other groups.
// A touch starts in the first step in which any actor of one group touches any
// actor of the other after no actor of either did: several shapes touching give
// one report, and resting bodies do not report again.
class BulletActorGroup {
public:
    const std::string& getName() const { return name; }
    void setContactCallback(IBulletContactCallback* callback) { contactCallback = callback; }
    IBulletContactCallback* getContactCallback() const { return contactCallback; }
    // flags 2: start of touch (the only kind reported); 1: the two groups' actors pass
    // through each other. The flags replace the pair's earlier ones; enabled false clears them.
    void setCollisionCallback(BulletActorGroup* other, int flags, bool enabled);

private:
    friend class BulletScene;
    BulletActorGroup(class BulletScene* scene, const std::string& name) : scene(scene), name(name)
    {}

    class BulletScene* scene;
    std::string name;
    IBulletContactCallback* contactCallback = nullptr;
};

} // namespace Lumbra
