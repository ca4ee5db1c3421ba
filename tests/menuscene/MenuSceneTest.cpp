// The menu scene as the game builds it from data/scenes/menu.json: it builds without a fault,
// the start-up loads the first girl's package from a file:// content server and reveals the
// menu, and taps at the buttons' screen points lead from the main menu through the episode
// selection, the level window and the user guide to the game scene with the chosen episode
// kept. Also: every menu label is bound, the language toggle rewrites them, and a damaged data
// file names its field.

#include <gtest/gtest.h>

#include "content/StatisticManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/AutoPlayer.h"
#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/localization/LocalizationManager.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "content/packages/PackageLoadingScreen.h"
#include "gameplay/GameManager.h"
#include "menu/AboutGirlManager.h"
#include "menu/ActionWindowsManager.h"
#include "menu/LevelElement.h"
#include "menu/LevelsWindowManager.h"
#include "menu/MenuVideoPlayer.h"
#include "menu/MobileBlurMask.h"
#include "menu/SnapScrolling.h"
#include "menu/UIMenuManager.h"
#include "menu/UserGuide.h"
#include "platform/core/DataPath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/PackageWriter.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/DontDestroy.h"
#include "shell/GameScene.h"
#include "shell/MenuScene.h"
#include "shell/RandomBackground.h"
#include "shell/SceneData.h"
#include "shell/SceneRegistry.h"
#include "shell/StartupLoadingScreen.h"
#include "support/EngineFixture.h"
#include "tests/menuscene/MenuSceneFixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ShippedMenuData() {
    std::ifstream in(DataPath(MenuSceneData::defaultFile), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the stand-in game scene saw when it was built.
struct GameStart {
    int builds = 0;
    std::string signature;
    int level = -1;
};

class MenuSceneTest : public testing::MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        // The game scene of these tests records what the menu carried into it.
        engine.RegisterScene(GameSceneIndex, [this] {
            ++game.builds;
            game.signature = EpisodeData::GetCurrSignature();
            game.level = EpisodeData::selectedData ? EpisodeData::selectedData->level : -1;
        });
    }

    LocalizationManager* Localization() const { return LocalizationManager::single.get(); }
    std::string LabelText(const char* name) const {
        Text* label = Localization() != nullptr ? Localization()->Label(name) : nullptr;
        return label != nullptr ? label->text : std::string("(unbound)");
    }

    static constexpr int MenuSceneIndex = menuSceneIndex;
    static constexpr int GameSceneIndex = 1;

    LogCapture log;
    GameStart game;
};

