// The rule keeper: keys, the rule tables, one move's charge, the result check's branches, the
// multiplier, pause and resume, and the static reset between scenes.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "GameScene.h"
#include "content/SaveManager.h"
#include "content/episodes/PhotoRecord.h"
#include "gameplay/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Preferences.h"

namespace velmora::testing {
namespace {

// Reads the saved "Statistic" text back as its rows, split at '|'. An absent or empty text gives
// no rows, since std::getline then fails at once, and a closing '|' adds no empty row at the end.
// The result tests can therefore take the size of the list as the number of games recorded.
std::vector<std::string> StatisticRows() {
    std::vector<std::string> rows;
    std::stringstream text(Preferences::GetString("Statistic"));
    for (std::string row; std::getline(text, row, '|');) rows.push_back(row);
    return rows;
}

// ---------------------------------------------------------------------------------------------
// Keys and the loop-video choice

struct KeyCase {
    int tool, zone;
    Power power;
    // The expected keys are written out as text rather than built from the three values above, so
    // that the test does not repeat the arithmetic it checks.
    const char* combination;
    const char* toolZone;
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.combination; }
};

class CombinationKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Both keys start with the same two digits, tool and then zone, and the combination adds the
// intensity as a third. Tool 1 on zone 3 at Power::Hard gives "132", and its tool-zone key "13".
// Swapping tool and zone would show in the cases where the two differ.
TEST_P(CombinationKeyTest, IsToolZoneAndIntensityDigits) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(GameManager::CombinationKey(c.tool, c.zone, c.power), c.combination);
    EXPECT_EQ(GameManager::ToolZoneKey(c.tool, c.zone), c.toolZone);
}

// The three intensities appear as the last digit: Easy 0, Normal 1, Hard 2. The case of all zeros
// makes sure that leading zeros are kept, as "000" and not "0".
INSTANTIATE_TEST_SUITE_P(Keys, CombinationKeyTest,
                         ::testing::Values(KeyCase{1, 3, Power::Hard, "132", "13"},
                                           KeyCase{0, 0, Power::Easy, "000", "00"},
                                           KeyCase{2, 4, Power::Normal, "241", "24"},
                                           KeyCase{3, 2, Power::Hard, "322", "32"}));

struct LoopCase {
    float score, goal;
    int loop;  // 0: the win
    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.score << " of " << c.goal; }
};

class LoopVideoTest : public ::testing::TestWithParam<LoopCase> {};

// The choice rests on score divided by goal, not on the score alone: up to 0.33 gives loop 2, up
// to 0.66 loop 3, anything below the whole goal loop 4, and the goal or more gives 0.
TEST_P(LoopVideoTest, FollowsTheScoresShareOfTheGoal) {
    const LoopCase& c = GetParam();
    EXPECT_EQ(GameManager::ChooseLoopVideo(c.score, c.goal), c.loop)
        << "score " << c.score << " of " << c.goal;
}

// Both sides of each bound are covered: 33 of 100 is still loop 2 and 34 is loop 3, 99 is loop 4
// and 100 the win. The two products with a goal of 300 put the score on the bounds again in float
// arithmetic, where a rounding error could tip it into the next loop. A negative score counts with
// the lowest share.
INSTANTIATE_TEST_SUITE_P(
    Shares, LoopVideoTest,
    ::testing::Values(LoopCase{0, 100, 2}, LoopCase{33, 100, 2},   // exactly 0.33: still 2
                      LoopCase{34, 100, 3}, LoopCase{66, 100, 3},  // exactly 0.66: still 3
                      LoopCase{67, 100, 4}, LoopCase{99, 100, 4}, LoopCase{100, 100, 0},
                      LoopCase{140, 100, 0}, LoopCase{0.33f * 300, 300, 2},
                      LoopCase{0.66f * 300, 300, 3}, LoopCase{-5, 100, 2}));

// ---------------------------------------------------------------------------------------------
// Rule tables and a move's charge

class RulesTest : public GameSceneTest {};

