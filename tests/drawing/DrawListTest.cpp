#include "platform/ui/DrawList.h"

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UiFixture.h"

namespace velmora::testing {
namespace {

class DrawListTest : public UiTest {
protected:
    Image* MakeImage(const std::string& name, RectTransform* parent, Vector2 size, Vector2 at = {}) {
        RectTransform* rect = MakeRect(name, parent, size, at);
        auto* image = rect->gameObject().AddComponent<Image>();
        image->color = Color(1, 0, 0, 1);
        return image;
    }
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
    EXPECT_EQ(list[0].label, text);
    ASSERT_EQ(list[0].vertices.size(), 4u);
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

TEST_F(DrawListTest, NothingIsDrawnWithoutAMainCamera) {
    MakeImage("box", canvasRect, {10, 10});
    camera->gameObject()->SetActive(false);
    EXPECT_TRUE(BuildDrawList().empty());
}

}  // namespace
}  // namespace velmora::testing
