/*
 * Tests the sound matcher on synthetic mixes and the PCM reader on files assembled in memory. The
 * first half synthesises effects and music, adds them up as a game mixer would, and compares the
 * times the matcher reports with the expected ones, for effects that were not played as well. The
 * second half writes WAV or raw bytes to a temporary folder and checks the decoded samples, or the
 * error text for malformed files. Both halves are table-driven: a new situation is usually one
 * more row in a case list.
 */
#include "tests/support/PcmSignal.h"
#include "tests/support/SoundMatch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace TarvokTest;

namespace {

constexpr int kRate = PcmSignal::kMixRate;
const double kPi = std::acos(-1.0);
using Samples = std::vector<std::int16_t>;

// Rounds to the nearest step and saturates at the 16-bit limits, so 40000 becomes 32767 instead of
// wrapping to a negative value.
std::int16_t clip(double value)
{
    return std::int16_t(std::clamp(std::lround(value), -32768L, 32767L));
}

// Short fades keep an effect from starting or stopping with a click.
double fade(std::size_t i, std::size_t length)
{
    // The ramps last 5 ms. The gain is exactly 0 at the first sample, reaches 1 after the ramp,
    // and is down to one ramp step at the last sample.
    const double edge = 0.005 * kRate;
    return std::min({1.0, double(i) / edge, double(length - i) / edge});
}

Samples chirp(double seconds, double from, double to, double amplitude)
{
    Samples out(std::size_t(seconds * kRate));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double f = from + (to - from) * double(i) / double(out.size());
        // The phase is summed from the momentary frequency. Evaluating sin(2 * pi * f * t) with a
        // changing f would sweep faster than intended and overshoot the target frequency.
        phase += 2 * kPi * f / kRate;
        out[i] = clip(amplitude * fade(i, out.size()) * std::sin(phase));
    }
    return out;
}

// White noise with a 10 ms attack and a decay to about 37% by the end. The standard fixes the
// sequence of minstd_rand, so a seed gives the same burst with every library, which the standard's
// distributions would not promise; hence the scaling to -1..1 by hand.
Samples noiseBurst(double seconds, unsigned seed, double amplitude)
{
    std::minstd_rand random(seed);
    Samples out(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-t / seconds);
        const double white = double(random()) / double(std::minstd_rand::max()) * 2 - 1;
        out[i] = clip(amplitude * fade(i, out.size()) * envelope * white);
    }
    return out;
}

Samples harmonicTone(double seconds, double fundamental, double amplitude)
{
    Samples out(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double value = 0;
        for (int h = 1; h <= 4; ++h) {
            // Harmonics weighted 1/h peak at about 1.53 together, so halving the sum keeps an
            // amplitude of 30000 below 23000, short of clipping.
            value += std::sin(2 * kPi * h * fundamental * t) / h;
        }
        out[i] = clip(amplitude * fade(i, out.size()) * std::exp(-t / seconds) * value / 2);
    }
    return out;
}

// Silence around a sound, as some editors leave it in the file.
Samples padded(const Samples& sound, double before, double after)
{
    Samples out(std::size_t(before * kRate), 0);
    out.insert(out.end(), sound.begin(), sound.end());
    out.resize(out.size() + std::size_t(after * kRate), 0);
    return out;
}

// The enumerators index both sounds and the names in name(), so the three lists must keep the same
// order, and Count must stay last because the tests loop up to it.
struct Effects {
    enum Name { Chirp, Burst, Chime, Sweep, Blast, Count };
    // The sweep's file has 50 ms of silence before it and 100 ms after. The blast is clipped in
    // its own file already and clips whatever it is mixed with.
    std::vector<Samples> sounds{
        chirp(0.4, 400, 2400, 12000), noiseBurst(0.3, 7, 22000), harmonicTone(0.5, 523.25, 30000),
        padded(chirp(0.2, 3000, 800, 12000), 0.05, 0.1), noiseBurst(0.35, 11, 1e6)};
    const char* name(int effect) const
    {
        static const char* const names[] = {"Chirp", "Burst", "Chime", "Sweep", "Blast"};
        return names[effect];
    }
};

const Effects& effects()
{
    // Synthesised on first use and then shared, so the sound mixed into a stream and the reference
    // searched for are the same samples.
    static const Effects instance;
    return instance;
}

