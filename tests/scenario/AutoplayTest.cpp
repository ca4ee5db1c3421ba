// Whole seeded games played headless by the bot, through the real scenes: the stand-in menu
// starts the chosen episode and level, the game scene is built from its data, and every move is
// tapped through the input feed. The checks are the invariants a game must keep whatever the
// draws: the result matches the score against the goal, the points add up to the score, the
// roulette stays in the zone's range, and the saved state after the game is the one its result
// asks for.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "autoplay/AutoplayRuns.h"
#include "content/episodes/EpisodeLoader.h"
#include "content/packages/CachedVideos.h"
#include "gameplay/GameManager.h"
#include "platform/core/DataPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "shell/SceneRegistry.h"

namespace velmora::testing {
namespace {

// A fresh in-memory store and no loaded packages for every game, and the run's log kept.
class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        CachedVideos::Clear();
    }
    void TearDown() override {
        CachedVideos::Clear();
        Preferences::Install(std::move(previousStore));
    }

    struct Game {
        int status = -1;
        std::string transcript;
        std::vector<std::string> lines;
    };

    // A whole game takes well under 20,000 frames; a stuck one must not hold the suite.
    static constexpr std::int64_t frameLimit = 60'000;

    Game Play(AutoplayRun run) {
        run.maxFrames = frameLimit;
        Game game;
        std::ostringstream out;
        game.status = RunAutoplay(run, out);
        game.transcript = out.str();
        std::istringstream lines(game.transcript);
        for (std::string line; std::getline(lines, line);) game.lines.push_back(line);
        return game;
    }

    std::unique_ptr<PreferenceStore> previousStore;
    LogCapture log;
};

struct Case {
    int episode;
    int level;
    std::uint64_t seed;
};

// The tables of an episode, read the way the game reads them.
EpisodeTables Tables(int episode) {
    auto loaded = EpisodeLoader::LoadEpisode(SceneRegistry::SignatureOf(episode));
    EXPECT_TRUE(loaded.Ok());
    return loaded.Ok() ? loaded.Value() : EpisodeTables{};
}

std::vector<int> ZoneRange(const EpisodeTables& t, int zone) {
    const std::vector<int>* ranges[] = {&t.solesRange, &t.thighsRange, &t.bellyRange,
                                        &t.underarmsRange, &t.neckRange};
    return *ranges[zone];
}

// Parses one JSON transcript line into the fields the checks read.
std::map<std::string, std::string> Fields(const std::string& line) {
    std::map<std::string, std::string> fields;
    std::string body = line.substr(1, line.size() - 2);
    std::istringstream parts(body);
    for (std::string part; std::getline(parts, part, ',');) {
        const auto colon = part.find(':');
        auto trim = [](std::string s) {
            const auto first = s.find_first_not_of(" \"");
            const auto last = s.find_last_not_of(" \"");
            return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
        };
        fields[trim(part.substr(0, colon))] = trim(part.substr(colon + 1));
    }
    return fields;
}

class WholeGames : public ScenarioTest, public ::testing::WithParamInterface<Case> {};

TEST_P(WholeGames, KeepTheirInvariants) {
    const Case c = GetParam();
    AutoplayRun run;
    run.episode = c.episode;
    run.level = c.level;
    run.seed = c.seed;
    run.json = true;
    const Game game = Play(run);
    ASSERT_EQ(game.status, 0) << game.transcript;
    ASSERT_GE(game.lines.size(), 2u) << game.transcript;

    const EpisodeTables tables = Tables(c.episode);
    const auto level = static_cast<std::size_t>(c.level - 1);
    int summed = 0;
    float lives = static_cast<float>(tables.livePoints[level]);
    for (std::size_t i = 0; i + 1 < game.lines.size(); ++i) {
        auto move = Fields(game.lines[i]);
        ASSERT_EQ(std::stoi(move["move"]), static_cast<int>(i) + 1) << game.lines[i];
        const int zone = std::stoi(move["zone"]);
        const std::vector<int> range = ZoneRange(tables, zone);
        const int roulette = std::stoi(move["roulette"]);
        EXPECT_GE(roulette, range[0]) << game.lines[i];
        EXPECT_LE(roulette, range[1]) << game.lines[i];
        const int points = std::stoi(move["points"]);
        summed += points;
        EXPECT_EQ(std::stoi(move["score"]), summed) << game.lines[i];
        lives -= static_cast<float>(tables.combinationsCost[static_cast<std::size_t>(zone)]);
        EXPECT_FLOAT_EQ(std::stof(move["lives"]), lives) << game.lines[i];
    }
    auto result = Fields(game.lines.back());
    const int score = std::stoi(result["score"]);
    const int goal = std::stoi(result["goal"]);
    EXPECT_EQ(score, summed);
    EXPECT_EQ(goal, tables.scorePoints[level]);
    EXPECT_EQ(std::stoi(result["moves"]), static_cast<int>(game.lines.size()) - 1);
    EXPECT_EQ(std::stoi(result["episode"]), c.episode);
    EXPECT_EQ(std::stoi(result["level"]), c.level);
    const std::string type = result["result"];
    if (score >= goal) {
        EXPECT_EQ(type, c.level == 11 ? "WinHard" : "Win") << game.transcript;
    } else {
        EXPECT_TRUE(type == "DefeatLives" || type == "DefeatSens") << game.transcript;
        if (type == "DefeatLives") {
            EXPECT_LE(lives, 0);
        }
    }
    // Every move but the last left the game going: the win came on the move that reached the
    // goal, and no move ran on after a defeat.
    int before = 0;
    for (std::size_t i = 0; i + 2 < game.lines.size(); ++i) {
        before += std::stoi(Fields(game.lines[i])["points"]);
        EXPECT_LT(before, goal) << game.lines[i];
    }
}

