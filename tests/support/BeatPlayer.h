#pragma once

#include <OGRE/OgreFrameListener.h>

namespace Lumbra {
class GameObject;
}

namespace LumbraTest {

// A player who plays a level as a person does, blind to the ground: holds D (or A) the whole
// way, taps Space at a steady beat and swings the staff now and then, none of it timed to
// what lies ahead. Steps from Ogre's frame loop. Owns nothing.
class BeatPlayer : public Ogre::FrameListener {
public:
    struct Rhythm {
        double jumpEvery = 1.0; // seconds between taps of Space
        double jumpOffset = 0.0; // seconds before the first tap
        double attackEvery = 0.0; // seconds between swings; 0 never swings
    };

    // direction: +1 walks towards +x, -1 towards -x. Registers with the Ogre root.
    BeatPlayer(Lumbra::GameObject* player, int direction, const Rhythm& rhythm);
    ~BeatPlayer() override;
    BeatPlayer(const BeatPlayer&) = delete;
    BeatPlayer& operator=(const BeatPlayer&) = delete;

    // false lets the walking key go and stops the beat.
    void setPlaying(bool playing);
    int getJumps() const { return jumps; }

    void step(double dt);
    bool frameStarted(const Ogre::FrameEvent& event) override;

private:
    void key(int code, bool down);

    Lumbra::GameObject* player;
    int direction;
    Rhythm rhythm;
    bool playing = true;
    bool keyHeld = false;
    double clock = 0.0;
    double nextJump = 0.0;
    double nextAttack = 0.0;
    int jumps = 0;
};

} // namespace LumbraTest
