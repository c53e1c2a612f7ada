#include "control/FreeMoveComponent.h"

#include "control/InputActions.h"
#include "control/OISControllerManagerImp.h"
#include "core/Character.h"
#include "core/DVector3.h"
#include "core/FrameEvent.h"
#include "core/GameContext.h"
#include "core/GameObject.h"
#include "core/MovementEvent.h"

#include <cstdlib>
#include <utility>

namespace Lumbra {

namespace {

bool keyboardBlocked()
{
    auto* imp = OISControllerManagerImp::current();
    return imp != nullptr && imp->isKeyboardBlocked();
}

} // namespace

FreeMoveComponent::FreeMoveComponent(std::string id) : OISKeyboardControllerComponent(std::move(id))
{}

FreeMoveComponent::~FreeMoveComponent()
{
    // Deleted while still owned: the owner outlives us and must not call us any more.
    if (GameObject* owner = getOwner())
        owner->removeEventListenersOf(this);
}

void FreeMoveComponent::beforeOwnerChange()
{
    if (GameObject* owner = getOwner())
        owner->removeEventListenersOf(this);
}

void FreeMoveComponent::afterOwnerChange()
{
    if (GameObject* owner = getOwner())
        owner->addEventListener(FrameEvent::NEW_FRAME, this, &FreeMoveComponent::newFrame);
}

bool FreeMoveComponent::keyPressed(const OIS::KeyEvent& e)
{
    if (!mayAct())
        return true;
    switch (InputActions::current().forKey(e.key)) {
    case InputActions::Action::WalkRight:
        velocityX = std::abs(speed);
        raiseMovement(MovementEvent::WALK_RIGHT);
        break;
    case InputActions::Action::WalkLeft:
        velocityX = -std::abs(speed);
        raiseMovement(MovementEvent::WALK_LEFT);
        break;
    case InputActions::Action::Jump:
        if (takeJump())
            raiseMovement(MovementEvent::JUMP_START);
        break;
    case InputActions::Action::Attack:
        raiseMovement(MovementEvent::ATTACK_BEGIN);
        break;
    default:
        break;
    }
    return true;
}

bool FreeMoveComponent::keyReleased(const OIS::KeyEvent& e)
{
    // Either walking key stops the walk, even with the other still held: no half-state to track.
    const InputActions::Action action = InputActions::current().forKey(e.key);
    if (mayAct() &&
        (action == InputActions::Action::WalkLeft || action == InputActions::Action::WalkRight)) {
        velocityX = 0;
        raiseMovement(MovementEvent::WALK_STOP);
    }
    return true;
}

bool FreeMoveComponent::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id)
{
    if (InputActions::current().forButton(id) == InputActions::Action::Attack && mayAct())
        raiseMovement(MovementEvent::ATTACK_BEGIN);
    return true;
}

void FreeMoveComponent::setSpeedX(int value)
{
    speed = value;
}

void FreeMoveComponent::setMaxNumberOfJumps(int jumps)
{
    maxNumberOfJumps = jumps;
}

void FreeMoveComponent::setJumpWindow(int frames)
{
    jumpWindow = frames;
}

void FreeMoveComponent::newFrame(Event* e)
{
    auto* frame = dynamic_cast<FrameEvent*>(e);
    GameObject* owner = getOwner();
    if (frame == nullptr || owner == nullptr)
        return;

    // The allowance comes back once, jumpWindow frames after the first jump of a series; the
    // counter then rests until the next first jump.
    if (maxNumberOfJumps != -1) {
        if (framesSinceFirstJump == jumpWindow)
            jumpsDone = 0;
        if (framesSinceFirstJump <= jumpWindow)
            ++framesSinceFirstJump;
    }

    // Moving or stopping raises events whose listeners may delete us: nothing after that.
    if (velocityX == 0)
        return;
    if (ownerIsDead()) {
        // Silently: a stop event would replace the death animation with the idle one.
        velocityX = 0;
    } else if (keyboardBlocked() || !steersActivePlayer()) {
        // The release that would end this walk will never reach us.
        velocityX = 0;
        raiseMovement(MovementEvent::WALK_STOP);
    } else {
        const DVector3 position = owner->getPosition();
        owner->changePosition(position.x + velocityX * frame->getTimeSinceLastFrame(), position.y,
                              0);
    }
}

bool FreeMoveComponent::takeJump()
{
    if (maxNumberOfJumps == -1)
        return true;
    if (jumpsDone >= maxNumberOfJumps)
        return false;
    if (jumpsDone == 0)
        framesSinceFirstJump = 0;
    ++jumpsDone;
    return true;
}

bool FreeMoveComponent::mayAct() const
{
    return steersActivePlayer() && !ownerIsDead();
}

bool FreeMoveComponent::steersActivePlayer() const
{
    // Menus and tools run without an active player: then whoever owns us is steered.
    GameObject* player = GameContext::activePlayer();
    return player == nullptr || player == getOwner();
}

bool FreeMoveComponent::ownerIsDead() const
{
    auto* character = dynamic_cast<const Character*>(getOwner());
    return character != nullptr && (character->isDead() || character->getHealth() <= 0);
}

void FreeMoveComponent::raiseMovement(const std::string& type)
{
    raise(new MovementEvent(type), true);
}

} // namespace Lumbra
