/*
 * Translates the owner's movement, character and gesture events into named sounds and a walking
 * flag on the sound manager. Listeners are added when an owner is set and removed, together with
 * the walking flag, through leave before the owner changes or the component dies. Frame events
 * feed a frame counter and a clock, which attackBegin uses to keep a continuous attack from
 * sounding on every frame.
 */
#include "presentation/FmodSoundComponent.h"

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
    // The manager may not exist, in which case the request is silently dropped.
    if (SoundManager* sounds = SoundManager::getSingletonPtr())
        sounds->playSound(name);
}

void setWalking(const void* walker, bool walking)
{
    if (SoundManager* sounds = SoundManager::getSingletonPtr())
        sounds->setWalking(walker, walking);
}

} // namespace

FmodSoundComponent::FmodSoundComponent(std::string id) : SoundComponent(std::move(id)) {}

FmodSoundComponent::~FmodSoundComponent()
{
    // Listeners bound to this object must be gone before it is, or the owner would call into freed
    // memory.
    leave();
}

void FmodSoundComponent::leave()
{
    if (GameObject* owner = getOwner())
        owner->removeEventListenersOf(this);
    // A walker that goes away has stopped walking.
    setWalking(this, false);
}

void FmodSoundComponent::beforeOwnerChange()
{
    leave();
}

void FmodSoundComponent::afterOwnerChange()
{
    GameObject* owner = getOwner();
    if (!owner)
        return;
    using Self = FmodSoundComponent;
    owner->addEventListener(MovementEvent::JUMP_START, this, &Self::jumpStart);
    owner->addEventListener(MovementEvent::ATTACK_BEGIN, this, &Self::attackBegin);
    owner->addEventListener(FrameEvent::NEW_FRAME, this, &Self::newFrame);
    // Both directions share one handler, since the sound does not depend on where the owner walks.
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

void FmodSoundComponent::jumpStart(Event*)
{
    play("Boing");
}

void FmodSoundComponent::newFrame(Event* e)
{
    if (const auto* f = dynamic_cast<const FrameEvent*>(e)) {
        ++frame;
        clock += f->getTimeSinceLastFrame();
    }
}

// An attack counts as continuing when the previous one came in this frame or the one before. After
// an attack at frame 10, one at frame 11 continues it, because 10 >= 10, while one at frame 12 is
// new, because 10 < 11.
void FmodSoundComponent::attackBegin(Event*)
{
    // A new attack, or one that has lasted a whole swing, whooshes; every other frame
    // of the same attack is silent. Without frame events every attack is new.
    const bool goingOn = frame > 0 && lastAttackFrame >= frame - 1;
    // Recorded even when the call stays silent, so an unbroken run of attacks keeps counting as
    // one.
    lastAttackFrame = frame;
    if (goingOn && clock - lastWoosh < SWING_SECONDS)
        return;
    lastWoosh = clock;
    play("Woosh");
}

void FmodSoundComponent::walk(Event*)
{
    setWalking(this, true);
}

void FmodSoundComponent::walkStop(Event*)
{
    setWalking(this, false);
}

void FmodSoundComponent::lifeLost(Event*)
{
    play("Hurt");
}

void FmodSoundComponent::death(Event*)
{
    // The dead walk no more; a walker that never said stop must not keep the steps going.
    setWalking(this, false);
    play("Dead");
}

void FmodSoundComponent::pop(Event*)
{
    play("Pop");
}

void FmodSoundComponent::lifeEarned(Event*)
{
    play("Spell");
}

void FmodSoundComponent::pickupHealth(Event*)
{
    play("Health");
}

void FmodSoundComponent::pickupMana(Event*)
{
    play("Mana");
}

} // namespace Lumbra
