/*
 * Drives a mesh's Ogre animation states from events raised on the owner. Movement and death events
 * choose a logical state, which setAnimationState looks up in a name table and places in one of
 * two lists, looping or one-shot. Each frame event then advances the one-shots, and the looping
 * list moves only when no one-shot is left. The walk handlers also turn the scene node. Nothing
 * plays by itself: without frame events the chosen states stay at their current time.
 */
#include "presentation/CharacterAnimationComponent.h"

#include "core/CharacterChangedEvent.h"
#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "core/MovementEvent.h"
#include "core/OrientationChangedEvent.h"

#include <OGRE/OgreAnimationState.h>
#include <OGRE/OgreEntity.h>
#include <OGRE/OgreSceneNode.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Lumbra {

namespace {

bool contains(const std::vector<Ogre::AnimationState*>& states, const Ogre::AnimationState* state)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

} // namespace

// These defaults pair each logical state with the animation name expected in the mesh;
// defineAnimationState can replace a pair or add a new one.
CharacterAnimationComponent::CharacterAnimationComponent(std::string id)
    : OgreRendererComponent(std::move(id)), animationStates{{"WALK", "Walk"},
                                                            {"JUMP", "Jump"},
                                                            {"IDLE", "Idle"},
                                                            {"ATTACK", "Attack"},
                                                            {"DEATH", "Death"}}
{}

CharacterAnimationComponent::~CharacterAnimationComponent() = default;

void CharacterAnimationComponent::afterOwnerChange()
{
    OgreRendererComponent::afterOwnerChange();
    GameObject* owner = getOwner();
    // The component may have just been taken off its owner, and then there is nothing to listen
    // to.
    if (owner == nullptr) {
        return;
    }
    using Self = CharacterAnimationComponent;
    owner->addEventListener(MovementEvent::WALK_RIGHT, this, &Self::walkRight);
    owner->addEventListener(MovementEvent::WALK_LEFT, this, &Self::walkLeft);
    owner->addEventListener(MovementEvent::WALK_STOP, this, &Self::walkStop);
    owner->addEventListener(MovementEvent::JUMP_START, this, &Self::jumpStart);
    owner->addEventListener(MovementEvent::JUMP_END, this, &Self::jumpEnd);
    owner->addEventListener(MovementEvent::ATTACK_BEGIN, this, &Self::attackBegin);
    owner->addEventListener(FrameEvent::NEW_FRAME, this, &Self::newFrame);
    owner->addEventListener(CharacterChangedEvent::DEATH, this, &Self::death);
}

void CharacterAnimationComponent::setFaceRightYaw(int degrees)
{
    faceRightYaw = degrees;
}

void CharacterAnimationComponent::defineAnimationState(const std::string& state,
                                                       const std::string& animation)
{
    animationStates[state] = animation;
}

std::string CharacterAnimationComponent::getAnimationStateString(const std::string& state) const
{
    const auto found = animationStates.find(state);
    return found == animationStates.end() ? std::string() : found->second;
}

// Both lookups, state to name and name to mesh animation, come before any change, so a call that
// fails them leaves the current animations running. After that, the optional clearing of the
// looping list comes first, and the chosen state then joins exactly one path, looping or one-shot.
void CharacterAnimationComponent::setAnimationState(const std::string& state, bool stopLooping,
                                                    bool loop, bool revertAtEnd)
{
    const std::string where = "CharacterAnimationComponent::setAnimationState : " + getID();
    const auto mapped = animationStates.find(state);
    if (mapped == animationStates.end()) {
        reportContentError(where + " : state \"" + state + "\" is not defined (mesh \"" +
                           getMesh() + "\"); ignored");
        return;
    }
    Ogre::Entity* entity = getEntity();
    if (entity == nullptr) {
        return;
    }
    const std::string& animation = mapped->second;
    // Asked first because Ogre's getAnimationState throws for a name the entity does not have.
    if (!entity->hasAnimationState(animation)) {
        reportContentError(where + " : state \"" + state + "\" plays animation \"" + animation +
                           "\", which mesh \"" + getMesh() + "\" does not have; ignored");
        return;
    }
    Ogre::AnimationState* chosen = entity->getAnimationState(animation);

    if (stopLooping) {
        for (Ogre::AnimationState* looping : loopingStates) {
            looping->setLoop(true);
            looping->setEnabled(false);
            looping->setWeight(0.0f);
        }
        loopingStates.clear();
    }

    if (loop) {
        if (!contains(loopingStates, chosen)) {
            chosen->setTimePosition(0.0f);
            chosen->setLoop(true);
            chosen->setWeight(1.0f);
            // While a one-shot runs, the new loop is only queued, disabled at time 0; newFrame
            // enables it when the last one-shot is gone. This is how IDLE, requested when a jump
            // ends, waits for the Jump animation to finish.
            chosen->setEnabled(oneShotStates.empty());
            loopingStates.push_back(chosen);
        }
        return;
    }
    // A repeated request must not rewind a one-shot in progress, or an event raised every frame
    // would pin it to its first pose.
    if (contains(oneShotStates, chosen)) {
        return;
    }
    // Frozen, not forgotten: they resume when the one-shot animations are over.
    for (Ogre::AnimationState* looping : loopingStates) {
        looping->setEnabled(false);
    }
    chosen->setTimePosition(0.0f);
    chosen->setLoop(false);
    chosen->setEnabled(true);
    chosen->setWeight(1.0f);
    oneShotStates.push_back(chosen);
    // Held animations are remembered by name, and the check keeps each name in the list once.
    if (!revertAtEnd && !isHeldAtEnd(animation)) {
        holdAtEndNames.push_back(animation);
    }
}

