/*
 * Plays sounds for what happens to the owner by passing fixed sound names to the sound manager,
 * and reports when the owner starts and stops walking. The subscriptions live exactly as long as
 * the ownership: afterOwnerChange adds them, and leave drops them on a change of owner or on
 * destruction. Attacks alone need state of their own, a frame count and a clock kept by newFrame.
 */
#include "presentation/MixerSoundComponent.h"

#include "core/CharacterChangedEvent.h"
#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "core/GestureEvent.h"
#include "core/MovementEvent.h"
#include "presentation/SoundManager.h"

#include <utility>

namespace Lumbra {

namespace {

void play(const char* name)
{
    if (SoundManager* sounds = SoundManager::getSingletonPtr())
        sounds->playSound(name);
}

void setWalking(const void* walker, bool walking)
{
    // The component passes its own address as the walker, so starting and stopping must use the
    // same pointer.
    if (SoundManager* sounds = SoundManager::getSingletonPtr())
        sounds->setWalking(walker, walking);
}

} // namespace

MixerSoundComponent::MixerSoundComponent(std::string id) : SoundComponent(std::move(id)) {}

MixerSoundComponent::~MixerSoundComponent()
{
    leave();
}

void MixerSoundComponent::leave()
{
    if (GameObject* owner = getOwner())
        owner->removeEventListenersOf(this);
    // A walker that goes away has stopped walking.
    setWalking(this, false);
}

void MixerSoundComponent::beforeOwnerChange()
{
    // Runs while the old owner can still be reached through getOwner, so its listeners can be
    // removed.
    leave();
}

void MixerSoundComponent::afterOwnerChange()
{
    GameObject* owner = getOwner();
    if (!owner)
        return;
    using Self = MixerSoundComponent;
    owner->addEventListener(MovementEvent::JUMP_START, this, &Self::jumpStart);
    owner->addEventListener(MovementEvent::ATTACK_BEGIN, this, &Self::attackBegin);
    owner->addEventListener(FrameEvent::NEW_FRAME, this, &Self::newFrame);
    owner->addEventListener(MovementEvent::WALK_LEFT, this, &Self::walk);
    owner->addEventListener(MovementEvent::WALK_RIGHT, this, &Self::walk);
    owner->addEventListener(MovementEvent::WALK_STOP, this, &Self::walkStop);
    owner->addEventListener(CharacterChangedEvent::LIFE_LOST, this, &Self::lifeLost);
    owner->addEventListener(CharacterChangedEvent::DEATH, this, &Self::death);
    owner->addEventListener(GestureEvent::POP, this, &Self::pop);
    owner->addEventListener(CharacterChangedEvent::LIFE_EARNED, this, &Self::lifeEarned);
    owner->addEventListener(CharacterChangedEvent::PICKUP_HEALTH, this, &Self::pickupHealth);
    owner->addEventListener(CharacterChangedEvent::PICKUP_MANA, this, &Self::pickupMana);
}

void MixerSoundComponent::jumpStart(Event*)
{
    play("Boing");
}

void MixerSoundComponent::newFrame(Event* e)
{
    if (const auto* f = dynamic_cast<const FrameEvent*>(e)) {
        ++frame;
        clock += f->getTimeSinceLastFrame();
    }
}

// With an attack raised every frame from clock 5.0, the first sounds, those before 5.8 are silent,
// and the first at or after 5.8 sounds again and restarts the interval. A gap of one whole frame
// without an attack makes the next one new, whatever the clock says.
void MixerSoundComponent::attackBegin(Event*)
{
    // A new attack, or one that has lasted a whole swing, whooshes; every other frame
    // of the same attack is silent. Without frame events every attack is new.
    const bool goingOn = frame > 0 && lastAttackFrame >= frame - 1;
    lastAttackFrame = frame;
    if (goingOn && clock - lastWoosh < SWING_SECONDS)
        return;
    // Set only when a sound is due; updating it on silent frames would push the next one back for
    // as long as the attack lasts.
    lastWoosh = clock;
    play("Woosh");
}

void MixerSoundComponent::walk(Event*)
{
    setWalking(this, true);
}

void MixerSoundComponent::walkStop(Event*)
{
    setWalking(this, false);
}

void MixerSoundComponent::lifeLost(Event*)
{
    play("Hurt");
}

void MixerSoundComponent::death(Event*)
{
    // The dead walk no more; a walker that never said stop must not keep the steps going.
    setWalking(this, false);
    play("Dead");
}

void MixerSoundComponent::pop(Event*)
{
    play("Pop");
}

void MixerSoundComponent::lifeEarned(Event*)
{
    play("Spell");
}

void MixerSoundComponent::pickupHealth(Event*)
{
    play("Health");
}

void MixerSoundComponent::pickupMana(Event*)
{
    play("Mana");
}

} // namespace Lumbra
