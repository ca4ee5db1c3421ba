/*
 * Checks BoxBlur, which blurs RGBA bytes in place, and BlurRadiusOf, which turns a strength and a
 * screen height into a radius. Besides the spread of light, the tests pin the inputs that must
 * leave the picture untouched.
 */
#include "platform/ui/PixelBlur.h"

#include <gtest/gtest.h>

#include <numeric>

namespace velmora::testing {
namespace {

std::vector<std::uint8_t> Picture(int w, int h, std::uint8_t value) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, value);
}

TEST(BoxBlurTest, AFlatPictureStaysFlat) {
    auto rgba = Picture(7, 5, 120);
    BoxBlur(rgba, 7, 5, 3);
    for (std::uint8_t v : rgba) EXPECT_EQ(v, 120);
}

TEST(BoxBlurTest, ABrightPixelSpreadsToItsNeighboursAndKeepsItsLight) {
    const int w = 21, h = 21;
    auto rgba = Picture(w, h, 0);
    // Byte 880: 4 further is the next pixel, 84 back the one a row earlier.
    const std::size_t centre = (10 * w + 10) * 4;
    for (int c = 0; c < 4; ++c) rgba[centre + c] = 255;
    BoxBlur(rgba, w, h, 1);
    EXPECT_LT(rgba[centre], 255);
    EXPECT_GT(rgba[centre + 4], 0) << "the right neighbour got some light";
    EXPECT_GT(rgba[centre - w * 4], 0) << "so did the one above";
    // Sums one channel only, as all four start with the same light; whole-number bytes round as
    // 255 is shared out, hence the margin of 60.
    long total = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) total += rgba[i];
    EXPECT_NEAR(total, 255, 60) << "blurring moves light, it does not make or lose much";
}

TEST(BoxBlurTest, NothingHappensWithoutARadiusOrPixels) {
    auto rgba = Picture(3, 3, 0);
    rgba[0] = 255;
    auto before = rgba;
    BoxBlur(rgba, 3, 3, 0);
    EXPECT_EQ(rgba, before);
    std::vector<std::uint8_t> tooShort(8, 1);
    BoxBlur(tooShort, 3, 3, 2);  // fewer bytes than the size says: left alone, not overrun
    EXPECT_EQ(tooShort, std::vector<std::uint8_t>(8, 1));
}

TEST(BoxBlurTest, RadiusFollowsStrengthAndScreenHeight) {
    EXPECT_EQ(BlurRadiusOf(0, 1080), 0);
    EXPECT_EQ(BlurRadiusOf(-1, 1080), 0);
    EXPECT_EQ(BlurRadiusOf(1, 1080), 4);
    EXPECT_EQ(BlurRadiusOf(2, 1080), 8);
    // At 1080 a strength of 1 gives 4, so a hundredth of it at 180 would fall far below one pixel.
    EXPECT_EQ(BlurRadiusOf(0.01f, 180), 1) << "any strength blurs at least a pixel";
}

}  // namespace
}  // namespace velmora::testing