TEST_F(MenuSceneTest, BuildsWithoutFaultsAndTheStartUpRevealsTheMenuOverTheBackground) {
    ServePackages();
    engine.LoadScene(MenuSceneIndex);
    runner.RunFrames(2);
    UIMenuManager* menu = UIMenuManager::single.get();
    ASSERT_NE(menu, nullptr);
    // Hidden until the start-up completes: the overlay opaque, the menu not started.
    ASSERT_NE(menu->blackOverlapImage.get(), nullptr);
    EXPECT_EQ(menu->blackOverlapImage->color.a, 1.0f);
    EXPECT_FALSE(menu->isStarted);
    EXPECT_EQ(menu->EDs().size(), 3u);

    // The overlay clears over one play of the feather's "Fly", whose "SE" shows the menu;
    // until it has gone it keeps taps out.
    ASSERT_TRUE(RunPaced([&] { return menu->isStarted; }));
    ASSERT_TRUE(menu->blackOverlapImage->gameObject()->activeSelf());
    ScriptedInput early(runner);
    early.Tap(AutoPlayer::ScreenPointOf(*Find("MenuPanel/StartGame")));
    runner.RunFrames(5);
    // The selection did not start: its heading's backing stays hidden, the back button flat.
    EXPECT_FALSE(menu->chooseGirlTextBackObj->activeSelf());
    EXPECT_EQ(menu->backButtonRect->transform().localScale.x, 0.0f);
    ASSERT_TRUE(RunPaced([&] { return Revealed(); }));
    EXPECT_TRUE(CachedVideos::AllDataLoaded());
    EXPECT_TRUE(MenuVideoPlayer::IsPlayerPlaying());
    // The picture is mirrored exactly for the third clip.
    GameObject* background = GameObject::Find("BackgroundVideo");
    const int chosen = background->GetComponent<RandomBackground>()->ChosenIndex();
    EXPECT_GE(chosen, 0);
    EXPECT_EQ(background->GetChild(0)->transform().localScale.x, chosen == 2 ? -1.0f : 1.0f);
    // A first start: the first episode is open, the others locked.
    EXPECT_FALSE(menu->EDs()[0]->lockImage()->activeSelf());
    EXPECT_TRUE(menu->EDs()[1]->lockImage()->activeSelf());
    ASSERT_NE(StartupLoadingScreen::single.get(), nullptr);
    EXPECT_FALSE(StartupLoadingScreen::single->loadingProgressImage->gameObject()->activeSelf());
    // Every card got its package.
    ASSERT_TRUE(RunPaced([] {
        for (const char* girl : {"Mirel", "Zanne", "Sorel"}) {
            auto found = BundlesDownloadHandler::caches.find(girl);
            if (found == BundlesDownloadHandler::caches.end() || !found->second) return false;
        }
        return true;
    }));
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

TEST_F(MenuSceneTest, EveryMenuLabelIsBoundAndTheLanguageToggleRewritesThem) {
    StartMenu();
    LocalizationManager* localization = Localization();
    ASSERT_NE(localization, nullptr);
    const std::vector<std::string_view> names = LocalizationManager::LabelNames();
    EXPECT_EQ(names.size(), 77u);
    for (std::string_view name : names) {
        Text* label = localization->Label(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_FALSE(label->text.empty()) << name;
    }
    EXPECT_EQ(LabelText("startButtonText"), "Start Game");
    EXPECT_FALSE(log.Contains("A menu label is not placed in the menu scene"));

    // Open the settings window and tap the language toggle twice.
    Tap(Find("MenuPanel/MenuButtons/Settings"));
    UIMenuManager* menu = UIMenuManager::single.get();
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            return menu->settingsWindow->transform().localScale.x >= 1.0f &&
                   !menu->actionWindowsManager->isAnimatingWindow;
        },
        600));
    GameObject* toggle = Find("SettingsWindow/LangToggle");
    Tap(toggle);
    runner.RunFrames(2);
    EXPECT_EQ(LabelText("startButtonText"), "Начать Игру");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), Language::Russian);
    // The cards' texts follow the language too.
    const std::string russianName = menu->EDs()[0]->episodeNameText()->text;
    Tap(toggle);
    runner.RunFrames(2);
    EXPECT_EQ(LabelText("startButtonText"), "Start Game");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), Language::English);
    EXPECT_NE(menu->EDs()[0]->episodeNameText()->text, russianName);
}

