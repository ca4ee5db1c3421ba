// The player models on small hand-made views, where the better move is plain, and each model
// playing whole games through the real game, where the game must play the moves it asked for.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayRuns.h"
#include "autoplay/balance/BalanceGame.h"
#include "autoplay/players/GreedyPlayer.h"
#include "autoplay/players/PlannerPlayer.h"
#include "autoplay/players/PlayerModels.h"
#include "autoplay/players/RandomPlayer.h"
#include "content/packages/CachedVideos.h"
#include "platform/core/Log.h"
#include "platform/headless/SimulatedAudioJournal.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "tests/balance/RecordingPlayer.h"

namespace velmora::testing {
namespace {

// Zone 0 pays 2..4 for 6 stamina, zone 1 pays 6..8 for 5; tool 0 plays both, tool 1 only zone
// 0 and irritates more.
GameView SmallView() {
    GameView view;
    GameRules& rules = view.rules;
    rules.scoreGoal = 60;
    rules.angerGoal = 30;
    rules.startLives = 50;
    rules.zones = {{2, 4, 6}, {6, 8, 5}};
    rules.combinations = {{0, 0, Power::Easy, 2},
                          {0, 1, Power::Easy, 3},
                          {0, 1, Power::Hard, 9},
                          {1, 0, Power::Normal, 5}};
    view.state.lives = 50;
    return view;
}

struct Choice {
    int tool;
    int zone;
    Power power;
};

// Asks a model for a whole move, step by step, as the bot does.
Choice ChooseWholeMove(PlayerModel& model, const GameView& view, const std::vector<int>& tools,
                       std::mt19937_64& random) {
    Choice choice{};
    choice.tool = tools.at(model.ChooseTool(view, tools, random));
    std::vector<int> zones;
    std::vector<Power> powers;
    for (const Combination& c : view.rules.combinations) {
        if (c.tool == choice.tool && std::find(zones.begin(), zones.end(), c.zone) == zones.end()) {
            zones.push_back(c.zone);
        }
    }
    choice.zone = zones.at(model.ChooseZone(view, choice.tool, zones, random));
    for (const Combination& c : view.rules.combinations) {
        if (c.tool == choice.tool && c.zone == choice.zone) powers.push_back(c.power);
    }
    choice.power = powers.at(model.ChoosePower(view, choice.tool, choice.zone, powers, random));
    return choice;
}

TEST(RandomPlayer, DrawsEachStepAsThePlainModulusOfTheBotsGenerator) {
    RandomPlayer model;
    std::mt19937_64 random(99);
    std::mt19937_64 expected(99);
    const GameView view = SmallView();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(model.ChooseTool(view, {0, 1, 2}, random), expected() % 3);
        EXPECT_EQ(model.ChooseZone(view, 0, {0, 1, 2, 3, 4}, random), expected() % 5);
        EXPECT_EQ(model.ChoosePower(view, 0, 0, {Power::Easy, Power::Hard}, random),
                  expected() % 2);
    }
}

TEST(GreedyPlayer, TakesTheZoneWithTheMostPointsPerStaminaAndTheMildestIntensity) {
    GreedyPlayer model;
    std::mt19937_64 random(1);
    const Choice choice = ChooseWholeMove(model, SmallView(), {0, 1}, random);
    EXPECT_EQ(choice.tool, 0);
    EXPECT_EQ(choice.zone, 1);
    EXPECT_EQ(choice.power, Power::Easy);
}

TEST(GreedyPlayer, StepsAroundAnIrritationAreaItCanSee) {
    GameView view = SmallView();
    view.state.angerBar = 10;
    view.state.anger = 10;
    // Easy on zone 1 would stop the irritation at 13, inside the area; Hard jumps to 19.
    view.state.angerAreas.Add({12, 14, -1.0f});
    GreedyPlayer model;
    std::mt19937_64 random(1);
    const Choice choice = ChooseWholeMove(model, view, {0, 1}, random);
    EXPECT_EQ(choice.zone, 1);
    EXPECT_EQ(choice.power, Power::Hard);
}

TEST(GreedyPlayer, AimsForALaughterAreaWithinReach) {
    GameView view = SmallView();
    view.state.scoreBar = 20;
    view.state.score = 20;
    // Zone 0 lands the bar in 22..24, all inside; zone 1 passes it.
    view.state.scoreAreas.Add({21.5f, 24.5f, 1.0f});
    GreedyPlayer model;
    std::mt19937_64 random(1);
    EXPECT_EQ(ChooseWholeMove(model, view, {0, 1}, random).zone, 0);
}

TEST(PlannerPlayer, TakesTheMoveThatWinsNow) {
    GameView view = SmallView();
    // 56 of 60 with 6 stamina: only zone 1 (6..8 for 5 stamina) can still win, and always does.
    view.state.score = 54;
    view.state.scoreBar = 54;
    view.state.lives = 6;
    PlannerPlayer model(3);
    std::mt19937_64 random(1);
    EXPECT_EQ(ChooseWholeMove(model, view, {0, 1}, random).zone, 1);
}

TEST(PlannerPlayer, KeepsTheMultiplierAliveWhenOneMoreLossEndsTheGame) {
    GameView view = SmallView();
    view.state.multiplier = 0.3f;
    view.state.angerBar = 24;
    view.state.anger = 24;
    // Hard on zone 1 fills the bar (24 + 9): the multiplier falls to 0 and the game is lost.
    PlannerPlayer model(5);
    std::mt19937_64 random(1);
    const Choice choice = ChooseWholeMove(model, view, {0, 1}, random);
    EXPECT_FALSE(choice.zone == 1 && choice.power == Power::Hard);
}

TEST(PlannerPlayer, PlansOnlyWithTheToolsOnOffer) {
    PlannerPlayer model(7);
    std::mt19937_64 random(1);
    const Choice choice = ChooseWholeMove(model, SmallView(), {1}, random);
    EXPECT_EQ(choice.tool, 1);
    EXPECT_EQ(choice.zone, 0);
    EXPECT_EQ(choice.power, Power::Normal);
}

TEST(WholeMovePlayer, FallsBackToTheFirstOfferWhenThePlanIsNotOffered) {
    GreedyPlayer model;
    std::mt19937_64 random(1);
    const GameView view = SmallView();
    ASSERT_EQ(model.ChooseTool(view, {0, 1}, random), 0u);
    // The plan is zone 1 with tool 0; the screen marks only zone 0.
    EXPECT_EQ(model.ChooseZone(view, 0, {0}, random), 0u);
    // Asked about another tool than the planned one, it has no plan to follow.
    EXPECT_EQ(model.ChoosePower(view, 1, 0, {Power::Hard, Power::Normal}, random), 0u);
}

TEST(PlayerModels, KnowsTheThreeModelsByName) {
    EXPECT_EQ(PlayerModelNames(), (std::vector<std::string>{"random", "greedy", "planner"}));
    for (const std::string& name : PlayerModelNames()) {
        const auto model = MakePlayerModel(name, 1);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_EQ(model->Name(), name);
    }
    EXPECT_EQ(MakePlayerModel("expert", 1), nullptr);
}

// ---- Through the real game ----

class ModelsInTheGame : public ::testing::Test {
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

