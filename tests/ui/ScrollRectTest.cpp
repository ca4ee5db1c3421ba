// platform/ui/ScrollRect: dragging, velocity and inertia.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/ScrollRect.h"
#include "ui/UiFixture.h"

namespace velmora::testing {
namespace {

// A strip 2000 wide in a viewport 800 wide: its anchored x stays in bounds from -600 to 600.
class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* view = MakeRect("Viewport", canvasRect, {800, 200});
        scroll = view->gameObject().AddComponent<ScrollRect>();
        // Both rectangles have centre anchors, so the strip can shift (2000 - 800) / 2 = 600
        // either way before an edge shows.
        content = MakeRect("Content", view, {2000, 200});
        scroll->SetContent(content);
        scroll->vertical = false;
        scroll->onValueChanged.AddListener([this](Vector2 p) { moves.push_back(p); });
        // 1/64 s is exact in float, so 64 frames add up to one second without rounding drift.
        runner.SetFramesPerSecond(64);
        runner.RunFrame();
    }
    float X() const { return content->anchoredPosition().x; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vector2> moves;
};

TEST_F(ScrollRectTest, AThrownStripCoastsAndSlowsByTheDecelerationRate) {
    scroll->movementType = MovementType::Unrestricted;
    scroll->velocity = {-2000, 0};
    runner.RunFrames(64);  // one second
    EXPECT_NEAR(scroll->velocity.x, -2000 * 0.135f, 1.0f);
    // The distance is the sum of the decaying per-frame steps.
    float expected = 0, speed = -2000;
    // Each step slows first and then moves. Moving first would add about (2000 - 270) / 64 = 27
    // units, far outside the tolerance. The sum is about -850, past the -600 edge, hence the
    // unrestricted movement.
    for (int i = 0; i < 64; ++i) {
        speed *= std::pow(0.135f, 1.0f / 64);
        expected += speed / 64;
    }
    EXPECT_NEAR(X(), expected, 0.5f);
    EXPECT_FALSE(moves.empty());
    // From 270 units a second the decay needs about 2.8 s to fall below one, so ten more seconds
    // are ample. Decay alone would leave a tiny speed, not the exact zero checked next.
    runner.RunFrames(64 * 10);
    EXPECT_EQ(scroll->velocity.x, 0) << "a crawl below one unit a second stops";
}

TEST_F(ScrollRectTest, WithInertiaOffAVelocityLastsOnlyUntilTheNextFrame) {
    // The roulette's fixed step: set the velocity, read it back, then decide on inertia.
    scroll->inertia = false;
    scroll->velocity = {-500, 0};
    EXPECT_EQ(scroll->velocity.x, -500);
    runner.RunFrame();
    EXPECT_EQ(scroll->velocity.x, 0);
    EXPECT_EQ(X(), 0) << "without inertia the strip does not coast";

    scroll->velocity = {-500, 0};
    // Inertia is read when the frame runs, so switching it on after setting the velocity still
    // lets the strip coast.
    scroll->inertia = true;
    runner.RunFrame();
    EXPECT_LT(X(), 0);
}

TEST_F(ScrollRectTest, CoastingGoesOnWhileTheGameIsPaused) {
    scroll->movementType = MovementType::Unrestricted;
    Time::SetTimeScale(0);
    scroll->velocity = {-1000, 0};
    // Eight frames are 1/8 s of unscaled time, enough for about -109.
    runner.RunFrames(8);
    Time::SetTimeScale(1);
    EXPECT_LT(X(), -50);
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEdgeAndElasticPullsBack) {
    scroll->movementType = MovementType::Clamped;
    scroll->velocity = {-5000, 0};
    // Unclamped, this throw would carry the strip some 2450 units.
    runner.RunFrames(64 * 3);
    EXPECT_NEAR(X(), -600, 1e-2f);

    scroll->movementType = MovementType::Elastic;
    content->SetAnchoredPosition({-900, 0});  // code may place the strip itself
    // At -900 the strip's right edge is at 100 and the viewport's at 400. The result is the shift
    // that closes the gap, hence +300.
    EXPECT_NEAR(scroll->OutOfBounds().x, 300, 1e-2f);
    runner.RunFrames(64);
    EXPECT_NEAR(X(), -600, 1.0f);
    EXPECT_NEAR(scroll->OutOfBounds().x, 0, 1.0f);
}

TEST_F(ScrollRectTest, OnlySwitchedOnAxesMoveAndHidingStopsTheMotion) {
    scroll->movementType = MovementType::Unrestricted;
    scroll->velocity = {-400, 300};
    runner.RunFrames(4);
    EXPECT_LT(X(), 0);
    EXPECT_EQ(content->anchoredPosition().y, 0);

    // No frame runs between the two calls, so the switching itself must clear the velocity.
    scroll->gameObject()->SetActive(false);
    scroll->gameObject()->SetActive(true);
    EXPECT_EQ(scroll->velocity, Vector2());
    float at = X();
    runner.RunFrames(4);
    EXPECT_EQ(X(), at);
}

TEST_F(ScrollRectTest, ADragMovesTheContentWithThePointerAndAReleaseThrowsIt) {
    scroll->movementType = MovementType::Unrestricted;
    scroll->BeginDrag({960, 540}, camera);
    for (int i = 1; i <= 8; ++i) {
        // Eight steps of 20 pixels make 160 canvas units at the reference screen.
        scroll->Drag({960.0f - 20 * i, 540}, camera);
        runner.RunFrame();
    }
    EXPECT_NEAR(X(), -160, 1e-2f);
    EXPECT_LT(scroll->velocity.x, -100) << "the drag's speed is tracked";
    scroll->EndDrag();
    float released = X();
    runner.RunFrame();
    EXPECT_LT(X(), released) << "the strip keeps going after the release";
}

}  // namespace
}  // namespace velmora::testing
