// The whole flow headless, through the real menu: the bot reveals the menu, chooses a card and
// a level, steps through the guide, plays, takes the final window's choice, plays on, goes back
// to the menu and opens the album. Which games are won depends on the draws, so the checks are
// the rules a flow must keep whatever the seed gives: every result leads where the final
// window's choice says, the album shows what is saved, and what one run saves the next finds.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayRuns.h"
#include "content/SaveManager.h"
#include "content/StatisticManager.h"
#include "content/episodes/EpisodeLoader.h"
#include "content/episodes/LevelKey.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "menu/LevelElement.h"
#include "menu/UIMenuManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/SqlitePreferenceStore.h"
#include "platform/desktop/ZipContentPackageOpener.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "shell/SceneRegistry.h"
#include "support/TempFolder.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* firstEpisode = "MirelEp1";

class MenuFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        CachedVideos::Clear();
        BundlesDownloadHandler::Clear();
    }
    void TearDown() override {
        CachedVideos::Clear();
        BundlesDownloadHandler::Clear();
        LevelElement::currLevel.reset();
        UIMenuManager::imgList.clear();
        UIMenuManager::textList.clear();
        Time::SetTimeScale(1);
        Preferences::Install(std::move(previousStore));
    }

    struct Flow {
        int status = -1;
        std::string transcript;
        std::vector<std::string> lines;
        MenuFlowResult result;
    };

    // A flow of a few games takes well under 60,000 frames a game.
    static constexpr std::int64_t frameLimit = 60'000;

    static Flow Run(AutoplayRun run) {
        run.fromMenu = true;
        run.maxFrames = frameLimit;
        Flow flow;
        run.flowOut = &flow.result;
        std::ostringstream out;
        flow.status = RunAutoplay(run, out);
        flow.transcript = out.str();
        std::istringstream lines(flow.transcript);
        for (std::string line; std::getline(lines, line);) flow.lines.push_back(line);
        return flow;
    }

    std::unique_ptr<PreferenceStore> previousStore;
    LogCapture log;
};

// The step lines of a JSON transcript, in order.
std::vector<std::string> Steps(const std::vector<std::string>& lines) {
    std::vector<std::string> steps;
    for (const std::string& line : lines) {
        const json parsed = json::parse(line);
        if (parsed.contains("step")) steps.push_back(parsed["step"].get<std::string>());
    }
    return steps;
}

// The photos (1-based) the saved record of an episode has unlocked.
std::vector<int> SavedUnlocked(const std::string& signature) {
    const std::string record = SaveManager::GetPhotosValid(SaveManager::PhotosKey(signature));
    std::vector<int> unlocked;
    std::istringstream flags(record.substr(record.find(':') + 1));
    int photo = 0;
    for (std::string flag; std::getline(flags, flag, '|');) {
        ++photo;
        if (flag == "1") unlocked.push_back(photo);
    }
    return unlocked;
}

// The album photo (1-based) a won level (1-based) unlocks, from the episode's table; 0 none.
int PhotoOfLevel(const std::string& signature, int level) {
    auto tables = EpisodeLoader::LoadEpisode(signature);
    EXPECT_TRUE(tables.Ok());
    if (!tables.Ok()) return 0;
    for (const std::string& entry : tables.Value().photosAchives) {
        const auto slash = entry.find('/');
        if (std::stoi(entry.substr(0, slash)) == level)
            return std::stoi(entry.substr(slash + 1)) + 1;
    }
    return 0;
}

