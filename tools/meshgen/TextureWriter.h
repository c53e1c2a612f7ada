#pragma once

#include <string>
#include <vector>

// Encodes 8-bit RGBA pixels (rows top first) as a PNG file's bytes. libpng's simplified writer
// stores no time or text chunks, so equal pixels always give equal bytes.
class TextureWriter {
public:
    static std::string png(int width, int height, const std::vector<unsigned char>& rgba);
};
