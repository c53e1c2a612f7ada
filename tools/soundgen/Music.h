#pragma once

#include "Sound.h"

// Renders the Score into the stereo background loop (Background1.wav): every voice into a
// circular buffer of exactly the loop length, echo and reverb run as if the loop had been
// playing forever, so the last sample flows into the first.
class Music {
public:
    static Sound render();
};
