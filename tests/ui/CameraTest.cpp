// platform/ui's camera, canvas scaling and RectTransformUtility's point conversions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransformUtility.h"

namespace velmora::testing {
namespace {

// Checks how points travel between world, viewport, screen and a rectangle's own space, and how
// the canvas is sized to match the camera's view. The fixture supplies a camera, a canvas and a
// 1920 x 1080 screen, and the expected numbers follow from a view 10.8 units high. Camera results
// follow a new screen size at once, while the canvas tests run a frame first so that the canvas
// can take up the change. The last group sends points through RectTransformUtility with a camera
// and with none.
class CameraTest : public UiTest {};

TEST_F(CameraTest, MainIsTheEnabledCameraOnTheActiveMainCameraObject) {
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again so that the next null can come only from the inactive object.
    camera->SetEnabled(true);
    camera->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The fixture's camera is still inactive here, so this is a working camera with nothing but
    // its name against it.
    GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "only the object named \"Main Camera\" counts";
}

TEST_F(CameraTest, ViewportAndScreenPointsOfAMovedCamera) {
    // Moved off the origin so that a conversion that forgets the camera's position fails. The
    // third number is the depth from the camera: a point at z 0 is 10 away, one at z 5 is 15 away.
    camera->transform().localPosition = {3, -2, -10};
    struct Case {
        Vector3 world, viewport, screen;
    };
    // The view is 10.8 units high and 19.2 wide on the reference screen.
    const std::vector<Case> cases = {
        {{3, -2, 0}, {0.5f, 0.5f, 10}, {960, 540, 10}},
        {{-6.6f, -7.4f, 0}, {0, 0, 10}, {0, 0, 10}},
        {{12.6f, 3.4f, 5}, {1, 1, 15}, {1920, 1080, 15}},
        {{3 + 4.8f, -2 - 2.7f, -10}, {0.75f, 0.25f, 0}, {1440, 270, 0}},
    };
    // Each row is run through six conversions, there and back. Results in pixels get a wider
    // tolerance, since floats near 1000 carry larger rounding errors.
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f);
        ExpectNear(camera->ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(camera->ViewportToScreenPoint(c.viewport), c.screen, 1e-2f);
        ExpectNear(camera->ScreenToViewportPoint(c.screen), c.viewport);
    }
}

TEST_F(CameraTest, TheViewWidthFollowsTheScreenAspect) {
    Screen::SetSize(1000, 1000);
    // The height stays 10.8 and the width is the height times the aspect, here 1, so x = 5.4 lies
    // on the right edge.
    ExpectNear(camera->ViewSize(), {10.8f, 10.8f});
    ExpectNear(camera->WorldToScreenPoint({5.4f, 0, 0}), {1000, 500, 10});
}

TEST_F(CameraTest, ABadScreenSizeIsRefused) {
    // Made before the call, so that the error it logs is caught.
    LogCapture capture;
    Screen::SetSize(0, 720);
    EXPECT_TRUE(capture.ContainsError("Screen size must be positive"));
    // The call is refused as a whole: the valid 720 is not taken over either.
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
}

class CanvasScalingTest : public UiTest {};

TEST_F(CanvasScalingTest, TheCanvasFillsTheViewOnEveryScreen) {
    struct Case {
        int width, height;
        float match;
        Vector2 canvasSize;
        float unitsPerPixel;
    };
    // Match 0 keeps the reference width and match 1 the reference height. At 2400 x 1080 with
    // match 0 the scale is 2400 / 1920 = 1.25, so the canvas is 1080 / 1.25 = 864 high; the view
    // is 24 units wide, and 24 / 1920 = 0.0125 units per pixel. At 3840 x 2160 both ratios are 2,
    // so the match makes no difference.
    const std::vector<Case> cases = {
        {1920, 1080, 0, {1920, 1080}, 0.01f},  {3840, 2160, 0.5f, {1920, 1080}, 0.01f},
        {2400, 1080, 0, {1920, 864}, 0.0125f}, {2400, 1080, 1, {2400, 1080}, 0.01f},
        {1440, 1080, 1, {1440, 1080}, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        runner.RunFrame();
        ExpectNear(canvasRect->size(), c.canvasSize, 1e-2f);
        EXPECT_NEAR(canvasRect->localScale.x, c.unitsPerPixel, 1e-6f);
        Vector2 view = camera->ViewSize();
        // Corner 2 is the upper right. Whatever the scaling, it has to fall on the edge of the
        // view.
        ExpectNear(canvasRect->GetWorldCorners()[2], {view.x / 2, view.y / 2, 0});
    }
}

TEST_F(CanvasScalingTest, ACornerAnchoredChildStaysOnTheScreenCorner) {
    RectTransform* mark = MakeRect("mark", canvasRect, {50, 50});
    mark->SetAnchors({1, 1}, {1, 1});
    // With the pivot on the same corner as the anchors, position() is the screen corner itself and
    // the mark's size plays no part.
    mark->SetPivot({1, 1});
    Screen::SetSize(2400, 1080);
    runner.RunFrame();
    ExpectNear(camera->WorldToScreenPoint(mark->position()), {2400, 1080, 10}, 1e-2f);
}

TEST_F(CanvasScalingTest, TheCanvasFollowsTheCamera) {
    camera->transform().localPosition = {1, 2, -10};
    canvas->planeDistance = 4;
    runner.RunFrame();
    // The plane lies planeDistance in front of the camera: -10 + 4 = -6.
    ExpectNear(canvasRect->position(), {1, 2, -6});
}

class PointConversionTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        panel = MakeRect("panel", canvasRect, {400, 300}, {-300, 200});
        // Scaled differently in x and y, so that swapped axes or a forgotten parent scale show up
        // in the results.
        panel->localScale = {1.5f, 0.5f, 1};
        target = MakeRect("target", panel, {100, 60}, {40, -20});
    }
    RectTransform* panel = nullptr;
    RectTransform* target = nullptr;
};