// Creating the rules fills the tables and the goals but does not start the game; that takes a
// separate StartGame. Current and starting stamina begin equal, the multiplier begins at 1 and the
// session's score at 0.
TEST_F(RulesTest, CreateRulesTakesTheLevelsTables) {
    LoadGame(DefaultCombinations(), 4);
    GameManager& gm = rules();
    EXPECT_EQ(gm.gameLevel, 4);
    EXPECT_FLOAT_EQ(gm.lives, startLives);
    EXPECT_FLOAT_EQ(gm.startLives, startLives);
    EXPECT_FLOAT_EQ(GameManager::scoreGoal(), scoreGoal);
    EXPECT_FLOAT_EQ(GameManager::angerGoal(), angerGoal);
    EXPECT_FLOAT_EQ(gm.multiplier, 1);
    EXPECT_EQ(gm.combinationsCost, zoneCosts);
    EXPECT_EQ(gm.pointScoreRange, zoneRanges);
    // The equal sizes rule out extra entries, and the loop below then finds each expected key with
    // its own anger; at() throws if one is missing.
    ASSERT_EQ(gm.angers.size(), DefaultCombinations().size());
    for (const Combination& c : DefaultCombinations()) EXPECT_EQ(gm.angers.at(c.key), c.anger);
    ASSERT_NE(gm.sessionInfo, nullptr);
    EXPECT_EQ(gm.sessionInfo->episodeName(), "Ep1");
    EXPECT_FLOAT_EQ(gm.sessionInfo->score(), 0);
    EXPECT_FALSE(GameManager::isStarted());
}

// The third entry repeats "000", so the first value, 1, stays and the 9 is dropped. Reading ends
// there: "002", though valid in itself, never gets into the table. An entry's place in the list
// therefore matters once a key is repeated.
TEST_F(RulesTest, ADuplicateCombinationStopsTheRulesAtThatEntry) {
    LogCapture log;
    LoadGame({{"000", 1}, {"001", 2}, {"000", 9}, {"002", 3}});
    EXPECT_TRUE(log.ContainsError("Combination is already in the rules"));
    EXPECT_EQ(rules().angers.at("000"), 1);
    EXPECT_FALSE(rules().angers.contains("002"));
}

// The two runs bracket the delay: after 0.2 seconds the game must still wait, after 0.4 in all it
// must have started. The wait advances with the runner's frames, so the flag cannot change between
// them.
TEST_F(RulesTest, StartGameLateWaitsAThirdOfASecondOfGameTime) {
    LoadGame();
    GameManager::StartGame(true);
    EXPECT_FALSE(GameManager::isStarted());
    runner.RunSeconds(0.2);
    EXPECT_FALSE(GameManager::isStarted());
    runner.RunSeconds(0.2);
    EXPECT_TRUE(GameManager::isStarted());
}

// A move taken through the choice panels charges the zone's cost whatever the intensity.
struct ChargeCase {
    int tool, zone;
    Power power;
    friend void PrintTo(const ChargeCase& c, std::ostream* os) {
        *os << "tool " << c.tool << " zone " << c.zone << " power " << static_cast<int>(c.power);
    }
};

class MoveChargeTest : public GameSceneTest, public ::testing::WithParamInterface<ChargeCase> {};

// Takes a move in the order the player does: tool, zone, intensity. Picking the intensity is what
// completes the move, so stamina falls and the tool id is queued only then.
TEST_P(MoveChargeTest, ChargesTheZonesCostAndRemembersTheTool) {
    const ChargeCase& c = GetParam();
    LoadGame();
    GameManager::StartGame(false);
    tools[c.tool]->OnSelectionChanged();
    TapZone(c.zone);
    // Stops here if the tap opened no zone, because a move without an open zone is refused and the
    // checks below would fail for a misleading reason.
    ASSERT_EQ(BodyPart::currBodyPart.get(), zones[c.zone]);
    powers[static_cast<int>(c.power)]->SelectPower();
    EXPECT_FLOAT_EQ(rules().lives, startLives - zoneCosts[c.zone]);
    // The coefficient is what is left as a share of the starting stamina. The cast keeps this
    // division in floating point whatever the types of the two constants.
    EXPECT_FLOAT_EQ(GameManager::GetLivesCoef(),
                    static_cast<float>(startLives - zoneCosts[c.zone]) / startLives);
    ASSERT_EQ(rules().fifo_stack.size(), 1u);
    EXPECT_EQ(rules().fifo_stack.front(), std::to_string(c.tool));
}

