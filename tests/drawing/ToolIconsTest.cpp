// The placeholder tool pictures: each a glyph of its own on a clear ground, not a filled disc.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "shell/ToolIcons.h"

namespace velmora::testing {
namespace {

using scene_building::PadlockIcon;
using scene_building::ToolIcon;

// Draws the tool pictures and the padlock in memory and judges them by their alpha alone. This
// helper gives the share of pixels that are more than half opaque; the test bounds that share for
// each picture, then compares the pictures pair by pair.
double CoveredShare(const Texture& picture) {
    const auto& rgba = picture.pixels();
    std::size_t covered = 0;
    for (std::size_t i = 3; i < rgba.size(); i += 4) covered += rgba[i] > 128;
    return static_cast<double>(covered) / static_cast<double>(rgba.size() / 4);
}

TEST(ToolIconsTest, EachToolHasAGlyphOfItsOwnOnAClearGround) {
    std::vector<std::shared_ptr<Texture>> pictures;
    for (int id = 0; id < 4; ++id) pictures.push_back(ToolIcon(id));
    pictures.push_back(PadlockIcon());
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture->name());
        ASSERT_GT(picture->width(), 0);
        // Four bytes a pixel: the alpha checks, which start at byte 3 and step by 4, rely on this.
        ASSERT_EQ(picture->pixels().size(),
                  static_cast<std::size_t>(picture->width() * picture->height() * 4));
        EXPECT_EQ(picture->pixels()[3], 0) << "the corner is clear";
        const double share = CoveredShare(*picture);
        EXPECT_GT(share, 0.08) << "a glyph large enough to read";
        // A disc filling a square covers about 0.785 of it, so it would fail here.
        EXPECT_LT(share, 0.6) << "a shape, not a filled disc";
    }
    // No two pictures are alike: at least a tenth of their pixels differ in coverage.
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            const auto& pa = pictures[a]->pixels();
            const auto& pb = pictures[b]->pixels();
            std::size_t differ = 0;
            // Only a large change of alpha counts: 255 against 0 does, 255 against 127 (a
            // difference of 128) does not.
            for (std::size_t i = 3; i < pa.size(); i += 4) differ += std::abs(pa[i] - pb[i]) > 128;
            EXPECT_GT(differ, pa.size() / 4 / 10)
                << pictures[a]->name() << " and " << pictures[b]->name();
        }
    }
    EXPECT_EQ(ToolIcon(7)->name(), ToolIcon(3)->name()) << "any other id shows the extra tool";
}

}  // namespace
}  // namespace velmora::testing
