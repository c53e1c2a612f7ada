/*
 * Compares two images pixel by pixel on their RGB bytes and keeps the result for later queries.
 * The constructor does all the comparing; the fraction and the diff picture are derived from what
 * it stored. Images of different sizes are never compared by pixel and count as wholly different.
 */
#include "ImageComparison.h"

#include "tests/support/PngFile.h"

#include <algorithm>
#include <cstdlib>

ImageComparison::ImageComparison(const Ogre::Image& actual, const Ogre::Image& reference,
                                 int channelTolerance)
    : sizesMatch(actual.getWidth() == reference.getWidth() &&
                 actual.getHeight() == reference.getHeight()),
      width(actual.getWidth()), height(actual.getHeight()),
      actualRgb(LumbraTest::PngFile::rgbBytes(actual))
{
    if (!sizesMatch) {
        return;
    }
    const std::vector<unsigned char> referenceRgb = LumbraTest::PngFile::rgbBytes(reference);
    differs.assign(std::size_t(width) * height, false);
    for (std::size_t pixel = 0; pixel < differs.size(); ++pixel) {
        int worst = 0;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const std::size_t at = pixel * 3 + channel;
            worst = std::max(worst, std::abs(int(actualRgb[at]) - int(referenceRgb[at])));
        }
        largest = std::max(largest, worst);
        // The worst channel decides, and the limit is inclusive: with a tolerance of 8, a
        // difference of 8 passes and 9 counts.
        if (worst > channelTolerance) {
            differs[pixel] = true;
            ++differing;
        }
    }
}

double ImageComparison::differingFraction() const
{
    if (!sizesMatch || differs.empty()) {
        return sizesMatch ? 0.0 : 1.0;
    }
    return double(differing) / double(differs.size());
}

Ogre::Image ImageComparison::diffImage() const
{
    Ogre::Image diff(Ogre::PF_BYTE_RGB, width, height);
    unsigned char* out = diff.getData();
    for (std::size_t pixel = 0; pixel < std::size_t(width) * height; ++pixel) {
        unsigned char* rgb = out + pixel * 3;
        if (sizesMatch && differs[pixel]) {
            rgb[0] = 255;
            rgb[1] = 0;
            rgb[2] = 0;
            continue;
        }
        // A third of the average brightness, so white becomes 765 / 9 = 85 and the red stands out.
        // With mismatched sizes the whole picture is drawn this way.
        const int grey =
            (actualRgb[pixel * 3] + actualRgb[pixel * 3 + 1] + actualRgb[pixel * 3 + 2]) / 9;
        rgb[0] = rgb[1] = rgb[2] = static_cast<unsigned char>(grey);
    }
    return diff;
}