std::vector<int> LevelStates(const std::string& signature) {
    std::vector<int> states;
    for (int level = 0; level < 11; ++level) {
        states.push_back(SaveManager::GetLevelValid(LevelKey::Make(signature, level)));
    }
    return states;
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST_F(MenuFlowTest, TheFirstCardAndLevelOneLeadThroughTheGameBackToTheAlbumWithThePhotoWon) {
    // The first seed whose level 1 is won; a handful of seeds always holds one.
    const int photo = PhotoOfLevel(firstEpisode, 1);
    ASSERT_GT(photo, 0);
    Flow won;
    for (std::uint64_t seed = 1; seed <= 12 && won.result.games.empty(); ++seed) {
        Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        AutoplayRun run;
        run.seed = seed;
        run.games = 1;
        run.json = true;
        Flow flow = Run(run);
        ASSERT_EQ(flow.status, 0) << flow.transcript;
        ASSERT_EQ(flow.result.games.size(), 1u);
        if (flow.result.games[0].result == GameResultType::Win) won = flow;
    }
    ASSERT_FALSE(won.result.games.empty()) << "no seed won level 1";

    const std::vector<std::string> steps = Steps(won.lines);
    const std::vector<std::string> expected = {
        "menu revealed",    "episode selection opened",
        "episode 1 chosen", "level 1 chosen",
        "guide done",       "back to menu",
        "menu revealed",    "album: photo " + std::to_string(photo) + " unlocked"};
    ASSERT_GE(steps.size(), expected.size()) << won.transcript;
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(steps[i], expected[i]) << i;
    // The moves and the result sit between the guide and the way back.
    std::size_t guide = 0, back = 0, result = 0, moves = 0;
    for (std::size_t i = 0; i < won.lines.size(); ++i) {
        const json line = json::parse(won.lines[i]);
        if (line.value("step", "") == "guide done") guide = i;
        if (line.value("step", "") == "back to menu") back = i;
        if (line.contains("result")) result = i;
        if (line.contains("move")) {
            ++moves;
            EXPECT_GT(i, guide);
        }
    }
    EXPECT_GT(moves, 0u);
    EXPECT_EQ(moves, static_cast<std::size_t>(won.result.games[0].moves));
    EXPECT_LT(guide, result);
    EXPECT_LT(result, back);
    EXPECT_EQ(json::parse(won.lines[result])["level"], 1);

    // The album shows exactly what is saved, the photo won among it.
    EXPECT_TRUE(won.result.albumShown);
    EXPECT_EQ(won.result.photosUnlocked, SavedUnlocked(firstEpisode));
    EXPECT_TRUE(Contains(won.result.photosWon, photo));
    EXPECT_EQ(LevelStates(firstEpisode)[0], 1);
    EXPECT_EQ(LevelStates(firstEpisode)[1], 0);
}

struct ChoiceCase {
    std::uint64_t seed;
    int episode;
    int games;
    bool watchAd;
};

class FinalChoices : public MenuFlowTest, public ::testing::WithParamInterface<ChoiceCase> {};

// After a win the offer and then the next level; after a defeat the same level again; after
// the last game (or the hardest level won) the way back to the menu.
TEST_P(FinalChoices, LeadWhereTheResultSays) {
    const ChoiceCase c = GetParam();
    AutoplayRun run;
    run.seed = c.seed;
    run.episode = c.episode;
    run.games = c.games;
    run.watchAd = c.watchAd;
    run.json = true;
    const Flow flow = Run(run);
    ASSERT_EQ(flow.status, 0) << flow.transcript;

    std::vector<json> lines;
    for (const std::string& line : flow.lines) lines.push_back(json::parse(line));
    int games = 0;
    int expectedLevel = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains("result")) continue;
        ++games;
        const std::string type = lines[i]["result"];
        EXPECT_EQ(lines[i]["level"], expectedLevel) << flow.transcript;
        EXPECT_EQ(lines[i]["episode"], c.episode);
        std::vector<std::string> after;
        for (std::size_t j = i + 1; j < lines.size() && lines[j].contains("step"); ++j) {
            after.push_back(lines[j]["step"]);
        }
        ASSERT_FALSE(after.empty()) << flow.transcript;
        if (games == c.games || type == "WinHard") {
            EXPECT_EQ(after[0], "back to menu") << flow.transcript;
            break;
        }
        if (type == "Win") {
            ASSERT_GE(after.size(), 3u) << flow.transcript;
            EXPECT_EQ(after[0], "advertisement offered");
            // The offer's accept button brings no advertisement here; the bot then declines.
            if (c.watchAd && after[1] != "advertisement watched") {
                EXPECT_EQ(after[1], "advertisement not shown");
                EXPECT_EQ(after[2], "advertisement declined");
            } else if (!c.watchAd) {
                EXPECT_EQ(after[1], "advertisement declined");
            }
            EXPECT_EQ(after.back(), "next level");
            ++expectedLevel;
        } else {
            EXPECT_EQ(after[0], "retry") << flow.transcript;
        }
    }
    EXPECT_EQ(games, static_cast<int>(flow.result.games.size()));
    EXPECT_GE(games, 1);
    // Every level the flow won is saved won, and the one after it open.
    const std::string signature = SceneRegistry::SignatureOf(c.episode);
    const std::vector<int> states = LevelStates(signature);
    for (const AutoplayResult& game : flow.result.games) {
        if (game.result == GameResultType::Win) {
            EXPECT_EQ(states[static_cast<std::size_t>(game.level - 1)], 1);
            EXPECT_GE(states[static_cast<std::size_t>(game.level)], 0);
        }
    }
    // Only the first card has an album.
    EXPECT_EQ(flow.result.albumShown, c.episode == 1);
    if (c.episode == 1) {
        EXPECT_EQ(flow.result.photosUnlocked, SavedUnlocked(signature));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FinalChoices,
                         ::testing::Values(ChoiceCase{1, 1, 3, false}, ChoiceCase{2, 1, 4, false},
                                           ChoiceCase{3, 1, 3, true}, ChoiceCase{4, 1, 5, true},
                                           ChoiceCase{5, 1, 2, false}, ChoiceCase{6, 1, 1, false},
                                           // Far enough up the levels for defeats and retries.
                                           ChoiceCase{7, 1, 12, false}, ChoiceCase{8, 1, 12, true}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) {
                             const ChoiceCase& c = info.param;
                             return "Seed" + std::to_string(c.seed) + "Games" +
                                    std::to_string(c.games) +
                                    (c.watchAd ? "WatchingAds" : "DecliningAds");
                         });

