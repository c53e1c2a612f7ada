/*
 * Sample storage plus whole-buffer edits done in place. Order matters: removeDc shifts every
 * sample, so it belongs before the fades, whose zero end points it would otherwise move, and
 * before normalisePeak, whose level it would change.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
const double kPi = 3.14159265358979323846;
}

Sound::Sound(int channels, std::size_t frames)
    : channels_(channels), samples_(frames * static_cast<std::size_t>(channels), 0.0f)
{
    if (channels < 1 || channels > 2)
        throw std::invalid_argument("Sound: 1 or 2 channels");
}

Sound Sound::mono(double seconds)
{
    return Sound(1, static_cast<std::size_t>(std::lround(seconds * kRate)));
}

float Sound::peak() const
{
    float p = 0.0f;
    for (float s : samples_)
        p = std::max(p, std::fabs(s));
    return p;
}

void Sound::normalisePeak(float dbfs)
{
    const float p = peak();
    // Silence has no finite gain that could reach the target, so it throws instead of dividing by
    // zero.
    if (p <= 0.0f)
        throw std::runtime_error("Sound: cannot normalise silence");
    // For -20 dBFS and a peak of 0.5 the gain is 0.1 / 0.5 = 0.2.
    scale(static_cast<float>(std::pow(10.0, dbfs / 20.0)) / p);
}

void Sound::scale(float gain)
{
    for (float& s : samples_)
        s *= gain;
}

void Sound::removeDc()
{
    const std::size_t n = frames();
    if (n == 0)
        return;
    for (int c = 0; c < channels_; ++c) {
        // Summing in double limits rounding error over long sounds.
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            sum += at(i, c);
        const auto mean = static_cast<float>(sum / static_cast<double>(n));
        for (std::size_t i = 0; i < n; ++i)
            at(i, c) -= mean;
    }
}

void Sound::fadeIn(double seconds)
{
    // A fade longer than the sound is cut to its length; zero frames skip the loop and its
    // division by n.
    const std::size_t n = std::min(frames(), static_cast<std::size_t>(std::lround(seconds * kRate)));
    for (std::size_t i = 0; i < n; ++i) {
        // The gain is 0 at i = 0 and 0.5 at i = n / 2; it would reach 1 at i = n, the first
        // untouched sample.
        const auto g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(n)));
        for (int c = 0; c < channels_; ++c)
            at(i, c) *= g;
    }
}

void Sound::fadeOut(double seconds)
{
    const std::size_t total = frames();
    const std::size_t n = std::min(total, static_cast<std::size_t>(std::lround(seconds * kRate)));
    for (std::size_t i = 0; i < n; ++i) {
        // i = 0 is the last sample, which ends exactly at zero.
        const auto g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(n)));
        for (int c = 0; c < channels_; ++c)
            at(total - 1 - i, c) *= g;
    }
}
