// Where an opened panel goes: inside its area by the least move, and off the tapped point's
// mark when that move was up or down.

#include "gameplay/PanelPlacement.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using panel_placement::Box;

Box Around(Vector2 centre, Vector2 half) {
    return {centre - half, centre + half};
}

struct PlacementCase {
    const char* name;
    Box panel;
    Vector2 expected;
};

// The area is 1000 x 800 about the origin; the mark a square of half side 50 about the point
// the panel opened at, which is the panel's centre here: the panel covers it where it opens.
const Box area{{-500, -400}, {500, 400}};

class PanelPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PanelPlacement, MovesByTheLeastThatKeepsItInsideAndOffTheMark) {
    const PlacementCase& c = GetParam();
    const Vector2 point = (c.panel.low + c.panel.high) * 0.5f;
    const Vector2 shift = panel_placement::Shift(c.panel, area, Around(point, {50, 50}));
    EXPECT_FLOAT_EQ(shift.x, c.expected.x);
    EXPECT_FLOAT_EQ(shift.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelPlacement,
    ::testing::Values(
        // Inside already: it stays, over its mark as its own layout has it.
        PlacementCase{"Inside", Around({0, 0}, {200, 100}), {0, 0}},
        // Out at a side only: slid sideways, still over its mark.
        PlacementCase{"OutRight", Around({400, 0}, {200, 100}), {-100, 0}},
        PlacementCase{"OutLeft", Around({-450, 0}, {200, 100}), {150, 0}},
        // Out at the top: brought in, it would lie on its mark, so it hangs below it, its top
        // (450) at the mark's bottom (350 - 50).
        PlacementCase{"OutTop", Around({0, 350}, {200, 100}), {0, -150}},
        // Out at the bottom: wholly above the mark instead, its bottom (-450) at -300.
        PlacementCase{"OutBottom", Around({0, -350}, {200, 100}), {0, 150}},
        // Out at a corner: both moves.
        PlacementCase{"OutTopRight", Around({400, 350}, {200, 100}), {-100, -150}},
        // Too tall to leave its mark free anywhere: kept inside, over the mark.
        PlacementCase{"NoRoomToClear", Around({0, 100}, {200, 350}), {0, -50}},
        // Wider than the area: kept to its left side.
        PlacementCase{"TooWide", Around({0, 0}, {600, 100}), {100, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
