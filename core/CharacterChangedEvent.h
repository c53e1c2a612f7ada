/*
 * Defines the event a character raises about itself, pairing one of several type texts with a
 * single number. Listeners register under one of the texts and read the number from the event they
 * receive. Copies made through the inherited clone() are plain Events, so the number is lost in
 * them.
 */
#pragma once

#include "core/Event.h"

#include <string>

namespace Lumbra {

// New health, mana or lives of a character; 0 for a death and for pickups.
class CharacterChangedEvent : public Event {
public:
    // Inline statics share one definition across all including sources, but are built during
    // static initialization, so another global's initializer must not rely on them.
    static inline const std::string HEALTH_CHANGED{"Lumbra::CharacterChangedEvent::HEALTH_CHANGED"};
    static inline const std::string MANA_CHANGED{"Lumbra::CharacterChangedEvent::MANA_CHANGED"};
    static inline const std::string LIFE_CHANGED{"Lumbra::CharacterChangedEvent::LIFE_CHANGED"};
    static inline const std::string LIFE_LOST{"Lumbra::CharacterChangedEvent::LIFE_LOST"};
    static inline const std::string DEATH{"Lumbra::CharacterChangedEvent::DEATH"};
    static inline const std::string LIFE_EARNED{"Lumbra::CharacterChangedEvent::LIFE_EARNED"};
    static inline const std::string PICKUP_HEALTH{"Lumbra::CharacterChangedEvent::PICKUP_HEALTH"};
    static inline const std::string PICKUP_MANA{"Lumbra::CharacterChangedEvent::PICKUP_MANA"};

    explicit CharacterChangedEvent(std::string type, double value = 0.0);
    ~CharacterChangedEvent() override;

    double getValue() const;
    void setValue(double value);

private:
    double value;
};

} // namespace Lumbra
