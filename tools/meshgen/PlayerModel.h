#pragma once

class MediaWriter;

// The player: a slim mage in a blue robe and pointed hat with a gem-topped staff in the right
// hand. About 175 units to the crown, 218 to the hat tip; feet on y = 0, facing +x.
class PlayerModel {
public:
    static void generate(MediaWriter& writer);
};
