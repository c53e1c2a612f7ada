#pragma once

class MediaWriter;

// Scenery behind the play plane (the game puts this layer at z = -500). Each piece spans x from
// -1000 to 1000 like the ground strips, starts at local z = +100 (where the ground strip ends)
// and reaches back to z = -1500; its ends match so pieces tile. background_1: rolling forest
// hills; background_2: rocky cliffs with pines; background_3: ruined columns among trees.
class BackgroundModels {
public:
    static void generate(MediaWriter& writer);
};
