/*
 * Lays out small canvases and compares what BuildDrawList returns: a list of commands in drawing
 * order, each with its vertices or its label. The checks cover the order across trees and
 * canvases, the screen pixels of shapes and rims, and the clip rectangles that masks give. The
 * screen is 1920x1080 with one pixel a unit, so an offset from the centre of the canvas is added
 * to (960, 540). Images get different colours where a test has to tell their commands apart.
 */
#include "platform/ui/DrawList.h"

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "ui/UiFixture.h"

namespace velmora::testing {
namespace {

class DrawListTest : public UiTest {
protected:
    // Starts each image opaque red; tests recolour the ones they must tell apart. The offset at
    // runs from the parent's centre to the image's centre, in canvas units.
    Image* MakeImage(const std::string& name, RectTransform* parent, Vector2 size,
                     Vector2 at = {}) {
        RectTransform* rect = MakeRect(name, parent, size, at);
        auto* image = rect->gameObject().AddComponent<Image>();
        image->color = Color(1, 0, 0, 1);
        return image;
    }
    // Needs at least one vertex, so it must not be called for an emptied fill. Each axis is taken
    // by itself, so the result is a corner of the bounding box and need not be a vertex.
    static Vector2 Min(const DrawCommand& c) {
        Vector2 m = c.vertices[0].screen;
        for (const auto& v : c.vertices) m = {std::min(m.x, v.screen.x), std::min(m.y, v.screen.y)};
        return m;
    }
    static Vector2 Max(const DrawCommand& c) {
        Vector2 m = c.vertices[0].screen;
        for (const auto& v : c.vertices) m = {std::max(m.x, v.screen.x), std::max(m.y, v.screen.y)};
        return m;
    }
};

TEST_F(DrawListTest, AnImageLandsOnTheScreenPixelsOfItsRectangle) {
    // The centre lies at (1160, 440) and half the size is 50 by 25, which gives 1110..1210 across
    // and 415..465 in y. A negative y offset lowers the screen y, so the axis is not flipped.
    MakeImage("box", canvasRect, {100, 50}, {200, -100});
    runner.RunFrame();
    auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    ExpectNear(Min(list[0]), {960 + 150, 540 - 125});
    ExpectNear(Max(list[0]), {960 + 250, 540 - 75});
    EXPECT_EQ(list[0].color, Color(1, 0, 0, 1));
}

TEST_F(DrawListTest, DrawsInTreeOrderAndSkipsWhatIsHiddenOrInvisible) {
    Image* back = MakeImage("back", canvasRect, {400, 400});
    Image* hiddenParent = MakeImage("hiddenParent", canvasRect, {10, 10});
    MakeImage("underHidden", hiddenParent->rectTransform(), {10, 10});
    Image* disabled = MakeImage("disabled", canvasRect, {10, 10});
    Image* transparent = MakeImage("transparent", canvasRect, {10, 10});
    Image* front = MakeImage("front", back->rectTransform(), {100, 100});
    // Three ways of not being drawn: an inactive object takes its child with it, while a disabled
    // component and an alpha of 0 act on the image itself.
    hiddenParent->gameObject()->SetActive(false);
    disabled->SetEnabled(false);
    transparent->color.a = 0;
    front->color = Color(0, 0, 1, 1);
    runner.RunFrame();
    auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].color, back->color);
    EXPECT_EQ(list[1].color, front->color);
}

TEST_F(DrawListTest, CanvasesDrawByTheirSortingOrder) {
    MakeImage("low", canvasRect, {10, 10});
    GameObject* overlayRoot = GameObject::CreateWith<RectTransform>("Overlay");
    auto* overlay = overlayRoot->AddComponent<Canvas>();
    // Made after the fixture's canvas yet sorted below it, so its image has to come first.
    overlay->sortingOrder = -1;
    Image* first = MakeImage("drawnFirst", RectTransform::Of(overlayRoot), {10, 10});
    first->color = Color(0, 1, 0, 1);
    runner.RunFrame();
    auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].color, first->color);
}

TEST_F(DrawListTest, OverlayCanvasesComeAfterEveryCameraCanvasAndAreMarked) {
    GameObject* overlayRoot = GameObject::CreateWith<RectTransform>("Overlay");
    auto* overlay = overlayRoot->AddComponent<Canvas>();
    overlay->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    overlay->sortingOrder = -5;  // lower than the camera canvas, still drawn over it
    Image* top = MakeImage("top", RectTransform::Of(overlayRoot), {10, 10});
    top->color = Color(0, 1, 0, 1);
    // Made after the overlay image, so creation order cannot explain the result. The name hides
    // the fixture's camera within this test.
    Image* camera = MakeImage("camera", canvasRect, {10, 10});
    runner.RunFrame();
    auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].color, camera->color);
    EXPECT_FALSE(list[0].overlay);
    EXPECT_EQ(list[1].color, top->color);
    EXPECT_TRUE(list[1].overlay);
}

