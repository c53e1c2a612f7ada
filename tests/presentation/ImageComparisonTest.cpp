/*
 * Checks ImageComparison on small pictures generated in memory. One test moves a single channel of
 * one pixel by a known step and reads back the count, the fraction, the largest step and the diff
 * image. The other compares one colour stored in two pixel formats, then two pictures of unequal
 * width.
 */
#include "ImageComparison.h"

#include <OGRE/OgreColourValue.h>
#include <OGRE/OgreImage.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

Ogre::Image filled(Ogre::PixelFormat format, Ogre::uint32 width, Ogre::uint32 height,
                   const Ogre::ColourValue& colour)
{
    Ogre::Image image(format, width, height);
    for (Ogre::uint32 y = 0; y < height; ++y) {
        for (Ogre::uint32 x = 0; x < width; ++x) {
            image.setColourAt(colour, x, y, 0);
        }
    }
    return image;
}

} // namespace

// The golden-image test is only as good as this: a comparison that misses a change passes anything.
TEST(ImageComparison, CountsPixelsBeyondTheToleranceInAnyChannel)
{
    const Ogre::ColourValue base(100 / 255.0f, 150 / 255.0f, 200 / 255.0f);
    const Ogre::Image reference = filled(Ogre::PF_BYTE_RGB, 8, 4, base);
    struct Case {
        const char* name;
        int channel; // which channel of pixel (3, 2) moves
        int by;
        std::size_t expectedDiffering;
    };
    const Case cases[] = {
        {"identical", 0, 0, 0},
        {"withinTolerance", 1, 8, 0},
        {"justBeyond", 2, 9, 1},
        {"darkerRed", 0, -40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copying an Ogre::Image copies its pixels, so the change below leaves the reference as it
        // was for the next case.
        Ogre::Image actual(reference);
        // PF_BYTE_RGB stores red, green, blue in that byte order, so channel 2 is blue.
        actual.getData(3, 2)[c.channel] =
            static_cast<unsigned char>(actual.getData(3, 2)[c.channel] + c.by);

        const ImageComparison comparison(actual, reference, 8);
        EXPECT_TRUE(comparison.sameSize());
        EXPECT_EQ(comparison.differingPixels(), c.expectedDiffering);
        // The picture has 8 x 4 = 32 pixels, so one differing pixel is a fraction of 1/32.
        EXPECT_DOUBLE_EQ(comparison.differingFraction(), c.expectedDiffering / 32.0);
        // Steps within the tolerance count here too: "withinTolerance" reports 8 although no pixel
        // differs.
        EXPECT_EQ(comparison.largestDifference(), c.by < 0 ? -c.by : c.by);
        const Ogre::Image diff = comparison.diffImage();
        EXPECT_EQ(diff.getColourAt(3, 2, 0) == Ogre::ColourValue::Red, c.expectedDiffering == 1);
    }
}

TEST(ImageComparison, ReadsEitherChannelOrderAndRejectsOtherSizes)
{
    const Ogre::ColourValue colour(1.0f, 0.5f, 0.0f);
    const Ogre::Image rgb = filled(Ogre::PF_BYTE_RGB, 4, 4, colour);
    const Ogre::Image bgra = filled(Ogre::PF_BYTE_BGRA, 4, 4, colour);
    EXPECT_EQ(ImageComparison(bgra, rgb, 0).differingPixels(), 0u);

    const Ogre::Image wider = filled(Ogre::PF_BYTE_RGB, 5, 4, colour);
    // A tolerance of 255 would accept any pixel, so the fraction of 1 comes from the sizes alone.
    const ImageComparison mismatch(wider, rgb, 255);
    EXPECT_FALSE(mismatch.sameSize());
    EXPECT_DOUBLE_EQ(mismatch.differingFraction(), 1.0);
}
