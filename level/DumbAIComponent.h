#pragma once

#include "control/AreaAIComponent.h"

#include <string>

namespace Lumbra {

class LevelBlock;

// An area AI for enemies: says which way it walks (WALK_LEFT / WALK_RIGHT on its first frame
// and at every turn), turns toward the player when the player is inside its patrol range and
// in its block, and raises ATTACK_BEGIN on every frame the player is within the attack radius.
// Without a running level (an editor stage) it only patrols.
class DumbAIComponent : public AreaAIComponent {
public:
    static constexpr int DEFAULT_ATTACK_RADIUS = 25;
    static constexpr int TURN_MARGIN = 75;

    explicit DumbAIComponent(std::string id);
    ~DumbAIComponent() override;

    void setSpeedX(int speed) override;
    void onFrame(Event* e) override;

    void setFollowPlayer(bool follow);
    void setAttackRadius(int radius);

private:
    void announceDirection();
    void followPlayerInBlock();

    bool firstFrame = true;
    bool followPlayer = true;
    int attackRadius = DEFAULT_ATTACK_RADIUS;
    int turnMargin = TURN_MARGIN;
    LevelBlock* homeBlock = nullptr;
};

} // namespace Lumbra