TEST_F(MenuFlowTest, TheSameSeedGivesTheSameTranscript) {
    AutoplayRun run;
    run.seed = 11;
    run.games = 3;
    run.switchLanguage = true;
    const Flow first = Run(run);
    Preferences::Install(std::make_unique<MemoryPreferenceStore>());
    CachedVideos::Clear();
    const Flow second = Run(run);
    ASSERT_EQ(first.status, 0) << first.transcript;
    EXPECT_EQ(first.transcript, second.transcript);

    Preferences::Install(std::make_unique<MemoryPreferenceStore>());
    run.seed = 12;
    const Flow other = Run(run);
    EXPECT_NE(first.transcript, other.transcript);
}

// With games in all, the bot goes back to the main menu after each visit's album and starts
// the next visit at an open level it draws, until that many games have been played: every
// visit chooses a level the saved state has open and starts its games there.
TEST_F(MenuFlowTest, VisitAfterVisitThroughTheMenuUntilTheGamesInAll) {
    AutoplayRun run;
    run.seed = 41;
    run.games = 2;
    run.totalGames = 9;
    run.json = true;
    const Flow flow = Run(run);
    ASSERT_EQ(flow.status, 0) << flow.transcript;
    EXPECT_EQ(flow.result.games.size(), 9u);

    struct Visit {
        int level = 0;
        std::vector<int> played;  // the levels of its results
        std::vector<std::string> steps;
    };
    std::vector<Visit> visits(1);
    for (const std::string& text : flow.lines) {
        const json line = json::parse(text);
        if (line.contains("result")) {
            ASSERT_FALSE(line["result"].is_null()) << text;
            visits.back().played.push_back(line["level"].get<int>());
            continue;
        }
        if (!line.contains("step")) continue;
        const std::string step = line["step"];
        if (step == "main menu") visits.emplace_back();
        visits.back().steps.push_back(step);
        if (step.rfind("level ", 0) == 0) visits.back().level = std::stoi(step.substr(6));
    }
    EXPECT_EQ(static_cast<int>(visits.size()), flow.result.visits);
    ASSERT_GE(visits.size(), 3u) << flow.transcript;
    std::size_t games = 0;
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const Visit& visit = visits[i];
        ASSERT_FALSE(visit.played.empty()) << "visit " << i << ": " << flow.transcript;
        EXPECT_EQ(visit.played.front(), visit.level) << "visit " << i;
        games += visit.played.size();
        // A later visit begins in the main menu and ends, as the first, with the album.
        const std::vector<std::string> opening = {"main menu", "episode selection opened",
                                                  "episode 1 chosen"};
        if (i > 0) {
            ASSERT_GE(visit.steps.size(), opening.size());
            EXPECT_TRUE(std::equal(opening.begin(), opening.end(), visit.steps.begin()))
                << "visit " << i << ": " << flow.transcript;
        }
        EXPECT_TRUE(std::find(visit.steps.begin(), visit.steps.end(), "back to menu") !=
                    visit.steps.end())
            << "visit " << i;
        EXPECT_EQ(visit.steps.back().rfind("album: ", 0), 0u) << "visit " << i;
    }
    EXPECT_EQ(games, 9u);
    // Every level played is open in the saved state at the end.
    const std::vector<int> states = LevelStates(firstEpisode);
    for (const Visit& visit : visits) {
        for (int level : visit.played) {
            EXPECT_GE(states[static_cast<std::size_t>(level - 1)], 0) << level;
        }
    }

    // The draws come from the seed.
    Preferences::Install(std::make_unique<MemoryPreferenceStore>());
    CachedVideos::Clear();
    EXPECT_EQ(Run(run).transcript, flow.transcript);
}

