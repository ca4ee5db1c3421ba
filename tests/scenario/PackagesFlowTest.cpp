// Two start-ups of the real menu in one data folder, each on an engine of its own as two
// launches of the game would be, with the desktop package services: the first fetches the
// girls' packages from a file:// content server and keeps them in the data folder; the second
// finds them there and fetches nothing (the server is gone by then), and what the first saved
// is what the second shows.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/episodes/EpisodeLoader.h"
#include "content/localization/LocalizationManager.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "content/packages/PackageLoadingScreen.h"
#include "menu/AboutGirlManager.h"
#include "menu/ActionWindowsManager.h"
#include "menu/LevelElement.h"
#include "menu/LevelsWindowManager.h"
#include "menu/SnapScrolling.h"
#include "menu/UIMenuManager.h"
#include "menu/UserGuide.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Time.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/PackageWriter.h"
#include "platform/desktop/SqlitePreferenceStore.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/MenuScene.h"
#include "support/TempFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* girls[] = {"Mirel", "Zanne", "Sorel"};

// What one start-up saw.
struct StartUp {
    bool revealed = false;
    bool allLoaded = false;
    std::string startButtonText;
    std::string coinsText;
};

class PackagesFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        ProcessState::ResetAll();
    }

    void TearDown() override {
        ProcessState::ResetAll();
        Preferences::Install(std::move(previousStore));
    }

    // The store of the data folder, opened afresh as a new launch opens it.
    void OpenStore() {
        SqlitePreferenceStore::OpenResult opened =
            SqlitePreferenceStore::Open(data.Path() / "store.sqlite");
        ASSERT_TRUE(opened.store.Ok()) << opened.store.Error();
        Preferences::Install(std::move(opened.store).Value());
    }

    // Every girl's package in the server folder; Mirel's carries her episode's clips and the
    // menu's background clips. The bytes are placeholders: the simulated player plays by the
    // manifest's facts.
    void ServePackages() {
        Result<EpisodeTables> mirel = EpisodeLoader::LoadEpisode("MirelEp1");
        ASSERT_TRUE(mirel.Ok()) << mirel.Error();
        std::vector<std::string> mirelClips = {"mirel_menu_0", "mirel_menu_1", "mirel_menu_2"};
        for (const auto* names : {&mirel.Value().videosPaths, &mirel.Value().loopVideosPaths}) {
            mirelClips.insert(mirelClips.end(), names->begin(), names->end());
        }
        for (const char* girl : girls) {
            std::vector<std::string> names =
                std::string(girl) == "Mirel"
                    ? mirelClips
                    : std::vector<std::string>{std::string(girl) + "_idle"};
            std::vector<PackageWriterClip> clips;
            for (const std::string& name : names) {
                const fs::path file = clipsFolder.Path() / (name + ".mp4");
                std::ofstream(file, std::ios::binary) << std::string(64, 'v');
                clips.push_back(PackageWriterClip{name, file, 300, 30.0, 10.0});
            }
            std::string lower(girl);
            lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
            fs::create_directories(served.Path() / girl);
            Result<PackageManifest> written =
                PackageWriter::Write(served.Path() / girl / lower, clips);
            ASSERT_TRUE(written) << written.Error();
        }
    }

    // One launch: a fresh engine builds the menu and runs it, in frames with a short real
    // pause (the packages arrive on a worker), until the menu is revealed and every girl's
    // package has loaded, or the bound runs out. onRevealed runs on the revealed menu.
    StartUp RunStartUp(const std::function<void(HeadlessRunner&)>& onRevealed = {}) {
        ProcessState::ResetAll();
        BundlesDownloadHandler::Install({&downloader, &opener, data.Path()});
        BundlesDownloadHandler::tuning = {2.0f, 1, 0.05f};
        BundlesDownloadHandler::SetContentServer("file://" + served.Path().string());
        StartUp seen;
        {
            Engine engine;
            HeadlessRunner runner(engine);
            engine.RegisterScene(0, [] { ASSERT_TRUE(MenuScene::Build()); });
            engine.LoadScene(0);
            const auto done = [] {
                UIMenuManager* menu = UIMenuManager::single.get();
                if (menu == nullptr || !menu->isStarted ||
                    menu->blackOverlapImage->gameObject()->activeSelf()) {
                    return false;
                }
                for (const char* girl : girls) {
                    auto found = BundlesDownloadHandler::caches.find(girl);
                    if (found == BundlesDownloadHandler::caches.end() || !found->second) {
                        return false;
                    }
                }
                return true;
            };
            for (int frame = 0; frame < 3000 && !done(); ++frame) {
                runner.RunFrame();
                std::this_thread::sleep_for(1ms);
            }
            UIMenuManager* menu = UIMenuManager::single.get();
            seen.revealed = menu != nullptr && menu->isStarted;
            seen.allLoaded = done();
            if (seen.revealed && onRevealed) onRevealed(runner);
            if (LocalizationManager* localization = LocalizationManager::single.get()) {
                if (Text* start = localization->Label("startButtonText")) {
                    seen.startButtonText = start->text;
                }
            }
            if (menu != nullptr && menu->coinsCountText)
                seen.coinsText = menu->coinsCountText->text;
        }
        ProcessState::ResetAll();
        return seen;
    }

    std::unique_ptr<PreferenceStore> previousStore;
    LogCapture log;
    CurlDownloader downloader;
    ZipContentPackageOpener opener;
    testing::TempFolder data{"velmora-packagesflow"};
    testing::TempFolder served{"velmora-packagesflow"};
    testing::TempFolder clipsFolder{"velmora-packagesflow"};
};

