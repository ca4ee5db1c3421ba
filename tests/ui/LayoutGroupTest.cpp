// platform/ui/HorizontalLayoutGroup and VerticalLayoutGroup: spacing and margins.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/UiFixture.h"

namespace velmora::testing {
namespace {

// A group 1000 x 400 with three children of different sizes. Positions are read as each
// child's rectangle in the group's space (x from the group's left, down from its top), which
// is what a player sees whatever the pivots.
class LayoutGroupTest : public UiTest {
protected:
    template <class Group>
    Group* MakeGroup() {
        RectTransform* rect = MakeRect("Group", canvasRect, {1000, 400});
        Group* group = rect->gameObject().AddComponent<Group>();
        children = {MakeRect("A", rect, {100, 50}), MakeRect("B", rect, {200, 100}),
                    MakeRect("C", rect, {50, 80})};
        children[1]->SetPivot({0, 1});  // a pivot of its own does not move it
        return group;
    }
    // (left, top) of a child from the group's upper-left corner, down positive.
    Vector2 Corner(const RectTransform* child) const {
        Rect r = child->rect();
        Vector2 at = child->anchoredPosition();
        return {at.x + r.x, -(at.y + r.y + r.height)};
    }
    std::vector<RectTransform*> children;
};

TEST_F(LayoutGroupTest, ARowLeavesThePaddingAndTheSpacing) {
    auto* row = MakeGroup<HorizontalLayoutGroup>();
    row->padding = {10, 20, 30, 40};
    row->spacing = 15;
    row->Layout();
    ExpectNear(Corner(children[0]), {10, 30});
    ExpectNear(Corner(children[1]), {10 + 100 + 15, 30});
    ExpectNear(Corner(children[2]), {10 + 100 + 15 + 200 + 15, 30});
    ExpectNear(children[1]->size(), {200, 100});  // sizes are kept
}

TEST_F(LayoutGroupTest, AColumnCentredInItsArea) {
    auto* column = MakeGroup<VerticalLayoutGroup>();
    column->spacing = 10;
    column->childAlignment = TextAnchor::MiddleCenter;
    column->Layout();
    float top = (400 - (50 + 10 + 100 + 10 + 80)) / 2.0f;
    ExpectNear(Corner(children[0]), {(1000 - 100) / 2.0f, top});
    ExpectNear(Corner(children[1]), {(1000 - 200) / 2.0f, top + 60});
    ExpectNear(Corner(children[2]), {(1000 - 50) / 2.0f, top + 170});
}

TEST_F(LayoutGroupTest, HiddenChildrenTakeNoPlaceAndChangesShowOnTheNextFrame) {
    auto* row = MakeGroup<HorizontalLayoutGroup>();
    row->spacing = 5;
    children[0]->gameObject().SetActive(false);
    runner.RunFrame();
    ExpectNear(Corner(children[1]), {0, 0});
    ExpectNear(Corner(children[2]), {205, 0});
    row->spacing = 25;
    runner.RunFrame();
    ExpectNear(Corner(children[2]), {225, 0});
}

TEST_F(LayoutGroupTest, ControlledSizesShareTheAreaAndNeverGoBelowZero) {
    auto* row = MakeGroup<HorizontalLayoutGroup>();
    row->childControlWidth = true;
    row->childControlHeight = true;
    row->padding = {50, 50, 20, 20};
    row->spacing = 30;
    row->Layout();
    float share = (1000 - 100 - 60) / 3.0f;
    for (RectTransform* child : children) ExpectNear(child->size(), {share, 360});
    ExpectNear(Corner(children[2]), {50 + 2 * (share + 30), 20});

    row->spacing = 600;  // more gaps than room
    row->Layout();
    for (RectTransform* child : children) EXPECT_GE(child->size().x, 0);
}

}  // namespace
}  // namespace velmora::testing
