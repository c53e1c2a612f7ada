#pragma once

#include "core/Event.h"

#include <string>

namespace Lumbra {

class GameObject;

// Contact with another object; otherPart names the touched body part of a ragdoll, else empty.
class CollisionEvent : public Event {
public:
    static inline const std::string COLLISION_START{"Lumbra::CollisionEvent::COLLISION_START"};

    explicit CollisionEvent(std::string type, GameObject* other = nullptr,
                            std::string part = std::string(),
                            std::string otherPart = std::string());
    ~CollisionEvent() override;

    GameObject* getOther() const;
    void setOther(GameObject* other);
    const std::string& getPart() const;
    void setPart(std::string part);
    const std::string& getOtherPart() const;
    void setOtherPart(std::string otherPart);

private:
    GameObject* other;
    std::string part;
    std::string otherPart;
};

} // namespace Lumbra
