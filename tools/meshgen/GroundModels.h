#pragma once

class MediaWriter;

// The walkable foreground layer of a level block: an earth slab with a flat grass top.
// Every strip is 2000 long (x from -1000 to 1000), 800 deep (z from -400 to 400) and reaches
// down to y = -2000, so strips laid end to end every 2000 units join without a seam and hide a
// waiting wall below them. Top heights: foreground_1 at 0, foreground_2 at 100,
// foreground_3 at 200; foreground_4 is 0 at both ends with a 120-high mound in the middle.
class GroundModels {
public:
    static constexpr float kLength = 2000.0f;
    static constexpr float kDepth = 800.0f;
    static constexpr float kBottom = -2000.0f;

    static void generate(MediaWriter& writer);
};
