#pragma once
// The start-up path a player goes through for the content packages, on the desktop services
// against a fault server on 127.0.0.1: the real loading screen as the menu builds it, the
// menu's episode cards (whose creation asks for their girl's package), the desktop downloader
// and package opener, a fresh data folder and an in-memory store.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "content/EpisodeData.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "content/packages/PackageLoadingScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/PlayerMessageWindow.h"
#include "shell/StartupLoadingScreen.h"
#include "tests/packages/PackageSamples.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FaultServer.h"

namespace velmora {

// The desktop downloader with its stall and low-speed limits cut from tens of seconds to well
// under one, so that the stalls and the trickle are given up quickly.
inline CurlDownloaderOptions QuickDownloaderOptions() {
    using namespace std::chrono_literals;
    CurlDownloaderOptions options;
    options.connectTimeout = 2s;
    options.stallTimeout = 300ms;
    options.lowSpeedLimit = 1000;
    options.lowSpeedTime = 1s;
    options.maxRedirects = 3;
    return options;
}

class StartUpPath : public testing::EngineTest {
protected:
    void SetUp() override {
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        ResetStatics();
        BundlesDownloadHandler::Install({&downloader, &opener, data.Path()});
        // The game's own attempt count; the pauses between attempts and the first-byte wait
        // are shortened. Five seconds of frame time before the fallback request: frames run
        // about a millisecond apart, so a loaded machine still sees its first byte in time.
        BundlesDownloadHandler::tuning = {5.0f, 3, 0.05f};
        BundlesDownloadHandler::SetContentServer(server.Url(""));
        canvas = GameObject::CreateWith<RectTransform>("Canvas");
        screen = StartupLoadingScreen::Create(canvas);
    }

    void TearDown() override {
        // A failure still on the screen when a case stops early would be shown by the next
        // case's screen; tapping it away here keeps the cases apart.
        if (StartupLoadingScreen* shown = StartupLoadingScreen::single.get()) {
            if (shown->failurePanel && shown->failurePanel->activeSelf()) {
                shown->retryButton->Click();
            }
        }
        EngineTest::TearDown();  // stops the package tasks, and with them their transfers
        ResetStatics();
        Preferences::Install(std::move(previousStore));
    }

    // A fresh process's state: no installed screen, services, requests, clips or messages.
    static void ResetStatics() { ProcessState::ResetAll(); }

    // An episode's card, as the menu makes it: its creation asks for the girl's package.
    void MakeCard(std::string_view signature = "MirelEp1") {
        GameObject* card = GameObject::CreateWith<RectTransform>(std::string(signature), canvas);
        ASSERT_NE(EpisodeData::CreateOn(card, signature), nullptr) << signature;
    }

    // Every wait of the matrix is bounded at 20,000 frames and 20 s of real time.
    bool RunPaced(const std::function<bool()>& condition, int maxFrames = 20000) {
        return EngineTest::RunPaced(condition, maxFrames, std::chrono::seconds(20));
    }

    bool FailureShown() const { return screen->failurePanel && screen->failurePanel->activeSelf(); }
    std::string FailureText() const {
        return screen->failureText ? screen->failureText->text : std::string();
    }
    // The player taps Retry on the failure card.
    bool TapRetry() { return screen->retryButton && screen->retryButton->Click(); }

    static bool Loaded(const std::string& girl) {
        auto found = BundlesDownloadHandler::caches.find(girl);
        return found != BundlesDownloadHandler::caches.end() && found->second;
    }

    // <data folder>/<girl>/<girl in lower case>, and the files a download and a move aside
    // leave beside it.
    std::filesystem::path File(std::string_view girl = "Mirel") const {
        return BundlesDownloadHandler::PackageFile(girl);
    }
    std::filesystem::path Part(std::string_view girl = "Mirel") const {
        return File(girl).string() + ".part";
    }
    std::filesystem::path Aside(std::string_view girl = "Mirel") const {
        return File(girl).string() + ".bad";
    }

    std::unique_ptr<PreferenceStore> previousStore;
    PackageSamples samples;
    const std::string package = samples.Good();
    FaultServer server{package};
    CurlDownloader downloader{QuickDownloaderOptions()};
    ZipContentPackageOpener opener;
    TestFolder data;
    GameObject* canvas = nullptr;
    StartupLoadingScreen* screen = nullptr;
};

}  // namespace velmora
