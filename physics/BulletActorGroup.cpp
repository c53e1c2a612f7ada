#include "physics/BulletActorGroup.h"

#include "physics/BulletScene.h"

namespace Lumbra {

void BulletActorGroup::setCollisionCallback(BulletActorGroup* other, int flags, bool enabled)
{
    if (!other)
        return;
    // Start of touch (2) is the only kind there is: a pair without it reports nothing.
    scene->setContactPair(this, other, enabled && (flags & 2) != 0);
}

} // namespace Lumbra
