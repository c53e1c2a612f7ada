#pragma once

#include <OGRE/OgreImage.h>

#include <cstddef>
#include <vector>

// Compares a rendered picture with a reference, pixel by pixel: a pixel differs when any of its
// red, green or blue values is further than channelTolerance (0..255) from the reference's.
class ImageComparison {
public:
    ImageComparison(const Ogre::Image& actual, const Ogre::Image& reference, int channelTolerance);

    bool sameSize() const { return sizesMatch; }
    std::size_t differingPixels() const { return differing; }
    // Share of all pixels that differ; 1 when the sizes do not match.
    double differingFraction() const;
    int largestDifference() const { return largest; }

    // The actual picture, dimmed to grey, with the differing pixels in red.
    Ogre::Image diffImage() const;

private:
    bool sizesMatch = false;
    Ogre::uint32 width = 0;
    Ogre::uint32 height = 0;
    std::vector<unsigned char> actualRgb;
    std::vector<bool> differs;
    std::size_t differing = 0;
    int largest = 0;
};
