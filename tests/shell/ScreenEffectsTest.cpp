// Display adaptation and screen effects: the one-time rescale, the two blurs, the path mover.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menu/MobileBlurMask.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Material.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Texture.h"
#include "shell/CanvasScaler.h"
#include "shell/MobileBlur.h"
#include "shell/Move.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// Checks what canvas rescaling, two blur effects and a path mover do to the objects and images
// they work on. SetUp makes the main camera first, because the canvases in the tests take their
// scale from it. The scaler and mover tests run frames on the simulated clock and read transforms
// back, while the blur tests call the effects directly and read the draws that a recording
// renderer wrote into the fixture's vectors. Lists, points and orients are filled in before the
// first frame, since that is when the scaler and the mover use them.
class ScreenEffectsTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject::Create(std::string(Camera::MainCameraName))->AddComponent<Camera>();
    }
    LogCapture log;
};

TEST_F(ScreenEffectsTest, CanvasScalerWithNothingToScaleStays) {
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    // Destruction takes effect at the end of a frame, so a scaler that removed itself in its first
    // frame would be missing from Find by now.
    runner.RunFrames(2);
    EXPECT_FALSE(canvasObject->IsDestroyPending());
    EXPECT_NE(GameObject::Find("Canvas"), nullptr);
}

TEST_F(ScreenEffectsTest, CanvasScalerRescalesItsListsOnceAndGoes) {
    // A camera twice as tall as the default: the canvas is at twice the reference scale, so
    // a = b = 2, and as tall as the reference resolution.
    Camera::main()->orthographicSize = 2 * Camera::DefaultOrthographicSize;
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Scaler");
    canvasObject->AddComponent<Canvas>();
    // The factors are the canvas scale times 100, so 0.02 gives the 2 that all the numbers below
    // rest on. The test stops here if that does not hold.
    ASSERT_NEAR(RectTransform::Of(canvasObject)->localScale.x, 0.02f, 1e-6f);
    CanvasScaler* scaler = canvasObject->AddComponent<CanvasScaler>();
    GameObject* once = GameObject::Create("Once");
    once->transform().localScale = {2, 3, 5};
    once->transform().SetPosition({1, 2, 7});
    GameObject* twice = GameObject::Create("Twice");
    twice->transform().localScale = {2, 3, 5};
    twice->transform().SetPosition({-1, 4, 7});
    scaler->rescaleOnceList = {once};
    scaler->rescaleTwiceList = {twice};
    runner.RunFrame();

    // Its object went at the end of that first frame.
    EXPECT_EQ(GameObject::Find("Scaler"), nullptr);
    // Width and height are multiplied by a and b, 2 * 2 = 4 and 3 * 2 = 6, while depth is set to 1
    // whatever it was before.
    const Vector3 onceScale = once->transform().localScale;
    EXPECT_FLOAT_EQ(onceScale.x, 4);
    EXPECT_FLOAT_EQ(onceScale.y, 6);
    EXPECT_FLOAT_EQ(onceScale.z, 1);
    // In this list the width takes the factor twice, 2 * 2 * 2 = 8, the height keeps its 3, and
    // depth becomes 0 instead of 1.
    const Vector3 twiceScale = twice->transform().localScale;
    EXPECT_FLOAT_EQ(twiceScale.x, 8);
    EXPECT_FLOAT_EQ(twiceScale.y, 3);
    EXPECT_FLOAT_EQ(twiceScale.z, 0);
    // Positions take the factor a single time in both lists, 1 to 2 here and -1 to -2 for the
    // other object, and z is flattened from 7 to 0.
    const Vector3 oncePosition = once->transform().position();
    EXPECT_FLOAT_EQ(oncePosition.x, 2);
    EXPECT_FLOAT_EQ(oncePosition.y, 4);
    EXPECT_FLOAT_EQ(oncePosition.z, 0);
    EXPECT_FLOAT_EQ(twice->transform().position().x, -2);
    EXPECT_FLOAT_EQ(twice->transform().position().y, 8);

    runner.RunFrame();
    EXPECT_EQ(GameObject::Find("Once"), once);
    EXPECT_FLOAT_EQ(once->transform().localScale.x, 4) << "only once";
}

