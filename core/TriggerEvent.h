/*
 * Declares the notice for trigger volumes: the type text tells entering from leaving, and the
 * pointer names the object concerned.
 */
#pragma once

#include "core/Event.h"

#include <string>

namespace Lumbra {

// A forward declaration is enough, since only pointers to it appear here.
class GameObject;

// An object entered or left a trigger volume.
class TriggerEvent : public Event {
public:
    static inline const std::string ENTER{"Lumbra::TriggerEvent::ENTER"};
    static inline const std::string LEAVE{"Lumbra::TriggerEvent::LEAVE"};

    explicit TriggerEvent(std::string type, GameObject* other = nullptr);
    ~TriggerEvent() override;

    GameObject* getOther() const;
    void setOther(GameObject* other);

private:
    GameObject* other;
};

} // namespace Lumbra
