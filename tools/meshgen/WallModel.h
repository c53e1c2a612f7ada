#pragma once

class MediaWriter;

// The level-block wall: a stone rampart 160 thick (x), 400 deep (z) and 650 high from its origin
// (745 to the top of its battlements), with a glowing rune on each end. Its skeleton
// "wall.skeleton" has one bone, "Wall"; the animation "Rise" (2.0 s, one-shot) lifts it by 900
// units, so a wall placed 900 below the ground comes up to stand on it and stays there.
class WallModel {
public:
    static constexpr float kRise = 900.0f;
    static constexpr float kRiseSeconds = 2.0f;

    static void generate(MediaWriter& writer);
};