TEST_F(ScreenEffectsTest, CanvasScalerDividesHeightsOnACanvasShorterThanTheReference) {
    // A wide screen: the width decides, the canvas is 800 reference pixels tall.
    Screen::SetSize(1920, 800);
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Scaler");
    canvasObject->AddComponent<Canvas>();
    RectTransform* rect = RectTransform::Of(canvasObject);
    ASSERT_LT(rect->rect().height, 1080);
    // Read before the frame runs, because the scaler's object does not outlive that frame.
    const float a = rect->localScale.x * 100, b = rect->localScale.y * 100;
    CanvasScaler* scaler = canvasObject->AddComponent<CanvasScaler>();
    GameObject* once = GameObject::Create("Once");
    once->transform().SetPosition({1, 2, 0});
    scaler->rescaleOnceList = {once};
    runner.RunFrame();
    // The size is set through a static call and belongs to no object of this test, so it is put
    // back as soon as the frame that needs it is over.
    Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    EXPECT_NEAR(once->transform().position().x, a * 1, 1e-5f);
    EXPECT_NEAR(once->transform().position().y, 2 / b, 1e-5f);
    // With b equal to 1, dividing and multiplying would give the same height and the check above
    // would prove nothing.
    EXPECT_NE(b, 1.0f);
}

// Records every draw the effects ask for.
class RecordingRenderer final : public EffectRenderer {
public:
    // Values are copied at the moment of the draw, since the same material is set up again for
    // later draws. The shared pointers keep a temporary image readable after the effect has
    // released it.
    struct Draw {
        int sourceWidth, sourceHeight, destinationWidth, destinationHeight;
        bool material;
        int pass;
        float blurAmount;
        std::shared_ptr<Texture> mask, blurTexture;
    };
    // These point into the fixture because Install takes ownership of the renderer, and the
    // results have to be reachable from the test body.
    std::vector<Draw>* draws;
    std::vector<std::pair<int, int>>* temporaries;
    int* released;

    // Hands out a real texture of the requested size, so that the draws into and out of it report
    // sizes that can be compared with the request.
    std::shared_ptr<Texture> GetTemporary(int width, int height) override {
        temporaries->push_back({width, height});
        return std::make_shared<Texture>("tmp", width, height);
    }
    void ReleaseTemporary(std::shared_ptr<Texture>) override { ++*released; }
    // A null material means a plain copy, recorded as amount 0 with no textures, so the properties
    // are read only when there is a material.
    void Blit(const Texture& source, Texture& destination, const Material* material,
              int pass) override {
        draws->push_back({source.width(), source.height(), destination.width(),
                          destination.height(), material != nullptr, pass,
                          material ? material->GetFloat("_BlurAmount") : 0,
                          material ? material->GetTexture("_MaskTex") : nullptr,
                          material ? material->GetTexture("_BlurTex") : nullptr});
    }
};

class BlurTest : public ScreenEffectsTest {
protected:
    void SetUp() override {
        ScreenEffectsTest::SetUp();
        auto renderer = std::make_unique<RecordingRenderer>();
        renderer->draws = &draws;
        renderer->temporaries = &temporaries;
        renderer->released = &released;
        EffectRenderer::Install(std::move(renderer));
        material = std::make_shared<Material>("MobileBlur");
    }
    void TearDown() override {
        // The recorder holds raw pointers to the vectors below, so it is taken out before the
        // fixture and its members go away.
        EffectRenderer::Install(nullptr);
        ScreenEffectsTest::TearDown();
    }

    std::vector<RecordingRenderer::Draw> draws;
    std::vector<std::pair<int, int>> temporaries;
    int released = 0;
    std::shared_ptr<Material> material;
    Texture source{"source", 1920, 1080};
    Texture destination{"destination", 1920, 1080};
};

