// The package tasks against a real web server: nginx on 127.0.0.1 serving a package shaped
// like the demo ones (every clip the first episode names), downloaded with the desktop
// downloader and opened with the desktop opener, as the game does at start-up.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "content/EpisodeData.h"
#include "content/episodes/EpisodeLoader.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "content/packages/PackageLoadingScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/PackageWriter.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "tests/integration/NginxServer.h"
#include "tests/packages/TestFolder.h"
#include "tests/support/EngineFixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the start-up screen was told.
struct ScreenJournal {
    int barShown = 0;
    std::size_t progressCalls = 0;
    int completed = 0;
    std::vector<std::string> failures;
};

class NginxPackageTest : public testing::EngineTest {
protected:
    void SetUp() override {
        if (!NginxServer::Installed()) {
            GTEST_SKIP() << "nginx is not installed at " << NginxServer::Program
                         << " (scripts/setup.sh installs nginx-light); the tests against a "
                            "real web server are skipped";
        }
        MakeDemoStylePackage();
        const std::string why = server.Start();
        ASSERT_EQ(why, "") << "nginx could not be started";

        saved = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        EpisodeData::selectedData.reset();
        FreshStart();
        PackageLoadingScreen screen;
        screen.ShowBar = [this](bool visible) { journal.barShown += visible ? 1 : 0; };
        screen.SetProgress = [this](float) { ++journal.progressCalls; };
        screen.Complete = [this] { ++journal.completed; };
        screen.ShowFailure = [this](const std::string& girl, const std::string& message,
                                    std::function<void()>) {
            journal.failures.push_back(girl + ": " + message);
        };
        PackageLoadingScreen::Install(std::move(screen));
    }

    void TearDown() override {
        EngineTest::TearDown();  // stops the tasks, and with them their transfers
        server.Stop();
        PackageLoadingScreen::Install({});
        BundlesDownloadHandler::Clear();
        CachedVideos::Clear();
        EpisodeData::selectedData.reset();
        if (saved) Preferences::Install(std::move(saved));
    }

    // What a new start of the game knows: nothing but the files in its data folder.
    void FreshStart() {
        BundlesDownloadHandler::Clear();
        CachedVideos::Clear();
        downloader = std::make_unique<CurlDownloader>(Options());
        BundlesDownloadHandler::Install({downloader.get(), &opener, data.Path()});
        BundlesDownloadHandler::SetContentServer(server.Url());
    }

    static CurlDownloaderOptions Options() {
        CurlDownloaderOptions options;
        options.connectTimeout = 2s;
        options.stallTimeout = 2s;
        options.lowSpeedTime = 5s;
        return options;
    }

    // The first episode's clips, each with bytes of its own, packed by the package writer
    // into <served>/Mirel/mirel as the demo content maker lays it out.
    void MakeDemoStylePackage() {
        Result<EpisodeTables> tables = EpisodeLoader::LoadEpisode("MirelEp1");
        ASSERT_TRUE(tables) << tables.Error();
        episode = tables.Value();
        std::vector<std::string> names = episode.videosPaths;
        names.insert(names.end(), episode.loopVideosPaths.begin(), episode.loopVideosPaths.end());
        std::vector<PackageWriterClip> clips;
        unsigned seed = 1;
        for (const std::string& name : names) {
            const fs::path file = clipFolder.Path() / (name + ".mp4");
            WriteFile(file, PseudoRandomBytes(8000 + 97 * seed, seed));
            clips.push_back({name, file, 150, 30.0, 5.0});
            ++seed;
        }
        fs::create_directories(served.Path() / "Mirel");
        Result<PackageManifest> written = PackageWriter::Write(Served(), clips);
        ASSERT_TRUE(written) << written.Error();
        servedBytes = ReadFile(Served());
        ASSERT_FALSE(servedBytes.empty());
    }

    // The transfer runs in real time on a worker while the frames run on a simulated clock.
    bool RunPaced(const std::function<bool()>& condition, int maxFrames = 5000) {
        return EngineTest::RunPaced(condition, maxFrames, 30s);
    }

    Component* Card(const std::string& name = "card") {
        return GameObject::Create(name)->AddComponent<testing::Host>();
    }

    // Requests nginx answered for the package.
    int PackageRequests() const {
        int count = 0;
        for (const std::string& line : server.AccessLog()) {
            if (line.find("GET /Mirel/mirel ") != std::string::npos) ++count;
        }
        return count;
    }

    fs::path Served() const { return served.Path() / "Mirel" / "mirel"; }
    fs::path Stored() const { return data.Path() / "Mirel" / "mirel"; }

    // The bytes of a cached clip, as the players would read them.
    static std::string BytesOf(const VideoClipRef& clip) {
        return {reinterpret_cast<const char*>(clip->bytes().data()), clip->bytes().size()};
    }

    TestFolder served;
    TestFolder clipFolder;
    TestFolder data;
    NginxServer server{served.Path()};
    ZipContentPackageOpener opener;
    std::unique_ptr<CurlDownloader> downloader;
    std::unique_ptr<PreferenceStore> saved;
    EpisodeTables episode;
    std::string servedBytes;
    ScreenJournal journal;
};

