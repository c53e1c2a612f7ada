#pragma once

class MediaWriter;

// Low plants in front of the play plane (the game puts this layer at z = +300, on the front
// part of the ground strip). Each piece spans x from -1000 to 1000 and z from -60 to 60 and
// stays mostly under 50 units high so it frames the action without hiding it.
// front_1: grass tufts, bushes and flowers; front_2: rocks, ferns and mushrooms.
class FrontModels {
public:
    static void generate(MediaWriter& writer);
};
