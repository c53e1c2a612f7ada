/*
 * Moves pictures between PNG files and Ogre images through libpng's simplified interface, with
 * tightly packed 8-bit RGB as the common layout. write first converts its image with rgbBytes,
 * which callers can also use alone to get at the pixels.
 */
#include "tests/support/PngFile.h"

#include <OGRE/OgrePixelFormat.h>

#include <png.h>

#include <stdexcept>

namespace LumbraTest {

Ogre::Image PngFile::read(const std::string& path)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        throw std::runtime_error("cannot read " + path + ": " + png.message);
    }
    // Set between begin and finish: begin has filled in the size and the file's own format, and
    // finish converts to the one named here.
    png.format = PNG_FORMAT_RGB;
    Ogre::Image image(Ogre::PF_BYTE_RGB, png.width, png.height);
    if (png_image_finish_read(&png, nullptr, image.getData(), 0, nullptr) == 0) {
        const std::string message = png.message;
        png_image_free(&png);
        throw std::runtime_error("cannot read " + path + ": " + message);
    }
    return image;
}

void PngFile::write(const std::string& path, const Ogre::Image& image)
{
    const std::vector<unsigned char> rgb = rgbBytes(image);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.getWidth();
    png.height = image.getHeight();
    png.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
        throw std::runtime_error("cannot write " + path + ": " + png.message);
    }
}

std::vector<unsigned char> PngFile::rgbBytes(const Ogre::Image& image)
{
    std::vector<unsigned char> bytes(std::size_t(image.getWidth()) * image.getHeight() * 3);
    // Only a view of the vector's memory, so the conversion writes straight into bytes.
    const Ogre::PixelBox target(image.getWidth(), image.getHeight(), 1, Ogre::PF_BYTE_RGB,
                                bytes.data());
    Ogre::PixelUtil::bulkPixelConversion(image.getPixelBox(), target);
    return bytes;
}

} // namespace LumbraTest