TEST_F(DrawListTest, AHalfFilledBarCoversHalfItsWidth) {
    Image* bar = MakeImage("bar", canvasRect, {400, 20});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = FillOrigin::Left;
    bar->fillAmount = 0.5f;
    runner.RunFrame();
    auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(Max(list[0]).x - Min(list[0]).x, 200, 1e-2f);
}

TEST_F(DrawListTest, ALabelCarriesItsCornersAndScale) {
    RectTransform* rect = MakeRect("label", canvasRect, {300, 60});
    rect->gameObject().transform().localScale = {2, 2, 1};
    auto* text = rect->gameObject().AddComponent<Text>();
    text->text = "<b>Hello</b>";
    runner.RunFrame();
    auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::Label);
    // The command points at the Text itself, so a list must not outlive the labels it names.
    EXPECT_EQ(list[0].label, text);
    ASSERT_EQ(list[0].vertices.size(), 4u);
    // One pixel a unit from the canvas, times the label's own scale of 2.
    EXPECT_NEAR(list[0].pixelsPerUnit, 2.0f, 1e-3f);
}

TEST_F(DrawListTest, ARimIsCarriedOnlyWhenItHasAWidthAndAColour) {
    Image* plain = MakeImage("plain", canvasRect, {400, 200});
    plain->rimColor = Color(0, 0, 1, 1);  // no width: no rim
    Image* framed = MakeImage("framed", canvasRect, {400, 200}, {0, 300});
    framed->cornerRadius = 24;
    framed->rimWidth = 2;
    framed->rimColor = Color(0, 0, 1, 1);
    Image* emptied = MakeImage("emptied", canvasRect, {400, 200}, {0, -300});
    emptied->type = ImageType::Filled;
    // No part of the picture is left to fill, but the command must stay in the list to carry the
    // rim.
    emptied->fillAmount = 0;
    emptied->rimWidth = 2;
    emptied->rimColor = Color(0, 0, 1, 1);
    runner.RunFrame();
    auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].rimVertices.empty());
    EXPECT_EQ(list[0].vertices.size(), 6u) << "sharp corners keep the plain quad";
    EXPECT_GT(list[1].vertices.size(), 6u) << "rounded corners need more triangles";
    ASSERT_FALSE(list[1].rimVertices.empty());
    EXPECT_EQ(list[1].rimColor, framed->rimColor);
    EXPECT_TRUE(list[2].vertices.empty());
    EXPECT_FALSE(list[2].rimVertices.empty()) << "an empty fill keeps its frame";
    // The rim lies on the rectangle's edge in screen pixels: 960 +- 200 across.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : list[1].rimVertices) {
        minX = std::min(minX, v.screen.x);
        maxX = std::max(maxX, v.screen.x);
    }
    EXPECT_NEAR(minX, 760, 1e-2f);
    EXPECT_NEAR(maxX, 1160, 1e-2f);
}

// The reference canvas fills the 1920x1080 screen one pixel a unit, its centre at (960, 540).
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.width, expected.width, 1e-2f);
    EXPECT_NEAR(actual.height, expected.height, 1e-2f);
}

TEST_F(DrawListTest, AMaskClipsWhatLiesUnderItToItsScreenRectangle) {
    Image* window = MakeImage("window", canvasRect, {400, 100}, {0, 200});
    window->gameObject()->AddComponent<RectMask2D>();
    Image* strip = MakeImage("strip", window->rectTransform(), {1600, 80});
    strip->color = Color(0, 0, 1, 1);
    // Its centre is 300 right of the window's, so it spans 1210..1310 while the window ends at
    // 1160; its command still stays in the list, with the clip rectangle.
    Text* number = MakeRect("number", window->rectTransform(), {100, 100}, {300, 0})
                       ->gameObject()
                       .AddComponent<Text>();
    number->text = "7";
    Image* after = MakeImage("after", canvasRect, {10, 10});
    after->color = Color(0, 1, 0, 1);
    runner.RunFrame();
    auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 4u);
    // The window is 400x100 about (960, 740): x starts at 960 - 200 and y at 740 - 50.
    const Rect clip{760, 690, 400, 100};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(list[i].clipped) << i;
        ExpectRect(list[i].clipRect, clip);
    }
    EXPECT_EQ(list[0].color, window->color) << "the mask's own picture lies inside its clip";
    EXPECT_EQ(list[1].color, strip->color);
    // The vertices are not cut, so whoever draws the list has to apply clipRect.
    EXPECT_NEAR(Max(list[1]).x - Min(list[1]).x, 1600, 1e-2f) << "the shape itself is kept";
    EXPECT_EQ(list[2].label, number) << "a label partly outside is clipped, not dropped";
    EXPECT_FALSE(list[3].clipped) << "a sibling after the mask is drawn whole";
    EXPECT_EQ(list[3].color, after->color);
}

