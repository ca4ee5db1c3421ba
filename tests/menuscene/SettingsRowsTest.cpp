// The settings window's rows for the volumes, full screen and the frame-rate cap, played
// through taps on the menu built from its scene data: the sliders set the two sound groups'
// volumes, the buttons change the window through its controls and show the new value in the
// current language; without a window only the volumes are offered.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "content/localization/LocalizationManager.h"
#include "menu/ActionWindowsManager.h"
#include "menuscene/MenuSceneFixture.h"
#include "platform/desktop/PngScreenshot.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WindowControls.h"
#include "shell/SettingsWindowRows.h"

namespace velmora::testing {
namespace {

// The fixture's own fullscreen and cap play the part of the real window. A test that wants the
// window's rows calls InstallWindow before OpenSettings, so the controls are in place when
// StartMenu runs; a test that leaves it out sees the menu without a full-screen button.
class SettingsRowsTest : public MenuSceneFixture {
protected:
    void TearDown() override {
        // The installed functions capture this fixture, so they are taken out before it is
        // destroyed. The group volumes outlive a test as well, and the slider test counts on the
        // effects group starting at 1.
        WindowControls::Install({});
        for (AudioGroup group : {AudioGroup::Effects, AudioGroup::Music}) {
            AudioSource::SetGroupVolume(group, 1);
        }
        MenuSceneFixture::TearDown();
    }
    // A window of its own that the rows' buttons change.
    void InstallWindow() {
        // The order is read full screen, set full screen, read the cap, set the cap.
        WindowControls::Install({[this] { return fullscreen; },
                                 [this](bool on) { fullscreen = on; }, [this] { return cap; },
                                 [this](int c) { cap = c; }});
    }
    // An ASSERT in a helper leaves only the helper, so a test goes on after a window that did not
    // open and fails at its next lookups.
    void OpenSettings() {
        StartMenu();
        Tap(Find("MenuPanel/MenuButtons/Settings"));
        UIMenuManager* menu = UIMenuManager::single.get();
        // Full size alone is not enough: the test waits until the animation flag has dropped too,
        // so that the taps reach a window at rest.
        ASSERT_TRUE(runner.RunUntil(
            [&] {
                return menu->settingsWindow->transform().localScale.x >= 1.0f &&
                       !menu->actionWindowsManager->isAnimatingWindow;
            },
            600));
    }
    // A missing caption reads "(none)", which keeps it apart from a caption that is there but
    // empty.
    std::string CaptionOf(const char* button) {
        GameObject* caption = Find(std::string("SettingsWindow/") + button + "/Caption");
        return caption != nullptr ? caption->GetComponent<Text>()->text : "(none)";
    }
    // A tap at a fraction of a row's width from its left edge.
    void TapAlong(GameObject* object, float fraction) {
        ASSERT_NE(object, nullptr);
        // Corners 0 and 2 lie diagonally opposite, so together they give both the row's width and
        // its middle height. With screen edges at 100 and 500, a fraction of 0.25 taps at x = 200.
        const auto corners = RectTransform::Of(object)->GetWorldCorners();
        const Camera* camera = Camera::main();
        const Vector2 left = camera->WorldToScreenPoint(corners[0]).XY();
        const Vector2 right = camera->WorldToScreenPoint(corners[2]).XY();
        input->Tap({left.x + (right.x - left.x) * fraction, (left.y + right.y) / 2});
        runner.RunFrames(2);
    }

    bool fullscreen = false;
    int cap = 0;
};

TEST_F(SettingsRowsTest, TheSlidersSetTheMusicAndTheSoundEffectsVolumes) {
    AudioSource::SetGroupVolume(AudioGroup::Music, 0.5f);  // as the settings file said
    OpenSettings();
    GameObject* music = Find(std::string("SettingsWindow/") + musicVolumeSliderName);
    GameObject* effects = Find(std::string("SettingsWindow/") + effectsVolumeSliderName);
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->GetComponent<Slider>()->value(), 0.5f)
        << "the slider starts at the volume";
    TapAlong(music, 0.25f);
    EXPECT_NEAR(AudioSource::GroupVolume(AudioGroup::Music), 0.25f, 0.02f);
    runner.RunFrames(1);
    const std::string shown = music->FindChild("Value")->GetComponent<Text>()->text;
    EXPECT_TRUE(shown == "24 %" || shown == "25 %" || shown == "26 %") << shown;
    EXPECT_FLOAT_EQ(AudioSource::GroupVolume(AudioGroup::Effects), 1) << "one slider, one group";
    TapAlong(effects, 0.9f);
    EXPECT_NEAR(AudioSource::GroupVolume(AudioGroup::Effects), 0.9f, 0.02f);
    EXPECT_EQ(Find(std::string("SettingsWindow/") + fullScreenButtonName), nullptr)
        << "without a window there is no full screen to offer";
}

TEST_F(SettingsRowsTest, TheWindowsRowsChangeItAndSayItsStateInTheCurrentLanguage) {
    InstallWindow();
    OpenSettings();
    EXPECT_EQ(CaptionOf(fullScreenButtonName), "Off");
    EXPECT_EQ(CaptionOf(frameRateButtonName), "Display");
    Tap(Find(std::string("SettingsWindow/") + fullScreenButtonName));
    runner.RunFrames(2);
    EXPECT_TRUE(fullscreen);
    EXPECT_EQ(CaptionOf(fullScreenButtonName), "On");

    std::vector<int> caps;
    // One tap for each choice, starting from cap 0, has to come back to 0. The list below
    // therefore also fixes the order of the choices and has to change along with them; the extra
    // tap after it shows that the round starts over at 30.
    for (std::size_t i = 0; i < std::size(frameRateCapChoices); ++i) {
        Tap(Find(std::string("SettingsWindow/") + frameRateButtonName));
        runner.RunFrames(2);
        caps.push_back(cap);
    }
    EXPECT_EQ(caps, (std::vector<int>{30, 60, 120, 144, 0})) << "round to the display's again";
    Tap(Find(std::string("SettingsWindow/") + frameRateButtonName));
    runner.RunFrames(2);
    EXPECT_EQ(CaptionOf(frameRateButtonName), "30");

    // The window stays open while the language changes, so the captions have to follow without
    // being built again by a reopening. Full screen is still on from the earlier tap, hence the
    // Russian word for "on".
    Tap(Find("SettingsWindow/LangToggle"));
    runner.RunFrames(2);
    EXPECT_EQ(CaptionOf(fullScreenButtonName), "Вкл");
    GameObject* caption = Find("SettingsWindow/FrameRateText");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<Text>()->text, "Частота кадров");
    // The picture is taken only when the variable is set, and its value is the file to write.
    // Capture returns an error text, so an empty string means success.
    if (const char* shots = std::getenv("VELMORA_SETTINGS_SHOT")) {
        PngScreenshot camera;
        EXPECT_EQ(camera.Capture(shots), "");
    }
}

}  // namespace
}  // namespace velmora::testing
