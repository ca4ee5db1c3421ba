// platform/ui/RectTransform: anchored layout and world positions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

namespace velmora::testing {
namespace {

// A parent of 400 x 200 with its pivot in the middle: its rect runs from (-200, -100).
struct LayoutCase {
    // Shown through SCOPED_TRACE, so that a failure inside a loop names its row.
    std::string name;
    // What the tests set. Anchors and pivot are fractions, of the parent and of the rectangle
    // itself; the other two are in the parent's units.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // What must come out. localPosition runs from the parent's pivot to the child's, size is the
    // anchors' span plus sizeDelta, and the offsets run from the lower-left and upper-right
    // anchors to the matching corners.
    Vector2 localPosition, size, offsetMin, offsetMax;
};

// Traced for the top edge row: the anchors span 400 x 0, so the size is 400 + 0 by 0 + 80. The
// anchor line is at y = 100, and -10 puts the pivot at 90. The pivot is on the top edge, so the
// upper offset is -10 and the lower one -10 - 80 = -90.
const std::vector<LayoutCase> kLayoutCases = {
    {"point anchors at the centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, 20},
     {100, 50},
     {10, 20},
     {100, 50},
     {-40, -5},
     {60, 45}},
    {"stretched over the parent with a margin",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -10},
     {0, 0},
     {380, 190},
     {10, 5},
     {-10, -5}},
    {"lower-left corner, pivot lower-left",
     {0, 0},
     {0, 0},
     {0, 0},
     {30, 40},
     {100, 50},
     {-170, -60},
     {100, 50},
     {30, 40},
     {130, 90}},
    {"stretched along the top edge",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, -10},
     {0, 80},
     {0, 90},
     {400, 80},
     {0, -90},
     {0, -10}},
    {"right edge, pivot lower-right",
     {1, 0.5f},
     {1, 0.5f},
     {1, 0},
     {-5, 0},
     {60, 40},
     {195, 0},
     {60, 40},
     {-65, 0},
     {-5, 40}},
};

class RectLayoutTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // It hangs under no canvas and these tests run no frame, so every result comes straight
        // from the setters.
        parent = MakeRect("parent", nullptr, {400, 200});
    }
    RectTransform* MakeChild() { return MakeRect("child", parent, {100, 100}); }
    RectTransform* parent = nullptr;
};

TEST_F(RectLayoutTest, PlacementFollowsAnchorsPivotAndSize) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        // A new child for each row, so that no setting carries over from the row before.
        RectTransform* child = MakeChild();
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchoredPosition);
        ExpectNear(child->localPosition.XY(), c.localPosition);
        ExpectNear(child->size(), c.size);
        Rect r = child->rect();
        // The rectangle is measured from its own pivot: with pivot (1, 0) and size 60 x 40 it
        // starts at (-60, 0).
        ExpectNear(Vector2(r.x, r.y), {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y});
        ExpectNear(child->offsetMin(), c.offsetMin);
        ExpectNear(child->offsetMax(), c.offsetMax);
        ExpectNear(child->anchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(RectLayoutTest, OffsetsAndSizeDeltaDescribeTheSameRectangle) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        RectTransform* child = MakeChild();
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        // A position unrelated to the row, which the two offsets must fully replace. The size is
        // their difference: for the stretched row (-10, -5) - (10, 5) = (-20, -10).
        child->SetAnchoredPosition({333, -77});
        child->SetOffsetMin(c.offsetMin);
        child->SetOffsetMax(c.offsetMax);
        ExpectNear(child->anchoredPosition(), c.anchoredPosition);
        ExpectNear(child->sizeDelta(), c.sizeDelta);
        ExpectNear(child->localPosition.XY(), c.localPosition);
    }
}

TEST_F(RectLayoutTest, MovingOneCornerKeepsTheOther) {
    RectTransform* child = MakeChild();
    child->SetAnchors({0, 0}, {1, 1});
    child->SetOffsetMin({10, 10});
    child->SetOffsetMax({-30, -20});
    std::array<Vector3, 4> before = child->GetLocalCorners();
    // Kept as a transformed point, because local corners are measured from the pivot, and the
    // pivot moves when the size changes.
    Vector3 upperRight = child->TransformPoint(before[2]);
    child->SetOffsetMin({50, 0});
    ExpectNear(child->TransformPoint(child->GetLocalCorners()[2]), upperRight);
    ExpectNear(child->offsetMin(), {50, 0});
    ExpectNear(child->size(), {400 - 50 - 30, 200 - 0 - 20});
}

