#pragma once

class MediaWriter;

// Props and pickups, all centred on their origin except the finish gate:
//   cube.mesh     unit cube (side 1): scale it to any block size;
//   box.mesh      wooden crate, 80 x 80 x 80;
//   platform.mesh floating stone platform, 300 long (x), 40 thick, 160 deep, top at y = 20;
//   health.mesh   red heart, 45 wide, 41 high, 17 thick;
//   mana.mesh     blue crystal cluster, 44 wide, 62 high, 21 thick;
//   finish.mesh   stone gate with a chequered banner and pennants: base on y = 0, pillars at
//                 x = -170 and 170, 416 high to the pennant tips, standing in the plane z = -100
//                 (from -140 to -60) so the player passes in front of it.
class PropModels {
public:
    static void generate(MediaWriter& writer);
};
