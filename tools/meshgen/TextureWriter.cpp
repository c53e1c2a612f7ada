/*
 * Builds the whole file in memory: a 4-byte magic word, a 124-byte header in the field order the
 * format fixes, then the pixels. Nothing is written to disk here.
 */
#include "TextureWriter.h"

#include <cstdint>
#include <stdexcept>

namespace {

// Shifts out the lowest byte first, so the result is little-endian on any machine: 124 becomes 7C
// 00 00 00.
void put32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

std::string TextureWriter::dds(int width, int height, const std::vector<unsigned char>& rgba)
{
    // The signs are tested first because a negative size would turn into a huge unsigned one in
    // the product. A 2 x 2 image needs exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::invalid_argument("texture pixels do not match its size");
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    std::string out = "DDS ";
    put32(out, 124); // header size
    put32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000); // caps, height, width, pitch, pixel format
    put32(out, h);
    put32(out, w);
    put32(out, w * 4); // pitch
    put32(out, 0); // depth
    put32(out, 0); // mipmaps
    for (int i = 0; i < 11; ++i)
        put32(out, 0);
    put32(out, 32); // pixel format size
    put32(out, 0x40 | 0x1); // RGB with alpha
    put32(out, 0); // no compression
    put32(out, 32); // bits per pixel
    put32(out, 0x00ff0000); // red
    put32(out, 0x0000ff00); // green
    put32(out, 0x000000ff); // blue
    put32(out, 0xff000000); // alpha
    put32(out, 0x1000); // a texture
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    // The masks above put blue in the lowest byte, so red and blue swap places: 10, 20, 30, 255 is
    // stored as 30, 20, 10, 255.
    for (std::size_t p = 0; p < rgba.size(); p += 4) {
        out.push_back(static_cast<char>(rgba[p + 2]));
        out.push_back(static_cast<char>(rgba[p + 1]));
        out.push_back(static_cast<char>(rgba[p]));
        out.push_back(static_cast<char>(rgba[p + 3]));
    }
    return out;
}