TEST_F(NginxPackageTest, ADownloadIsStoredByteForByteAndItsClipsLoad) {
    BundlesDownloadHandler::LoadDataAsync(Card(), "Mirel", episode.bundleDownloadUrl);
    ASSERT_TRUE(RunPaced([&] { return journal.completed > 0 || !journal.failures.empty(); }));
    ASSERT_TRUE(journal.failures.empty()) << journal.failures[0];
    EXPECT_EQ(journal.completed, 1);

    const std::string stored = ReadFile(Stored());
    EXPECT_EQ(stored.size(), servedBytes.size());
    EXPECT_TRUE(stored == servedBytes) << "the stored package differs from the served one";
    EXPECT_FALSE(fs::exists(Stored().string() + ".part"));
    EXPECT_EQ(PackageRequests(), 1);
    ASSERT_EQ(server.AccessLog().size(), 1u);
    EXPECT_NE(server.AccessLog()[0].find("\" 200 " + std::to_string(servedBytes.size())),
              std::string::npos)
        << server.AccessLog()[0];

    // Every clip the episode names is served from the stored file, with its own bytes.
    unsigned seed = 1;
    for (const std::string& name : episode.videosPaths) {
        VideoClipRef clip = CachedVideos::GetClip("Mirel", name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(BytesOf(clip), PseudoRandomBytes(8000 + 97 * seed, seed)) << name;
        ++seed;
    }
    for (const std::string& name : episode.loopVideosPaths) {
        EXPECT_TRUE(CachedVideos::GetClip("Mirel", name)) << name;
    }
}

TEST_F(NginxPackageTest, TheSecondStartLoadsFromTheFileAndMakesNoRequest) {
    BundlesDownloadHandler::LoadDataAsync(Card(), "Mirel", episode.bundleDownloadUrl);
    ASSERT_TRUE(RunPaced([&] { return journal.completed == 1; }));
    ASSERT_EQ(PackageRequests(), 1);

    // A new start of the game with the same data folder.
    FreshStart();
    ASSERT_FALSE(CachedVideos::GirlHasVideos("Mirel"));
    BundlesDownloadHandler::LoadDataAsync(Card("card of the second start"), "Mirel",
                                          episode.bundleDownloadUrl);
    ASSERT_TRUE(RunPaced([&] { return journal.completed == 2 || !journal.failures.empty(); }));
    EXPECT_TRUE(journal.failures.empty());
    EXPECT_EQ(server.AccessLog().size(), 1u) << "the second start asked the server";
    EXPECT_EQ(journal.barShown, 2) << "each start loads its package once";
    VideoClipRef clip = CachedVideos::GetClip("Mirel", episode.videosPaths.front());
    ASSERT_TRUE(clip);
    EXPECT_EQ(BytesOf(clip), PseudoRandomBytes(8000 + 97, 1));
    EXPECT_TRUE(ReadFile(Stored()) == servedBytes);
}

TEST_F(NginxPackageTest, ASecondMenuStartInTheSameRunLoadsNothingAndStillCompletes) {
    // The menu as the game builds it: the first episode's card asks for its package.
    int menus = 0;
    engine.RegisterScene(0, [&] {
        ++menus;
        GameObject* card = GameObject::Create("Card");
        EpisodeData::CreateOn(card, "MirelEp1");
    });
    engine.LoadScene(0);
    ASSERT_TRUE(RunPaced([&] { return journal.completed == 1 || !journal.failures.empty(); }));
    ASSERT_TRUE(journal.failures.empty()) << journal.failures[0];
    const VideoClipRef first = CachedVideos::GetClip("Mirel", episode.videosPaths.front());
    ASSERT_TRUE(first);
    const std::size_t progressOfTheFirst = journal.progressCalls;
    ASSERT_EQ(PackageRequests(), 1);

    // Back to the menu in the same run: a fresh card asks again.
    engine.LoadScene(0);
    ASSERT_TRUE(RunPaced([&] { return journal.completed == 2; }, 600));
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(server.AccessLog().size(), 1u) << "the second menu start asked the server";
    EXPECT_EQ(journal.barShown, 1) << "nothing is loaded a second time";
    EXPECT_EQ(journal.progressCalls, progressOfTheFirst);
    EXPECT_EQ(CachedVideos::GetClip("Mirel", episode.videosPaths.front()), first)
        << "the same clips, not reloaded";

    // The chosen episode takes every clip from the cache.
    auto* card = GameObject::Find("Card");
    ASSERT_NE(card, nullptr);
    EpisodeData* data = card->GetComponent<EpisodeData>();
    ASSERT_NE(data, nullptr);
    data->ChoseData();
    ASSERT_EQ(data->videos.size(), episode.videosPaths.size());
    for (std::size_t i = 0; i < data->videos.size(); ++i) {
        EXPECT_TRUE(data->videos[i]) << episode.videosPaths[i];
    }
}

}  // namespace
}  // namespace velmora
