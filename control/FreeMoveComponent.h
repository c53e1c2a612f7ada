#pragma once

#include "control/OISKeyboardControllerComponent.h"
#include "control/OISMouseListener.h"

#include <string>

namespace Lumbra {

class Event;

// The player's keys: D and A walk right and left, releasing either stops, Space jumps, Enter and
// the left mouse button attack. Each raises a MovementEvent on this component (hence on the
// owner, for physics, animation and sound), and while walking the owner is moved along x every
// frame.
//
// Only the active player's controller listens (any, when no player is active), and a dead
// character ignores it all. A walk the keys can no longer end (keyboard blocked, another player
// made active) is stopped at the next frame.
class FreeMoveComponent : public OISKeyboardControllerComponent, public OISMouseListener {
public:
    explicit FreeMoveComponent(std::string id);
    ~FreeMoveComponent() override;

    void beforeOwnerChange() override;
    void afterOwnerChange() override;

    bool keyPressed(const OIS::KeyEvent& e) override;
    bool keyReleased(const OIS::KeyEvent& e) override;
    bool mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id) override;

    // Units per second; the sign is ignored, the keys give the direction.
    void setSpeedX(int speed);
    int getSpeedX() const { return speed; }
    // Jumps allowed within one jump window; -1 for no limit.
    void setMaxNumberOfJumps(int jumps);
    int getMaxNumberOfJumps() const { return maxNumberOfJumps; }
    // Frames from the first jump of a series until the jumps are allowed again.
    void setJumpWindow(int frames);
    int getJumpWindow() const { return jumpWindow; }

    int getVelocityX() const { return velocityX; }

private:
    void newFrame(Event* e);
    // Counts the jump against the window's allowance; false when none is left.
    bool takeJump();
    bool mayAct() const;
    bool steersActivePlayer() const;
    bool ownerIsDead() const;
    void raiseMovement(const std::string& type);

    int velocityX = 0;
    int speed = 200;
    int jumpWindow = 70;
    int framesSinceFirstJump = 0;
    int maxNumberOfJumps = -1;
    int jumpsDone = 0;
};

} // namespace Lumbra