// The first two cases differ in intensity alone and must cost the same; the others take zones with
// costs of their own.
INSTANTIATE_TEST_SUITE_P(Moves, MoveChargeTest,
                         ::testing::Values(ChargeCase{0, 0, Power::Easy},
                                           ChargeCase{0, 0, Power::Hard},
                                           ChargeCase{1, 2, Power::Normal},
                                           ChargeCase{2, 3, Power::Hard}));

// With 3 left, the move on zone 3 is still accepted and its whole cost taken, so both the stamina
// and its coefficient go negative. Code that reads the coefficient must not count on a lower bound
// of zero.
TEST_F(RulesTest, StaminaMayFallBelowZero) {
    LoadGame();
    rules().lives = 3;
    GameManager::StartGame(false);
    tools[2]->OnSelectionChanged();
    TapZone(3);
    powers[0]->SelectPower();
    EXPECT_FLOAT_EQ(rules().lives, 3 - zoneCosts[3]);
    EXPECT_LT(GameManager::GetLivesCoef(), 0);
}

// The tool is selected but no zone is tapped, so ChangePower has only half of the choice. It must
// report the error and return before it charges stamina or queues the tool, as a half-made move
// would otherwise count towards a photo combination.
TEST_F(RulesTest, AMoveWithoutAChosenZoneChangesNothing) {
    LoadGame();
    LogCapture log;
    tools[0]->OnSelectionChanged();
    GameManager::ChangePower(Power::Easy);
    EXPECT_TRUE(log.ContainsError("A move needs a selected tool and an open zone"));
    EXPECT_FLOAT_EQ(rules().lives, startLives);
    EXPECT_TRUE(rules().fifo_stack.empty());
}

// From the third move on, every move hands the tool ids of the last three moves to the
// episode's photo unlock; tools 0, 1, 2, 2 give 012 and then 122.
TEST_F(RulesTest, PhotoCombinationFromTheThirdMoveOn) {
    LoadGame();
    EpisodeData* episode = ChooseEpisode();
    // The last entry has only two digits. It matches the first two moves, yet must stay locked,
    // because lookups begin once three tool ids are queued.
    episode->photosCombsDic = {{"012", 0}, {"122", 1}, {"01", 2}};
    const std::string recordKey = SaveManager::PhotosKey("MirelEp1");
    // The record starts with its three photos locked, so an open one below can only come from the
    // moves.
    Preferences::SetString(recordKey, "3:0|0|0");
    GameManager::StartGame(false);

    // Reads the stored record anew at each call, so the test sees what was saved and not a state
    // held in memory. A record that does not parse counts as locked.
    auto photo = [&](std::size_t index) {
        const std::optional<PhotoRecord> record =
            PhotoRecord::Parse(Preferences::GetString(recordKey));
        return record && record->IsUnlocked(index);
    };
    // Each pair is a tool and a zone. No zone is used twice running; zone 2 comes back in the
    // fourth move, after zone 3.
    const int moves[][2] = {{0, 0}, {1, 2}, {2, 3}, {2, 2}};
    std::vector<std::vector<std::string>> queues;
    std::vector<std::vector<bool>> opened;
    for (const auto& [tool, zone] : moves) {
        tools[tool]->OnSelectionChanged();
        // A zone closed by the last move finishes its "Hide" once its mark shows again.
        ASSERT_TRUE(SettleZone(zone));
        TapZone(zone);
        powers[0]->SelectPower();
        // The queue is copied after each move, since the next one changes it in place.
        queues.emplace_back(rules().fifo_stack.begin(), rules().fifo_stack.end());
        opened.push_back({photo(0), photo(1), photo(2)});
        // The move's passage deselects the tool, which clears the whole choice.
        tools[tool]->OnSelectionChanged();
    }
    using Q = std::vector<std::string>;
    // The queue holds at most three ids, the oldest first: the fourth move adds "2" and pushes out
    // "0", turning 0, 1, 2 into 1, 2, 2.
    EXPECT_EQ(queues, (std::vector<Q>{{"0"}, {"0", "1"}, {"0", "1", "2"}, {"1", "2", "2"}}));
    using B = std::vector<bool>;
    // The third move opens photo 0 through "012" and the fourth photo 1 through "122". A photo
    // once opened stays open after its combination has left the queue.
    EXPECT_EQ(opened, (std::vector<B>{{false, false, false},
                                      {false, false, false},
                                      {true, false, false},
                                      {true, true, false}}));
}

