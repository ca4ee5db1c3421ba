// The whole flow headless twice in one data folder, with real content packages fetched over
// HTTP from a server on 127.0.0.1 that counts what it is asked for: the first run downloads
// every girl's package and plays from its clips; the second, a new launch on the same folder,
// finds them on disk, asks the server for nothing, and carries on from what the first saved
// (coins, levels, photos, statistic rows, language, music).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayRuns.h"
#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/StatisticManager.h"
#include "content/episodes/EpisodeLoader.h"
#include "content/episodes/LevelKey.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "content/packages/PackageLoadingScreen.h"
#include "menu/LevelElement.h"
#include "menu/UIMenuManager.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Time.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/PackageWriter.h"
#include "platform/desktop/SqlitePreferenceStore.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "shell/SceneData.h"
#include "shell/SceneRegistry.h"
#include "tests/packages/TestFolder.h"
#include "tests/scenario/PackageServer.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr const char* firstEpisode = "MirelEp1";

// What the store holds of a player's progress.
struct SavedState {
    int coins = 0;
    std::vector<int> levels;
    std::string photos;
    std::size_t statisticRows = 0;
    Language language = Language::English;
    bool music = true;

    bool operator==(const SavedState&) const = default;
};

SavedState ReadSaved() {
    SavedState saved;
    saved.coins = SaveManager::GetCoins();
    for (int level = 0; level < 11; ++level) {
        saved.levels.push_back(SaveManager::GetLevelValid(LevelKey::Make(firstEpisode, level)));
    }
    saved.photos = SaveManager::GetPhotosValid(SaveManager::PhotosKey(firstEpisode));
    saved.statisticRows =
        StatisticManager::ParseRows(Preferences::GetString(SaveManager::statisticKey)).rows.size();
    saved.language = SaveManager::LoadLang();
    saved.music = SaveManager::LoadMusic();
    return saved;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The bytes a clip is packed with: placeholders (the simulated player plays by the manifest's
// facts), different for every clip so that a clip read back can be told apart.
std::string ClipBytes(const std::string& name) {
    std::string bytes;
    while (bytes.size() < 200) bytes += "clip " + name + ";";
    return bytes;
}

class PackagesTwoRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        previousTuning = BundlesDownloadHandler::tuning;
        // The transfers run in real time on a worker, the flow on the simulated clock: a
        // generous first-byte wait keeps a busy machine from starting fallback requests.
        BundlesDownloadHandler::tuning = {30.0f, 3, 0.05f};
        ProcessState::ResetAll();
    }

    void TearDown() override {
        ProcessState::ResetAll();
        BundlesDownloadHandler::tuning = previousTuning;
        Preferences::Install(std::move(previousStore));
    }

    // What a new launch starts without: the run's packages and clips, the scenes' leftovers.
    // Every girl's package in the served folder, at the episode's download path, with the
    // clips her episode names and their lengths as the scene data gives them; the first girl's
    // also holds the menu's background clips.
    void MakePackages() {
        GameSceneData::Result scene = GameSceneData::Load();
        ASSERT_TRUE(scene.Ok()) << scene.Error();
        for (std::size_t i = 0; i < SceneRegistry::EpisodeSignatures().size(); ++i) {
            Result<EpisodeTables> tables =
                EpisodeLoader::LoadEpisode(SceneRegistry::EpisodeSignatures()[i]);
            ASSERT_TRUE(tables.Ok()) << tables.Error();
            std::vector<VideoClip::Facts> facts;
            for (const VideoClipRef& clip :
                 SceneRegistry::PlaceholderClips(tables.Value(), scene.Value())) {
                ASSERT_NE(clip, nullptr);
                facts.push_back(
                    {clip->name(), clip->frameCount(), clip->frameRate(), clip->duration()});
            }
            if (i == 0) {
                for (const std::string& name : SceneRegistry::MenuBackgroundClips()) {
                    const double fps = scene.Value().clipFrameRate;
                    const double seconds = scene.Value().loopSeconds;
                    facts.push_back({name, static_cast<std::int64_t>(seconds * fps), fps, seconds});
                }
            }
            const fs::path clipsFolder = clipFiles / tables.Value().girlName;
            fs::create_directories(clipsFolder);
            std::vector<PackageWriterClip> clips;
            for (const VideoClip::Facts& clip : facts) {
                const fs::path file = clipsFolder / (clip.name + ".mp4");
                WriteFile(file, ClipBytes(clip.name));
                clips.push_back({clip.name, file, clip.frameCount, clip.frameRate, clip.duration});
            }
            std::string path = tables.Value().bundleDownloadUrl;
            if (path.starts_with('/')) path.erase(0, 1);
            packagePaths.push_back("/" + path);
            fs::create_directories((served.Path() / path).parent_path());
            Result<PackageManifest> written = PackageWriter::Write(served.Path() / path, clips);
            ASSERT_TRUE(written) << written.Error();
            girls.push_back(tables.Value().girlName);
        }
    }

    void OpenStore() {
        SqlitePreferenceStore::OpenResult opened =
            SqlitePreferenceStore::Open(data.Path() / "store.sqlite");
        ASSERT_TRUE(opened.store.Ok()) << opened.store.Error();
        Preferences::Install(std::move(opened.store).Value());
    }

    struct Flow {
        int status = -1;
        std::string transcript;
        std::vector<std::string> lines;
        MenuFlowResult result;
    };

    // One launch on the data folder: the store opened from its file, the desktop package
    // services on the folder and the server, and the whole flow through the real menu.
    Flow Launch(AutoplayRun run, const std::string& contentServer) {
        ProcessState::ResetAll();
        Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        OpenStore();
        BundlesDownloadHandler::Install({&downloader, &opener, data.Path()});
        BundlesDownloadHandler::SetContentServer(contentServer);
        run.fromMenu = true;
        run.placeholderClips = false;
        run.maxFrames = 60'000;
        Flow flow;
        run.flowOut = &flow.result;
        std::ostringstream out;
        flow.status = RunAutoplay(run, out);
        flow.transcript = out.str();
        std::istringstream lines(flow.transcript);
        for (std::string line; std::getline(lines, line);) flow.lines.push_back(line);
        return flow;
    }

    // Whether the first girl's clip in this run's cache came from her package.
    static bool PlaysFromPackage(const std::string& girl, const std::string& clip) {
        VideoClipRef cached = CachedVideos::GetClip(girl, clip);
        if (cached == nullptr || !cached->HasBytes()) return false;
        const auto bytes = cached->bytes();
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()) ==
               ClipBytes(clip);
    }

    std::unique_ptr<PreferenceStore> previousStore;
    PackageTuning previousTuning;
    LogCapture log;
    CurlDownloader downloader;
    ZipContentPackageOpener opener;
    TestFolder data;
    TestFolder served;
    TestFolder clipFiles;
    std::vector<std::string> girls;
    std::vector<std::string> packagePaths;
};

