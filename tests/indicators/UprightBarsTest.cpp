// The bars of the shipped layout stand upright: each fills from its bottom edge upwards, and
// its hatched areas lie along its height, while the rules still see a bar along its length.

#include <gtest/gtest.h>

#include <algorithm>

#include "IndicatorScene.h"

namespace velmora::testing {
namespace {

struct Extent {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

Extent WorldExtent(const RectTransform& rect) {
    Extent e;
    for (const Vector3& corner : rect.GetWorldCorners()) {
        e.left = std::min(e.left, corner.x);
        e.right = std::max(e.right, corner.x);
        e.bottom = std::min(e.bottom, corner.y);
        e.top = std::max(e.top, corner.y);
    }
    return e;
}

class UprightBarsTest : public IndicatorScene {};

TEST_F(UprightBarsTest, EachBarFillsUpwardsAndItsAreasStandAtTheirHeights) {
    struct BarCase {
        const char* name;
        int child;  // the bar's place among the panel's children
        const IndicatorLayout::Bar& look;
        float goal;
    };
    const BarCase bars[] = {{"laughter", 5, layout.scoreBar, scoreGoal},
                            {"irritation", 6, layout.angerBar, angerGoal}};
    for (const BarCase& c : bars) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.look.vertical) << "the shipped bars are upright";
        GameObject* barObject = bar->gameObject()->GetChild(c.child);
        ASSERT_NE(barObject, nullptr);
        auto* slider = barObject->GetComponent<Slider>();
        ASSERT_NE(slider, nullptr);
        slider->SetValue(c.goal / 4);
        runner.RunFrame();

        const Extent whole = WorldExtent(*RectTransform::Of(barObject));
        const Extent fill = WorldExtent(*slider->fillRect());
        const float length = whole.top - whole.bottom;
        const float thickness = whole.right - whole.left;
        EXPECT_GT(length, thickness * 5) << "taller than wide";
        EXPECT_NEAR(length / thickness, c.look.size.y / c.look.size.x, 1e-3f);
        EXPECT_NEAR(fill.bottom, whole.bottom, 1e-4f) << "the fill starts at the bottom";
        EXPECT_NEAR(fill.top - fill.bottom, length / 4, 1e-4f) << "a quarter full";
        EXPECT_NEAR(fill.right - fill.left, thickness, 1e-4f);
    }

    // An area placed by the rules' numbers, halfway along the laughter bar's length, stands
    // at half its height.
    GameObject* strip = bar->gameObject()->GetChild(5)->GetChild(IndicatorPanel::areaStripIndex);
    GameObject* area = GameObject::CreateWith<RectTransform>("Area", strip);
    areas->scoreAreaPref.build(*area);
    RectTransform::Of(area)->SetAnchoredPosition({RectTransform::Of(strip)->rect().width / 2, 0});
    runner.RunFrame();
    const Extent whole = WorldExtent(*RectTransform::Of(bar->gameObject()->GetChild(5)));
    const Extent placed = WorldExtent(*RectTransform::Of(area));
    EXPECT_NEAR(placed.bottom, (whole.bottom + whole.top) / 2, 1e-4f);
}

}  // namespace
}  // namespace velmora::testing