// ---------------------------------------------------------------------------------------------
// The result check

struct ResultCase {
    const char* name;
    int level;
    std::optional<int> levelKey;  // the saved state of the level before the game; none: absent
    int score;
    float lives;
    // Added to the starting multiplier of 1, so -1 brings the sensitivity to 0, and -5 is held at
    // 0 as well.
    float multiplierChange;
    // Empty when the game goes on without a result.
    std::optional<GameResultType> result;
    int coins;
    std::size_t statisticRows;
    friend void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }
};

class ResultCheckTest : public GameSceneTest, public ::testing::WithParamInterface<ResultCase> {};

// Sets score, stamina and multiplier directly, without playing moves, then asks once for the
// result. Each case can thus combine states, such as a full score with no stamina, and show which
// one decides.
TEST_P(ResultCheckTest, DecidesFromScoreThenStaminaThenSensitivity) {
    const ResultCase& c = GetParam();
    LoadGame(DefaultCombinations(), c.level);
    ChooseEpisode();
    const std::string levelKey = "MirelEp1/" + std::to_string(c.level);
    // An absent key is a state of its own, different from a stored 0, so it is left unset here.
    if (c.levelKey) Preferences::SetInt(levelKey, *c.levelKey);
    GameManager::StartGame(false);
    GameManager::SaveScore(c.score);
    rules().lives = c.lives;
    GameManager::ChangeMultiplier(c.multiplierChange);

    GameManager::CombinationResult();
    runner.RunFrames(3);

    EXPECT_EQ(rules().gameResult, c.result);
    EXPECT_EQ(SaveManager::GetCoins(), c.coins);
    const std::vector<std::string> rows = StatisticRows();
    ASSERT_EQ(rows.size(), c.statisticRows);
    // rfind with position 0 can match only at the very start, so this tests that the row begins
    // with the episode's name.
    for (const std::string& row : rows) EXPECT_EQ(row.rfind("Ep1:", 0), 0u) << row;
    const bool won = c.result == GameResultType::Win || c.result == GameResultType::WinHard;
    // A win ends the game; after a defeat the flag stays and the screen hides the choices.
    EXPECT_EQ(GameManager::isStarted(), !won);
    // A win marks the level as won, even if it had no key before, and opens the next one by
    // storing 0. HasKey is checked as well because GetInt gives 0 for an absent key by default.
    if (won) {
        EXPECT_EQ(Preferences::GetInt(levelKey), 1);
        const std::string next = "MirelEp1/" + std::to_string(c.level + 1);
        EXPECT_TRUE(Preferences::HasKey(next));
        EXPECT_EQ(Preferences::GetInt(next), 0);
    } else {
        EXPECT_EQ(Preferences::HasKey(levelKey), c.levelKey.has_value());
    }
}

