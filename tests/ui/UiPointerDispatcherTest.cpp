// platform/ui/UiPointerDispatcher: which object a tap reaches, masks and the photo carousel's
// drags.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPointerDispatcher.h"
#include "ui/UiFixture.h"

namespace velmora::testing {
namespace {

// At the reference screen the canvas maps one reference pixel to one screen pixel with its
// centre at (960, 540), so a rectangle anchored at the centre sits at 960 + x, 540 + y.
Vector2 Screen(Vector2 anchored) {
    // Valid only while the screen keeps its default size. Y grows upwards: (90, 30) becomes (1050,
    // 570).
    return {960 + anchored.x, 540 + anchored.y};
}

class DispatcherTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        dispatcher = GameObject::Create("EventRouter")->AddComponent<UiPointerDispatcher>();
        runner.RunFrame();
    }

    Button* MakeButton(const std::string& name, RectTransform* parent, Vector2 size, Vector2 at) {
        RectTransform* rect = MakeRect(name, parent, size, at);
        // The image is the graphic a tap hits; the button beside it on the same object turns the
        // hit into a click.
        rect->gameObject().AddComponent<Image>();
        Button* button = rect->gameObject().AddComponent<Button>();
        // The name is captured by value because the listener outlives this call. The order of
        // entries in taps is the order of the clicks.
        button->onClick.AddListener([this, name] { taps.push_back(name); });
        return button;
    }

    UiPointerDispatcher* dispatcher = nullptr;
    // The script is bound to the base fixture's runner and runs the frames its gestures need, so
    // tests check results straight after a Tap or Drag.
    ScriptedInput script{runner};
    std::vector<std::string> taps;
};