TEST_F(PackagesTwoRunsTest, TheSecondRunFindsThePackagesOnDiskAndCarriesTheSavedStateOver) {
    MakePackages();
    ASSERT_EQ(girls.size(), 3u);
    PackageServer server(served.Path());
    ASSERT_FALSE(server.Url().empty()) << "the server could not listen";

    // First run: an empty data folder, so every card's package is fetched once and kept.
    AutoplayRun first;
    first.seed = 21;
    first.games = 3;
    first.switchLanguage = true;
    first.switchMusic = true;
    const Flow one = Launch(first, server.Url());
    ASSERT_EQ(one.status, 0) << one.transcript;
    std::map<std::string, int> expectedRequests;
    for (const std::string& path : packagePaths) expectedRequests[path] = 1;
    EXPECT_EQ(server.RequestsByPath(), expectedRequests);
    EXPECT_TRUE(PlaysFromPackage("Mirel", "mirel_opening"));
    EXPECT_TRUE(Has(one.lines, "settings: language Russian")) << one.transcript;
    EXPECT_TRUE(Has(one.lines, "settings: music off")) << one.transcript;
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> stored;
    for (const std::string& girl : girls) {
        const fs::path file = BundlesDownloadHandler::PackageFile(girl);
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_EQ(ReadFile(file), ReadFile(served.Path() / file.lexically_relative(data.Path())))
            << girl;
        stored[girl] = {fs::file_size(file), fs::last_write_time(file)};
    }
    const SavedState afterOne = ReadSaved();
    EXPECT_EQ(afterOne.statisticRows, one.result.games.size());
    EXPECT_EQ(afterOne.language, Language::Russian);
    EXPECT_FALSE(afterOne.music);

    // Second run: a new launch on the same folder. It starts at the highest level the first
    // run opened (only a carried-over level lets it choose that one) and toggles the saved
    // language and music back, which says what it started with.
    int highestOpen = 1;
    for (int level = 1; level <= 10; ++level) {
        if (afterOne.levels[static_cast<std::size_t>(level - 1)] >= 0) highestOpen = level;
    }
    ASSERT_GT(highestOpen, 1) << "the first run opened no level: " << one.transcript;
    log.Clear();
    const int requestsBefore = server.Requests();
    AutoplayRun second = first;
    second.seed = 22;
    second.games = 1;
    second.level = highestOpen;
    const Flow two = Launch(second, server.Url());
    ASSERT_EQ(two.status, 0) << two.transcript;
    EXPECT_EQ(server.Requests(), requestsBefore) << "the second run downloaded";
    EXPECT_TRUE(PlaysFromPackage("Mirel", "mirel_opening"));
    for (const std::string& girl : girls) {
        const fs::path file = BundlesDownloadHandler::PackageFile(girl);
        EXPECT_EQ(fs::file_size(file), stored[girl].first) << girl;
        EXPECT_EQ(fs::last_write_time(file), stored[girl].second) << girl;
    }
    EXPECT_FALSE(log.Contains("Content package could not be downloaded"));
    EXPECT_TRUE(Has(two.lines, "settings: language English")) << two.transcript;
    EXPECT_TRUE(Has(two.lines, "settings: music on")) << two.transcript;
    EXPECT_TRUE(Has(two.lines, "level " + std::to_string(highestOpen) + " chosen"));
    // The album of the second run shows the first run's photos and counts none of them won.
    for (int photo : one.result.photosUnlocked) {
        EXPECT_NE(
            std::find(two.result.photosUnlocked.begin(), two.result.photosUnlocked.end(), photo),
            two.result.photosUnlocked.end())
            << photo;
        EXPECT_EQ(std::find(two.result.photosWon.begin(), two.result.photosWon.end(), photo),
                  two.result.photosWon.end())
            << photo;
    }
    const SavedState afterTwo = ReadSaved();
    EXPECT_EQ(afterTwo.statisticRows, afterOne.statisticRows + two.result.games.size());
    EXPECT_GE(afterTwo.coins, afterOne.coins);
    for (std::size_t level = 0; level < afterOne.levels.size(); ++level) {
        EXPECT_GE(afterTwo.levels[level], afterOne.levels[level]) << level;
    }
    EXPECT_EQ(afterTwo.language, Language::English);
    EXPECT_TRUE(afterTwo.music);
}

