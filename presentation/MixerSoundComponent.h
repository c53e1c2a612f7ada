#pragma once

#include "presentation/SoundComponent.h"

#include <string>

namespace Lumbra {

class Event;

// Plays the owner's named sounds through the sound manager: jumps, swings, hurts, deaths,
// pickups and pops; walking unmutes the shared footstep loop while the owner walks.
class MixerSoundComponent : public SoundComponent {
public:
    // An enemy raises its attack every frame the player is in reach: one swing, one "Woosh".
    static constexpr double SWING_SECONDS = 0.8;

    explicit MixerSoundComponent(std::string id);
    // Deleted while owned: leaves no listener behind and stops counting as a walker.
    ~MixerSoundComponent() override;

    void beforeOwnerChange() override;
    void afterOwnerChange() override;

private:
    void jumpStart(Event* e);
    void attackBegin(Event* e);
    void walk(Event* e);
    void walkStop(Event* e);
    void lifeLost(Event* e);
    void death(Event* e);
    void pop(Event* e);
    void lifeEarned(Event* e);
    void pickupHealth(Event* e);
    void pickupMana(Event* e);

    void newFrame(Event* e);
    void leave();

    // Frame clock for telling one swing from the next.
    long frame = 0;
    double clock = 0;
    long lastAttackFrame = -2;
    double lastWoosh = 0;
};

} // namespace Lumbra