INSTANTIATE_TEST_SUITE_P(SeveralEpisodesAndLevels, WholeGames,
                         ::testing::Values(Case{1, 1, 1}, Case{1, 4, 7}, Case{2, 2, 11},
                                           Case{3, 6, 5}, Case{1, 11, 2}, Case{3, 11, 9}));

TEST_F(ScenarioTest, TheSameSeedGivesTheSameTranscriptByteForByte) {
    AutoplayRun run;
    run.episode = 2;
    run.level = 3;
    run.seed = 42;
    run.json = true;
    const Game first = Play(run);
    TearDown();
    SetUp();
    const Game second = Play(run);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.transcript, second.transcript);

    TearDown();
    SetUp();
    run.seed = 43;
    const Game other = Play(run);
    EXPECT_NE(first.transcript, other.transcript);
}

TEST_F(ScenarioTest, AWinPaysAndOpensTheNextLevelAndThePhoto) {
    AutoplayRun run;
    run.episode = 1;
    run.level = 1;
    run.seed = 1;
    const Game game = Play(run);
    ASSERT_EQ(game.status, 0) << game.transcript;
    ASSERT_NE(game.lines.back().find("result Win:"), std::string::npos) << game.transcript;
    EXPECT_EQ(Preferences::GetInt("Coins"), 5);
    EXPECT_EQ(Preferences::GetInt("MirelEp1/0"), 1);
    EXPECT_EQ(Preferences::GetInt("MirelEp1/1"), 0);
    // The first level's photo is photo 0 of the album.
    EXPECT_EQ(Preferences::GetString("MirelEp1Photos").substr(0, 4), "7:1|");
    const std::string statistic = Preferences::GetString("Statistic");
    EXPECT_EQ(statistic.rfind("Ep1:", 0), 0u) << statistic;
    EXPECT_EQ(statistic.find('|'), std::string::npos) << statistic;
}

TEST_F(ScenarioTest, ADefeatOnlyAddsItsStatisticRow) {
    AutoplayRun run;
    run.episode = 1;
    run.level = 11;
    run.seed = 2;
    const Game game = Play(run);
    ASSERT_EQ(game.status, 0) << game.transcript;
    ASSERT_NE(game.lines.back().find("result Defeat"), std::string::npos) << game.transcript;
    EXPECT_EQ(Preferences::GetInt("Coins"), 0);
    EXPECT_FALSE(Preferences::HasKey("MirelEp1/10"));
    EXPECT_EQ(Preferences::GetString("MirelEp1Photos"), "7:0|0|0|0|0|0|1");
    EXPECT_EQ(Preferences::GetString("Statistic").rfind("Ep1:", 0), 0u);
}

TEST_F(ScenarioTest, SkippingTheOpeningAndEveryMoveVideoStillEndsTheGameRight) {
    AutoplayRun run;
    run.episode = 1;
    run.level = 2;
    run.seed = 5;
    run.json = true;
    run.skipOpening = true;
    run.skipMoveVideos = true;
    const Game game = Play(run);
    ASSERT_EQ(game.status, 0) << game.transcript;
    int summed = 0;
    for (std::size_t i = 0; i + 1 < game.lines.size(); ++i) {
        summed += std::stoi(Fields(game.lines[i])["points"]);
    }
    auto result = Fields(game.lines.back());
    EXPECT_EQ(std::stoi(result["score"]), summed);
    EXPECT_EQ(summed >= std::stoi(result["goal"]), result["result"] == "Win") << game.transcript;
}

// Move clips far shorter than the indicators' animation of a move: each move's end report has
// to wait for the indicators, or a move reaching the goal would be judged on the score from
// before it.
TEST_F(ScenarioTest, MoveClipsShorterThanTheIndicatorsStillEndEveryGameRight) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "velmora-short-clips";
    fs::remove_all(root);
    fs::copy(DataRoot(), root, fs::copy_options::recursive);
    {
        std::ifstream in(root / "scenes/game.json");
        std::ostringstream text;
        text << in.rdbuf();
        nlohmann::json document = nlohmann::json::parse(text.str());
        document["placeholderClips"]["moveSeconds"] = 0.5;
        std::ofstream(root / "scenes/game.json") << document.dump(2);
    }
    SetDataRoot(root.string());
    for (const Case c : {Case{1, 1, 4}, Case{2, 5, 6}, Case{1, 11, 2}}) {
        AutoplayRun run;
        run.episode = c.episode;
        run.level = c.level;
        run.seed = c.seed;
        run.json = true;
        const Game game = Play(run);
        ASSERT_EQ(game.status, 0) << game.transcript;
        int summed = 0;
        for (std::size_t i = 0; i + 1 < game.lines.size(); ++i) {
            const int points = std::stoi(Fields(game.lines[i])["points"]);
            EXPECT_GE(points, 1) << game.lines[i];
            summed += points;
        }
        auto result = Fields(game.lines.back());
        const int goal = std::stoi(result["goal"]);
        EXPECT_EQ(std::stoi(result["score"]), summed) << game.transcript;
        EXPECT_EQ(summed >= goal, result["result"] == "Win" || result["result"] == "WinHard")
            << game.transcript;
    }
    SetDataRoot("");
    fs::remove_all(root);
}