// Taps the settings button and then the language toggle of the revealed menu.
void SwitchLanguage(HeadlessRunner& runner) {
    UIMenuManager* menu = UIMenuManager::single.get();
    GameObject* canvas = GameObject::Find(MenuScene::canvasName);
    ASSERT_NE(canvas, nullptr);
    ScriptedInput input(runner);
    input.Tap(AutoPlayer::ScreenPointOf(*canvas->FindChild("MenuPanel/MenuButtons/Settings")));
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            return menu->settingsWindow->transform().localScale.x >= 1.0f &&
                   !menu->actionWindowsManager->isAnimatingWindow;
        },
        600));
    input.Tap(AutoPlayer::ScreenPointOf(*canvas->FindChild("SettingsWindow/LangToggle")));
    runner.RunFrames(2);
}

TEST_F(PackagesFlowTest, TheSecondLaunchFindsThePackagesOnDiskAndTheSavedStateCarriesOver) {
    ServePackages();
    const fs::path mirelPackage = data.Path() / "Mirel" / "mirel";

    // First launch: nothing on disk yet, so every package is fetched and kept.
    OpenStore();
    ASSERT_FALSE(fs::exists(mirelPackage));
    SaveManager::SetCoins(35);
    const StartUp first = RunStartUp(SwitchLanguage);
    ASSERT_TRUE(first.revealed);
    EXPECT_TRUE(first.allLoaded);
    EXPECT_EQ(first.coinsText, "35");
    ASSERT_TRUE(fs::exists(mirelPackage));
    for (const char* girl : girls) {
        std::string lower(girl);
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        EXPECT_TRUE(fs::exists(data.Path() / girl / lower)) << girl;
    }
    EXPECT_EQ(SaveManager::LoadLang(), Language::Russian);
    const auto mirelBytes = fs::file_size(mirelPackage);
    const auto mirelWritten = fs::last_write_time(mirelPackage);

    // Second launch: the store opened again from its file, the server gone. A fetch would
    // fail; the start-up completes from the data folder alone.
    Preferences::Install(std::make_unique<MemoryPreferenceStore>());
    OpenStore();
    fs::remove_all(served.Path());
    log.Clear();
    const StartUp second = RunStartUp();
    ASSERT_TRUE(second.revealed);
    EXPECT_TRUE(second.allLoaded);
    EXPECT_EQ(fs::file_size(mirelPackage), mirelBytes);
    EXPECT_EQ(fs::last_write_time(mirelPackage), mirelWritten);
    EXPECT_FALSE(log.Contains("Content package could not be downloaded"));
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    // What the first launch saved: the language it switched to, the balance.
    EXPECT_EQ(second.startButtonText, "Начать Игру");
    EXPECT_EQ(second.coinsText, "35");
    EXPECT_EQ(SaveManager::LoadLang(), Language::Russian);
}

}  // namespace
}  // namespace velmora