TEST_F(MenuSceneTest, TapsLeadFromTheMainMenuThroughTheGuideToTheGameWithTheEpisodeKept) {
    StartMenu();
    UIMenuManager* menu = UIMenuManager::single.get();

    // Start: the selection panel grows in over the blurred background.
    ASSERT_FALSE(menu->menuBackBlur->enabled());
    Tap(Find("MenuPanel/StartGame"));
    ASSERT_TRUE(runner.RunUntil(
        [&] { return !menu->isStarted && menu->girlsList->transform().localScale.x == 1.0f; },
        600));
    EXPECT_TRUE(menu->menuBackBlur->enabled());

    // The first card's choose button opens the level window.
    Tap(Find("CharPanel/GirlsList/Card1/WhiteZone/Choose"));
    ASSERT_EQ(EpisodeData::GetCurrSignature(), "MirelEp1");
    LevelsWindowManager* levels = menu->levelsManager.get();
    ASSERT_TRUE(runner.RunUntil([&] { return levels->Status() && !levels->IsAnimating(); }, 600));
    ASSERT_EQ(levels->LevelElements().size(), 10u);

    // Level 1 (open on a first start) shows the start button.
    GameObject* levelOne = levels->LevelElements()[0]->gameObject();
    EXPECT_EQ(levelOne->name(), MenuScene::LevelButtonName(1));
    Tap(levelOne);
    ASSERT_EQ(LevelElement::currLevel.get(), levels->LevelElements()[0].get());
    GameObject* start = Find(std::string("LevelsPanel/").append(MenuScene::levelStartName).c_str());
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->activeSelf());
    // A locked level leaves nothing chosen and shows the lock note.
    Tap(levels->LevelElements()[5]->gameObject());
    EXPECT_EQ(LevelElement::currLevel.get(), nullptr);
    EXPECT_FALSE(start->activeSelf());
    EXPECT_TRUE(menu->lockLevelObj->activeSelf());
    Tap(levelOne);
    ASSERT_TRUE(start->activeSelf());

    // The start button shows the guide; Next steps through its four pages, then Play.
    Tap(start);
    UserGuide* guide = menu->userGuide.get();
    ASSERT_TRUE(menu->userGuidePanel->activeSelf());
    GameObject* next =
        Find(std::string("UserGuidePanel/").append(MenuScene::guideNextName).c_str());
    for (int page = 0; page < 4; ++page) {
        ASSERT_TRUE(runner.RunUntil(
            [&] { return guide->CurrentPage() == page && !guide->IsChanging(); }, 600))
            << "page " << page;
        if (page < 3) Tap(next);
    }
    EXPECT_TRUE(next->GetChild(1)->activeSelf());  // the play label
    EXPECT_EQ(game.builds, 0);
    Tap(next);
    ASSERT_TRUE(runner.RunUntil([&] { return game.builds > 0; }, 600));

    EXPECT_EQ(game.signature, "MirelEp1");
    EXPECT_EQ(game.level, 0);
    // The chosen episode and the persistent object outlive the menu.
    ASSERT_NE(EpisodeData::selectedData.get(), nullptr);
    EXPECT_NE(DontDestroy::single.get(), nullptr);
    EXPECT_EQ(UIMenuManager::single.get(), nullptr);
}

