#pragma once

#include "Sound.h"

#include <string>
#include <vector>

// The game's sound effects, one function each. All mono, at most 2 s, starting and ending at
// zero and peaking at -3 dBFS. Each draws its noise from its own seed, so no two share a
// noise sequence (the game recognises effects by cross-correlation).
class Effects {
public:
    struct Entry {
        std::string fileName;
        Sound (*make)();
    };
    // Every effect with its file name, in a fixed order.
    static const std::vector<Entry>& all();

    static Sound boing();          // jump
    static Sound woosh();          // staff swing
    static Sound footsteps();      // looping bed of two steps
    static Sound hitHard();        // heavy blow
    static Sound hurt();           // the player is hurt
    static Sound dead();           // death
    static Sound spell();          // spell / new life
    static Sound pop();            // a box pops into existence
    static Sound createPlatform(); // a stone platform forms
    static Sound force();          // push spell
    static Sound theForce();       // the deeper push spell
    static Sound forceField();     // force field
    static Sound mana();           // mana crystal collected
    static Sound health();         // heart collected
    static Sound error();          // not enough mana
    static Sound spawn();          // the player appears
};
