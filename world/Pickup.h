#pragma once

#include "core/GameObject.h"

#include <string>

namespace Lumbra {

class Event;

// Health and mana for the active player (or, if allowed, for enemies) that touches it. Each
// amount is given once; a pickup that gave something is moved out of play (to z 5000) unless
// told to stay.
class Pickup : public GameObject {
public:
    static constexpr double COLLECTED_Z = 5000.0;

    explicit Pickup(std::string id);
    ~Pickup() override;

    virtual void setHealthChange(double change);
    virtual void setManaChange(double change);
    virtual void setCanHitPlayer(bool value);
    virtual void setCanHitEnemy(bool value);
    virtual void setRemoveAfterCollision(bool value);

    double getHealthChange() const { return healthChange; }
    double getManaChange() const { return manaChange; }

private:
    void collisionStarted(Event* e);

    double healthChange = 0;
    double manaChange = 0;
    bool canHitPlayer = true;
    bool canHitEnemy = false;
    bool removeAfterCollision = true;
};

} // namespace Lumbra