// The same path into the real game screen: the carried episode sets the rules up.
TEST_F(MenuSceneTest, TheGameScreenIsSetUpFromTheEpisodeTheMenuCarried) {
    engine.RegisterScene(GameSceneIndex, [this] {
        ++game.builds;
        EXPECT_TRUE(GameScene::Build());
    });
    StartMenu();
    UIMenuManager* menu = UIMenuManager::single.get();
    Tap(Find("MenuPanel/StartGame"));
    ASSERT_TRUE(runner.RunUntil(
        [&] { return !menu->isStarted && menu->girlsList->transform().localScale.x == 1.0f; },
        600));
    Tap(Find("CharPanel/GirlsList/Card1/WhiteZone/Choose"));
    LevelsWindowManager* levels = menu->levelsManager.get();
    ASSERT_TRUE(runner.RunUntil([&] { return levels->Status() && !levels->IsAnimating(); }, 600));
    // The package of these tests holds no game clips: placeholders stand in for them.
    EpisodeData* episode = EpisodeData::selectedData.get();
    ASSERT_NE(episode, nullptr);
    GameSceneData::Result sceneData = GameSceneData::Load();
    ASSERT_TRUE(sceneData.Ok()) << sceneData.Error();
    std::vector<VideoClipRef> placeholders =
        SceneRegistry::PlaceholderClips(*episode, sceneData.Value());
    episode->videos.assign(
        placeholders.begin(),
        placeholders.begin() + static_cast<std::ptrdiff_t>(episode->videosPaths.size()));
    episode->loopVideos.assign(
        placeholders.begin() + static_cast<std::ptrdiff_t>(episode->videosPaths.size()),
        placeholders.end());
    Tap(levels->LevelElements()[0]->gameObject());
    ASSERT_NE(LevelElement::currLevel.get(), nullptr);
    Tap(Find("LevelsPanel/StartButton"));
    ASSERT_TRUE(menu->userGuidePanel->activeSelf());
    GameObject* next = Find("UserGuidePanel/GuideNext");
    UserGuide* guide = menu->userGuide.get();
    for (int page = 0; page < 4; ++page) {
        ASSERT_TRUE(runner.RunUntil(
            [&] { return guide->CurrentPage() == page && !guide->IsChanging(); }, 600));
        Tap(next);
    }
    ASSERT_TRUE(runner.RunUntil([&] { return GameManager::single.get() != nullptr; }, 600));
    EXPECT_EQ(game.builds, 1);
    runner.RunFrames(3);
    EXPECT_GT(GameManager::scoreGoal(), 0.0f);
    EXPECT_EQ(EpisodeData::GetCurrSignature(), "MirelEp1");
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

TEST_F(MenuSceneTest, TheFirstCardsAboutButtonOpensTheProfileWithItsAlbumAndBackLeavesIt) {
    StartMenu();
    UIMenuManager* menu = UIMenuManager::single.get();
    Tap(Find("MenuPanel/StartGame"));
    ASSERT_TRUE(runner.RunUntil(
        [&] { return !menu->isStarted && menu->girlsList->transform().localScale.x == 1.0f; },
        600));

    Tap(Find("CharPanel/GirlsList/Card1/Body/Avatar/About"));
    ASSERT_TRUE(menu->infoPanel->activeSelf());
    ASSERT_TRUE(runner.RunUntil([&] { return menu->photosText->color.a == 1.0f; }, 1200));
    // The album: seven photo cards, the last one unlocked on a first start.
    EXPECT_EQ(menu->photosHolder->ChildCount(), 7u);
    EXPECT_TRUE(menu->girlsInfo->activeSelf());
    EXPECT_EQ(menu->coinsCountText->text, "0");
    EXPECT_FALSE(LabelText("ageText").empty());

    // Back leaves the profile, and then carries the return to the main menu.
    Tap(Find("CharPanel/Back"));
    ASSERT_TRUE(runner.RunUntil([&] { return !menu->infoPanel->activeSelf(); }, 1200));
    EXPECT_EQ(menu->photosHolder->ChildCount(), 0u);
    ASSERT_TRUE(runner.RunUntil(
        [&] { return menu->girlsRects[1]->transform().localScale.x == 1.0f; }, 600));
    Tap(Find("CharPanel/Back"));
    ASSERT_TRUE(runner.RunUntil([&] { return menu->isStarted; }, 600));
}

TEST_F(MenuSceneTest, SavedGamesAreListedInTheStatisticWindowAsUiRows) {
    Preferences::SetString("Statistic", "Ep1:43/100|Ep2:63/100");
    StartMenu();
    auto* stats =
        UIMenuManager::single->statisticWindow->GetComponentInChildren<StatisticManager>(true);
    ASSERT_NE(stats, nullptr);
    ASSERT_EQ(stats->ListedRows().size(), 2u);
    for (StatisticElement* row : stats->ListedRows()) {
        EXPECT_NE(RectTransform::Of(row->gameObject()), nullptr) << "a row is laid out as UI";
    }
}

TEST_F(MenuSceneTest, EachMainMenuButtonOpensItsWindowAndItsCloseButtonClosesIt) {
    StartMenu();
    UIMenuManager* menu = UIMenuManager::single.get();
    struct Case {
        const char* button;
        const char* window;
        Ref<GameObject> UIMenuManager::*field;
    };
    for (const Case& c :
         {Case{"MenuPanel/MenuButtons/Settings", "SettingsWindow", &UIMenuManager::settingsWindow},
          Case{"MenuPanel/MenuButtons/Rating", "StatisticWindow", &UIMenuManager::statisticWindow},
          Case{"MenuPanel/MenuButtons/Info", "InfoWindow", &UIMenuManager::infoWindow}}) {
        GameObject* window = (menu->*(c.field)).get();
        ASSERT_EQ(window, Find(c.window)) << c.window;
        const Vector2 closed = RectTransform::Of(window)->anchoredPosition();
        Tap(Find(c.button));
        ASSERT_TRUE(runner.RunUntil(
            [&] {
                return window->transform().localScale.x == 1.0f &&
                       !menu->actionWindowsManager->isAnimatingWindow;
            },
            600))
            << c.window;
        EXPECT_EQ(RectTransform::Of(window)->anchoredPosition(), Vector2(0, 0)) << c.window;
        Tap(window->FindChild("Close"));
        ASSERT_TRUE(runner.RunUntil(
            [&] {
                return window->transform().localScale.x == 0.0f &&
                       !menu->actionWindowsManager->isAnimatingWindow;
            },
            600))
            << c.window;
        EXPECT_EQ(RectTransform::Of(window)->anchoredPosition(), closed) << c.window;
    }
    // The info window hid the main menu's controls while it was open; they are back.
    EXPECT_TRUE(menu->startGame->activeSelf());
}

TEST_F(MenuSceneTest, ReturningToTheMenuBuildsItAgainAndRevealsItWithoutLoadingAgain) {
    StartMenu();
    const std::size_t clipsBefore = CachedVideos::GetClip("Mirel", "mirel_menu_0") ? 1 : 0;
    ASSERT_EQ(clipsBefore, 1u);
    // The way back discards the persistent object before the menu loads.
    DontDestroy::DestroyData();
    engine.LoadScene(MenuSceneIndex);
    ASSERT_TRUE(RunPaced([] {
        UIMenuManager* menu = UIMenuManager::single.get();
        return menu != nullptr && menu->isStarted;
    }));
    EXPECT_NE(DontDestroy::single.get(), nullptr);
    EXPECT_EQ(LabelText("startButtonText"), "Start Game");
}

// The texts the renderer puts on the screen, with the path of each: a text is drawn while its
// object is shown, it is enabled, not transparent and not empty, and nothing above it has
// flattened its height (a text is drawn at full size in a box of no width).
std::vector<std::string> DrawnTextsOutside(GameObject* canvas, GameObject* allowed) {
    std::vector<std::string> drawn;
    for (Text* text : canvas->GetComponentsInChildren<Text>()) {
        GameObject* object = text->gameObject();
        if (!object->activeInHierarchy() || !text->enabled() || text->color.a <= 0 ||
            text->text.empty()) {
            continue;
        }
        bool flat = false, inAllowed = false;
        std::string path;
        for (GameObject* at = object; at != nullptr && at != canvas; at = at->parent()) {
            flat = flat || at->transform().localScale.y == 0;
            inAllowed = inAllowed || at == allowed;
            path = at->name() + (path.empty() ? "" : "/" + path);
        }
        if (!flat && !inAllowed) drawn.push_back(path + " \"" + text->text + "\"");
    }
    return drawn;
}

TEST_F(MenuSceneTest, TheRevealedMainMenuShowsOnlyItsOwnTextsAndTheOthersComeWithTheirPanels) {
    ServePackages();
    engine.LoadScene(MenuSceneIndex);
    runner.RunFrames(2);
    UIMenuManager* menu = UIMenuManager::single.get();
    ASSERT_NE(menu, nullptr);
    GameObject* canvas = GameObject::Find(MenuScene::canvasName);
    Text* note = Localization() != nullptr ? Localization()->Label("loadingInfoText") : nullptr;
    ASSERT_NE(note, nullptr);
    // The loading note shows with the bar while the start-up loads.
    StartupLoadingScreen::ShowBar(true);
    EXPECT_TRUE(note->gameObject()->activeInHierarchy());
    EXPECT_EQ(note->text, "Loading...");

    input = std::make_unique<ScriptedInput>(runner);
    ASSERT_TRUE(RunPaced([] { return Revealed(); })) << "the menu was never revealed";
    runner.RunFrames(30);
    // Neither the loading note, nor the selection's back button, nor the profile's coins.
    EXPECT_EQ(DrawnTextsOutside(canvas, menu->menuPanel.get()), std::vector<std::string>{});
    EXPECT_FALSE(log.Contains("A menu label of the localization is not set"));

    // The back button's caption comes with the grown selection panel and goes with it.
    Text* backCaption = Find("CharPanel/Back/Caption")->GetComponent<Text>();
    Tap(Find("MenuPanel/StartGame"));
    ASSERT_TRUE(runner.RunUntil(
        [&] { return !menu->isStarted && menu->backButtonRect->transform().localScale.x == 1; },
        600));
    runner.RunFrame();
    EXPECT_TRUE(backCaption->enabled());
    EXPECT_TRUE(backCaption->gameObject()->activeInHierarchy());
    Tap(Find("CharPanel/Back"));
    bool flatWithCaption = false;
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            const bool flat = menu->backButtonRect->transform().localScale.x == 0;
            flatWithCaption = flatWithCaption || (flat && backCaption->enabled());
            return menu->isStarted;
        },
        600));
    runner.RunFrame();
    EXPECT_FALSE(flatWithCaption);
    EXPECT_EQ(DrawnTextsOutside(canvas, menu->menuPanel.get()), std::vector<std::string>{});

    // The coins show with the profile they belong to, holding the stored balance.
    Tap(Find("MenuPanel/StartGame"));
    ASSERT_TRUE(runner.RunUntil(
        [&] { return !menu->isStarted && menu->girlsList->transform().localScale.x == 1.0f; },
        600));
    Tap(Find("CharPanel/GirlsList/Card1/Body/Avatar/About"));
    ASSERT_TRUE(runner.RunUntil([&] { return menu->infoPanel->activeInHierarchy(); }, 600));
    GameObject* coins = Find("InfoPanel/Coins/Count");
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->activeInHierarchy());
    EXPECT_EQ(coins->GetComponent<Text>()->text, std::to_string(SaveManager::GetCoins()));
}

