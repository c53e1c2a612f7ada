// Checks the generated sounds as the game will load them: valid 16-bit 44.1 kHz WAV files of the
// right length, audible, never clipping, starting and ending without a click, loops that join
// seamlessly, and effects different enough to be told apart by cross-correlation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#ifndef TARVOK_TEST_SOUND_DIR
#error "TARVOK_TEST_SOUND_DIR must name the generated sound folder"
#endif

namespace {
struct Expected {
    const char* file;
    double minSeconds;
    double maxSeconds;
    bool stereo;
    bool loop;
};

void PrintTo(const Expected& e, std::ostream* out)
{
    *out << e.file;
}

// Every file the game plays, with the limits its description gives.
const Expected kSounds[] = {
    {"Boing.wav", 0.3, 0.5, false, false},
    {"Woosh.wav", 0.3, 0.45, false, false},
    {"Footstep2.wav", 0.6, 0.8, false, true},
    {"Background1.wav", 30.0, 60.0, true, true},
    {"HitHard.wav", 0.05, 0.5, false, false},
    {"Hurt.wav", 0.05, 0.6, false, false},
    {"Dead.wav", 1.2, 2.0, false, false},
    {"Spell.wav", 0.05, 1.2, false, false},
    {"Pop.wav", 0.05, 0.25, false, false},
    {"CreatePlatform.wav", 0.05, 1.2, false, false},
    {"Force.wav", 0.05, 0.9, false, false},
    {"TheForce.wav", 0.05, 1.2, false, false},
    {"ForceField.wav", 0.05, 1.5, false, false},
    {"Mana.wav", 0.05, 0.7, false, false},
    {"Health2.wav", 0.05, 0.7, false, false},
    {"Error.wav", 0.05, 0.5, false, false},
    {"Spawn.wav", 0.05, 1.5, false, false},
};

struct Wav {
    bool ok = false;
    std::string error;
    int format = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples; // interleaved

    std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return rate ? static_cast<double>(frames()) / rate : 0.0; }
    int at(std::size_t frame, int channel) const
    {
        return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    }
};

// Reads a RIFF/WAVE file chunk by chunk, the way a tolerant loader would.
Wav readWav(const std::string& path)
{
    Wav wav;
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto u16 = [&](std::size_t o) { return static_cast<std::uint32_t>(b[o] | (b[o + 1] << 8)); };
    const auto u32 = [&](std::size_t o) { return u16(o) | (u16(o + 2) << 16); };
    const auto tag = [&](std::size_t o) { return std::string(b.begin() + static_cast<long>(o), b.begin() + static_cast<long>(o + 4)); };
    if (b.size() < 12 || tag(0) != "RIFF" || tag(8) != "WAVE") {
        wav.error = "not a RIFF/WAVE file (" + std::to_string(b.size()) + " bytes)";
        return wav;
    }
    if (u32(4) + 8 != b.size()) {
        wav.error = "RIFF size does not match the file size";
        return wav;
    }
    bool haveFormat = false;
    for (std::size_t o = 12; o + 8 <= b.size();) {
        const std::string id = tag(o);
        const std::size_t size = u32(o + 4);
        if (o + 8 + size > b.size()) {
            wav.error = "chunk '" + id + "' runs past the end";
            return wav;
        }
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<int>(u16(o + 8));
            wav.channels = static_cast<int>(u16(o + 10));
            wav.rate = u32(o + 12);
            wav.bits = static_cast<int>(u16(o + 22));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || wav.bits != 16 || wav.channels < 1 || size % (2u * wav.channels) != 0) {
                wav.error = "data chunk without a 16-bit format before it, or a partial frame";
                return wav;
            }
            for (std::size_t i = 0; i < size; i += 2)
                wav.samples.push_back(static_cast<std::int16_t>(u16(o + 8 + i)));
            wav.ok = true;
            return wav;
        }
        o += 8 + size + (size & 1);
    }
    wav.error = "no data chunk";
    return wav;
}

