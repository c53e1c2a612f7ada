/*
 * Steers a patrolling enemy frame by frame: it announces the walking direction, may turn toward
 * the player or start an attack, and then moves its owner. The sign of speedX is the direction,
 * and setSpeedX is the way to change it, because it also raises the matching movement event.
 */
#include "level/DumbAIComponent.h"

#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "core/MovementEvent.h"
#include "level/LevelBlock.h"
#include "level/LevelContext.h"
#include "level/OgreLevel.h"

#include <algorithm>
#include <utility>

namespace Lumbra {

DumbAIComponent::DumbAIComponent(std::string id) : AreaAIComponent(std::move(id)) {}

DumbAIComponent::~DumbAIComponent() = default;

void DumbAIComponent::announceDirection()
{
    // A speed of 0 is announced as walking right.
    raise(new MovementEvent(speedX < 0 ? MovementEvent::WALK_LEFT : MovementEvent::WALK_RIGHT),
          true);
}

void DumbAIComponent::setSpeedX(int speed)
{
    speedX = speed;
    announceDirection();
}

void DumbAIComponent::setFollowPlayer(bool follow)
{
    followPlayer = follow;
}

void DumbAIComponent::setAttackRadius(int radius)
{
    attackRadius = radius;
}

void DumbAIComponent::onFrame(Event* e)
{
    const auto* frame = dynamic_cast<const FrameEvent*>(e);
    if (dead || !frame)
        return;
    // The first frame announces the direction and moves, but does not look for the player yet.
    if (firstFrame) {
        announceDirection();
        firstFrame = false;
    } else if (followPlayer) {
        followPlayerInBlock();
    }
    // The attack may have killed it.
    if (dead)
        return;
    moveOwner(frame->getTimeSinceLastFrame());
}

void DumbAIComponent::followPlayerInBlock()
{
    auto* level = dynamic_cast<OgreLevel*>(LevelContext::playedLevel());
    GameObject* owner = getOwner();
    GameObject* player = level ? level->getActivePlayer() : nullptr;
    if (!level || !owner || !player)
        return;
    LevelBlock* playerBlock = level->getBlockAt(static_cast<int>(player->getPosition().x));
    // The search repeats on each call until a loaded block holds an object with the owner's ID;
    // after that the block is kept and just compared by address.
    if (!homeBlock) {
        for (LevelBlock* block : level->getLoadedBlocks()) {
            const auto& objects = block->getObjects();
            if (std::any_of(objects.begin(), objects.end(), [&](const GameObject* o) {
                    return o && o->getID() == owner->getID();
                })) {
                homeBlock = block;
                break;
            }
        }
    }
    if (!playerBlock || playerBlock != homeBlock)
        return;
    // Converted to block coordinates so that it can be compared with the owner's position and the
    // patrol limits.
    const double r = level->toBlockCoordinates(player->getPosition()).x;
    const double m = owner->getPosition().x;
    if (!(leftX < r && r < rightX))
        return;
    // The margin keeps the enemy from flipping back and forth while the player is close. With m =
    // 500 and a margin of 75, an enemy walking right turns for a player at 420 but not for one at
    // 430.
    if (r < m - turnMargin && speedX > 0)
        setSpeedX(-speedX);
    else if (r > m + turnMargin && speedX < 0)
        setSpeedX(-speedX);
    const auto a = static_cast<int>(m - attackRadius);
    const auto b = static_cast<int>(m + attackRadius);
    if (a < r && r < b)
        raise(new MovementEvent(MovementEvent::ATTACK_BEGIN), true);
}

} // namespace Lumbra