using R = GameResultType;
// Score decides first: with 100 points, stamina -10 and the multiplier at 0 the result is still a
// win. Stamina comes next, so with both out it is DefeatLives. The 5 coins are paid only where the
// level's key held 0; a key of 1 or none pays nothing. Every finished game adds one statistic row,
// and an unfinished one adds none.
INSTANTIATE_TEST_SUITE_P(
    Branches, ResultCheckTest,
    ::testing::Values(ResultCase{"GoesOnBelowAThird", 0, 0, 33, 50, 0, std::nullopt, 0, 0},
                      ResultCase{"GoesOnBelowTheGoal", 0, 0, 99, 50, 0, std::nullopt, 0, 0},
                      ResultCase{"WinPaysOnAnOpenLevel", 3, 0, 100, 50, 0, R::Win, 5, 1},
                      ResultCase{"WinPaysNothingOnAWonLevel", 3, 1, 120, 50, 0, R::Win, 0, 1},
                      ResultCase{"WinPaysNothingWithoutALevelKey", 3, std::nullopt, 100, 50, 0,
                                 R::Win, 0, 1},
                      ResultCase{"WinComesBeforeEmptyStamina", 2, 0, 100, -10, -5, R::Win, 5, 1},
                      ResultCase{"WinAtIndexTenIsHard", 10, 0, 100, 50, 0, R::WinHard, 5, 1},
                      ResultCase{"StaminaOut", 0, 0, 50, 0, 0, R::DefeatLives, 0, 1},
                      ResultCase{"SensitivityOut", 0, 0, 50, 20, -1, R::DefeatSens, 0, 1},
                      ResultCase{"BothOutIsStamina", 0, 0, 10, -5, -1, R::DefeatLives, 0, 1}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

TEST_F(RulesTest, AReplayedWinOfTheSameLevelPaysOnce) {
    ChooseEpisode();
    // The level must be stored as open, since a win on a level without a key pays nothing. The
    // first win turns this 0 into 1, so the second pays no coins but still adds its row.
    Preferences::SetInt("MirelEp1/0", 0);
    for (int game = 0; game < 2; ++game) {
        LoadGame();
        GameManager::StartGame(false);
        GameManager::SaveScore(scoreGoal);
        GameManager::CombinationResult();
        runner.RunFrames(2);
        ASSERT_EQ(rules().gameResult, GameResultType::Win);
    }
    EXPECT_EQ(SaveManager::GetCoins(), 5);
    EXPECT_EQ(StatisticRows().size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Multiplier, stamina coefficient, pause and resume, statics

struct MultiplierCase {
    std::vector<float> changes;
    float expected;
    friend void PrintTo(const MultiplierCase& c, std::ostream* os) { *os << c.expected; }
};

class MultiplierTest : public GameSceneTest,
                       public ::testing::WithParamInterface<MultiplierCase> {};

// The changes are added to a multiplier that starts at 1, and the limits are applied at each
// change, not when the value is read.
TEST_P(MultiplierTest, StaysWithinZeroAndThree) {
    LoadGame();
    for (float change : GetParam().changes) GameManager::ChangeMultiplier(change);
    EXPECT_FLOAT_EQ(GameManager::GetMultiplier(), GetParam().expected);
}

// The two-step cases tell these apart: 1 + 5 is cut to 3, and then -0.5 gives 2.5, whereas a sum
// cut only at the end would be 5.5 and give 3. Likewise -5 and then 0.2 gives 0.2, not 0.
INSTANTIATE_TEST_SUITE_P(Changes, MultiplierTest,
                         ::testing::Values(MultiplierCase{{0.5f}, 1.5f},
                                           MultiplierCase{{-0.3f}, 0.7f}, MultiplierCase{{5}, 3},
                                           MultiplierCase{{-5}, 0},
                                           MultiplierCase{{5, -0.5f}, 2.5f},
                                           MultiplierCase{{-5, 0.2f}, 0.2f}));

// The bar values replace what was there, while SaveScore adds up: 4 and 7 make 11 in the session.
// The two scores are separate, so saving leaves the bar's 42.5 alone.
TEST_F(RulesTest, ReportedBarValuesAndScoreAreKept) {
    LoadGame();
    GameManager::SetCurrScore(42.5f);
    GameManager::SetCurrAnger(17);
    GameManager::SaveScore(4);
    GameManager::SaveScore(7);
    EXPECT_FLOAT_EQ(GameManager::GetScore(), 42.5f);
    EXPECT_FLOAT_EQ(GameManager::GetAnger(), 17);
    EXPECT_FLOAT_EQ(rules().sessionInfo->score(), 11);
}

// The plain quotient would be 0 / 0 here, which is NaN in floating point and compares equal to
// nothing; the coefficient has to be 0 instead.
TEST_F(RulesTest, NoStaminaAtTheStartReadsAsAnEmptyCoefficient) {
    engine.LoadScene(sceneIndex);
    GameManager::CreateRules(0, "Ep1", 0, scoreGoal, angerGoal, {"000"}, zoneCosts, {1}, zoneRanges,
                             0, 0);
    EXPECT_FLOAT_EQ(GameManager::GetLivesCoef(), 0);
}

struct PauseStep {
    enum Kind { Pause, Resume, Start } kind;
    const char* error;  // nullptr: no error expected
    bool pausedAfter;
};

struct PauseCase {
    const char* name;
    std::vector<PauseStep> steps;
    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

class PauseTest : public GameSceneTest, public ::testing::WithParamInterface<PauseCase> {};

// The steps run in turn on one game, so each starts from the state the last one left. A refused
// step must report its error and leave both the flag and the time scale as they were.
TEST_P(PauseTest, PausesOnlyARunningGameAndResumesOnlyAPausedOne) {
    LoadGame();
    for (const PauseStep& step : GetParam().steps) {
        // A new capture for each step, so that an error from an earlier step cannot satisfy a
        // later one.
        LogCapture log;
        switch (step.kind) {
            case PauseStep::Pause:
                GameManager::PauseGame();
                break;
            case PauseStep::Resume:
                GameManager::ResumeGame();
                break;
            case PauseStep::Start:
                GameManager::StartGame(false);
                break;
        }
        if (step.error != nullptr) {
            EXPECT_TRUE(log.ContainsError(step.error));
        } else {
            // A step that should succeed must log nothing at all. The message is built only when
            // the check fails, so front() is never called on an empty list.
            EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        }
        EXPECT_EQ(GameManager::isPaused(), step.pausedAfter);
        EXPECT_FLOAT_EQ(Time::TimeScale(), step.pausedAfter ? 0.0f : 1.0f);
    }
}

constexpr const char* pauseError = "Something wrong with pause conditions";
constexpr const char* resumeError = "Something wrong with resume conditions";
using S = PauseStep;
// A second pause is refused but the game stays paused, and a resume without a pause leaves it
// running. Before the start both are refused.
INSTANTIATE_TEST_SUITE_P(
    Conditions, PauseTest,
    ::testing::Values(
        PauseCase{"PauseBeforeTheStart", {{S::Pause, pauseError, false}}},
        PauseCase{"ResumeBeforeTheStart", {{S::Resume, resumeError, false}}},
        PauseCase{
            "PauseAndResume",
            {{S::Start, nullptr, false}, {S::Pause, nullptr, true}, {S::Resume, nullptr, false}}},
        PauseCase{
            "PauseTwice",
            {{S::Start, nullptr, false}, {S::Pause, nullptr, true}, {S::Pause, pauseError, true}}},
        PauseCase{"ResumeWithoutPause",
                  {{S::Start, nullptr, false}, {S::Resume, resumeError, false}}}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

// Both flags are static and so outlive the scene's objects; without the reset the next game would
// begin as started and paused. The assertion before the reset makes sure there is something to
// clear.
TEST_F(RulesTest, StaticClearReturnsToNotStartedAndNotPaused) {
    LoadGame();
    GameManager::StartGame(false);
    GameManager::PauseGame();
    ASSERT_TRUE(GameManager::isStarted() && GameManager::isPaused());
    GameManager::StaticClear();
    EXPECT_FALSE(GameManager::isStarted());
    EXPECT_FALSE(GameManager::isPaused());
}

// Replay(false) keeps the episode's level at 9; Replay(true) raises it by one before the scene is
// asked for again.
TEST_F(RulesTest, ReplayHarderAsksForTheNextLevel) {
    LoadGame();
    EpisodeData* episode = ChooseEpisode();
    episode->level = 9;
    GameManager::Replay(false);
    EXPECT_EQ(episode->level, 9);
    GameManager::Replay(true);
    EXPECT_EQ(episode->level, 10);
}

}  // namespace
}  // namespace velmora::testing