// The end is tested before time is added, so the final pose stays for one frame before the state
// is dropped. With a 1.0 s animation and 0.4 s frames, the time goes 0.4, 0.8, 1.0, because Ogre
// clamps a state that does not loop, and the fourth frame removes it.
void CharacterAnimationComponent::newFrame(Event* e)
{
    const auto* frame = dynamic_cast<const FrameEvent*>(e);
    if (getEntity() == nullptr || frame == nullptr) {
        return;
    }
    const auto dt = Ogre::Real(frame->getTimeSinceLastFrame());

    for (std::size_t i = 0; i < oneShotStates.size();) {
        Ogre::AnimationState* state = oneShotStates[i];
        if (!state->hasEnded()) {
            state->addTime(dt);
            ++i;
            continue;
        }
        // The next element slides into index i, so i is not advanced here. The state pointer was
        // copied beforehand and stays usable after the erase.
        oneShotStates.erase(oneShotStates.begin() + std::ptrdiff_t(i));
        // A held animation keeps its time, weight and enabled flag, which leaves the model in the
        // last pose; others are reset so that they no longer affect the skeleton.
        if (!isHeldAtEnd(state->getAnimationName())) {
            state->setTimePosition(0.0f);
            state->setEnabled(false);
            state->setWeight(0.0f);
        }
    }

    if (!oneShotStates.empty()) {
        return;
    }
    for (Ogre::AnimationState* state : loopingStates) {
        if (!state->getEnabled()) {
            state->setEnabled(true); // Ogre re-lists the state on every call: only on a change
        }
        state->addTime(dt);
    }
}

void CharacterAnimationComponent::walkRight(Event*)
{
    setAnimationState("WALK", true, true, true);
    turnTo(faceRightYaw);
}

void CharacterAnimationComponent::walkLeft(Event*)
{
    setAnimationState("WALK", true, true, true);
    // This can be negative, for example 0 - 180 = -180, which turnTo wraps to 180.
    turnTo(faceRightYaw - 180);
}

void CharacterAnimationComponent::walkStop(Event*)
{
    setAnimationState("IDLE", true, true, true);
}

void CharacterAnimationComponent::jumpStart(Event*)
{
    // The looping list is kept, so a walk interrupted by the jump carries on from the time at
    // which it was frozen.
    setAnimationState("JUMP", false, false, true);
}

void CharacterAnimationComponent::jumpEnd(Event*)
{
    setAnimationState("IDLE", true, true, true);
}

void CharacterAnimationComponent::attackBegin(Event*)
{
    setAnimationState("ATTACK", false, false, true);
}

void CharacterAnimationComponent::death(Event*)
{
    // Clearing the loops leaves nothing to resume after the death animation, and passing false for
    // revertAtEnd keeps its last pose.
    setAnimationState("DEATH", true, false, false);
}

// Turns relative to the node's present yaw, after bringing both angles to zero or above and
// snapping the present one to a multiple of 90. With faceRightYaw 90 and a node read as 89,
// walking left passes -90, which becomes 270; 89 snaps to (89 + 45) / 90 * 90 = 90, and the node
// turns by 180. The event is raised even when the facing stays the same.
void CharacterAnimationComponent::turnTo(int targetYaw)
{
    Ogre::SceneNode* node = getSceneNode();
    if (node == nullptr) {
        return;
    }
    int current = int(node->getOrientation().getYaw().valueDegrees());
    while (current < 0) {
        current += 360;
    }
    while (targetYaw < 0) {
        targetYaw += 360;
    }
    // Snapping absorbs the rounding of the quaternion (89.99 read as 89).
    current = (current + 45) / 90 * 90;
    // The two facings are 180 apart, so turning the positive way always lands on the target.
    node->yaw(Ogre::Degree(Ogre::Real(std::abs(targetYaw - current))));
    raise(new OrientationChangedEvent(OrientationChangedEvent::ORIENTATION_CHANGED), true);
}

bool CharacterAnimationComponent::isHeldAtEnd(const std::string& animation) const
{
    return std::find(holdAtEndNames.begin(), holdAtEndNames.end(), animation) !=
        holdAtEndNames.end();
}

} // namespace Lumbra
