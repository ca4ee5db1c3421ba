/*
 * Calls FillTriangles with a rectangle, a texture rectangle and a fill shape, and judges the
 * triangle list it returns by area, by position and by texture coordinates. Every three vertices
 * form one triangle. Area gives the share that is covered but says nothing of where it lies, so
 * the quarter turns are checked by position instead. The last tests pass amounts and rectangles at
 * or beyond their limits.
 */
#include "platform/ui/FillGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::testing {
namespace {

// Twice as wide as high and away from the origin, so a swapped axis or a forgotten offset shows.
// Its area is 20000 and its centre (110, 70).
const Rect Box{10, 20, 200, 100};
const Rect FullUv{0, 0, 1, 1};

// Half the cross product of two sides for each triangle. Taking it without its sign makes the
// winding irrelevant; triangles that overlap are counted twice, which an area check can then show.
float Area(const std::vector<FillVertex>& tris) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vector2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

struct AreaCase {
    const char* name;
    FillShape shape;
    float expectedFraction;
};

class FillAreaTest : public ::testing::TestWithParam<AreaCase> {};

// Radial fills on a non-square rectangle do not cover area in proportion to the angle, so
// only the whole turn, the half turn (which splits the box through its centre) and the empty
// one are pinned by area; the quarter turns are pinned by where they lie below.
TEST_P(FillAreaTest, CoversTheExpectedShareOfTheRectangle) {
    const AreaCase& c = GetParam();
    auto tris = FillTriangles(Box, FullUv, c.shape);
    EXPECT_EQ(tris.size() % 3, 0u);
    EXPECT_NEAR(Area(tris), c.expectedFraction * Box.width * Box.height, 0.5f);
    // Widened by a thousandth on each side, so that rounding on an edge does not count as outside.
    const Rect slack{Box.x - 1e-3f, Box.y - 1e-3f, Box.width + 2e-3f, Box.height + 2e-3f};
    for (const FillVertex& v : tris) {
        EXPECT_TRUE(slack.Contains(v.position)) << "a vertex outside the rectangle";
    }
}

// Simple has an amount of 0.3 but expects the whole area, because the amount counts for Filled
// alone. The nearly full ring lacks 31.4 of 20000, so 0.9984 is expected rather than 0.999. The
// names given at the end must be unique and hold no spaces, or gtest refuses them.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FillAreaTest,
    ::testing::Values(
        AreaCase{"Simple", {ImageType::Simple, FillMethod::Horizontal, 0, true, 0.3f}, 1.0f},
        AreaCase{"HorizontalLeft",
                 {ImageType::Filled, FillMethod::Horizontal, FillOrigin::Left, true, 0.3f},
                 0.3f},
        AreaCase{"HorizontalRight",
                 {ImageType::Filled, FillMethod::Horizontal, FillOrigin::Right, true, 0.75f},
                 0.75f},
        AreaCase{"Vertical",
                 {ImageType::Filled, FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f},
                 0.5f},
        AreaCase{"Empty",
                 {ImageType::Filled, FillMethod::Horizontal, FillOrigin::Left, true, 0.0f},
                 0.0f},
        AreaCase{"RadialFull",
                 {ImageType::Filled, FillMethod::Radial360, FillOrigin::RadialTop, true, 1.0f},
                 1.0f},
        AreaCase{"RadialHalf",
                 {ImageType::Filled, FillMethod::Radial360, FillOrigin::RadialBottom, false, 0.5f},
                 0.5f},
        AreaCase{"RadialNearlyFull",
                 {ImageType::Filled, FillMethod::Radial360, FillOrigin::RadialRight, true, 0.999f},
                 // the missing sliver is the triangle centre-to-right-edge: 100 * 100 * tan(0.36
                 // deg) / 2
                 1.0f - 100.0f * 100.0f * 0.0062833f / 2 / 20000.0f},
        AreaCase{"RadialEmpty",
                 {ImageType::Filled, FillMethod::Radial360, FillOrigin::RadialTop, true, 0.0f},
                 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillGeometryTest, AClockwiseQuarterFromTheBottomCoversTheLowerLeftQuarter) {
    const Vector2 centre = Box.Center();
    auto tris = FillTriangles(
        Box, FullUv,
        {ImageType::Filled, FillMethod::Radial360, FillOrigin::RadialBottom, true, 0.25f});
    ASSERT_FALSE(tris.empty());
    for (const FillVertex& v : tris) {
        EXPECT_LE(v.position.x, centre.x + 1e-3f);
        EXPECT_LE(v.position.y, centre.y + 1e-3f);
    }
    auto ccw = FillTriangles(
        Box, FullUv,
        {ImageType::Filled, FillMethod::Radial360, FillOrigin::RadialBottom, false, 0.25f});
    for (const FillVertex& v : ccw)
        EXPECT_GE(v.position.x, centre.x - 1e-3f) << "counter-clockwise goes right";
}

TEST(FillGeometryTest, TextureCoordinatesFollowThePositions) {
    const Rect uv{0.5f, 0, 0.5f, 1};  // the right half of a texture
    // The fill stops at x = 110, halfway, where u is 0.5 + 0.5 * 0.5 = 0.75.
    auto tris = FillTriangles(
        Box, uv, {ImageType::Filled, FillMethod::Horizontal, FillOrigin::Left, true, 0.5f});
    for (const FillVertex& v : tris) {
        float fx = (v.position.x - Box.x) / Box.width;
        EXPECT_NEAR(v.uv.x, 0.5f + 0.5f * fx, 1e-5f);
        EXPECT_LE(v.uv.x, 0.75f + 1e-5f) << "half the bar shows half the picture";
    }
}

TEST(FillGeometryTest, ARingGrowsWithEveryStepOfItsAmount) {
    float previous = 0;
    for (int step = 1; step <= 64; ++step) {
        float area = Area(FillTriangles(
            Box, FullUv,
            {ImageType::Filled, FillMethod::Radial360, FillOrigin::RadialTop, true, step / 64.0f}));
        // Strictly more each time, including after steps 16, 32 and 48, where the fill ends at the
        // middle of an edge.
        EXPECT_GT(area, previous) << "step " << step;
        previous = area;
    }
    EXPECT_NEAR(previous, Box.width * Box.height, 0.5f);
}

TEST(FillGeometryTest, AmountsOutsideZeroToOneStayInsideTheRectangle) {
    auto shape = [](FillMethod m, float amount) {
        return FillShape{ImageType::Filled, m, 0, true, amount};
    };
    // NaN fails every ordered comparison, so a clamp made of comparisons alone could let it
    // through; it has to give no triangles, just as -1 does. An amount of 7 counts as 1.
    EXPECT_TRUE(FillTriangles(Box, FullUv, shape(FillMethod::Radial360, NAN)).empty());
    EXPECT_TRUE(FillTriangles(Box, FullUv, shape(FillMethod::Horizontal, -1)).empty());
    EXPECT_NEAR(Area(FillTriangles(Box, FullUv, shape(FillMethod::Horizontal, 7))),
                Box.width * Box.height, 0.5f);
}

TEST(FillGeometryTest, AnEmptyRectangleDrawsNothing) {
    EXPECT_TRUE(FillTriangles({0, 0, 0, 50}, FullUv, {}).empty());
    EXPECT_TRUE(FillTriangles({0, 0, 50, -1}, FullUv, {}).empty());
}

}  // namespace
}  // namespace velmora::testing
