// The player models' picture of the rules against the real game: whole games played headless
// through the tap path, and for every move, the model of the rules is given the view from
// before the move, the move and the number the roulette settled on; what it predicts after the
// move (points, score, stamina, irritation, multiplier, the areas left, how the game stands)
// must be what the transcript and the screen show.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayRuns.h"
#include "autoplay/AutoplayTranscript.h"
#include "autoplay/players/PlayerModels.h"
#include "autoplay/players/RulesModel.h"
#include "content/packages/CachedVideos.h"
#include "platform/core/Log.h"
#include "platform/headless/SimulatedAudioJournal.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "presentation/ProgressBar.h"
#include "tests/balance/RecordingPlayer.h"

namespace velmora::testing {
namespace {

struct Case {
    const char* model;
    int episode;
    int level;
    std::uint64_t seed;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.model << " episode " << c.episode << " level " << c.level << " seed " << c.seed;
}

struct PlayedGame {
    int status = -1;
    std::string transcript;
    std::vector<nlohmann::json> moves;
    nlohmann::json result;
};

class RulesModelAgainstTheGame : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        CachedVideos::Clear();
        SimulatedAudioJournal::Shared().Clear();
    }
    void TearDown() override {
        CachedVideos::Clear();
        Preferences::Install(std::move(previousStore));
    }

    PlayedGame Play(const Case& c, const std::shared_ptr<PlayerModel>& player) {
        AutoplayRun run;
        run.episode = c.episode;
        run.level = c.level;
        run.seed = c.seed;
        run.json = true;
        run.maxFrames = 60'000;
        run.player = player;
        std::ostringstream out;
        PlayedGame game;
        game.status = RunAutoplay(run, out);
        game.transcript = out.str();
        std::istringstream lines(game.transcript);
        for (std::string line; std::getline(lines, line);) {
            nlohmann::json object = nlohmann::json::parse(line);
            if (object.contains("result")) {
                game.result = object;
            } else {
                game.moves.push_back(object);
            }
        }
        return game;
    }

    std::unique_ptr<PreferenceStore> previousStore;
    LogCapture log;
};

// The transcript writes its numbers in the indicators' general format; compare as it reads.
std::string Shown(float value) {
    return ProgressBar::FormatGeneral(value);
}

std::string Shown(const nlohmann::json& number) {
    return ProgressBar::FormatGeneral(number.get<float>());
}

// The transcript writes the multiplier with one decimal.
std::string OneDecimal(float multiplier) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(multiplier));
    return text;
}

std::string OneDecimal(const nlohmann::json& number) {
    return OneDecimal(number.get<float>());
}

Outcome OutcomeOf(const std::string& result) {
    if (result == "Win" || result == "WinHard") return Outcome::Won;
    if (result == "DefeatSens") return Outcome::OutOfSensitivity;
    return Outcome::OutOfStamina;
}

