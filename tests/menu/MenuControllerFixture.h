#pragma once
// A small menu scene for the menu controller's tests: the main menu's controls, the feather,
// the overlay, the selection panel with three cards, the three windows and a background video
// player, wired into a UIMenuManager as the scene data would wire them. A fresh in-memory
// store per test, so each test is a first start.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "content/localization/LocalizationManager.h"
#include "content/packages/CachedVideos.h"
#include "menu/AboutGirlManager.h"
#include "menu/LevelsWindowManager.h"
#include "menu/MenuVideoPlayer.h"
#include "menu/SnapScrolling.h"
#include "menu/UIMenuManager.h"
#include "menu/UserGuide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/VideoClip.h"
#include "platform/media/VideoPlayer.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/services/SkeletonAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace velmora::menu_test {

inline GameObject* UiObject(const char* name, GameObject* parent, int layer = Layers::UI) {
    GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
    object->layer = layer;
    return object;
}

inline AnimationEvent Event(const char* name) {
    AnimationEvent e;
    e.name = name;
    return e;
}

// The objects of the menu scene that the tests look at.
struct MenuScene {
    UIMenuManager* menu = nullptr;
    GameObject* menuPanel = nullptr;
    Image* startImage = nullptr;         // first image below the main menu
    Text* startText = nullptr;           // its label: the first text below the main menu
    Image* buttonsImage = nullptr;       // a later image, on the "UI" layer
    Image* defaultLayerImage = nullptr;  // an image that is not on the "UI" layer
    Image* overlay = nullptr;
    GameObject* feather = nullptr;
    SkeletonAnimation* featherArmature = nullptr;
    GameObject* charPanel = nullptr;
    Image* iconMini = nullptr;
    Text* charTitle = nullptr;
    Button* backButton = nullptr;
    GameObject* girlsList = nullptr;
    GameObject* levelsPanel = nullptr;
    Text* version = nullptr;
    VideoPlayer* video = nullptr;
};

// Builds the scene objects; the controller's first frame runs in the next frame.
inline MenuScene BuildMenuScene() {
    MenuScene s;
    GameObject* canvas = UiObject("Canvas", nullptr);

    s.menuPanel = UiObject("MenuPanel", canvas);
    GameObject* start = UiObject("StartGame", s.menuPanel);
    s.startImage = start->AddComponent<Image>();
    s.startText = UiObject("StartText", start)->AddComponent<Text>();
    GameObject* buttons = UiObject("MenuButtons", s.menuPanel);
    s.buttonsImage = buttons->AddComponent<Image>();
    s.defaultLayerImage = UiObject("Glow", buttons, Layers::Default)->AddComponent<Image>();
    GameObject* studio = UiObject("Studio", s.menuPanel);
    s.version = UiObject("Version", studio)->AddComponent<Text>();
    s.version->text = "v.";

    s.feather = GameObject::Create("Feather");
    s.featherArmature = s.feather->AddComponent<SkeletonAnimation>("animations/feather.json");
    GameObject::Create("Feather", s.feather);
    GameObject* sparkles = GameObject::Create("Sparkles", s.feather);
    sparkles->transform().localPosition = {1, 2, 5};

    s.charPanel = UiObject("CharPanel", canvas);
    s.iconMini = UiObject("IconMini", s.charPanel)->AddComponent<Image>();
    s.charTitle = UiObject("CharTitle", s.charPanel)->AddComponent<Text>();
    GameObject* back = UiObject("Back", s.charPanel);
    back->AddComponent<Image>();
    s.backButton = back->AddComponent<Button>();
    s.girlsList = UiObject("GirlsList", s.charPanel);
    for (const char* name : {"Card1", "Card2", "Card3"}) UiObject(name, s.girlsList);
    s.girlsList->transform().localScale = {0, 0, 1};
    s.iconMini->color = s.iconMini->color.WithAlpha(0);
    GameObject* chooseBack = UiObject("ChooseGirlTextBack", s.charPanel);
    s.charPanel->SetActive(false);

    s.levelsPanel = UiObject("LevelsPanel", canvas);
    GameObject* levelZone = UiObject("LevelZone", s.levelsPanel);
    UiObject("Levels", levelZone);

    s.overlay = UiObject("BlackOverlap", canvas)->AddComponent<Image>();
    s.overlay->color = Color(0, 0, 0, 0);
    s.overlay->raycastTarget = false;

    GameObject* background = GameObject::Create("Background");
    s.video = background->AddComponent<VideoPlayer>();
    background->AddComponent<MenuVideoPlayer>();

    GameObject* controller = GameObject::Create("MenuManager");
    s.menu = controller->AddComponent<UIMenuManager>();
    UIMenuManager& m = *s.menu;
    m.charPanel = s.charPanel;
    m.featherObject = s.feather;
    m.levelsPanel = s.levelsPanel;
    m.levelZoneRect = levelZone;
    m.menuPanel = s.menuPanel;
    m.girlsList = s.girlsList;
    m.blackOverlapImage = s.overlay;
    m.iconMini = s.iconMini;
    m.charTitleText = s.charTitle;
    m.versionText = s.version;
    m.backButton = s.backButton;
    m.chooseGirlTextBackObj = chooseBack;
    m.startGame = start;
    m.studioObject = studio;
    m.menuButtons = buttons;
    m.featherArmature = s.featherArmature;
    return s;
}

class MenuTest : public testing::EngineTest {
protected:
    void SetUp() override {
        saved = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        SceneRegistry::InstallCallouts();
        CachedVideos::Clear();
        Time::SetTimeScale(1);
    }
    void TearDown() override {
        testing::EngineTest::TearDown();
        LocalizationManager::callouts = {};
        UIMenuManager::imgList.clear();
        UIMenuManager::textList.clear();
        CachedVideos::Clear();
        Time::SetTimeScale(1);
        Preferences::Install(std::move(saved));
    }

    // Starts the background video (the reveal waits for it) and runs until it plays.
    void PlayBackground(MenuScene& s) {
        s.video->SetClip(VideoClip::Create({"Back1", 600, 30.0, 0}));
        s.video->SetLooping(true);
        s.video->Play();
        ASSERT_TRUE(runner.RunUntil([] { return MenuVideoPlayer::IsPlayerPlaying(); }, 10));
    }

    // Shows the main menu at once, as the feather's "SE" event would.
    void ShowMainMenu(MenuScene& s) {
        s.menu->ShowMenuElements(AnimationEventType::FrameEvent, Event("SE"));
        ASSERT_TRUE(runner.RunUntil([&] { return s.menu->isStarted; }, 30));
    }

    LogCapture log;
    std::unique_ptr<PreferenceStore> saved;
};

}  // namespace velmora::menu_test
