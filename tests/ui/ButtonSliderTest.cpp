// platform/ui/Button and Slider: taps, blocked taps and dragging.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "ui/UiFixture.h"

namespace velmora::testing {
namespace {

// Drives a button and a slider through their own calls, with no pointer input. The fixtures hang
// one control each under the shared canvas, and listeners write what they hear into a vector that
// the tests compare, so both the order and the number of calls are checked. For the button, Click
// returns whether the tap was taken, and the parameterized ButtonBlocked repeats one scenario with
// a different switch off each time. For the slider, values go in through the setters and come out
// as notices and as anchors of the fill rectangle.
class ButtonTest : public UiTest {
protected:
    // canvasRect belongs to the base fixture, so the base SetUp runs before the button is parented
    // to it.
    void SetUp() override {
        UiTest::SetUp();
        button = MakeRect("Back", canvasRect, {200, 80})->gameObject().AddComponent<Button>();
    }
    Button* button = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ButtonTest, ClickRunsTheListenersInTheOrderTheyWereAdded) {
    button->onClick.AddListener([&] { calls.push_back("a"); });
    button->onClick.AddListener([&] { calls.push_back("b"); });
    button->onClick.AddListener(nullptr);  // an empty listener is not kept
    EXPECT_EQ(button->onClick.ListenerCount(), 2u);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ButtonTest, RemoveAllListenersLeavesNothingToRun) {
    button->onClick.AddListener([&] { calls.push_back("a"); });
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
    EXPECT_TRUE(button->Click()) << "an interactable button with no listener still takes the tap";
    EXPECT_TRUE(calls.empty());
}

// The menu's back button: each state removes every listener and installs its own from inside a
// tap. The tap that did so runs only what was there when it began.
TEST_F(ButtonTest, ListenersReplacedDuringATapTakeEffectFromTheNextTap) {
    button->onClick.AddListener([&] {
        calls.push_back("close level window");
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([&] { calls.push_back("back to menu"); });
    });
    button->onClick.AddListener([&] { calls.push_back("second of the first tap"); });
    button->Click();
    // The second listener still ran although the first had already removed it, and the one added
    // during the tap did not.
    EXPECT_EQ(calls, (std::vector<std::string>{"close level window", "second of the first tap"}));
    // Emptied so that the next comparison holds the second tap alone.
    calls.clear();
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"back to menu"}));
}

TEST_F(ButtonTest, ATapThatDestroysTheButtonFinishesSafely) {
    // The first listener destroys the very button whose Click is still running; the second must
    // get its turn all the same.
    button->onClick.AddListener([&] { GameObject::Destroy(button->gameObject()); });
    button->onClick.AddListener([&] { calls.push_back("after"); });
    EXPECT_TRUE(button->Click());
    // After this frame the test reads only calls, which the fixture owns, and leaves the button
    // pointer alone.
    runner.RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
}

// One way of blocking a tap. Each row turns off one switch and leaves the other three on, so a
// failure names its cause through the label.
struct Blocked {
    const char* label;
    bool interactable, enabled, objectActive, parentActive;
};

class ButtonBlocked : public ButtonTest, public ::testing::WithParamInterface<Blocked> {};

