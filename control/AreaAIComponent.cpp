/*
 * Patrols the owner between edges. Each NEW_FRAME event reaches onFrame, which passes the elapsed
 * time to moveOwner; that reverses a speed at an edge and then moves the owner. Subscriptions
 * follow ownership: afterOwnerChange makes them, while beforeOwnerChange and the destructor drop
 * them. A DEATH event sets a flag that nothing here clears.
 */
#include "control/AreaAIComponent.h"

#include "core/CharacterChangedEvent.h"
#include "core/FrameEvent.h"
#include "core/GameObject.h"

#include <algorithm>
#include <utility>

namespace Lumbra {

AreaAIComponent::AreaAIComponent(std::string id) : AIComponent(std::move(id)) {}

AreaAIComponent::~AreaAIComponent()
{
    if (GameObject* owner = getOwner())
        owner->removeEventListenersOf(this);
}

void AreaAIComponent::beforeOwnerChange()
{
    if (GameObject* owner = getOwner())
        owner->removeEventListenersOf(this);
}

void AreaAIComponent::afterOwnerChange()
{
    GameObject* owner = getOwner();
    if (!owner)
        return;
    owner->addEventListener(FrameEvent::NEW_FRAME, this, &AreaAIComponent::onFrame);
    owner->addEventListener(CharacterChangedEvent::DEATH, this, &AreaAIComponent::onDeath);
}

void AreaAIComponent::setSpeedX(int speed)
{
    speedX = speed;
}

void AreaAIComponent::setSpeedY(int speed)
{
    speedY = speed;
}

void AreaAIComponent::setLeftX(int x)
{
    leftX = x;
    // One edge switches on the check for both, and the other counts as 0 until it is set, so set
    // the two together.
    hasXRange = true;
}

void AreaAIComponent::setRightX(int x)
{
    rightX = x;
    hasXRange = true;
}

void AreaAIComponent::setTopY(int y)
{
    topY = y;
    hasYRange = true;
}

void AreaAIComponent::setBottomY(int y)
{
    bottomY = y;
    hasYRange = true;
}

void AreaAIComponent::onDeath(Event*)
{
    dead = true;
}

void AreaAIComponent::onFrame(Event* e)
{
    const auto* frame = dynamic_cast<const FrameEvent*>(e);
    if (dead || !frame)
        return;
    moveOwner(frame->getTimeSinceLastFrame());
}

void AreaAIComponent::moveOwner(double seconds)
{
    GameObject* owner = getOwner();
    if (dead || !owner)
        return;
    // At speed 200, a frame of 0.5 s moves the owner 18 units instead of 100.
    const double dt = std::min(seconds, LONGEST_STEP);
    const DVector3 at = owner->getPosition();
    double x = at.x;
    double y = at.y;
    // Beyond an edge and still heading away: turn back. Already heading back: keep going.
    if (hasXRange) {
        // With leftX 100, speedX -50 and x 98, the speed becomes 50 and x 103; a step of 0.02 s
        // then puts the owner at 104.
        if (x < leftX && speedX < 0) {
            // Goes through the virtual setter, so a subclass that overrides it also sees the
            // reversal.
            setSpeedX(-speedX);
            x += BOUNCE_NUDGE;
        } else if (x > rightX && speedX > 0) {
            setSpeedX(-speedX);
            x -= BOUNCE_NUDGE;
        }
    }
    if (hasYRange) {
        // Y grows upwards here: bottomY is the lower limit.
        if (y < bottomY && speedY < 0) {
            setSpeedY(-speedY);
            y += BOUNCE_NUDGE;
        } else if (y > topY && speedY > 0) {
            setSpeedY(-speedY);
            y -= BOUNCE_NUDGE;
        }
    }
    if (speedX != 0 || speedY != 0)
        owner->changePosition(x + speedX * dt, y + speedY * dt, 0.0);
}

} // namespace Lumbra
