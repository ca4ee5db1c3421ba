// The figures of a balance run: Wilson's interval against values worked out by hand, the
// table's sums and means, and each warning on a small table that should raise it or not.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autoplay/balance/BalanceTable.h"

namespace velmora::testing {
namespace {

struct IntervalCase {
    int wins;
    int games;
    double low;
    double high;
};

class Wilson : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(Wilson, MatchesTheIntervalWorkedOutByHand) {
    const IntervalCase c = GetParam();
    const Interval i = WilsonInterval(c.wins, c.games);
    EXPECT_NEAR(i.low, c.low, 5e-5);
    EXPECT_NEAR(i.high, c.high, 5e-5);
}

// (p + z^2/2n -+ z sqrt(p(1-p)/n + z^2/4n^2)) / (1 + z^2/n), z = 1.96.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wilson,
    ::testing::Values(IntervalCase{0, 10, 0.0, 0.2775}, IntervalCase{10, 10, 0.7225, 1.0},
                      IntervalCase{5, 10, 0.2366, 0.7634}, IntervalCase{50, 100, 0.4038, 0.5962},
                      IntervalCase{0, 100, 0.0, 0.0370}, IntervalCase{95, 100, 0.88825, 0.97846},
                      IntervalCase{0, 0, 0.0, 1.0}));

// Adds `wins` won and `games - wins` lost games of one model at one level.
void AddGames(BalanceTable& table, int episode, int level, int model, int games, int wins,
              int moves = 10, float score = 50) {
    for (int g = 0; g < games; ++g) {
        BalanceGame game;
        game.episode = episode;
        game.level = level;
        game.model = model;
        game.finished = true;
        game.won = g < wins;
        game.moves = moves;
        game.score = score;
        game.goal = 40;
        table.Add(game);
    }
}

bool HasWarning(const std::vector<std::string>& warnings, const std::string& part) {
    return std::any_of(warnings.begin(), warnings.end(),
                       [&](const std::string& w) { return w.find(part) != std::string::npos; });
}

TEST(BalanceTable, SumsEveryGameIntoItsRowAndTakesTheMeans) {
    BalanceTable table({"random", "planner"}, 1, 2);
    AddGames(table, 1, 2, 1, 3, 2, 12, 60);
    AddGames(table, 1, 2, 1, 1, 0, 8, 20);
    BalanceGame stuck;
    stuck.episode = 1;
    stuck.level = 2;
    stuck.model = 1;
    stuck.finished = false;
    table.Add(stuck);
    // Out of the table's range: ignored.
    stuck.level = 3;
    table.Add(stuck);
    table.Finish();
    const BalanceRow* row = table.Find(1, 2, "planner");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->games, 5);
    EXPECT_EQ(row->wins, 2);
    EXPECT_EQ(row->stuck, 1);
    EXPECT_DOUBLE_EQ(row->moves, (3 * 12 + 8) / 5.0);
    EXPECT_DOUBLE_EQ(row->score, (3 * 60 + 20) / 5.0);
    EXPECT_EQ(table.Find(1, 2, "random")->games, 0);
    EXPECT_EQ(table.Find(1, 3, "random"), nullptr);
    EXPECT_NE(table.Text().find("      1      2  planner      5     2     40.0%"),
              std::string::npos)
        << table.Text();
}

TEST(BalanceTable, WarnsOfALevelNoModelWins) {
    BalanceTable table({"random", "planner"}, 1, 2);
    AddGames(table, 1, 1, 0, 20, 5);
    AddGames(table, 1, 1, 1, 20, 18);
    AddGames(table, 1, 2, 0, 20, 0);
    AddGames(table, 1, 2, 1, 20, 0);
    table.Finish();
    const auto warnings = table.Warnings();
    EXPECT_TRUE(HasWarning(warnings, "episode 1 level 2: no model wins it (40 games)"));
    EXPECT_FALSE(HasWarning(warnings, "episode 1 level 1: no model"));
}

TEST(BalanceTable, WarnsOfALevelTheBestModelWinsClearlyMoreOftenThanTheOneBefore) {
    BalanceTable table({"random", "planner"}, 1, 4);
    // Planner is the best model of the episode. Level 3 is clearly easier than level 2 for
    // it; level 4 a little easier than level 3, within the noise; random's jump at level 2
    // does not count, since random is not the best model.
    AddGames(table, 1, 1, 1, 100, 90);
    AddGames(table, 1, 2, 1, 100, 30);
    AddGames(table, 1, 3, 1, 100, 70);
    AddGames(table, 1, 4, 1, 100, 75);
    AddGames(table, 1, 1, 0, 100, 0);
    AddGames(table, 1, 2, 0, 100, 20);
    AddGames(table, 1, 3, 0, 100, 20);
    AddGames(table, 1, 4, 0, 100, 20);
    table.Finish();
    const auto warnings = table.Warnings();
    EXPECT_TRUE(HasWarning(warnings,
                           "episode 1 level 3: planner wins it clearly more often "
                           "than level 2"));
    EXPECT_FALSE(HasWarning(warnings, "level 4: planner wins it clearly"));
    EXPECT_FALSE(HasWarning(warnings, "level 2: planner wins it clearly"));
    EXPECT_FALSE(HasWarning(warnings, "random wins it clearly"));
}

TEST(BalanceTable, WarnsWhereRandomPlayWinsAsOftenAsThePlanner) {
    BalanceTable table({"random", "greedy", "planner"}, 1, 3);
    // Level 1: both near certain (skill does not matter). Level 2: planner clearly better.
    // Level 3: neither wins; that is the other warning's to tell.
    AddGames(table, 1, 1, 0, 100, 97);
    AddGames(table, 1, 1, 2, 100, 99);
    AddGames(table, 1, 2, 0, 100, 40);
    AddGames(table, 1, 2, 2, 100, 80);
    AddGames(table, 1, 3, 0, 100, 0);
    AddGames(table, 1, 3, 2, 100, 0);
    table.Finish();
    const auto warnings = table.Warnings();
    EXPECT_TRUE(HasWarning(warnings, "episode 1 level 1: random wins it as often as planner"));
    EXPECT_FALSE(HasWarning(warnings, "level 2: random wins it as often"));
    EXPECT_FALSE(HasWarning(warnings, "level 3: random wins it as often"));
}

TEST(BalanceTable, ComparesSkillOnlyWhenBothRandomAndPlannerPlayed) {
    BalanceTable table({"random", "greedy"}, 1, 1);
    AddGames(table, 1, 1, 0, 100, 97);
    AddGames(table, 1, 1, 1, 100, 98);
    table.Finish();
    EXPECT_FALSE(HasWarning(table.Warnings(), "as often as"));
}

}  // namespace
}  // namespace velmora::testing
