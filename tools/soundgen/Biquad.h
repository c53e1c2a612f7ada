#pragma once

// Second-order IIR filter (RBJ audio-EQ cookbook), transposed direct form II. The set* calls
// only change the coefficients, so a filter can sweep without clicks.
class Biquad {
public:
    void setLowpass(float hz, float q);
    void setHighpass(float hz, float q);
    // Constant 0 dB peak gain band-pass.
    void setBandpass(float hz, float q);

    float process(float x);
    void reset();

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);

    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    float z1_ = 0.0f, z2_ = 0.0f;
};

// One-pole low-pass smoother.
class OnePole {
public:
    void setCutoff(float hz);
    float process(float x);

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};
