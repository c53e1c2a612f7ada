#include "physics/BulletActorGroup.h"

#include "physics/BulletScene.h"

namespace Lumbra {

void BulletActorGroup::setCollisionCallback(BulletActorGroup* other, int flags, bool enabled)
{
    if (!other)
        return;
    // Start of touch (2) is the only kind of report there is: a pair without it reports
    // nothing. Ignore (1) lets the two groups' actors pass through each other.
    scene->setContactPair(this, other, enabled && (flags & 2) != 0);
    scene->setGroupPairIgnore(this, other, enabled && (flags & 1) != 0);
}

} // namespace Lumbra
