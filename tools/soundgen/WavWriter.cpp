/*
 * A sound is encoded completely in memory, then written to disk in one go, and its name is
 * recorded once that has succeeded. Failures surface as exceptions.
 */
#include "WavWriter.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace {
// Low byte first, as RIFF requires on any host; put32 builds on this, low half first.
void put16(std::vector<unsigned char>& out, std::uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xffu));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xffu));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    put16(out, v & 0xffffu);
    put16(out, v >> 16);
}

void putTag(std::vector<unsigned char>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}
}

WavWriter::WavWriter(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::vector<unsigned char> WavWriter::encode(const Sound& sound)
{
    const auto channels = static_cast<std::uint32_t>(sound.channels());
    // The sample vector already holds all channels, so two bytes per element covers stereo as
    // well.
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples().size() * 2);
    const std::uint32_t rate = Sound::kRate;
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8 is 36.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);                  // chunk size
    put16(out, 1);                   // PCM
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * 2); // byte rate
    put16(out, channels * 2);        // block align
    put16(out, 16);                  // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : sound.samples()) {
        // NaN needs the explicit test because it fails every comparison. Exactly 1.0 is refused
        // too, so a sound's peak must lie below 0 dBFS.
        if (!std::isfinite(s) || std::fabs(s) >= 1.0f)
            throw std::runtime_error("sample out of range (would clip)");
        const auto v = static_cast<std::int32_t>(std::lround(static_cast<double>(s) * 32767.0));
        // Masking keeps the two's complement low half: -1 is stored as 0xffff.
        put16(out, static_cast<std::uint32_t>(v) & 0xffffu);
    }
    return out;
}

void WavWriter::write(const std::string& fileName, const Sound& sound)
{
    if (sound.frames() == 0)
        throw std::runtime_error(fileName + ": empty sound");
    std::vector<unsigned char> bytes;
    try {
        // Encoding comes before the file is opened, so a rejected sound does not truncate an
        // existing file. The rethrow adds the file name, which encode does not know.
        bytes = encode(sound);
    } catch (const std::exception& e) {
        throw std::runtime_error(fileName + ": " + e.what());
    }
    const std::filesystem::path path = directory_ / fileName;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches late write errors, along with a
    // failed open.
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    written_.push_back(fileName);
}
