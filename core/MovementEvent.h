/*
 * Declares the type texts that tell one movement notice from another, as the event carries no
 * other data.
 */
#pragma once

#include "core/Event.h"

#include <string>

namespace Lumbra {

// Movement of a character; no payload.
class MovementEvent : public Event {
public:
    // Walking shares one stop text for both directions, while a jump has separate start and end
    // texts.
    static inline const std::string WALK_LEFT{"Lumbra::MovementEvent::WALK_LEFT"};
    static inline const std::string WALK_RIGHT{"Lumbra::MovementEvent::WALK_RIGHT"};
    static inline const std::string WALK_STOP{"Lumbra::MovementEvent::WALK_STOP"};
    static inline const std::string JUMP_START{"Lumbra::MovementEvent::JUMP_START"};
    static inline const std::string JUMP_END{"Lumbra::MovementEvent::JUMP_END"};
    static inline const std::string ATTACK_BEGIN{"Lumbra::MovementEvent::ATTACK_BEGIN"};

    explicit MovementEvent(std::string type);
    ~MovementEvent() override;
};

} // namespace Lumbra
