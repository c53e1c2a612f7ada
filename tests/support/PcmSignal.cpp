/*
 * Turns WAV files, raw stereo dumps and 16-bit samples in memory into one mono float signal, and
 * measures its length and loudness. Both file readers load the whole file with readBytes and hand
 * the sample bytes to foldFrames; readWav first walks the chunks to find the format and the data.
 * The in-memory factories do the same scaling on decoded integers. All four finish in the
 * constructor that takes samples and a rate, which refuses a rate that is not positive.
 */
#include "tests/support/PcmSignal.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace TarvokTest {

namespace {

// Takes -32768 to exactly -1 and 32767 to just under 1.
constexpr float kFullScale = 32768.0f;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        throw std::runtime_error(path + ": cannot open");
    }
    const std::streamoff size = in.tellg();
    std::vector<unsigned char> bytes(size > 0 ? std::size_t(size) : 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        throw std::runtime_error(path + ": read error");
    }
    return bytes;
}

// Byte by byte, so the files read the same on any host.
std::uint16_t le16(const unsigned char* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

std::uint32_t le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
        (std::uint32_t(p[3]) << 24);
}

float sampleAt(const unsigned char* p)
{
    // The cast brings the sign back: bytes 00 80 read as 32768 and become -32768.
    return float(std::int16_t(le16(p)));
}

std::string formatName(std::uint16_t tag)
{
    switch (tag) {
    case 2:
        return "ADPCM";
    case 3:
        return "IEEE float";
    case 6:
        return "A-law";
    case 7:
        return "mu-law";
    case 0x55:
        return "MP3";
    default:
        return "format tag " + std::to_string(tag);
    }
}

// Frames of 16-bit samples, one or two channels, folded to mono.
std::vector<float> foldFrames(const unsigned char* bytes, std::size_t frames, int channels)
{
    std::vector<float> samples(frames);
    if (channels == 1) {
        for (std::size_t i = 0; i < frames; ++i) {
            samples[i] = sampleAt(bytes + 2 * i) / kFullScale;
        }
    } else {
        for (std::size_t i = 0; i < frames; ++i) {
            // The sum of two 16-bit values and the division by 65536 are exact in a float, so two
            // channels of 16384 give 32768 / 65536 = 0.5, just as one does in mono.
            samples[i] = (sampleAt(bytes + 4 * i) + sampleAt(bytes + 4 * i + 2)) / (2 * kFullScale);
        }
    }
    return samples;
}

} // namespace

PcmSignal::PcmSignal(std::vector<float> samples, int sampleRate)
    : data(std::move(samples)), rate(sampleRate)
{
    if (sampleRate <= 0) {
        throw std::invalid_argument("PcmSignal: sample rate must be positive");
    }
}

PcmSignal PcmSignal::readWav(const std::string& path)
{
    const std::vector<unsigned char> bytes = readBytes(path);
    const auto fail = [&](const std::string& why) { throw std::runtime_error(path + ": " + why); };
    // The size test comes first, since the others read up to byte 12. The RIFF size in bytes 4 to
    // 7 is not used.
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        fail("not a RIFF/WAVE file");
    }

    bool haveFormat = false;
    int channels = 0;
    int sampleRate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        const std::size_t size = le32(&bytes[at + 4]);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (id == "data") {
            // Writers that stream leave the size unset; take what the file holds.
            data = &bytes[body];
            // This is why data is tested ahead of the overrun check: a declared 0xFFFFFFFF with
            // 1000 bytes left gives 1000.
            dataSize = std::min(size, available);
        } else if (size > available) {
            fail("chunk \"" + id + "\" runs past the end of the file");
        } else if (id == "fmt ") {
            if (size < 16) {
                fail("\"fmt \" chunk too short");
            }
            const unsigned char* fmt = &bytes[body];
            std::uint16_t tag = le16(fmt);
            // The tag lies in bytes 24 and 25 of the chunk. A shorter extensible chunk keeps
            // 0xFFFE and is refused below.
            if (tag == kFormatExtensible && size >= 26) {
                tag = le16(fmt + 24); // the sub-format GUID starts with the plain tag
            }
            channels = le16(fmt + 2);
            sampleRate = int(le32(fmt + 4));
            const int blockAlign = le16(fmt + 12);
            const int bits = le16(fmt + 14);
            if (tag != kFormatPcm) {
                fail("unsupported WAV format " + formatName(tag) +
                     " (need 16-bit PCM, mono or stereo)");
            }
            if (bits != 16) {
                fail("unsupported WAV format " + std::to_string(bits) +
                     "-bit PCM (need 16-bit PCM, mono or stereo)");
            }
            if (channels != 1 && channels != 2) {
                fail("unsupported WAV format with " + std::to_string(channels) +
                     " channels (need 16-bit PCM, mono or stereo)");
            }
            // foldFrames steps by a fixed 2 or 4 bytes, so the declared frame size must agree. A
            // rate too large for int has turned negative by now and is refused too.
            if (blockAlign != 2 * channels || sampleRate <= 0) {
                fail("inconsistent \"fmt \" chunk");
            }
            haveFormat = true;
        }
        // Stopping takes both chunks, so either may come first; whatever follows the second is not
        // looked at.
        if (data != nullptr && haveFormat) {
            break;
        }
        // A chunk at 12 with a 5-byte body ends at 25, so the next one starts at 26.
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    if (!haveFormat) {
        fail("no \"fmt \" chunk");
    }
    if (data == nullptr) {
        fail("no \"data\" chunk");
    }
    // channels is 1 or 2 by now, so this cannot divide by zero. A partial frame is dropped: 10
    // bytes of stereo make 2 frames.
    const std::size_t frames = dataSize / (2 * std::size_t(channels));
    return PcmSignal(foldFrames(data, frames, channels), sampleRate);
}

PcmSignal PcmSignal::readRawStereo(const std::string& path, int sampleRate)
{
    const std::vector<unsigned char> bytes = readBytes(path);
    return PcmSignal(foldFrames(bytes.data(), bytes.size() / 4, 2), sampleRate);
}

PcmSignal PcmSignal::fromMono(const std::vector<std::int16_t>& samples, int sampleRate)
{
    std::vector<float> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        out[i] = float(samples[i]) / kFullScale;
    }
    return PcmSignal(std::move(out), sampleRate);
}

PcmSignal PcmSignal::fromStereo(const std::vector<std::int16_t>& interleaved, int sampleRate)
{
    // An odd last sample has no partner and is dropped.
    std::vector<float> out(interleaved.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = (float(interleaved[2 * i]) + float(interleaved[2 * i + 1])) / (2 * kFullScale);
    }
    return PcmSignal(std::move(out), sampleRate);
}

double PcmSignal::seconds() const
{
    return double(data.size()) / rate;
}

double PcmSignal::rms() const
{
    // Without this, 0 / 0 would give NaN.
    if (data.empty()) {
        return 0;
    }
    double sum = 0;
    for (float s : data) {
        // Summed as double to limit rounding over long signals. For 0.5 and -0.5 the sum is 0.5,
        // the mean 0.25 and the result 0.5.
        sum += double(s) * s;
    }
    return std::sqrt(sum / double(data.size()));
}

} // namespace TarvokTest