// The placeholder path: no content server, the clips handed to the cache by hand.
TEST_F(MenuSceneTest, WithoutPackagesTheMenuIsRevealedOnceTheClipsAreGivenAndLoadingEnds) {
    BundlesDownloadHandler::Clear();  // no services: the cards' requests are refused
    engine.LoadScene(MenuSceneIndex);
    runner.RunFrames(3);
    UIMenuManager* menu = UIMenuManager::single.get();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(log.ContainsError("Content server address is not set"));
    runner.RunFrames(30);
    EXPECT_FALSE(menu->isStarted);

    CachedVideos::Clips clipsGiven;
    for (const char* name : {"mirel_menu_0", "mirel_menu_1", "mirel_menu_2"}) {
        clipsGiven.push_back(VideoClip::Create({.name = name, .frameCount = 300, .frameRate = 30}));
    }
    CachedVideos::GiveClips("Mirel", clipsGiven);
    CachedVideos::LoadingComplete();
    ASSERT_TRUE(runner.RunUntil([&] { return menu->isStarted; }, 600));
    EXPECT_TRUE(MenuVideoPlayer::IsPlayerPlaying());
}

// A damaged data file names the file and the field, and nothing is built from it.
TEST(MenuSceneData, ShippedFileLoadsAndDamagedFilesNameTheirField) {
    MenuSceneData::Result shipped = MenuSceneData::Load();
    ASSERT_TRUE(shipped.Ok()) << shipped.Error();
    EXPECT_EQ(shipped.Value().elements.size(), MenuSceneData::ElementNames().size());
    EXPECT_EQ(shipped.Value().Get("startButton").size.x, 460.0f);

    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"missing element", [](nlohmann::json& j) { j["elements"].erase("startButton"); },
         "scenes/menu.json: elements.startButton: is missing"},
        {"unknown element",
         [](nlohmann::json& j) { j["elements"]["startButon"] = j["elements"]["title"]; },
         "scenes/menu.json: elements.startButon: is not an element of the menu"},
        {"zero size", [](nlohmann::json& j) { j["elements"]["startButton"]["size"][0] = 0; },
         "scenes/menu.json: elements.startButton.size[0]: must be above 0"},
        {"bad colour", [](nlohmann::json& j) { j["elements"]["card"]["color"] = "blue"; },
         "scenes/menu.json: elements.card.color: must be a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"two cards", [](nlohmann::json& j) { j["cards"]["positions"].erase(2); },
         "scenes/menu.json: cards.positions: must be an array of three positions"},
        {"unknown field", [](nlohmann::json& j) { j["levels"]["colums"] = 5; },
         "scenes/menu.json: levels.colums: is not a field here"},
        {"fractional columns", [](nlohmann::json& j) { j["levels"]["columns"] = 2.5; },
         "scenes/menu.json: levels.columns: must be a whole number"},
        {"scale out of range", [](nlohmann::json& j) { j["windows"]["info"]["firstScale"] = 3; },
         "scenes/menu.json: windows.info.firstScale: must be a number within 0.01 and 1"},
        {"missing section", [](nlohmann::json& j) { j.erase("audio"); },
         "scenes/menu.json: audio: is missing"},
        {"five rank rewards", [](nlohmann::json& j) { j["windows"]["rankRewards"].erase(5); },
         "scenes/menu.json: windows.rankRewards: must be an array of six texts"},
        {"a reward not a text", [](nlohmann::json& j) { j["windows"]["rankRewards"][2] = 250; },
         "scenes/menu.json: windows.rankRewards[2]: must be a text"},
        {"no contact", [](nlohmann::json& j) { j["windows"].erase("contacts"); },
         "scenes/menu.json: windows.contacts: must be a text"},
        {"a credit too long",
         [](nlohmann::json& j) { j["windows"]["musicCredit"] = std::string(201, 'a'); },
         "scenes/menu.json: windows.musicCredit: must be at most 200 bytes long"},
    };
    for (const Case& c : cases) {
        nlohmann::json document = nlohmann::json::parse(ShippedMenuData());
        c.damage(document);
        MenuSceneData::Result result =
            MenuSceneData::Parse(document.dump(), MenuSceneData::defaultFile);
        ASSERT_FALSE(result.Ok()) << c.what;
        EXPECT_EQ(result.Error(), c.message) << c.what;
    }
    MenuSceneData::Result notJson = MenuSceneData::Parse("{", "scenes/menu.json");
    ASSERT_FALSE(notJson.Ok());
    EXPECT_EQ(notJson.Error(), "scenes/menu.json: is not valid JSON");
    MenuSceneData::Result absent = MenuSceneData::Load("scenes/absent.json");
    ASSERT_FALSE(absent.Ok());
    EXPECT_EQ(absent.Error(), "scenes/absent.json: cannot be read");
}

