#pragma once

class MediaWriter;

// The enemy: a hunched, broad-shouldered green brute with tusks, a red crest and a spiked club
// in the right hand. About 158 units to the crest, wide and heavy; feet on y = 0, facing +x.
class EnemyModel {
public:
    static void generate(MediaWriter& writer);
};