TEST_F(ScenarioTest, TheGameSceneBuildsWithoutAFault) {
    AutoplayRun run;
    run.seed = 3;
    const Game game = Play(run);
    ASSERT_EQ(game.status, 0) << game.transcript;
    for (const LogCapture::Line& line : log.Lines()) {
        if (line.level != LogLevel::Error) continue;
        // The stand-in menu has no content server; the placeholder clips stand in.
        if (line.text == "Content server address is not set") continue;
        // Nor has it the menu's labels for the localization to fill.
        if (line.text == "A menu label of the localization is not set") continue;
        ADD_FAILURE() << "unexpected error: " << line.text;
    }
}

TEST_F(ScenarioTest, AnEpisodeOrLevelOutOfRangeIsRefused) {
    struct Refused {
        int episode;
        int level;
        const char* message;
    };
    for (const Refused& r : {Refused{0, 1, "--episode"}, Refused{4, 1, "--episode"},
                             Refused{1, 0, "--level"}, Refused{1, 12, "--level"}}) {
        AutoplayRun run;
        run.episode = r.episode;
        run.level = r.level;
        const Game game = Play(run);
        EXPECT_EQ(game.status, 2);
        EXPECT_NE(game.transcript.find(r.message), std::string::npos) << game.transcript;
    }
}

}  // namespace
}  // namespace velmora::testing

namespace velmora::testing {
namespace {

// A run kept open between games, for the passages that start from a final window.
class SessionTest : public ScenarioTest {
protected:
    void Start(int episode, int level, std::uint64_t seed, AutoPlayer::Options options = {}) {
        EngineOptions engineOptions;
        engineOptions.seed = seed;
        engine = std::make_unique<Engine>(engineOptions);
        runner = std::make_unique<HeadlessRunner>(*engine);
        SceneRegistry::RegisterScenes(*engine);
        SceneRegistry::StartGame(
            {.signature = SceneRegistry::SignatureOf(episode), .level = level - 1});
        SceneRegistry::ClearSceneStatics();
        engine->LoadScene(SceneRegistry::menuScene);
        options.seed = seed;
        options.maxFrames = frameLimit;
        bot = std::make_unique<AutoPlayer>(*runner, options);
    }
    void TearDown() override {
        bot.reset();
        runner.reset();
        engine.reset();
        ScenarioTest::TearDown();
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<AutoPlayer> bot;
};

TEST_F(SessionTest, TheExitQuestionAndTheAdvertisementOfferPauseAndResumeTheGame) {
    AutoPlayer::Options options;
    options.windowsBeforeMove = 2;
    Start(1, 3, 8, options);
    const AutoplayResult result = bot->Play();
    ASSERT_TRUE(result.finished) << result.problem;
    EXPECT_GE(result.moves, 2);
    EXPECT_FALSE(log.ContainsError("Something wrong with pause conditions"));
    EXPECT_FALSE(log.ContainsError("Something wrong with resume conditions"));
    EXPECT_FALSE(GameManager::isPaused());
}

TEST_F(SessionTest, ADefeatReplaysTheSameLevelAndAWinGoesOnToTheNext) {
    Start(1, 11, 2);
    const AutoplayResult defeat = bot->Play();
    ASSERT_TRUE(defeat.finished) << defeat.problem;
    ASSERT_NE(*defeat.result, GameResultType::Win);
    ASSERT_TRUE(bot->Replay());
    const AutoplayResult again = bot->Play();
    ASSERT_TRUE(again.finished) << again.problem;
    EXPECT_EQ(again.level, 11);
    EXPECT_EQ(again.episode, 1);
    // One statistic row per finished game.
    const std::string rows = Preferences::GetString("Statistic");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '|'), 1) << rows;

    TearDown();
    SetUp();
    Start(1, 1, 1);
    const AutoplayResult win = bot->Play();
    ASSERT_TRUE(win.finished) << win.problem;
    ASSERT_EQ(*win.result, GameResultType::Win);
    ASSERT_TRUE(bot->Replay());
    const AutoplayResult next = bot->Play();
    ASSERT_TRUE(next.finished) << next.problem;
    EXPECT_EQ(next.level, 2);
    EXPECT_EQ(next.goal, 50);
}

}  // namespace
}  // namespace velmora::testing
