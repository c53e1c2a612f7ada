#pragma once

// Small stateless helpers shared by the effects and the music.
class Synth {
public:
    static constexpr double kPi = 3.14159265358979323846;
    static constexpr double kTwoPi = 2.0 * kPi;

    // sin(2 pi cycles) from a 4096-point table with linear interpolation: much faster than
    // std::sin and identical on every run.
    static float sine(double cycles);
    // Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz); fractional notes bend.
    static float midiToHz(float note);
    static float dbToGain(float db);
    // exp(-t / tau) for t >= 0.
    static float decay(float t, float tau);
    // 0 below edge0, 1 above edge1, a smooth S-curve between.
    static float smoothstep(float edge0, float edge1, float x);
    static float lerp(float a, float b, float t) { return a + (b - a) * t; }
    // Half a cosine window: 0 at t = 0 rising to 1 at t = 1 (clamped).
    static float rise(float t);
    // A smooth bump: 0 at t = 0, 1 at t = peak, 0 again at t = 1 (clamped).
    static float bump(float t, float peak);
    // Gentle saturation that keeps small signals linear.
    static float softClip(float x);
    // Constant-power pan: pan -1 (left) .. +1 (right) into left/right gains.
    static void pan(float pan, float& left, float& right);
};