TEST_F(PointConversionTest, AScreenPointLandsOnTheSameLocalPoint) {
    // The last point lies outside the 100 x 60 target: the conversion works on the rectangle's
    // whole plane and still returns true.
    for (Vector2 local : {Vector2(0, 0), Vector2(-50, -30), Vector2(25, 10), Vector2(200, -90)}) {
        Vector3 world = target->TransformPoint(local);
        Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, world);
        Vector2 back;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*target, screen,
                                                                             camera, back));
        ExpectNear(back, local, 1e-2f);
    }
}

TEST_F(PointConversionTest, ContainsScreenPointTestsTheRectangle) {
    auto screenOf = [&](Vector2 local) {
        return RectTransformUtility::WorldToScreenPoint(camera, target->TransformPoint(local));
    };
    EXPECT_TRUE(
        RectTransformUtility::RectangleContainsScreenPoint(*target, screenOf({0, 0}), camera));
    // The target reaches 50 to each side and 30 up and down from its centre, so (49, 29) is just
    // inside, while 52 and -32 are just outside.
    EXPECT_TRUE(
        RectTransformUtility::RectangleContainsScreenPoint(*target, screenOf({49, 29}), camera));
    EXPECT_FALSE(
        RectTransformUtility::RectangleContainsScreenPoint(*target, screenOf({52, 0}), camera));
    EXPECT_FALSE(
        RectTransformUtility::RectangleContainsScreenPoint(*target, screenOf({0, -32}), camera));
    // A zero scale has no inverse, so no local point can be worked out from the screen point.
    target->localScale = {0, 1, 1};
    EXPECT_FALSE(
        RectTransformUtility::RectangleContainsScreenPoint(*target, screenOf({0, 0}), camera))
        << "a rectangle scaled to nothing holds no point";
}

TEST_F(PointConversionTest, AViewportPointPlacesAPanelAtAWorldObject) {
    // The intensity panel's placement: a world object's viewport point becomes a screen
    // point, then a world point in the plane of the panel's parent.
    GameObject* zone = GameObject::Create("zone");
    zone->transform().localPosition = {2.5f, -1.25f, 0};
    Vector3 viewport = camera->WorldToViewportPoint(zone->transform().position());
    Vector3 screen = camera->ViewportToScreenPoint({viewport.x, viewport.y, 0});
    Vector3 world;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*panel, screen.XY(),
                                                                         camera, world));
    // The target is a child of the scaled panel, so its position is set in world space and not as
    // local numbers.
    target->SetPosition(world);
    ExpectNear(target->position(), {2.5f, -1.25f, 0});
}

TEST_F(PointConversionTest, WithoutACameraScreenPixelsAreWorldUnits) {
    GameObject* overlay = GameObject::CreateWith<RectTransform>("overlay");
    RectTransform* rect = RectTransform::Of(overlay);
    rect->SetSizeDelta({200, 100});
    rect->localPosition = {500, 300, 0};
    Vector2 local;
    // (550, 320) minus the rectangle's place at (500, 300) leaves (50, 20).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {550, 320}, nullptr,
                                                                         local));
    ExpectNear(local, {50, 20});
    // The rectangle spans 400 to 600 in x and 250 to 350 in y, so the two points lie one pixel to
    // either side of its left edge.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {401, 251}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {399, 251}, nullptr));
}

}  // namespace
}  // namespace velmora::testing
