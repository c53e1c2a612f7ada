#pragma once

#include <OGRE/OgreImage.h>

#include <string>
#include <vector>

namespace LumbraTest {

// PNG files through libpng. Ogre's own PNG codec hands images buffers from malloc that Ogre then
// frees with delete[], which AddressSanitizer rightly rejects; the sanitized test runs need this.
class PngFile {
public:
    // An 8-bit RGB image; throws std::runtime_error when the file cannot be read.
    static Ogre::Image read(const std::string& path);
    // Writes image (any format Ogre can convert) as 8-bit RGB; throws std::runtime_error.
    static void write(const std::string& path, const Ogre::Image& image);
    // The pixels as rows of 8-bit red, green, blue, top row first.
    static std::vector<unsigned char> rgbBytes(const Ogre::Image& image);
};

} // namespace LumbraTest