// A package already on disk is not fetched again; one that has gone from the data folder is
// fetched alone, and the others stay as they were.
TEST_F(PackagesTwoRunsTest, OnlyAPackageMissingFromTheDataFolderIsFetchedAgain) {
    MakePackages();
    ASSERT_EQ(girls.size(), 3u);
    PackageServer server(served.Path());
    ASSERT_FALSE(server.Url().empty());
    AutoplayRun run;
    run.seed = 5;
    run.games = 1;
    ASSERT_EQ(Launch(run, server.Url()).status, 0);
    ASSERT_EQ(server.Requests(), 3);

    const fs::path removed = BundlesDownloadHandler::PackageFile(girls[1]);
    ASSERT_TRUE(fs::remove(removed));
    const fs::path kept = BundlesDownloadHandler::PackageFile(girls[0]);
    const std::string keptBytes = ReadFile(kept);
    const Flow again = Launch(run, server.Url());
    ASSERT_EQ(again.status, 0) << again.transcript;
    EXPECT_EQ(server.Requests(), 4);
    EXPECT_EQ(server.RequestsByPath()[packagePaths[1]], 2);
    EXPECT_TRUE(fs::is_regular_file(removed));
    EXPECT_EQ(ReadFile(kept), keptBytes);
    EXPECT_TRUE(PlaysFromPackage("Mirel", "mirel_opening"));
}

}  // namespace
}  // namespace velmora