struct StopCase {
    int episode;
    int level;
    int status;
    const char* line;  // the transcript's last line
};

class FlowStops : public MenuFlowTest, public ::testing::WithParamInterface<StopCase> {};

// On a first start only episode 1, level 1 is open: anything else stops the flow with a reason.
TEST_P(FlowStops, WithTheReason) {
    const StopCase c = GetParam();
    AutoplayRun run;
    run.episode = c.episode;
    run.level = c.level;
    const Flow flow = Run(run);
    EXPECT_EQ(flow.status, c.status);
    ASSERT_FALSE(flow.lines.empty());
    EXPECT_EQ(flow.lines.back(), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    FirstStart, FlowStops,
    ::testing::Values(StopCase{1, 3, 1, "stopped: level 3 is locked"},
                      StopCase{2, 1, 1,
                               "stopped: episode 2 did not open its levels (is it locked?)"},
                      StopCase{1, 11, 2, "velmora: from the menu --level must be within 1 and 10"},
                      StopCase{4, 1, 2, "velmora: --episode must be 1, 2 or 3"}),
    [](const ::testing::TestParamInfo<StopCase>& info) {
        return "Episode" + std::to_string(info.param.episode) + "Level" +
               std::to_string(info.param.level);
    });

// A fresh folder under the system's temporary folder, removed with its contents.
// With the package services of a player's run installed, the menu's package tasks find the
// placeholder girls loaded: nothing is fetched or written, the first girl's task ends the
// start-up, and the flow is the one of a run without services.
TEST_F(MenuFlowTest, WithPackageServicesNothingIsFetchedAndTheFlowIsTheSame) {
    AutoplayRun run;
    run.seed = 31;
    run.games = 2;
    const Flow plain = Run(run);
    ASSERT_EQ(plain.status, 0) << plain.transcript;

    Preferences::Install(std::make_unique<MemoryPreferenceStore>());
    CachedVideos::Clear();
    BundlesDownloadHandler::Clear();
    testing::TempFolder data{"velmora-flow"};
    testing::TempFolder server{
        "velmora-flow"};  // empty: a fetch would fail and show the failure message
    CurlDownloader downloader;
    ZipContentPackageOpener opener;
    BundlesDownloadHandler::Install({&downloader, &opener, data.Path()});
    BundlesDownloadHandler::SetContentServer("file://" + server.Path().string());
    const Flow served = Run(run);
    EXPECT_EQ(served.status, 0) << served.transcript;
    EXPECT_EQ(served.transcript, plain.transcript);
    for (const char* girl : {"Mirel", "Zanne", "Sorel"}) {
        EXPECT_FALSE(fs::exists(BundlesDownloadHandler::PackageFile(girl))) << girl;
    }
    EXPECT_FALSE(log.Contains("Content package could not be downloaded"));
}

// What the store holds of a player's progress.
struct SavedState {
    int coins = 0;
    std::vector<int> levels;
    std::vector<int> photos;
    std::size_t statisticRows = 0;
    Language language = Language::English;
    bool music = true;
};

SavedState ReadSaved() {
    SavedState saved;
    saved.coins = SaveManager::GetCoins();
    saved.levels = LevelStates(firstEpisode);
    saved.photos = SavedUnlocked(firstEpisode);
    saved.statisticRows =
        StatisticManager::ParseRows(Preferences::GetString(SaveManager::statisticKey)).rows.size();
    saved.language = SaveManager::LoadLang();
    saved.music = SaveManager::LoadMusic();
    return saved;
}

// Two whole flows in one data folder, each with the store opened afresh as a new start would:
// the second finds what the first saved, in the store and on its screens.
TEST_F(MenuFlowTest, TwoRunsInOneDataFolderCarryTheSavedStateOver) {
    testing::TempFolder data{"velmora-flow"};
    const fs::path file = data.Path() / "preferences.sqlite";
    auto open = [&file] {
        SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(file);
        EXPECT_TRUE(opened.store.Ok()) << opened.store.Error();
        Preferences::Install(std::move(opened.store).Value());
    };

    open();
    AutoplayRun first;
    first.seed = 21;
    first.games = 3;
    first.switchLanguage = true;
    first.switchMusic = true;
    const Flow one = Run(first);
    ASSERT_EQ(one.status, 0) << one.transcript;
    const std::vector<std::string>& oneSteps = one.lines;
    EXPECT_NE(std::find(oneSteps.begin(), oneSteps.end(), "settings: language Russian"),
              oneSteps.end());
    EXPECT_NE(std::find(oneSteps.begin(), oneSteps.end(), "settings: music off"), oneSteps.end());
    const SavedState afterOne = ReadSaved();
    EXPECT_EQ(afterOne.statisticRows, one.result.games.size());
    EXPECT_EQ(afterOne.language, Language::Russian);
    EXPECT_FALSE(afterOne.music);

    // A new start: the store closed and opened again from its file.
    Preferences::Install(std::make_unique<MemoryPreferenceStore>());
    open();
    const SavedState reopened = ReadSaved();
    EXPECT_EQ(reopened.coins, afterOne.coins);
    EXPECT_EQ(reopened.levels, afterOne.levels);
    EXPECT_EQ(reopened.photos, afterOne.photos);
    EXPECT_EQ(reopened.statisticRows, afterOne.statisticRows);

    // The second run starts at the highest level the first one opened, which only a carried
    // over level lets it choose, and toggles the saved language and music back.
    int highestOpen = 1;
    for (int level = 1; level <= 10; ++level) {
        if (afterOne.levels[static_cast<std::size_t>(level - 1)] >= 0) highestOpen = level;
    }
    AutoplayRun second = first;
    second.seed = 22;
    second.games = 1;
    second.level = highestOpen;
    const Flow two = Run(second);
    ASSERT_EQ(two.status, 0) << two.transcript;
    EXPECT_NE(std::find(two.lines.begin(), two.lines.end(), "settings: language English"),
              two.lines.end())
        << two.transcript;
    EXPECT_NE(std::find(two.lines.begin(), two.lines.end(), "settings: music on"), two.lines.end());
    EXPECT_NE(std::find(two.lines.begin(), two.lines.end(),
                        "level " + std::to_string(highestOpen) + " chosen"),
              two.lines.end());
    // The album of the second run shows the first run's photos, and counts none of them won.
    for (int photo : one.result.photosUnlocked) {
        EXPECT_TRUE(Contains(two.result.photosUnlocked, photo)) << photo;
        EXPECT_FALSE(Contains(two.result.photosWon, photo)) << photo;
    }
    const SavedState afterTwo = ReadSaved();
    EXPECT_EQ(afterTwo.statisticRows, afterOne.statisticRows + two.result.games.size());
    EXPECT_GE(afterTwo.coins, afterOne.coins);
    for (std::size_t level = 0; level < afterOne.levels.size(); ++level) {
        EXPECT_GE(afterTwo.levels[level], afterOne.levels[level]) << level;
    }
}

}  // namespace
}  // namespace velmora::testing
