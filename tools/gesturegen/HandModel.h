#pragma once

#include "Random.h"

#include <cstdint>
#include <vector>

namespace GestureGen {

const int screenWidth = 1280;
const int screenHeight = 1024;

// A mouse position as the game receives it: whole pixels, y growing downwards.
struct Pixel {
    int x;
    int y;
};

inline bool operator==(const Pixel& a, const Pixel& b)
{
    return a.x == b.x && a.y == b.y;
}

// One press-to-release drawing, one point per mouse-move event (the press point first).
typedef std::vector<Pixel> Stroke;

// A shape as the hand means to draw it: points in drawing order, y down, any scale. The hand
// slows down and may overshoot at a corner; other points only bend the path.
struct Waypoint {
    double x;
    double y;
    bool corner;
};
typedef std::vector<Waypoint> Plan;

// How one person draws: the spread of sizes, slants and speeds over many strokes, and the noise of
// hand and mouse. Lengths are pixels, times seconds; "sizes" are the larger side of the drawing.
struct HandStyle {
    double minSize;
    double maxSize;
    double maxRotationDegrees;
    double maxShear;
    // Width over height changes by up to this factor either way.
    double maxAspect;
    // Corner points land this far off (standard deviation, in sizes).
    double cornerScatter;
    // Peak speed on a straight, in sizes per second.
    double minTempo;
    double maxTempo;
    // Sizes per second squared: how quickly the hand gets up to speed and stops.
    double minAcceleration;
    double maxAcceleration;
    // Speed through a right-angle corner, as a fraction of the peak; sharper turns are slower.
    double cornerSpeed;
    // Fraction of the peak speed still left at the release.
    double releaseSpeed;
    // How far the hand runs past a corner (in sizes, for a full reversal).
    double overshoot;
    // Mouse events per second.
    double minRate;
    double maxRate;
    // Hand tremor (6 to 12 Hz) and per-event sensor noise, both RMS pixels per axis.
    double tremor;
    double noise;
    // The hand settles after the press: it drifts up to this far and back before moving off.
    double startWobble;
    // Chance of a little flick in some other direction while the button is released.
    double releaseFlickChance;
};

// The hand that recorded the shipped training file.
HandStyle recordingHand();
// Another person: faster and shakier, who stops harder at corners and flicks at the release.
HandStyle otherHand();

class HandModel {
public:
    HandModel(const HandStyle& style, std::uint64_t seed);

    // A stroke of at least six events somewhere on a 1280 x 1024 screen.
    Stroke draw(const Plan& plan);

    // For drawing the variations of a plan from the same sequence.
    Random& random() { return rng; }

private:
    Stroke drawOnce(const Plan& plan, double tempoScale);

    HandStyle style;
    Random rng;
};

} // namespace GestureGen