TEST_F(RectLayoutTest, ResizingAParentKeepsChildrenOnTheirAnchors) {
    RectTransform* corner = MakeChild();
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetAnchoredPosition({-10, -10});
    RectTransform* fill = MakeChild();
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({0, 0});
    RectTransform* inner = MakeRect("inner", fill, {20, 20});
    inner->SetAnchors({0, 0}, {0, 0});
    inner->SetAnchoredPosition({5, 5});

    // Grows around its middle pivot, which puts the upper-right corner at (500, 300) and the
    // lower-left one at (-500, -300). The corner child therefore lands at 500 - 10 = 490, and the
    // grandchild, through the stretched fill, at -500 + 5 = -495.
    parent->SetSizeDelta({1000, 600});

    ExpectNear(corner->localPosition.XY(), {490, 290});
    ExpectNear(corner->anchoredPosition(), {-10, -10});
    ExpectNear(fill->size(), {1000, 600});
    SCOPED_TRACE("a grandchild follows at once");
    ExpectNear(inner->localPosition.XY(), {-495, -295});
}

TEST_F(RectLayoutTest, WritingLocalPositionMovesTheAnchoredPosition) {
    RectTransform* child = MakeChild();
    child->SetAnchors({0, 0}, {0, 0});
    child->localPosition = {-150, -50, 3};
    // The lower-left anchor is at (-200, -100), so -150 and -50 are both 50 away from it.
    ExpectNear(child->anchoredPosition(), {50, 50});
    child->SetAnchoredPosition({0, 0});
    EXPECT_EQ(child->localPosition.z, 3.0f) << "z is not the anchors' business";
}

TEST_F(RectLayoutTest, SetSizeWithCurrentAnchorsOnStretchedAndPointAnchors) {
    RectTransform* child = MakeChild();
    child->SetAnchors({0, 0}, {1, 0});
    child->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 150);
    child->SetSizeWithCurrentAnchors(RectAxis::Vertical, 30);
    ExpectNear(child->size(), {150, 30});
    // Across, the anchors already span 400, so a width of 150 needs 150 - 400 = -250. Up and down
    // they coincide, and the delta is the height itself.
    ExpectNear(child->sizeDelta(), {-250, 30});
}

TEST_F(RectLayoutTest, UnderAPlainTransformTheAnchoredPositionIsTheLocalPosition) {
    GameObject* plain = GameObject::Create("plain");
    GameObject* object = GameObject::CreateWith<RectTransform>("ui", plain);
    RectTransform* rect = RectTransform::Of(object);
    // With no parent rectangle there is nothing to stretch over, so these anchors add nothing to
    // the size or the position.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({80, 60});
    rect->SetAnchoredPosition({7, 8});
    ExpectNear(rect->localPosition.XY(), {7, 8});
    ExpectNear(rect->size(), {80, 60});
    EXPECT_EQ(rect->parentRect(), nullptr);
    EXPECT_EQ(RectTransform::Of(plain), nullptr);
}

// Runs on the fixture's canvas, where world units are canvas pixels times 0.01.
class RectWorldTest : public UiTest {};

TEST_F(RectWorldTest, TheReferenceCanvasIsAHundredthOfAUnitPerPixel) {
    ExpectNear(canvasRect->size(), {1920, 1080});
    ExpectNear(canvasRect->lossyScale(), {0.01f, 0.01f, 1});
    ExpectNear(canvasRect->position(), {0, 0, 0});
    std::array<Vector3, 4> corners = canvasRect->GetWorldCorners();
    ExpectNear(corners[0], {-9.6f, -5.4f, 0});
    ExpectNear(corners[2], {9.6f, 5.4f, 0});
}

