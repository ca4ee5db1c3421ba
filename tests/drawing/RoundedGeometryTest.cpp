// platform/ui/FillGeometry: rounded rectangles and rims, the shapes the renderer fills.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/ui/FillGeometry.h"

namespace velmora::testing {
namespace {

// Area 20000 with a shorter side of 100, which caps the corner radius at 50.
const Rect Box{10, 20, 200, 100};
const Rect FullUv{0, 0, 1, 1};
constexpr float Pi = std::numbers::pi_v<float>;

// Ignores the winding but counts overlaps twice, so the upper bounds below also notice triangles
// laid over each other.
float Area(const std::vector<FillVertex>& tris) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vector2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// Whether any triangle of the list covers p.
bool Covers(const std::vector<FillVertex>& tris, Vector2 p) {
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // For each triangle, p gets one cross product per side. Mixed signs mean that p lies on
    // different sides of the edges, so outside; one sign, with or without zeros, means inside or
    // on the border. This holds for either winding.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vector2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
        if (!(negative && positive)) return true;
    }
    return false;
}

// How far chords within a quarter pixel of their arcs may fall short of the arcs' area: about
// two thirds of the sagitta along the whole arc length, bounded here by a fifth of a pixel.
float ChordSlack(float radius) {
    // For a radius of 24 this gives 30.7 square pixels; the last 0.5 is for rounding and remains
    // at radius 0.
    return 0.2f * 2 * Pi * radius + 0.5f;
}

// The exact area of a rectangle whose corners are quarter circles of radius r.
float RoundedArea(Rect r, float radius) {
    // Four corner squares of r^2 give way to one full circle: radius 24 leaves 20000 - 494.4 =
    // 19505.6. Holds for radii up to half the shorter side.
    return r.width * r.height - (4 - Pi) * radius * radius;
}

// Sets no direction, so radial shapes keep the default of FillShape, which the quarter test below
// takes to be clockwise.
FillShape Rounded(float radius, ImageType type = ImageType::Simple,
                  FillMethod method = FillMethod::Horizontal, int origin = 0, float amount = 1) {
    FillShape s;
    s.type = type;
    s.method = method;
    s.origin = origin;
    s.amount = amount;
    s.cornerRadius = radius;
    return s;
}

struct RoundedCase {
    const char* name;
    FillShape shape;
    float radiusUsed;        // after clamping to half the shorter side
    float expectedFraction;  // of the rounded shape's area
};

class RoundedAreaTest : public ::testing::TestWithParam<RoundedCase> {};

// The arcs are chords within a quarter pixel of the circle, so the area may fall short of the
// exact one by a little along each arc, never by the (4 - pi) r^2 the corners cut off.
TEST_P(RoundedAreaTest, CoversItsShareOfTheRoundedShapeInsideTheRectangle) {
    const RoundedCase& c = GetParam();
    auto tris = FillTriangles(Box, FullUv, c.shape);
    ASSERT_EQ(tris.size() % 3, 0u);
    const float expected = c.expectedFraction * RoundedArea(Box, c.radiusUsed);
    // Chords lie inside their arcs, so the area may pass the exact value by rounding alone, while
    // it may fall short by the slack. That slack shrinks with the share filled: a half bar at
    // radius 24 may miss 15.3.
    EXPECT_LE(Area(tris), expected + 0.5f);
    EXPECT_GE(Area(tris), expected - c.expectedFraction * ChordSlack(c.radiusUsed));
    const Rect slack{Box.x - 1e-3f, Box.y - 1e-3f, Box.width + 2e-3f, Box.height + 2e-3f};
    for (const FillVertex& v : tris) EXPECT_TRUE(slack.Contains(v.position)) << c.name;
}

// Half fills are cut through the centre of a symmetrical shape, so they hold half its area. The
// stadium asks for 1000 and gets 50: its ends are half circles and its area is 17854.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RoundedAreaTest,
    ::testing::Values(
        RoundedCase{"Simple", Rounded(24), 24, 1.0f},
        RoundedCase{"ClampedToAStadium", Rounded(1000), 50, 1.0f},
        RoundedCase{"HalfBarFromTheLeft",
                    Rounded(24, ImageType::Filled, FillMethod::Horizontal, FillOrigin::Left, 0.5f),
                    24, 0.5f},
        RoundedCase{"HalfBarFromTheTop",
                    Rounded(24, ImageType::Filled, FillMethod::Vertical, FillOrigin::Top, 0.5f), 24,
                    0.5f},
        RoundedCase{"FullFill",
                    Rounded(24, ImageType::Filled, FillMethod::Vertical, FillOrigin::Bottom, 1.0f),
                    24, 1.0f},
        RoundedCase{
            "RadialHalf",
            Rounded(24, ImageType::Filled, FillMethod::Radial360, FillOrigin::RadialTop, 0.5f), 24,
            0.5f},
        RoundedCase{
            "RadialFull",
            Rounded(24, ImageType::Filled, FillMethod::Radial360, FillOrigin::RadialTop, 1.0f), 24,
            1.0f},
        RoundedCase{
            "RadialEmpty",
            Rounded(24, ImageType::Filled, FillMethod::Radial360, FillOrigin::RadialTop, 0.0f), 24,
            0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoundedGeometryTest, TheCornersAreCutAndTheEdgesKept) {
    auto tris = FillTriangles(Box, FullUv, Rounded(24));
    const float l = Box.x, r = Box.x + Box.width, b = Box.y, t = Box.y + Box.height;
    // 2 in from both sides is 22 * 1.414 = 31.1 from the arc's centre, beyond the radius of 24.
    for (Vector2 corner : {Vector2{l + 2, b + 2}, Vector2{l + 2, t - 2}, Vector2{r - 2, t - 2},
                           Vector2{r - 2, b + 2}}) {
        EXPECT_FALSE(Covers(tris, corner)) << corner.x << "," << corner.y;
    }
    // 8 in from both sides is 22.6 from the arc's centre, just within 24, so this pins the curve
    // from its inner side.
    for (Vector2 inside : {Box.Center(), Vector2{l + 0.5f, Box.Center().y},
                           Vector2{Box.Center().x, t - 0.5f}, Vector2{l + 8, b + 8}}) {
        EXPECT_TRUE(Covers(tris, inside)) << inside.x << "," << inside.y;
    }
}

TEST(RoundedGeometryTest, ARadialQuarterOfARoundedShapeStaysInItsQuarter) {
    const Vector2 centre = Box.Center();
    auto tris = FillTriangles(
        Box, FullUv,
        Rounded(24, ImageType::Filled, FillMethod::Radial360, FillOrigin::RadialBottom, 0.25f));
    ASSERT_FALSE(tris.empty());
    for (const FillVertex& v : tris) {
        EXPECT_LE(v.position.x, centre.x + 1e-3f) << "clockwise from the bottom goes left";
        EXPECT_LE(v.position.y, centre.y + 1e-3f);
    }
    EXPECT_FALSE(Covers(tris, {Box.x + 2, Box.y + 2})) << "the corner stays cut";
}

TEST(RoundedGeometryTest, TextureCoordinatesFollowTheRoundedPositions) {
    const Rect uv{0.25f, 0.5f, 0.5f, 0.5f};
    // Coordinates run with the full Box and not with the rounded outline: x = 10 gives 0.25, x =
    // 210 gives 0.75, and y from 20 to 120 gives 0.5 to 1.
    for (const FillVertex& v : FillTriangles(Box, uv, Rounded(30))) {
        EXPECT_NEAR(v.uv.x, 0.25f + 0.5f * (v.position.x - Box.x) / Box.width, 1e-5f);
        EXPECT_NEAR(v.uv.y, 0.5f + 0.5f * (v.position.y - Box.y) / Box.height, 1e-5f);
    }
}

TEST(RimGeometryTest, ABandInsideTheEdgeThatLeavesTheMiddleAndTheCornersOpen) {
    const float width = 4;
    auto rim = RimTriangles(Box, FullUv, 24, width);
    ASSERT_FALSE(rim.empty());
    // Both outlines share their arc centres, so the inner radius is the outer less the width: 24 -
    // 4 = 20.
    const Rect inner{Box.x + width, Box.y + width, Box.width - 2 * width, Box.height - 2 * width};
    // The ring is 19505.6 - 17320.6 = 2185 square pixels. Either outline can be off by its own
    // chords, hence both slacks.
    EXPECT_NEAR(Area(rim), RoundedArea(Box, 24) - RoundedArea(inner, 20),
                ChordSlack(24) + ChordSlack(20));
    EXPECT_FALSE(Covers(rim, Box.Center()));
    EXPECT_FALSE(Covers(rim, {Box.x + 1, Box.y + 1})) << "the corner outside the arc";
    EXPECT_TRUE(Covers(rim, {Box.x + 2, Box.Center().y})) << "on the left edge";
    EXPECT_TRUE(Covers(rim, {Box.Center().x, Box.y + Box.height - 2})) << "on the top edge";
    // The band is 4 deep, so a point 6 below the top edge already lies in the open middle.
    EXPECT_FALSE(Covers(rim, {Box.Center().x, Box.y + Box.height - 6})) << "inside the band";
}

TEST(RimGeometryTest, SharpCornersFrameTheWholeRectangle) {
    auto rim = RimTriangles(Box, FullUv, 0, 2);
    // The opening is 200 - 4 by 100 - 4, which leaves 1184 for the frame.
    EXPECT_NEAR(Area(rim), Box.width * Box.height - 196 * 96, 0.5f);
    EXPECT_TRUE(Covers(rim, {Box.x + 0.5f, Box.y + 0.5f}));
}

TEST(RimGeometryTest, NothingWithoutAWidthAndAllOfItWhenTheRimMeetsItself) {
    EXPECT_TRUE(RimTriangles(Box, FullUv, 24, 0).empty());
    EXPECT_TRUE(RimTriangles(Box, FullUv, 24, NAN).empty());
    EXPECT_TRUE(RimTriangles({0, 0, 0, 10}, FullUv, 24, 2).empty());
    // 60 is more than half the height, so no opening is left and the rim covers the whole rounded
    // shape.
    EXPECT_NEAR(Area(RimTriangles(Box, FullUv, 24, 60)), RoundedArea(Box, 24), ChordSlack(24));
}

}  // namespace
}  // namespace velmora::testing