TEST_P(ButtonBlocked, DoesNotRunItsListeners) {
    const Blocked& b = GetParam();
    button->onClick.AddListener([&] { calls.push_back("tap"); });
    button->interactable = b.interactable;
    button->SetEnabled(b.enabled);
    button->gameObject()->SetActive(b.objectActive);
    // Hides an ancestor while the button's own active flag may still be true: the whole chain of
    // parents has to count.
    canvasRect->gameObject().SetActive(b.parentActive);
    // Pressed while blocked, to prove below that a blocked button does not report itself as
    // pressed.
    button->SetPressed(true);
    EXPECT_FALSE(button->IsInteractable()) << b.label;
    EXPECT_FALSE(button->Click()) << b.label;
    EXPECT_FALSE(button->IsPressed()) << b.label;
    EXPECT_TRUE(calls.empty()) << b.label;

    // Once allowed again the same button works, listeners intact.
    button->interactable = true;
    button->SetEnabled(true);
    button->gameObject()->SetActive(true);
    canvasRect->gameObject().SetActive(true);
    EXPECT_TRUE(button->Click());
    // One call, not two: the tap refused earlier is dropped, not kept for later.
    EXPECT_EQ(calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonBlocked,
                         ::testing::Values(Blocked{"not interactable", false, true, true, true},
                                           Blocked{"component disabled", true, false, true, true},
                                           Blocked{"object hidden", true, true, false, true},
                                           Blocked{"canvas hidden", true, true, true, false}));

TEST_F(ButtonTest, HidingTheButtonForgetsThatItWasPressed) {
    button->SetPressed(true);
    EXPECT_TRUE(button->IsPressed());
    button->gameObject()->SetActive(false);
    // Shown again before the check, so the press must have been cleared for good and not just
    // masked while the object was hidden.
    button->gameObject()->SetActive(true);
    EXPECT_FALSE(button->IsPressed());
}

class SliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* own = MakeRect("Bar", canvasRect, {400, 40});
        slider = own->gameObject().AddComponent<Slider>();
        fill = MakeRect("Fill", own, {});
        // The slider shows its value by moving the fill's anchors, so the fill starts stretched
        // over the whole bar with no size of its own.
        fill->SetAnchors({0, 0}, {1, 1});
        slider->SetFillRect(fill);
        // Added last, so nothing done during setup can end up in heard.
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, TakesFractionalValuesAndTheFillFollows) {
    slider->SetMaxValue(250);  // the laughter bar's goal
    slider->SetValue(12.5f);
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    // 12.5 of 250 is 0.05, and the fill's right anchor takes that same fraction.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.05f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.05f);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(fill->anchorMax().y, 1.0f) << "the cross axis is left alone";
    EXPECT_EQ(heard, std::vector<float>{12.5f});
}

TEST_F(SliderTest, ValuesAreClampedAndOnlyChangesAreTold) {
    slider->SetMaxValue(10);
    slider->SetValue(20);
    slider->SetValue(30);  // still 10: no second notice
    slider->SetValue(-5);
    // Not a number adds no notice; the value stays at the 0 left by -5. Infinity is then clamped
    // to 10, which is a change and gives the third entry.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    slider->SetValue(std::numeric_limits<float>::infinity());
    EXPECT_EQ(heard, (std::vector<float>{10, 0, 10}));
    slider->SetValueWithoutNotify(4);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SliderTest, LoweringTheMaximumPullsTheValueDownAndTellsIt) {
    slider->SetMaxValue(100);
    slider->SetValue(80);
    // 80 no longer fits under 50, so the range change itself moves the value and sends a notice.
    slider->SetMaxValue(50);
    EXPECT_FLOAT_EQ(slider->value(), 50);
    EXPECT_EQ(heard, (std::vector<float>{80, 50}));
}

TEST_F(SliderTest, ANonNumberRangeIsIgnored) {
    slider->SetMaxValue(100);
    slider->SetValue(40);
    slider->SetMaxValue(std::numeric_limits<float>::quiet_NaN());
    slider->SetMinValue(std::numeric_limits<float>::quiet_NaN());
    // Both bad limits are refused and the old range of 0 to 100 stays, so 40 still reads as 0.4.
    EXPECT_FLOAT_EQ(slider->maxValue(), 100);
    EXPECT_FLOAT_EQ(slider->minValue(), 0);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
    // A NaN here would pass on from the anchor to the fill's whole rectangle.
    EXPECT_FALSE(std::isnan(fill->anchorMax().x));
}

TEST_F(SliderTest, WholeNumbersRoundAndReversedDirectionsFillFromTheOtherEnd) {
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    // Changing the direction must move the fill without a new value: 3 of 10 is 0.3, so from the
    // right it covers 1 - 0.3 = 0.7 up to 1.
    slider->SetDirection(SliderDirection::RightToLeft);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.7f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
}

}  // namespace
}  // namespace velmora::testing