TEST_P(RulesModelAgainstTheGame, PredictsEveryMoveOfTheTranscript) {
    const Case c = GetParam();
    auto recorder = std::make_shared<RecordingPlayer>(MakePlayerModel(c.model, c.seed));
    const PlayedGame game = Play(c, recorder);
    ASSERT_EQ(game.status, 0) << game.transcript;
    ASSERT_FALSE(game.moves.empty()) << game.transcript;
    ASSERT_EQ(recorder->moves.size(), game.moves.size()) << game.transcript;

    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        const nlohmann::json& line = game.moves[i];
        const RecordingPlayer::Move& seen = recorder->moves[i];
        SCOPED_TRACE("move " + std::to_string(i + 1) + ": " + line.dump());
        // The game played the move the model asked for.
        ASSERT_EQ(line["tool"].get<int>(), seen.tool);
        ASSERT_EQ(line["zone"].get<int>(), seen.zone);
        ASSERT_TRUE(seen.power.has_value());
        ASSERT_EQ(line["power"].get<std::string>(), autoplay_transcript::PowerName(*seen.power));
        ASSERT_TRUE(seen.after.has_value());
        const int roulette = line["roulette"].get<int>();
        ASSERT_GE(roulette, 0);
        ASSERT_EQ(roulette, seen.roulette);

        const GameRules& rules = seen.before.rules;
        const Combination* move = rules.Find(seen.tool, seen.zone, *seen.power);
        ASSERT_NE(move, nullptr);
        GameState predicted = seen.before.state;
        EXPECT_EQ(OneDecimal(predicted.multiplier), OneDecimal(line["multiplier"]));
        const int points = RulesModel::Apply(rules, predicted, *move, roulette);

        EXPECT_EQ(points, line["points"].get<int>());
        EXPECT_EQ(Shown(predicted.score), Shown(line["score"]));
        EXPECT_EQ(Shown(predicted.lives), Shown(line["lives"]));
        EXPECT_EQ(Shown(predicted.anger), Shown(line["anger"]));
        const GameState& after = seen.after->state;
        EXPECT_EQ(predicted.multiplier, after.multiplier);
        if (i + 1 < game.moves.size()) {
            EXPECT_EQ(OneDecimal(predicted.multiplier),
                      OneDecimal(game.moves[i + 1]["multiplier"]));
        }
        EXPECT_EQ(predicted.scoreBar, after.scoreBar);
        EXPECT_EQ(predicted.angerBar, after.angerBar);
        EXPECT_EQ(predicted.scoreAreas.count, after.scoreAreas.count);
        EXPECT_EQ(predicted.angerAreas.count, after.angerAreas.count);
        if (i + 1 < game.moves.size()) {
            EXPECT_EQ(predicted.outcome, Outcome::Playing);
        } else {
            EXPECT_EQ(predicted.outcome, OutcomeOf(game.result["result"].get<std::string>()));
        }
    }
}

// Random play reaches the irritation bar's penalty, the irritation areas and a multiplier run
// down to nothing; the two thinking models reach the laughter areas and the late levels.
const Case seeds[] = {
    {"random", 1, 1, 1},  {"random", 1, 6, 3},   {"random", 2, 4, 8},   {"random", 3, 9, 5},
    {"random", 1, 11, 2}, {"random", 2, 11, 13}, {"greedy", 1, 3, 4},   {"greedy", 2, 7, 6},
    {"greedy", 3, 10, 9}, {"planner", 1, 8, 10}, {"planner", 2, 5, 12}, {"planner", 3, 6, 7},
};

INSTANTIATE_TEST_SUITE_P(ATableOfSeeds, RulesModelAgainstTheGame, ::testing::ValuesIn(seeds));

// The check above is only as good as the rules its games reach: across the table, the game
// itself (not the model) must show every rule of the check of the bars at work, and a win and
// both defeats (no model wins the hardest level, so its own result is not among them).
TEST_F(RulesModelAgainstTheGame, TheTableOfSeedsReachesEveryRule) {
    int fullBars = 0, laughterAreas = 0, irritationAreas = 0;
    std::set<std::string> results;
    for (const Case& c : seeds) {
        auto recorder = std::make_shared<RecordingPlayer>(MakePlayerModel(c.model, c.seed));
        const PlayedGame game = Play(c, recorder);
        ASSERT_EQ(game.status, 0) << c;
        results.insert(game.result["result"].get<std::string>());
        for (const RecordingPlayer::Move& move : recorder->moves) {
            ASSERT_TRUE(move.after.has_value()) << c;
            const GameState& before = move.before.state;
            const GameState& after = move.after->state;
            if (after.outcome == Outcome::Won) continue;
            if (after.anger >= move.before.rules.angerGoal && after.angerBar == 0) ++fullBars;
            if (after.scoreAreas.count < before.scoreAreas.count) ++laughterAreas;
            if (after.angerAreas.count < before.angerAreas.count) ++irritationAreas;
        }
        TearDown();
        SetUp();
    }
    EXPECT_GT(fullBars, 0);
    EXPECT_GT(laughterAreas, 0);
    EXPECT_GT(irritationAreas, 0);
    EXPECT_EQ(results, (std::set<std::string>{"Win", "DefeatLives", "DefeatSens"}));
}

}  // namespace
}  // namespace velmora::testing