    std::string Transcript(int episode, int level, std::uint64_t seed,
                           std::shared_ptr<PlayerModel> player) {
        AutoplayRun run;
        run.episode = episode;
        run.level = level;
        run.seed = seed;
        run.maxFrames = 60'000;
        run.player = std::move(player);
        std::ostringstream out;
        EXPECT_EQ(RunAutoplay(run, out), 0) << out.str();
        return out.str();
    }

    std::unique_ptr<PreferenceStore> previousStore;
    LogCapture log;
};

TEST_F(ModelsInTheGame, TheRandomModelIsTheBotsOwnChoice) {
    const std::string chosen = Transcript(2, 3, 42, MakePlayerModel("random", 42));
    TearDown();
    SetUp();
    EXPECT_EQ(Transcript(2, 3, 42, nullptr), chosen);
}

TEST_F(ModelsInTheGame, EachModelGivesOneGamePerSeed) {
    for (const std::string& name : PlayerModelNames()) {
        const std::string first = Transcript(1, 7, 11, MakePlayerModel(name, 11));
        TearDown();
        SetUp();
        EXPECT_EQ(Transcript(1, 7, 11, MakePlayerModel(name, 11)), first) << name;
        TearDown();
        SetUp();
    }
}

TEST_F(ModelsInTheGame, TheThinkingModelsOutscoreRandomPlayOverSeveralGames) {
    // Summed over a few seeds of a middle level, where a random choice often runs the
    // multiplier down: both models that read the screen must end with more points.
    double scores[3] = {0, 0, 0};
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        for (std::size_t m = 0; m < 3; ++m) {
            BalanceGameRequest request;
            request.episode = 2;
            request.level = 6;
            request.modelName = PlayerModelNames()[m];
            request.seed = seed;
            const BalanceGame game = PlayBalanceGame(request);
            ASSERT_TRUE(game.finished) << request.modelName << " seed " << seed;
            scores[m] += game.score;
        }
    }
    EXPECT_GT(scores[1], scores[0]);
    EXPECT_GT(scores[2], scores[0]);
}

}  // namespace
}  // namespace velmora::testing