const Wav& load(const std::string& file)
{
    static std::map<std::string, Wav> cache;
    auto it = cache.find(file);
    if (it == cache.end())
        it = cache.emplace(file, readWav(std::string(TARVOK_TEST_SOUND_DIR) + "/" + file)).first;
    return it->second;
}

std::vector<Expected> soundsWhere(bool (*keep)(const Expected&))
{
    std::vector<Expected> out;
    for (const Expected& e : kSounds)
        if (keep(e))
            out.push_back(e);
    return out;
}

class WithFile : public ::testing::TestWithParam<Expected> {
protected:
    const Wav& wav()
    {
        const Wav& w = load(GetParam().file);
        EXPECT_TRUE(w.ok) << GetParam().file << ": " << w.error;
        return w;
    }
};

// Every file.
class Sound : public WithFile {};
// The mono effects (the footstep loop among them).
class Effect : public WithFile {};
// The looping files: the music and the footsteps.
class Loop : public WithFile {};

TEST_P(Sound, HasA16BitPcmHeaderAt44100Hz)
{
    const Wav& w = wav();
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.format, 1) << "PCM";
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.channels, GetParam().stereo ? 2 : 1);
}

TEST_P(Sound, LastsAsLongAsDescribed)
{
    const Wav& w = wav();
    ASSERT_TRUE(w.ok);
    EXPECT_GE(w.seconds(), GetParam().minSeconds);
    EXPECT_LE(w.seconds(), GetParam().maxSeconds);
}

TEST_P(Sound, IsAudibleAndNeverClips)
{
    const Wav& w = wav();
    ASSERT_TRUE(w.ok);
    ASSERT_FALSE(w.samples.empty());
    double sum = 0.0;
    int peak = 0, clipped = 0;
    for (std::int16_t s : w.samples) {
        sum += static_cast<double>(s) * s;
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        if (s >= 32767 || s <= -32768)
            ++clipped;
    }
    const double rmsDb = 10.0 * std::log10(sum / static_cast<double>(w.samples.size())) - 20.0 * std::log10(32768.0);
    const double peakDb = 20.0 * std::log10(peak / 32768.0);
    EXPECT_GT(rmsDb, -32.0) << "RMS";
    EXPECT_EQ(clipped, 0) << "samples at full scale";
    // Effects peak at about -3 dBFS; the music stays below it.
    EXPECT_LE(peakDb, -2.9);
    EXPECT_GE(peakDb, GetParam().loop && GetParam().stereo ? -12.0 : -4.0);
}

TEST_P(Effect, StartsAndEndsNearZero)
{
    const Wav& w = wav();
    ASSERT_TRUE(w.ok);
    ASSERT_GT(w.frames(), 2u);
    // Under 1% of full scale: no click when the effect starts or stops.
    EXPECT_LE(std::abs(w.at(0, 0)), 328);
    EXPECT_LE(std::abs(w.at(w.frames() - 1, 0)), 328);
}

TEST_P(Loop, JoinsWithoutAClick)
{
    const Wav& w = wav();
    ASSERT_TRUE(w.ok);
    ASSERT_GT(w.frames(), 2u);
    for (int c = 0; c < w.channels; ++c) {
        int largest = 0;
        double sum = 0.0;
        // Steps between neighbours inside the file, leaving out the two samples that meet at
        // the join, so that a stray first or last sample cannot excuse itself.
        for (std::size_t i = 2; i + 1 < w.frames(); ++i)
            largest = std::max(largest, std::abs(w.at(i, c) - w.at(i - 1, c)));
        for (std::size_t i = 0; i < w.frames(); ++i)
            sum += w.at(i, c);
        const int join = std::abs(w.at(0, c) - w.at(w.frames() - 1, c));
        EXPECT_LE(join, largest) << "channel " << c << ": the jump from the last sample to the first";
        // No offset: a DC step would thump whenever the loop starts or stops.
        EXPECT_LT(std::fabs(sum / static_cast<double>(w.frames())), 100.0) << "channel " << c << " mean";
    }
}