TEST_F(RectWorldTest, NestedRectanglesAndScales) {
    RectTransform* panel = MakeRect("panel", canvasRect, {400, 300});
    panel->SetAnchors({1, 1}, {1, 1});
    panel->SetPivot({1, 1});
    panel->SetAnchoredPosition({-100, -50});
    panel->localScale = {2, 2, 1};
    RectTransform* child = MakeRect("child", panel, {100, 100}, {50, 0});

    // The canvas corner is at pixel (960, 540); less (100, 50) that is (860, 490), or 8.6 and 4.9
    // units.
    ExpectNear(panel->position(), {8.6f, 4.9f, 0});
    // The panel's centre lies at (-200, -150) from its upper-right pivot, doubled.
    ExpectNear(child->position(), {5.6f, 1.9f, 0});
    std::array<Vector3, 4> corners = child->GetWorldCorners();
    // The child's 100 pixels are doubled by the panel's scale, so it is 2 units wide and reaches 1
    // unit to each side of its centre. The corners run from lower left to upper left, upper right
    // and lower right.
    ExpectNear(corners[0], {4.6f, 0.9f, 0});
    ExpectNear(corners[1], {4.6f, 2.9f, 0});
    ExpectNear(corners[2], {6.6f, 2.9f, 0});
    ExpectNear(corners[3], {6.6f, 0.9f, 0});

    // The pivot is on the right, so the added width moves the centre left to -300. The child is
    // then at (-300 + 50) * 2 = -500 pixels from the pivot, and 860 - 500 = 360 gives 3.6.
    panel->SetSizeDelta({600, 300});
    SCOPED_TRACE("without waiting for a frame");
    ExpectNear(child->position(), {3.6f, 1.9f, 0});
}

TEST_F(RectWorldTest, SetPositionPutsTheRectangleAtAWorldPoint) {
    RectTransform* panel = MakeRect("panel", canvasRect, {400, 300}, {100, 0});
    panel->localScale = {0.5f, 0.5f, 1};
    RectTransform* child = MakeRect("child", panel, {10, 10});
    child->SetAnchors({0, 0}, {0, 0});
    // The world point has to be taken back through the canvas scale, the panel's place and its
    // half scale before it can be measured from the anchor.
    child->SetPosition({-2, 3, 0});
    ExpectNear(child->position(), {-2, 3, 0});
    // (-200 - 100) canvas pixels left of the panel, halved by its scale, from its lower-left.
    ExpectNear(child->anchoredPosition(), {(-200 - 100) * 2 + 200, 300 * 2 + 150});
}

TEST_F(RectWorldTest, ReparentingKeepsTheWorldPositionOrTheLayout) {
    RectTransform* left = MakeRect("left", canvasRect, {400, 400}, {-500, 0});
    RectTransform* right = MakeRect("right", canvasRect, {200, 200}, {500, 0});
    right->localScale = {2, 2, 1};
    RectTransform* item = MakeRect("item", left, {50, 50}, {10, 20});
    Vector3 world = item->position();

    // The item is at (-490, 20) on the canvas. Under a parent at 500 with scale 2 that becomes
    // (-990 / 2, 20 / 2) = (-495, 10), and its own scale halves to keep the same size in the
    // world.
    item->SetParent(&right->gameObject(), ParentChange::KeepWorldPosition);
    ExpectNear(item->position(), world);
    ExpectNear(item->lossyScale(), {0.01f, 0.01f, 1}, 1e-6f);
    ExpectNear(item->anchoredPosition(), {(-490 - 500) / 2.0f, 10});

    item->SetParent(&left->gameObject(), ParentChange::KeepLayout);
    // Undoes the half scale left by the first move. The anchored numbers stay as they were, so the
    // item now sits 495 left of the left panel's centre.
    item->localScale = Vector3::One();
    ExpectNear(item->anchoredPosition(), {(-490 - 500) / 2.0f, 10});
    ExpectNear(item->position(), {(-500 - 495) * 0.01f, 0.1f, 0});
}

TEST_F(RectWorldTest, PlainReparentingKeepsTheLocalPosition) {
    RectTransform* left = MakeRect("left", canvasRect, {400, 400}, {-500, 0});
    RectTransform* right = MakeRect("right", canvasRect, {200, 200}, {500, 0});
    RectTransform* item = MakeRect("item", left, {50, 50});
    item->SetAnchors({0, 0}, {0, 0});
    item->SetAnchoredPosition({10, 20});
    Vector3 local = item->localPosition;

    // Keeps the local numbers, so the item moves in the world along with its new parent. Its local
    // place is (-200 + 10, -200 + 20) = (-190, -180).
    item->gameObject().SetParent(&right->gameObject());
    EXPECT_EQ(item->localPosition, local);
    // The lower-left anchor of the new parent is 100 from its centre, not 200.
    ExpectNear(item->anchoredPosition(), {-90, -80});
    runner.RunFrame();
    EXPECT_EQ(item->localPosition, local) << "the canvas sync does not move it later";
    // From here the anchors decide again: the lower-left anchor moves to -200, and the kept (-90,
    // -80) gives (-290, -280).
    right->SetSizeDelta({400, 400});
    ExpectNear(item->anchoredPosition(), {-90, -80});
    ExpectNear(item->localPosition.XY(), {-290, -280});
}

}  // namespace
}  // namespace velmora::testing