TEST_F(BlurTest, MobileBlurDrawsStraightThroughItsPassOrThroughASmallerImage) {
    MobileBlur* blur = GameObject::Create("Blur")->AddComponent<MobileBlur>();
    EXPECT_EQ(blur->KernelSize, 2);
    EXPECT_EQ(blur->BlurAmount, 2);
    EXPECT_EQ(blur->FilterHeight, 1);
    EXPECT_EQ(blur->FilterWidth, 1);
    blur->material = material;
    const int w = MobileBlur::ScreenWidth(), h = MobileBlur::ScreenHeight();
    EXPECT_EQ(w, Screen::width());

    // With both divisors at 1 there is no smaller image: one draw goes from source to destination,
    // and the default kernel of 2 selects pass 0.
    blur->OnRenderImage(source, destination);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].material);
    EXPECT_EQ(draws[0].pass, 0);
    EXPECT_EQ(draws[0].blurAmount, 2);
    EXPECT_EQ(draws[0].destinationWidth, 1920);
    EXPECT_TRUE(temporaries.empty());

    // The sliders: amount as is, kernel rounded down, divisors rounded to the nearest.
    draws.clear();
    GameObject* sliderObject = GameObject::CreateWith<RectTransform>("Slider");
    Slider* slider = sliderObject->AddComponent<Slider>();
    // The maximum is set first so that 3.6 lies inside the range when it is assigned. That value
    // tells the roundings apart: down gives 3, nearest gives 4.
    slider->SetMaxValue(10);
    slider->SetValue(3.6f);
    blur->Blor(slider);
    blur->Filter(slider);
    blur->Kernel(slider);
    EXPECT_FLOAT_EQ(blur->BlurAmount, 3.6f);
    EXPECT_EQ(blur->KernelSize, 3);
    EXPECT_EQ(blur->FilterHeight, 4);
    EXPECT_EQ(blur->FilterWidth, 4);
    // Filter set both divisors to 4. Making them differ shows which one belongs to which
    // dimension: width is divided by 4, height by 3.
    blur->FilterHeight = 3;
    blur->OnRenderImage(source, destination);
    ASSERT_EQ(temporaries, (std::vector<std::pair<int, int>>{{w / 4, h / 3}}));
    ASSERT_EQ(draws.size(), 2u);
    // Kernel 3 selects pass 1. The blur happens on the way into the small image, and the second
    // draw only stretches the result to the destination.
    EXPECT_EQ(draws[0].pass, 1);
    EXPECT_EQ(draws[0].destinationWidth, w / 4);
    EXPECT_FLOAT_EQ(draws[0].blurAmount, 3.6f);
    EXPECT_FALSE(draws[1].material) << "copied unchanged";
    EXPECT_EQ(draws[1].sourceWidth, w / 4);
    EXPECT_EQ(released, 1);

    // A slider at 0 must not divide by zero.
    draws.clear();
    temporaries.clear();
    blur->FilterWidth = 0;
    blur->OnRenderImage(source, destination);
    // FilterHeight is still 3, so the effect still asks for a temporary image, and a width divisor
    // of 0 leaves the full width.
    EXPECT_EQ(temporaries.front().first, w);
}

TEST_F(BlurTest, MobileBlurMaskCombinesThroughAWhiteMaskWhenItHasNone) {
    MobileBlurMask* blur = GameObject::Create("BlurMask")->AddComponent<MobileBlurMask>();
    blur->material = material;
    // Two different divisors, so that swapping the dimensions would change the requested size.
    blur->FilterHeight = 2;
    blur->FilterWidth = 3;
    blur->KernelSize = 4;
    const int w = MobileBlurMask::ScreenWidth(), h = MobileBlurMask::ScreenHeight();

    blur->OnRenderImage(source, destination);
    // Each divisor on the other dimension than in MobileBlur.
    ASSERT_EQ(temporaries, (std::vector<std::pair<int, int>>{{w / 2, h / 3}}));
    ASSERT_EQ(draws.size(), 2u);
    // Kernel 4 selects pass 2 for the blur, as kernel 2 selects pass 0 further down.
    EXPECT_EQ(draws[0].pass, 2);
    EXPECT_EQ(draws[0].destinationWidth, w / 2);
    EXPECT_EQ(draws[0].mask, Texture::White());
    EXPECT_EQ(draws[1].pass, 2);
    EXPECT_EQ(draws[1].destinationWidth, 1920);
    // The second draw has the blurred small image as a texture of the material and combines it
    // with the mask at full size.
    ASSERT_NE(draws[1].blurTexture, nullptr);
    EXPECT_EQ(draws[1].blurTexture->width(), w / 2);
    EXPECT_EQ(released, 1);

    draws.clear();
    auto mask = std::make_shared<Texture>("mask", 8, 8);
    blur->maskTexture = mask;
    blur->KernelSize = 2;
    blur->OnRenderImage(source, destination);
    EXPECT_EQ(draws[0].pass, 0);
    EXPECT_EQ(draws[1].mask, mask);
}

