#pragma once

#include "control/AIComponent.h"

#include <string>

namespace Lumbra {

class Event;

// Moves its owner at constant speeds (units per second; the sign is the direction) and turns
// back at the edges of a patrol rectangle in the owner's block coordinates. An owner that is
// outside the rectangle heads back into it (it turns only while it is heading away, so it is
// not flipped back and forth frame after frame). Frames longer than 0.09 s move it as if they
// lasted 0.09 s. It stops for good when its owner dies.
class AreaAIComponent : public AIComponent {
public:
    static constexpr double LONGEST_STEP = 0.09;
    static constexpr int BOUNCE_NUDGE = 5;

    explicit AreaAIComponent(std::string id);
    ~AreaAIComponent() override;

    void beforeOwnerChange() override;
    void afterOwnerChange() override;

    virtual void setSpeedX(int speed);
    virtual void setSpeedY(int speed);
    virtual void onFrame(Event* e);
    virtual void onDeath(Event* e);

    void setLeftX(int x);
    void setRightX(int x);
    void setTopY(int y);
    void setBottomY(int y);

    int getSpeedX() const { return speedX; }
    int getSpeedY() const { return speedY; }
    bool isDead() const { return dead; }

protected:
    // Steps 2 to 6 of a frame: bounds, then the move.
    void moveOwner(double seconds);

    int speedX = 0;
    int speedY = 0;
    int leftX = 0;
    int rightX = 0;
    int topY = 0;
    int bottomY = 0;
    bool hasXRange = false;
    bool hasYRange = false;
    bool dead = false;
};

} // namespace Lumbra
