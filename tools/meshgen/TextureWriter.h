#pragma once

#include <string>
#include <vector>

// Encodes 8-bit RGBA pixels (rows top first) as an uncompressed DDS file's bytes (32-bit BGRA,
// no mipmaps). Ogre reads DDS with its own codec, so no image plug-in touches these textures.
class TextureWriter {
public:
    static std::string dds(int width, int height, const std::vector<unsigned char>& rgba);
};
