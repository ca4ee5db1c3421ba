// The game's process-wide state under the registry's resets: a full reset puts back everything
// the tests used to reset by hand (installed screens and services, requests, clips, messages,
// callouts, chosen episode and level, menu lists), and the end of an engine lets go of what its
// run left while keeping what the launcher set up for the whole process.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/localization/LocalizationManager.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "content/packages/PackageLoadingScreen.h"
#include "menu/LevelElement.h"
#include "menu/UIMenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/media/VideoClip.h"
#include "presentation/BlackScreen.h"
#include "presentation/GameVideoPlayer.h"
#include "shell/AdManager.h"
#include "shell/DebugLogger.h"
#include "shell/PlayerMessageWindow.h"
#include "shell/SceneManager.h"
#include "shell/SceneRegistry.h"

namespace velmora::testing {
namespace {

class ProcessResetTest : public ::testing::Test {
protected:
    void SetUp() override { ProcessState::ResetAll(); }
    void TearDown() override { ProcessState::ResetAll(); }

    // What the launcher sets up for the whole process.
    static void ConfigureProcess() {
        BundlesDownloadHandler::Install({nullptr, nullptr, "/tmp/velmora-packages"});
        BundlesDownloadHandler::SetContentServer("https://content.example");
        BundlesDownloadHandler::tuning = {1.0f, 1, 0.1f};
        BundlesDownloadHandler::caches["Mirel"] = true;
        CachedVideos::GiveClips(
            "Mirel",
            {VideoClip::Create({.name = "mirel_menu_0", .frameCount = 1, .frameRate = 30})});
        PackageLoadingScreen screen;
        screen.Complete = [] {};
        PackageLoadingScreen::Install(std::move(screen));
        PlayerMessageWindow::Show({PlayerMessage::SavesNotWritable, "", {}, {}, ""});
        SaveManager::configuredFrameRate = 30;
        AdManager::configuredGameID = "game-id";
        DeveloperTools::enabled = true;
    }

    static void ExpectProcessConfigured(bool configured) {
        EXPECT_EQ(!BundlesDownloadHandler::Installed().persistentDataPath.empty(), configured);
        EXPECT_EQ(!BundlesDownloadHandler::bucketName.empty(), configured);
        EXPECT_EQ(BundlesDownloadHandler::tuning.attempts, configured ? 1 : 3);
        EXPECT_EQ(!BundlesDownloadHandler::caches.empty(), configured);
        EXPECT_EQ(CachedVideos::GirlHasVideos("Mirel"), configured);
        EXPECT_EQ(bool(PackageLoadingScreen::Current().Complete), configured);
        EXPECT_EQ(PlayerMessageWindow::Waiting(), configured ? 1u : 0u);
        EXPECT_EQ(SaveManager::configuredFrameRate, configured ? 30 : 2000);
        EXPECT_EQ(AdManager::configuredGameID.empty(), !configured);
        EXPECT_EQ(DeveloperTools::enabled, configured);
    }

    // What a run leaves behind: callouts its components installed, the chosen episode, the
    // game's flags, a scene request, the menu's lists.
    static void LeaveRunState(GameObject* card) {
        SceneManager::onStep = [](std::string_view) {};
        LevelElement::callouts.ShowStartButton = [](bool) {};
        LocalizationManager::callouts.ChangeLang = [] {};
        EpisodeData::selectedData = card->AddComponent<EpisodeData>(EpisodeTables{});
        ASSERT_TRUE(EpisodeData::selectedData);
        BlackScreen::isShowed = true;
        GameVideoPlayer::isSkipFirst = true;
        SceneRegistry::StartGame({.signature = "MirelEp1"});
        UIMenuManager::imgList.emplace_back(nullptr);
    }

    static void ExpectRunLeft(bool left) {
        EXPECT_EQ(bool(SceneManager::onStep), left);
        EXPECT_EQ(bool(LevelElement::callouts.ShowStartButton), left);
        EXPECT_EQ(bool(LocalizationManager::callouts.ChangeLang), left);
        EXPECT_EQ(EpisodeData::selectedData.Unchecked() != nullptr, left);
        EXPECT_EQ(BlackScreen::isShowed, left);
        EXPECT_EQ(GameVideoPlayer::isSkipFirst, left);
        EXPECT_EQ(SceneRegistry::PendingGame().has_value(), left);
        EXPECT_EQ(UIMenuManager::imgList.empty(), !left);
    }
};

TEST_F(ProcessResetTest, AFullResetPutsTheGameBackAsAFreshProcessHasIt) {
    Engine engine;
    ConfigureProcess();
    LeaveRunState(GameObject::Create("Card"));
    ExpectProcessConfigured(true);
    ExpectRunLeft(true);

    ProcessState::ResetAll();
    ExpectProcessConfigured(false);
    ExpectRunLeft(false);
}

TEST_F(ProcessResetTest, AnEngineEndsItsRunAndKeepsWhatTheLauncherSetUp) {
    ConfigureProcess();
    {
        Engine engine;
        LeaveRunState(GameObject::Create("Card"));
        ExpectRunLeft(true);
    }
    ExpectRunLeft(false);
    ExpectProcessConfigured(true);
}

}  // namespace
}  // namespace velmora::testing