TEST_F(DispatcherTest, ATapOnAButtonClicksItOnceAndATapBesideItDoesNothing) {
    MakeButton("Play", canvasRect, {200, 80}, {0, 0});
    // The button reaches 100 to each side and 40 up and down, so this point is inside, while 110
    // across and 45 down are just outside.
    script.Tap(Screen({90, 30}));
    EXPECT_EQ(taps, std::vector<std::string>{"Play"});
    script.Tap(Screen({110, 0}));
    script.Tap(Screen({0, -45}));
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(DispatcherTest, PressedWhileHeldAndNoTapWhenLiftedOffTheButton) {
    Button* play = MakeButton("Play", canvasRect, {200, 80}, {0, 0});
    Input::SetMousePosition(Screen({0, 0}));
    Input::PressMouseButton(0);
    runner.RunFrame();
    EXPECT_TRUE(play->IsPressed());
    Input::SetMousePosition(Screen({300, 0}));  // slid away
    // The move and the release fall in the same frame, so the release has to be judged at the new
    // position, 300 from the centre and well off the button.
    Input::ReleaseMouseButton(0);
    runner.RunFrame();
    EXPECT_FALSE(play->IsPressed());
    EXPECT_TRUE(taps.empty());
}

TEST_F(DispatcherTest, APressAndReleaseFedBeforeOneFrameIsATap) {
    MakeButton("Play", canvasRect, {200, 80}, {0, 0});
    Input::SetMousePosition(Screen({0, 0}));
    Input::PressMouseButton(0);
    Input::ReleaseMouseButton(0);
    // By the time this frame runs the button is already up again. Looking only at whether it is
    // held would miss the tap.
    runner.RunFrame();
    EXPECT_EQ(taps, std::vector<std::string>{"Play"});
}

// A button under a mask takes taps only where the mask lets it be seen: the part cut off, or
// all of it under a mask of no width, is out of reach, and a graphic beneath still is not.
TEST_F(DispatcherTest, AButtonCutOffByAMaskTakesNoTapWhereItIsNotDrawn) {
    MakeButton("Below", canvasRect, {600, 200}, {0, 0});
    RectTransform* window = MakeRect("Window", canvasRect, {200, 200}, {0, 0});
    window->gameObject().AddComponent<RectMask2D>();
    // Inside spans -100 to 300 across and the window -100 to 100. A tap at 50 is in both; one at
    // 250 is on Inside but cut off by the mask, and Below, which reaches to 300, takes it.
    MakeButton("Inside", window, {400, 100}, {100, 0});
    script.Tap(Screen({50, 0}));
    script.Tap(Screen({250, 0}));  // the button's part beyond the window
    EXPECT_EQ(taps, (std::vector<std::string>{"Inside", "Below"}));

    taps.clear();
    // Inside still covers the point (0, 0) by its own rectangle, so the empty mask alone keeps the
    // tap from it.
    window->SetSizeDelta({0, 200});
    script.Tap(Screen({0, 0}));
    EXPECT_EQ(taps, std::vector<std::string>{"Below"});
}

TEST_F(DispatcherTest, TheTopmostGraphicTakesTheTap) {
    MakeButton("Lower", canvasRect, {200, 200}, {0, 0});
    Button* upper =
        MakeButton("Upper", canvasRect, {100, 100}, {50, 0});  // later sibling: drawn over
    // Upper covers 0 to 100 across, so 60 lies on both buttons and -60 on Lower alone.
    script.Tap(Screen({60, 0}));
    script.Tap(Screen({-60, 0}));
    EXPECT_EQ(taps, (std::vector<std::string>{"Upper", "Lower"}));

    // A graphic that does not take taps lets them through; a disabled button still swallows them.
    taps.clear();
    upper->gameObject()->GetComponent<Image>()->raycastTarget = false;
    script.Tap(Screen({60, 0}));
    upper->gameObject()->GetComponent<Image>()->raycastTarget = true;
    upper->interactable = false;
    script.Tap(Screen({60, 0}));
    // The single entry comes from the first tap, which passed through Upper. The second stopped at
    // the disabled Upper and reached nobody.
    EXPECT_EQ(taps, std::vector<std::string>{"Lower"});
}

TEST_F(DispatcherTest, AWindowOverTheMenuBlocksTheButtonsBehindIt) {
    MakeButton("Menu", canvasRect, {200, 80}, {0, 0});
    RectTransform* window = MakeRect("Window", canvasRect, {600, 400});
    // The window has an image but no button. Being the topmost graphic under the pointer is enough
    // to use up the tap.
    window->gameObject().AddComponent<Image>();
    script.Tap(Screen({0, 0}));
    EXPECT_TRUE(taps.empty());
    window->gameObject().SetActive(false);
    script.Tap(Screen({0, 0}));
    EXPECT_EQ(taps, std::vector<std::string>{"Menu"});
}

TEST_F(DispatcherTest, ATapOnAButtonsLabelClicksTheButton) {
    Button* play = MakeButton("Play", canvasRect, {200, 80}, {0, 0});
    RectTransform* label = MakeRect("Label", RectTransform::Of(play->gameObject()), {180, 60});
    label->gameObject().AddComponent<Text>()->text = "<b>Play</b>";
    // The point lies on the text, which is drawn over the button's image and has no button of its
    // own, so the click must be passed up to the parent.
    script.Tap(Screen({10, 10}));
    EXPECT_EQ(taps, std::vector<std::string>{"Play"});
}

TEST_F(DispatcherTest, ACanvasOfHigherSortingOrderLiesOverAnotherOne) {
    GameObject* overlayRoot = GameObject::CreateWith<RectTransform>("Overlay");
    overlayRoot->layer = Layers::UI;
    Canvas* overlay = overlayRoot->AddComponent<Canvas>();
    MakeButton("OnOverlay", RectTransform::Of(overlayRoot), {200, 80}, {0, 0});
    // OnMain is created after OnOverlay, yet the first tap goes to OnOverlay: the order of the
    // canvases decides, not the order in which the buttons were made.
    MakeButton("OnMain", canvasRect, {200, 80}, {0, 0});
    runner.RunFrame();
    overlay->sortingOrder = 0;  // equal orders: the later canvas in tree order is on top
    script.Tap(Screen({0, 0}));
    canvas->sortingOrder = 5;
    script.Tap(Screen({0, 0}));
    EXPECT_EQ(taps, (std::vector<std::string>{"OnOverlay", "OnMain"}));
}

TEST_F(DispatcherTest, AListenerThatDestroysItsButtonEndsTheGestureSafely) {
    Button* once = MakeButton("Once", canvasRect, {200, 80}, {0, 0});
    // The button is destroyed from within its own click, while the dispatcher is still handling
    // the gesture. The second tap then lands where it stood and must add no entry.
    once->onClick.AddListener([once] { GameObject::Destroy(once->gameObject()); });
    script.Tap(Screen({0, 0}));
    script.Tap(Screen({0, 0}));
    EXPECT_EQ(taps, std::vector<std::string>{"Once"});
}

class CarouselTest : public DispatcherTest {
protected:
    void SetUp() override {
        DispatcherTest::SetUp();
        RectTransform* view = MakeRect("Viewport", canvasRect, {800, 200});
        view->gameObject().AddComponent<Image>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        content = MakeRect("Content", view, {2000, 200});
        scroll->SetContent(content);
        scroll->SetViewport(view);
        scroll->vertical = false;
        scroll->movementType = MovementType::Unrestricted;
        // Without inertia the content rests exactly where the drag left it, so its position can be
        // compared closely.
        scroll->inertia = false;
        // The card is a child of the content, so a press on it has two takers: the card for a tap,
        // and the scroll rectangle above it for a drag.
        MakeButton("Card", content, {200, 200}, {0, 0});
        runner.RunFrame();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(CarouselTest, ASwipeOverACardDragsTheContentAndDoesNotTapTheCard) {
    script.Drag(Screen({0, 0}), Screen({-200, 0}), 4);
    // The full 200 pixels count, measured from the press, so the stretch used up in passing the
    // drag threshold is not lost.
    EXPECT_NEAR(content->anchoredPosition().x, -200, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f) << "vertical scrolling is off";
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_TRUE(taps.empty());
}

TEST_F(CarouselTest, AShortWobbleIsStillATapOnTheCard) {
    // The pointer ends 5 pixels from where it was pressed.
    script.Drag(Screen({0, 0}), Screen({-4, 3}), 2);  // under the drag threshold
    EXPECT_EQ(taps, std::vector<std::string>{"Card"});
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
}

TEST_F(DispatcherTest, ASliderTakesTheValueUnderThePointerAndFollowsIt) {
    RectTransform* bar = MakeRect("Volume", canvasRect, {400, 40});
    bar->gameObject().AddComponent<Image>();
    Slider* slider = bar->gameObject().AddComponent<Slider>();
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    script.Drag(Screen({-100, 0}), Screen({100, 0}), 2);
    // Three values: one at the press and one for each of the two steps; the release repeats the
    // last position and reports nothing. The bar runs from -200 to 200, so -100 gives (-100 + 200)
    // / 400 = 0.25. The check is fatal because the lines below index the vector.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 0.25f, 1e-4f);
    EXPECT_NEAR(values[1], 0.5f, 1e-4f);
    EXPECT_NEAR(values[2], 0.75f, 1e-4f);
}

}  // namespace
}  // namespace velmora::testing