// The place of a mistake stands apart from its text: the file and the field's path, or the
// file alone when the document as a whole is at fault.
TEST(MenuSceneData, AMistakesPlaceIsTheFileAndTheFieldsPath) {
    const struct {
        std::function<void(nlohmann::json&)> damage;
        const char* place;
    } cases[] = {
        {[](nlohmann::json& j) { j["elements"]["startButton"]["size"][0] = 0; },
         "scenes/menu.json: elements.startButton.size[0]"},
        {[](nlohmann::json& j) { j["styles"]["panel"] = 1; }, "scenes/menu.json: styles.panel"},
        {[](nlohmann::json& j) { j["extra"] = 1; }, "scenes/menu.json: extra"},
        {[](nlohmann::json& j) { j = nlohmann::json::array(); }, "scenes/menu.json: (document)"},
    };
    for (const auto& c : cases) {
        nlohmann::json document = nlohmann::json::parse(ShippedMenuData());
        c.damage(document);
        const MenuSceneData::Result result =
            MenuSceneData::Parse(document.dump(), MenuSceneData::defaultFile);
        ASSERT_FALSE(result.Ok()) << c.place;
        EXPECT_EQ(result.Problem().Place(), c.place) << result.Error();
    }
    EXPECT_EQ(MenuSceneData::Parse("{", "scenes/menu.json").Problem().Place(), "scenes/menu.json");
    EXPECT_EQ(MenuSceneData::Load("scenes/absent.json").Problem().Place(), "scenes/absent.json");
}

TEST(MenuSceneNames, LevelButtonNamesCarryTheirNumberWhereTheLevelButtonReadsIt) {
    for (int level = 1; level <= 10; ++level) {
        const std::string name = MenuScene::LevelButtonName(level);
        std::string_view piece = LevelElement::LevelTextOf(name);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        EXPECT_EQ(std::string(piece), std::to_string(level)) << name;
    }
}

}  // namespace
}  // namespace velmora
