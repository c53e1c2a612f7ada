#pragma once

#include "Sound.h"

#include <filesystem>
#include <string>
#include <vector>

// Writes sounds as RIFF/WAVE files, PCM 16-bit little-endian at 44100 Hz, into one folder.
class WavWriter {
public:
    explicit WavWriter(std::filesystem::path directory);

    // Throws std::runtime_error if the sound would clip or the file cannot be written.
    void write(const std::string& fileName, const Sound& sound);

    const std::vector<std::string>& writtenFiles() const { return written_; }

    // The file's bytes: header and samples, rounded to the nearest 16-bit value.
    static std::vector<unsigned char> encode(const Sound& sound);

private:
    std::filesystem::path directory_;
    std::vector<std::string> written_;
};
