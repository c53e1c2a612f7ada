#pragma once

class MediaWriter;

// The painted backdrop far behind a level block (the game puts it at z = -2000): a vertical
// plane facing +z, 2000 wide (x from -1000 to 1000, tiling edge to edge) and reaching from
// y = -1000 to 4000, painted with vertex colours and drawn unlit. backdrop_1: clear day sky over
// blue snow-capped mountains; backdrop_2: dusk sky over violet peaks.
class BackdropModels {
public:
    static void generate(MediaWriter& writer);
};