// Two seconds of stereo chords, the channels out of phase so (L + R) / 2 differs from either.
// At level 1 and the game's music volume it holds about a quarter of each effect's energy.
Samples musicBed(double level)
{
    const double chords[4][3] = {{220, 277.18, 329.63},
                                 {196, 246.94, 293.66},
                                 {174.61, 220, 261.63},
                                 {164.81, 207.65, 246.94}};
    // Two channels times two seconds, interleaved left then right.
    Samples out(2 * kRate * 2);
    for (std::size_t i = 0; i < out.size() / 2; ++i) {
        const double t = double(i) / kRate;
        // The chord changes every half second, so the four of them fill the two seconds once.
        const double* chord = chords[std::size_t(t / 0.5) % 4];
        double left = 0, right = 0;
        for (int n = 0; n < 3; ++n) {
            left += std::sin(2 * kPi * chord[n] * t);
            right += std::sin(2 * kPi * chord[n] * t + 0.7 * (n + 1));
        }
        // Three sines of 9200 reach at most 27600, so at level 1 the bed does not clip by itself.
        out[2 * i] = clip(level * 9200 * left);
        out[2 * i + 1] = clip(level * 9200 * right);
    }
    return out;
}

// What the mixer does to one source: scales by volume / 128 and adds, clipping every sum.
void mixInto(Samples& stream, std::size_t at, std::int16_t sample, int volume)
{
    // Samples past the end are dropped, which is how a playback gets cut off by the end of the
    // capture.
    if (at < stream.size()) {
        // The product is computed as int, since a sample times 128 does not fit 16 bits. Because
        // each sum is clipped, order matters: 30000 + 10000 - 10000 ends at 22767, not 30000.
        stream[at] = clip(int(stream[at]) + int(sample) * volume / 128);
    }
}

// One playback: at is in seconds, and volume runs from 0 (muted) to 128 (unchanged).
struct Play {
    int effect;
    double at;
    int volume = 128;
};

struct Found {
    int effect;
    double at;
};

// Expected finds are listed apart from the plays because the two differ for muted or cut-off
// playbacks. Finds of the same effect must be in time order, as they are compared one by one with
// the matcher's sorted result.
struct MixCase {
    const char* name;
    double seconds;
    std::vector<Play> plays;
    std::vector<Found> expected;
    // These two have defaults, so most rows can stop after the expected finds.
    double musicLevel = 1; // 0: no music
    double clippedAtLeast = 0;
};

// Lets GoogleTest print a failing case by name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const MixCase& c)
{
    return out << c.name;
}

// Stereo stream: the looping music at the game's volume 64, then each effect on both channels.
Samples mix(const MixCase& c)
{
    Samples stream(2 * std::size_t(std::lround(c.seconds * kRate)), 0);
    if (c.musicLevel > 0) {
        const Samples music = musicBed(c.musicLevel);
        for (std::size_t i = 0; i < stream.size(); ++i) {
            // The bed holds an even number of samples, so wrapping around keeps left on left and
            // right on right.
            mixInto(stream, i, music[i % music.size()], 64);
        }
    }
    for (const Play& play : c.plays) {
        const Samples& sound = effects().sounds[play.effect];
        // Rounded to a whole frame before doubling; an odd index would swap the channels.
        const std::size_t start = 2 * std::size_t(std::lround(play.at * kRate));
        for (std::size_t i = 0; i < sound.size(); ++i) {
            mixInto(stream, start + 2 * i, sound[i], play.volume);
            mixInto(stream, start + 2 * i + 1, sound[i], play.volume);
        }
    }
    return stream;
}

class SoundMatchMixTest : public testing::TestWithParam<MixCase> {};

