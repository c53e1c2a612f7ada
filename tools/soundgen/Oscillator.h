#pragma once

// A phase accumulator with band-limited (polyBLEP) sawtooth and square and plain sine and
// triangle. Each call advances the phase by one sample at the given frequency.
class Oscillator {
public:
    explicit Oscillator(double startPhase = 0.0) : phase_(startPhase) {}

    float sine(float hz);
    float triangle(float hz);
    float saw(float hz);
    // Pulse with the given duty cycle (0.5 = square).
    float square(float hz, float duty = 0.5f);

    double phase() const { return phase_; }

private:
    // Returns the phase for this sample and advances it; sets dt_ to the phase step.
    double advance(float hz);

    double phase_;
    double dt_ = 0.0;
};