std::string fileStem(const ::testing::TestParamInfo<Expected>& info)
{
    const std::string file = info.param.file;
    return file.substr(0, file.find('.'));
}

INSTANTIATE_TEST_SUITE_P(GeneratedSounds, Sound, ::testing::ValuesIn(kSounds), fileStem);
INSTANTIATE_TEST_SUITE_P(GeneratedSounds, Effect,
                         ::testing::ValuesIn(soundsWhere([](const Expected& e) { return !e.stereo; })), fileStem);
INSTANTIATE_TEST_SUITE_P(GeneratedSounds, Loop,
                         ::testing::ValuesIn(soundsWhere([](const Expected& e) { return e.loop; })), fileStem);

// Mono, averaged over blocks of 8 samples (5.5 kHz): enough to compare shapes, cheap to correlate.
std::vector<float> decimated(const Wav& w)
{
    const int factor = 8;
    std::vector<float> out;
    for (std::size_t i = 0; i + factor <= w.frames(); i += factor) {
        float sum = 0.0f;
        for (int k = 0; k < factor; ++k)
            for (int c = 0; c < w.channels; ++c)
                sum += static_cast<float>(w.at(i + static_cast<std::size_t>(k), c));
        out.push_back(sum / (32768.0f * factor * w.channels));
    }
    return out;
}

// Sum of a[i] * b[i] over n samples, in eight independent lanes the compiler can vectorise.
float dot(const float* a, const float* b, std::size_t n)
{
    float lanes[8] = {};
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k)
            lanes[k] += a[i + static_cast<std::size_t>(k)] * b[i + static_cast<std::size_t>(k)];
    float sum = 0.0f;
    for (float lane : lanes)
        sum += lane;
    for (; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}

// The peak over every lag of the cross-correlation of a and b, divided by their energies:
// 1 when one is a scaled, shifted copy of the other.
double peakCorrelation(const std::vector<float>& a, const std::vector<float>& b)
{
    const double energy = std::sqrt(static_cast<double>(dot(a.data(), a.data(), a.size())) *
                                    dot(b.data(), b.data(), b.size()));
    const auto na = static_cast<long>(a.size());
    const auto nb = static_cast<long>(b.size());
    double best = 0.0;
    // b shifted by lag against a: a[i] meets b[i - lag].
    for (long lag = -(nb - 1); lag < na; ++lag) {
        const long begin = std::max(0L, lag);
        const long end = std::min(na, lag + nb);
        const float s = dot(a.data() + begin, b.data() + (begin - lag), static_cast<std::size_t>(end - begin));
        best = std::max(best, static_cast<double>(std::fabs(s)));
    }
    return energy > 0.0 ? best / energy : 1.0;
}

// The game finds effects in its mixed output by cross-correlation: no two may look alike.
TEST(GeneratedSounds, EffectsArePairwiseDistinct)
{
    std::vector<std::string> names;
    std::vector<std::vector<float>> signals;
    for (const Expected& e : kSounds) {
        if (e.stereo)
            continue;
        const Wav& w = load(e.file);
        ASSERT_TRUE(w.ok) << e.file << ": " << w.error;
        names.push_back(e.file);
        signals.push_back(decimated(w));
    }
    ASSERT_EQ(signals.size(), 16u);
    double worst = 0.0;
    std::string worstPair;
    for (std::size_t i = 0; i < signals.size(); ++i) {
        for (std::size_t j = i + 1; j < signals.size(); ++j) {
            const double c = peakCorrelation(signals[i], signals[j]);
            EXPECT_LT(c, 0.8) << names[i] << " and " << names[j];
            if (c > worst) {
                worst = c;
                worstPair = names[i] + " and " + names[j];
            }
        }
    }
    std::cout << "most alike: " << worstPair << " (" << worst << ")\n";
}
} // namespace