TEST_P(SoundMatchMixTest, FindsEffectsWherePlayedAndNowhereElse)
{
    const MixCase& c = GetParam();
    const Samples stream = mix(c);
    // Guards the test itself: if the mix did not clip, the case would pass without proving
    // anything. Two blasts of 0.35 s cover 17.5% of a 4 s stream, so about half of their samples
    // at full scale clears a share of 0.05.
    if (c.clippedAtLeast > 0) {
        const auto clipped = std::count_if(
            stream.begin(), stream.end(), [](std::int16_t s) { return s == 32767 || s == -32768; });
        ASSERT_GE(double(clipped) / double(stream.size()), c.clippedAtLeast) << "mix too tame";
    }
    // No longest reference is given, so the matcher starts with room for one sample and has to cut
    // its blocks again as longer effects come up: for the 0.4 s chirp, then for the 0.5 s chime.
    SoundMatch match(PcmSignal::fromStereo(stream, kRate));
    // Effects that were not played are searched for too; their expected list stays empty, so a
    // false match fails the case.
    for (int effect = 0; effect < Effects::Count; ++effect) {
        std::vector<double> expected;
        for (const Found& found : c.expected) {
            if (found.effect == effect) {
                expected.push_back(found.at);
            }
        }
        const std::vector<double> times =
            match.occurrences(PcmSignal::fromMono(effects().sounds[effect], kRate));
        // Fatal, because the loop below indexes both lists by the same position.
        ASSERT_EQ(times.size(), expected.size()) << effects().name(effect);
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_NEAR(times[i], expected[i], 0.001) << effects().name(effect) << " #" << i;
        }
    }
}

const double kChime = 0.5; // seconds
// 50 ms of leading silence plus the 0.2 s sweep. Played at 1.75 in a 2 s capture, its last sound
// ends with the capture, and the expected time is still 1.75 because matches are reported for the
// start of the file, silence included.
const double kSweepHeard = 0.25; // up to its last sound
const double kBurst = 0.3;