TEST_F(BlurTest, OnlyActiveEffectsRunOnTheFrame) {
    GameObject* on = GameObject::Create("On");
    on->AddComponent<MobileBlur>()->material = material;
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<MobileBlurMask>()->material = material;
    off->SetActive(false);
    Texture frame("frame", 1920, 1080);
    // ApplyAll returns how many effects ran. An effect on an inactive object is skipped but not
    // forgotten, and counts again once the object is active.
    EXPECT_EQ(ScreenEffect::ApplyAll(frame), 1);
    off->SetActive(true);
    EXPECT_EQ(ScreenEffect::ApplyAll(frame), 2);
}

TEST_F(ScreenEffectsTest, MoveVisitsItsPointsInOrderAndGoesRound) {
    GameObject* feather = GameObject::Create("Feather");
    Move* move = feather->AddComponent<Move>();
    move->points = {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    move->orients = {{0, 0, 30}, {0, 0, 60}, {0, 0, -30}};
    runner.RunFrame();
    EXPECT_EQ(move->targetPosition, Vector3(10, 0, 0));

    // Starts with index 0, so seven entries stand for two full rounds and the return to the first
    // point.
    std::vector<std::size_t> visited = {move->pathIndex};
    // The first leg of 10 units needs about 281 frames to come within reach, since 10 * 0.995^281
    // is just under 2.45. The frame limit leaves ample room for six legs and ends the loop if the
    // mover gets stuck.
    for (int frame = 0; frame < 6000 && visited.size() < 7; ++frame) {
        const Vector3 before = feather->transform().position();
        runner.RunFrame();
        if (move->pathIndex != visited.back()) {
            visited.push_back(move->pathIndex);
            // After the push, the entry before the last is the point just left. The index may move
            // on only from a position already close to that point.
            EXPECT_LT((before - move->points[visited[visited.size() - 2]]).SqrMagnitude(), 6.0f);
        }
    }
    EXPECT_EQ(visited, (std::vector<std::size_t>{0, 1, 2, 0, 1, 2, 0}));

    // Each frame covers 0.5 % of what is left.
    const Vector3 before = feather->transform().position();
    const Vector3 target = move->targetPosition;
    runner.RunFrame();
    const Vector3 expected = before + (target - before) * 0.005f;
    EXPECT_NEAR(feather->transform().position().x, expected.x, 1e-4f);
    EXPECT_NEAR(feather->transform().position().y, expected.y, 1e-4f);
    // Points count as equal while their squared distance is below 6: 2.4 squared is 5.76, 2.45
    // squared is 6.0025.
    EXPECT_TRUE(Move::V3Equal({0, 0, 0}, {2.4f, 0, 0}));
    EXPECT_FALSE(Move::V3Equal({0, 0, 0}, {2.45f, 0, 0}));
}

TEST_F(ScreenEffectsTest, MoveWithoutEnoughOrientsIsReportedAndStays) {
    GameObject* feather = GameObject::Create("Feather");
    Move* move = feather->AddComponent<Move>();
    move->points = {{10, 0, 0}, {10, 10, 0}};
    move->orients = {{0, 0, 30}};
    runner.RunFrames(3);
    EXPECT_TRUE(log.ContainsError("Move needs points and at least as many orients"));
    // Even one step towards the first point would have moved x to 0.05, so an exact zero shows
    // that no step was taken.
    EXPECT_EQ(feather->transform().position(), Vector3(0, 0, 0));
}

}  // namespace
}  // namespace velmora::testing