TEST_F(DrawListTest, NestedMasksClipToWhatTheyShareAndALiftedMaskClipsNothing) {
    RectTransform* outer = MakeRect("outer", canvasRect, {400, 400});
    outer->gameObject().AddComponent<RectMask2D>();
    RectTransform* inner = MakeRect("inner", outer, {400, 400}, {100, 150});
    auto* innerMask = inner->gameObject().AddComponent<RectMask2D>();
    MakeImage("deep", inner, {50, 50});
    runner.RunFrame();
    auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    // The shared part runs from the larger of the lower edges to the smaller of the upper ones:
    // 860..1160 by 490..740.
    ASSERT_TRUE(list[0].clipped);
    // outer: 760..1160 x 340..740; inner: 860..1260 x 490..890.
    ExpectRect(list[0].clipRect, {860, 490, 300, 250});

    // No frame runs before the second list, so BuildDrawList has to read the masks' state when it
    // is called.
    innerMask->SetEnabled(false);
    outer->gameObject().GetComponent<RectMask2D>()->SetEnabled(false);
    list = BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(list[0].clipped);
}

TEST_F(DrawListTest, WhatAMaskHidesWhollyIsLeftOut) {
    RectTransform* window = MakeRect("window", canvasRect, {400, 100});
    window->gameObject().AddComponent<RectMask2D>();
    MakeImage("inside", window, {100, 100});
    // Spans 1510..1610, past the window's edge at 1160. The rim is there to show that it does not
    // keep a hidden image in the list.
    Image* outside = MakeImage("outside", window, {100, 100}, {600, 0});
    outside->rimWidth = 2;
    outside->rimColor = Color(0, 0, 1, 1);
    // Shares just the line x = 1160 with the window, which is no area to draw.
    MakeImage("touching", window, {100, 100}, {250, 0});  // starts where the window ends
    // A mask without width leaves no area at all, so neither the image nor the label below it gets
    // a command.
    RectTransform* closed = MakeRect("closed", canvasRect, {0, 100});
    closed->gameObject().AddComponent<RectMask2D>();
    MakeImage("underClosed", closed, {100, 100});
    auto* label =
        MakeRect("labelUnderClosed", closed, {100, 100})->gameObject().AddComponent<Text>();
    label->text = "hidden";
    runner.RunFrame();
    auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 1u) << "only the element inside the window is drawn";
    // 910 is 960 less half of 100, which identifies the image named inside.
    EXPECT_NEAR(Min(list[0]).x, 910, 1e-2f);
}

TEST_F(DrawListTest, ALabelWithNoRoomForItsTextIsNotDrawn) {
    // One axis at a time has no room; the label is dropped when the mode of that axis holds the
    // text to the rectangle and kept when it lets the text run over.
    struct Case {
        const char* name;
        Vector2 size;
        HorizontalWrapMode wrap;
        VerticalWrapMode truncate;
        bool drawn;
    };
    const Case cases[] = {
        {"no width, wrapping",
         {0, 100},
         HorizontalWrapMode::Wrap,
         VerticalWrapMode::Truncate,
         false},
        {"no width, overflowing",
         {0, 100},
         HorizontalWrapMode::Overflow,
         VerticalWrapMode::Truncate,
         true},
        {"no height, truncating",
         {300, 0},
         HorizontalWrapMode::Wrap,
         VerticalWrapMode::Truncate,
         false},
        {"no height, overflowing",
         {300, 0},
         HorizontalWrapMode::Wrap,
         VerticalWrapMode::Overflow,
         true},
        {"room", {300, 100}, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, true},
    };
    for (const Case& c : cases) {
        auto* text = MakeRect(c.name, canvasRect, c.size)->gameObject().AddComponent<Text>();
        text->text = "Irritation increase";
        text->horizontalOverflow = c.wrap;
        text->verticalOverflow = c.truncate;
        runner.RunFrame();
        const auto list = BuildDrawList();
        EXPECT_EQ(list.size(), c.drawn ? 1u : 0u) << c.name;
        // Destroying the label and running a frame clears it away before the next case, so each
        // list holds one label at most.
        GameObject::Destroy(text->gameObject());
        runner.RunFrame();
    }
}

TEST_F(DrawListTest, NothingIsDrawnWithoutAMainCamera) {
    MakeImage("box", canvasRect, {10, 10});
    // No frame runs after this: the list has to be empty as soon as the camera's object is
    // inactive.
    camera->gameObject()->SetActive(false);
    EXPECT_TRUE(BuildDrawList().empty());
}

}  // namespace
}  // namespace velmora::testing