// The last argument turns the row's name into the test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Mixes, SoundMatchMixTest,
    testing::Values(
        MixCase{"OverMusic",
                4.5,
                {{Effects::Chirp, 0.5},
                 {Effects::Burst, 1.3},
                 {Effects::Chime, 2.1},
                 {Effects::Chirp, 3.4}},
                {{Effects::Chirp, 0.5},
                 {Effects::Burst, 1.3},
                 {Effects::Chime, 2.1},
                 {Effects::Chirp, 3.4}}},
        MixCase{"MutedAndHalfVolume",
                3,
                {{Effects::Burst, 1.0, 0}, {Effects::Chirp, 2.0, 64}},
                {{Effects::Chirp, 2.0}}},
        // Only whole playbacks count: the burst keeps its first 30% when the capture ends. The
        // sweep's sound ends with the capture; its trailing silence does not need to fit.
        MixCase{"StartAndEndOfCapture",
                2,
                {{Effects::Chirp, 0.0},
                 {Effects::Sweep, 2 - kSweepHeard},
                 {Effects::Burst, 2 - 0.3 * kBurst}},
                {{Effects::Chirp, 0.0}, {Effects::Sweep, 2 - kSweepHeard}}},
        // Chimes back to back: a steady tone resembles itself up to its length.
        MixCase{"OverlappingPlaybacks",
                4,
                {{Effects::Burst, 1.0},
                 {Effects::Burst, 1.1},
                 {Effects::Chirp, 2.0},
                 {Effects::Chirp, 2.1},
                 {Effects::Chime, 3.0},
                 {Effects::Chime, 3.0 + kChime}},
                {{Effects::Burst, 1.0},
                 {Effects::Burst, 1.1},
                 {Effects::Chirp, 2.0},
                 {Effects::Chirp, 2.1},
                 {Effects::Chime, 3.0},
                 {Effects::Chime, 3.0 + kChime}}},
        // The blasts push about half their samples in the mix past full scale.
        MixCase{"HeavyClipping",
                4,
                {{Effects::Blast, 0.5},
                 {Effects::Chirp, 1.5},
                 {Effects::Blast, 2.5},
                 {Effects::Chime, 3.2}},
                {{Effects::Blast, 0.5},
                 {Effects::Chirp, 1.5},
                 {Effects::Blast, 2.5},
                 {Effects::Chime, 3.2}},
                1,
                0.05},
        MixCase{"EffectsInSilence",
                2,
                {{Effects::Sweep, 0.5}, {Effects::Burst, 1.2}},
                {{Effects::Sweep, 0.5}, {Effects::Burst, 1.2}},
                0},
        // The chime matches itself shifted by whole periods, and shifts that leave the burst's
        // loud start out of the window score higher than the true start.
        MixCase{"StartingTogether",
                2.5,
                {{Effects::Chime, 1.0}, {Effects::Burst, 1.0}},
                {{Effects::Chime, 1.0}, {Effects::Burst, 1.0}}},
        MixCase{"Silence", 2, {}, {}, 0},
        MixCase{"CaptureShorterThanReference", 0.15, {{Effects::Chime, 0.0}}, {}}),
    [](const testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

TEST(SoundMatchTest, RejectsReferenceAtAnotherRate)
{
    // Both signals are constant and audible, so the differing rate is the one thing to object to.
    SoundMatch match(PcmSignal(std::vector<float>(kRate, 0.1f), kRate));
    EXPECT_THROW(match.occurrences(PcmSignal(std::vector<float>(100, 0.1f), 22050)),
                 std::invalid_argument);
}

// WAV files put together byte by byte, with chunks where other writers put them.
struct WavLayout {
    // The defaults describe plain 16-bit mono PCM at the mixer's rate; a case changes just the
    // fields it is about.
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint16_t bits = 16;
    std::uint32_t rate = kRate;
    bool listBeforeData = false; // an odd-sized LIST chunk, padded
    bool formatAfterData = false;
};

// Low byte first, as WAV requires, whatever the byte order of the host: -1000 is passed as 0xFC18
// and written as 18 FC.
void put16(std::string& out, unsigned value)
{
    out += char(value & 0xff);
    out += char((value >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// The size field counts the body without its padding byte. "INFOx" is stored with size 5 but takes
// 6 bytes, so a reader that skips by the size alone lands one byte short of the next chunk.
std::string chunk(const std::string& id, const std::string& body)
{
    std::string out = id;
    put32(out, std::uint32_t(body.size()));
    out += body;
    if (body.size() % 2 != 0) {
        out += '\0';
    }
    return out;
}

std::string riff(const std::string& body)
{
    std::string out = "RIFF";
    // Covers what follows this field, including the "WAVE" tag that callers put at the front of
    // the body.
    put32(out, std::uint32_t(body.size()));
    return out + body;
}

std::string formatChunk(const WavLayout& layout)
{
    std::string format;
    put16(format, layout.format);
    put16(format, layout.channels);
    put32(format, layout.rate);
    // Bytes per second, followed by bytes per frame: for 16-bit stereo, four times the rate and 4.
    put32(format, layout.rate * layout.channels * layout.bits / 8);
    put16(format, layout.channels * layout.bits / 8);
    put16(format, layout.bits);
    return chunk("fmt ", format);
}

std::string wavBytes(const WavLayout& layout, const Samples& samples)
{
    std::string data;
    for (std::int16_t s : samples) {
        if (layout.bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so -32768 maps to 0 and 32767 to
            // 255. Other widths fall through to 16-bit words, even when the header announces 32
            // bits.
            data += char((s >> 8) + 128);
        } else {
            put16(data, std::uint16_t(s));
        }
    }
    std::string body = "WAVE";
    // With the format last, a reader meets the samples before it knows their rate or channel
    // count.
    if (!layout.formatAfterData) {
        body += formatChunk(layout);
    }
    if (layout.listBeforeData) {
        body += chunk("LIST", "INFOx");
    }
    body += chunk("data", data);
    if (layout.formatAfterData) {
        body += formatChunk(layout);
    }
    return riff(body);
}

class PcmSignalFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        // The process id separates test programs running at the same time, the counter separates
        // tests within one process.
        folder = std::filesystem::temp_directory_path() /
            ("tarvok-soundmatch-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (folder / name).string();
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the path is returned. Binary mode keeps newline bytes untouched.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path folder;
};

// Six mono samples or three stereo frames, with both 16-bit extremes included.
const Samples kFrames = {0, 1000, -1000, 32767, -32768, 12345};

struct ReadCase {
    const char* name;
    WavLayout layout;
    std::vector<float> expected; // kFrames as one or two channels, folded to mono
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c)
{
    return out << c.name;
}

class WavReadTest : public PcmSignalFileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(WavReadTest, ReadsSamplesAndRate)
{
    const ReadCase& c = GetParam();
    const PcmSignal signal = PcmSignal::readWav(write("sound.wav", wavBytes(c.layout, kFrames)));
    EXPECT_EQ(signal.sampleRate(), int(c.layout.rate));
    // Exact comparison works here: dividing by 32768 shifts the exponent only, and these values,
    // halves included, fit a float's mantissa.
    EXPECT_EQ(signal.samples(), c.expected);
}

constexpr float kScale = 1.0f / 32768;
WavLayout stereo()
{
    WavLayout layout;
    layout.channels = 2;
    return layout;
}
// Takes and returns a layout by value, so variations can be nested, as in withList(stereo()).
WavLayout withList(WavLayout layout)
{
    layout.listBeforeData = true;
    return layout;
}
WavLayout formatLast(WavLayout layout)
{
    layout.formatAfterData = true;
    // Differs from the default rate, so a reader that ignores the late format chunk is caught.
    layout.rate = 22050;
    return layout;
}

const std::vector<float> kMono = {0,  1000 * kScale, -1000 * kScale, 32767 * kScale,
                                  -1, 12345 * kScale};
// Averages of the pairs in kFrames: (0 + 1000) / 2 = 500, (-1000 + 32767) / 2 = 15883.5 and
// (-32768 + 12345) / 2 = -10211.5.
const std::vector<float> kStereo = {500 * kScale, 15883.5f * kScale, -10211.5f * kScale};

INSTANTIATE_TEST_SUITE_P(
    Layouts, WavReadTest,
    testing::Values(ReadCase{"Mono", WavLayout(), kMono}, ReadCase{"Stereo", stereo(), kStereo},
                    ReadCase{"ListChunkBeforeData", withList(WavLayout()), kMono},
                    ReadCase{"StereoWithList", withList(stereo()), kStereo},
                    ReadCase{"FormatAfterData", formatLast(WavLayout()), kMono}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// The message is a fragment that must appear in the error; with exists false no file is written
// and bytes goes unused.
struct RejectCase {
    const char* name;
    std::string bytes;
    const char* message;
    bool exists = true;
};

std::ostream& operator<<(std::ostream& out, const RejectCase& c)
{
    return out << c.name;
}

class WavRejectTest : public PcmSignalFileTest, public testing::WithParamInterface<RejectCase> {};

TEST_P(WavRejectTest, NamesFileAndReason)
{
    const RejectCase& c = GetParam();
    const std::string path =
        c.exists ? write("bad.wav", c.bytes) : (folder / "absent.wav").string();
    try {
        PcmSignal::readWav(path);
        // Reached when the reader accepts the file. An exception of another type than
        // runtime_error is not caught below and fails the test as well.
        FAIL() << "read without complaint";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

WavLayout layoutWith(std::uint16_t format, std::uint16_t channels, std::uint16_t bits)
{
    WavLayout layout;
    layout.format = format;
    layout.channels = channels;
    layout.bits = bits;
    return layout;
}

// The truncated file keeps 30 bytes: 12 of RIFF header, 8 of chunk header and 10 of the 16 format
// bytes its size field promises.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, WavRejectTest,
    testing::Values(
        RejectCase{"EightBit", wavBytes(layoutWith(1, 1, 8), kFrames), "8-bit PCM"},
        RejectCase{"Float", wavBytes(layoutWith(3, 1, 32), kFrames), "IEEE float"},
        RejectCase{"ThreeChannels", wavBytes(layoutWith(1, 3, 16), kFrames), "3 channels"},
        RejectCase{"NotRiff", "OggS and then some more bytes", "not a RIFF/WAVE"},
        RejectCase{"NoData", riff("WAVE" + formatChunk(WavLayout())), "no \"data\" chunk"},
        RejectCase{"TruncatedChunk", riff("WAVE" + formatChunk(WavLayout())).substr(0, 30),
                   "runs past the end"},
        RejectCase{"Empty", "", "not a RIFF/WAVE"},
        RejectCase{"Missing", "", "cannot open", false}),
    [](const testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

TEST_F(PcmSignalFileTest, RawCaptureFoldsStereoAndDropsPartialFrame)
{
    std::string bytes;
    for (std::int16_t s : kFrames) {
        put16(bytes, std::uint16_t(s));
    }
    // Makes 13 bytes, three frames of four and one left over, which must neither become a sample
    // nor lengthen the capture.
    bytes += '\x7f'; // the driver was mid-write
    const PcmSignal capture = PcmSignal::readRawStereo(write("capture.raw", bytes));
    EXPECT_EQ(capture.samples(), kStereo);
    EXPECT_DOUBLE_EQ(capture.seconds(), 3.0 / kRate);
}

} // namespace
