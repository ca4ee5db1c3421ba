// A game started past the menu (as `velmora --episode N --level N` does in a window) plays the
// episode's real clips: it waits for the package task of the chosen episode, on the desktop
// package services over a file:// content server; placeholders stand in only when the package
// cannot be had, and the game then still starts.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/EpisodeData.h"
#include "content/episodes/EpisodeLoader.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/PackageWriter.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "shell/SceneRegistry.h"
#include "support/TempFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ChosenGameWaitsForItsPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        ProcessState::ResetAll();
    }

    void TearDown() override {
        SceneRegistry::CancelPendingGame();
        ProcessState::ResetAll();
        Preferences::Install(std::move(previousStore));
    }

    // Mirel's package with every clip of her episode; the bytes are placeholders, enough to
    // tell a package clip (it has bytes) from a placeholder (it has none).
    void ServeMirel() {
        Result<EpisodeTables> mirel = EpisodeLoader::LoadEpisode("MirelEp1");
        ASSERT_TRUE(mirel.Ok()) << mirel.Error();
        std::vector<PackageWriterClip> clips;
        for (const auto* names : {&mirel.Value().videosPaths, &mirel.Value().loopVideosPaths}) {
            for (const std::string& name : *names) {
                const fs::path file = clipsFolder.Path() / (name + ".mp4");
                std::ofstream(file, std::ios::binary) << std::string(64, 'v');
                clips.push_back(PackageWriterClip{name, file, 300, 30.0, 10.0});
            }
        }
        fs::create_directories(served.Path() / "Mirel");
        Result<PackageManifest> written =
            PackageWriter::Write(served.Path() / "Mirel" / "mirel", clips);
        ASSERT_TRUE(written) << written.Error();
    }

    // Starts episode 1, level 1 past the menu as the window does and runs until the game scene
    // is loaded or the bound runs out; the opening clip the game was given, or null.
    VideoClipRef RunToTheGame() {
        BundlesDownloadHandler::Install({&downloader, &opener, data.Path()});
        BundlesDownloadHandler::tuning = {2.0f, 1, 0.05f};
        BundlesDownloadHandler::SetContentServer("file://" + served.Path().string());
        EXPECT_TRUE(SceneRegistry::PackageTasksRun());
        SceneRegistry::StartGame({"MirelEp1", 0, true, true});
        Engine engine;
        HeadlessRunner runner(engine);
        SceneRegistry::RegisterScenes(engine);
        engine.LoadScene(SceneRegistry::menuScene);
        const auto until = std::chrono::steady_clock::now() + 30s;
        for (int frame = 0; frame < 3000 && std::chrono::steady_clock::now() < until &&
                            engine.ActiveSceneIndex() != SceneRegistry::gameScene;
             ++frame) {
            runner.RunFrame();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(engine.ActiveSceneIndex(), SceneRegistry::gameScene);
        EpisodeData* chosen = EpisodeData::selectedData.get();
        if (chosen == nullptr || chosen->loopVideos.empty()) return nullptr;
        return chosen->loopVideos.front();
    }

    std::unique_ptr<PreferenceStore> previousStore;
    LogCapture log;
    CurlDownloader downloader;
    ZipContentPackageOpener opener;
    testing::TempFolder data{"velmora-chosengame"};
    testing::TempFolder served{"velmora-chosengame"};
    testing::TempFolder clipsFolder{"velmora-chosengame"};
};

TEST_F(ChosenGameWaitsForItsPackageTest, TheGamePlaysThePackagesClips) {
    ServeMirel();
    VideoClipRef opening = RunToTheGame();
    ASSERT_NE(opening, nullptr);
    EXPECT_TRUE(opening->HasBytes()) << "a placeholder stood in for the package's clip";
    EXPECT_TRUE(fs::exists(data.Path() / "Mirel" / "mirel"));
}

TEST_F(ChosenGameWaitsForItsPackageTest, WithoutThePackageThePlaceholdersStandIn) {
    // Nothing served: every fetch fails.
    VideoClipRef opening = RunToTheGame();
    ASSERT_NE(opening, nullptr);
    EXPECT_FALSE(opening->HasBytes());
    bool reported = false;
    for (const LogCapture::Line& line : log.Lines()) {
        reported =
            reported || line.text.starts_with("The episode's content package could not be had");
    }
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace velmora
