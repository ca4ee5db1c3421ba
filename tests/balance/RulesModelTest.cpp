// The model of the rules on small hand-made games: each case starts from a state, plays one
// move with a given roulette number, and says what the state must be after it.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "autoplay/players/RulesModel.h"

namespace velmora::testing {
namespace {

// Two zones: zone 0 draws 4..9 for 5 stamina, zone 1 draws 3..7 for 8.
GameRules SmallRules() {
    GameRules rules;
    rules.scoreGoal = 100;
    rules.angerGoal = 20;
    rules.startLives = 40;
    rules.zones = {{4, 9, 5}, {3, 7, 8}};
    // Each combination lists tool, zone, power and irritation. The first two differ only in power,
    // so a lookup has to compare the power as well. No entry uses Power::Normal or tool 2, and the
    // lookup test at the end relies on both gaps.
    rules.combinations = {{0, 0, Power::Easy, 3}, {0, 0, Power::Hard, 8}, {1, 1, Power::Easy, 6}};
    return rules;
}

// Sets only the stamina, to the same 40 as startLives. The multiplier of 1 that the plain move
// expects comes from the defaults of GameState.
GameState Fresh() {
    GameState state;
    state.lives = 40;
    return state;
}

// The table below fills this struct by position, so a field added or moved here shifts the meaning
// of every value in every row.
struct Case {
    std::string name;
    GameState before;
    Combination move;
    int roulette;
    // Expected after the move.
    int points;
    float score;
    float scoreBar;
    float lives;
    float anger;
    float angerBar;
    float multiplier;
    std::size_t scoreAreas;
    std::size_t angerAreas;
    Outcome outcome;
};

// Lets a failing case print its name in the test report.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

GameState With(float lives, float score, float scoreBar, float angerBar, float multiplier,
               std::vector<HatchedArea> laughter = {}, std::vector<HatchedArea> irritation = {}) {
    GameState state;
    state.lives = lives;
    state.score = score;
    state.scoreBar = scoreBar;
    state.angerBar = angerBar;
    // The irritation shown and its bar start equal. They part only during a move: a bar that fills
    // goes back to 0 while the irritation shown stays at the goal.
    state.anger = angerBar;
    state.multiplier = multiplier;
    for (const HatchedArea& a : laughter) state.scoreAreas.Add(a);
    for (const HatchedArea& a : irritation) state.angerAreas.Add(a);
    return state;
}

class OneMove : public ::testing::TestWithParam<Case> {};

TEST_P(OneMove, LeavesTheStateTheGameWould) {
    const Case c = GetParam();
    // Apply changes the state in place, so the move is played on a copy of the case's starting
    // state.
    GameState state = c.before;
    const int points = RulesModel::Apply(SmallRules(), state, c.move, c.roulette);
    EXPECT_EQ(points, c.points);
    // Products such as 4 x 0.3 and sums such as 1 - 0.3 are not exact in binary, so the float
    // fields are compared with a small tolerance.
    EXPECT_FLOAT_EQ(state.score, c.score);
    EXPECT_FLOAT_EQ(state.scoreBar, c.scoreBar);
    EXPECT_FLOAT_EQ(state.lives, c.lives);
    EXPECT_FLOAT_EQ(state.anger, c.anger);
    EXPECT_FLOAT_EQ(state.angerBar, c.angerBar);
    EXPECT_FLOAT_EQ(state.multiplier, c.multiplier);
    // Only the number of areas left is compared, not which of them went.
    EXPECT_EQ(state.scoreAreas.count, c.scoreAreas);
    EXPECT_EQ(state.angerAreas.count, c.angerAreas);
    EXPECT_EQ(state.outcome, c.outcome);
}

// These repeat the entries of SmallRules by value. A change to an irritation there has to be made
// here too, and the expected values follow from it.
const Combination soles{0, 0, Power::Easy, 3};
const Combination solesHard{0, 0, Power::Hard, 8};
const Combination thighs{1, 1, Power::Easy, 6};

// Points use the multiplier from before the move. With 0.3 and roulette 4 the bar gains 1.2 and
// the score 1, and only then does the full irritation bar take the multiplier to 0. Irritation is
// capped before the areas are looked up: 15 + 8 = 23 becomes 20, which lies in the area 19 to 20,
// so 1 - 0.3 - 0.1 leaves 0.6. On a winning move the capped bar stays at 20 and the area and
// multiplier are untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneMove,
    ::testing::Values(
        Case{"a plain move", Fresh(), soles, 7, 7, 7, 7, 35, 3, 3, 1, 0, 0, Outcome::Playing},
        // 5 x 1.5 = 7.5: the score takes 8, the bar 7.5.
        Case{"halves round away from zero", With(40, 0, 0, 0, 1.5f), soles, 5, 8, 8, 7.5f, 35, 3, 3,
             1.5f, 0, 0, Outcome::Playing},
        Case{"a laughter area the bar stops in raises the multiplier and goes",
             With(40, 10, 10, 0, 1, {{14, 18, 0.5f}, {30, 35, 1}}), soles, 6, 6, 16, 16, 35, 3, 3,
             1.5f, 1, 0, Outcome::Playing},
        Case{"a laughter area passed over stays", With(40, 10, 10, 0, 1, {{12, 13, 1}}), soles, 9,
             9, 19, 19, 35, 3, 3, 1, 1, 0, Outcome::Playing},
        Case{"an irritation area the irritation stops in lowers the multiplier",
             With(40, 0, 0, 2, 1, {}, {{4, 6, -0.3f}}), soles, 4, 4, 4, 4, 35, 5, 5, 0.7f, 0, 0,
             Outcome::Playing},
        Case{"a full irritation bar costs 0.3 and empties; the irritation shown stays",
             With(40, 0, 0, 15, 1), solesHard, 4, 4, 4, 4, 35, 20, 0, 0.7f, 0, 0, Outcome::Playing},
        Case{"a full bar and an area at its end both count",
             With(40, 0, 0, 15, 1, {}, {{19, 20, -0.1f}}), solesHard, 4, 4, 4, 4, 35, 20, 0, 0.6f,
             0, 0, Outcome::Playing},
        Case{"the laughter bar stops at the goal, the score does not", With(40, 95, 95, 0, 2),
             soles, 9, 18, 113, 100, 35, 3, 3, 2, 0, 0, Outcome::Won},
        Case{"a winning move skips the check of the bars",
             With(40, 95, 95, 18, 1, {}, {{0, 20, -0.5f}}), solesHard, 6, 6, 101, 100, 35, 20, 20,
             1, 0, 1, Outcome::Won},
        Case{"the multiplier stays within 0 and 3", With(40, 0, 0, 0, 2.8f, {{4, 9, 1}}), soles, 3,
             8, 8, 8.4f, 35, 3, 3, 3, 0, 0, Outcome::Playing},
        Case{"stamina at 0 loses", With(8, 0, 0, 0, 1), thighs, 5, 5, 5, 5, 0, 6, 6, 1, 0, 0,
             Outcome::OutOfStamina},
        Case{"stamina below 0 loses too", With(3, 0, 0, 0, 1), soles, 4, 4, 4, 4, -2, 3, 3, 1, 0, 0,
             Outcome::OutOfStamina},
        Case{"a multiplier of 0 loses", With(40, 0, 0, 15, 0.3f), solesHard, 4, 1, 1, 1.2f, 35, 20,
             0, 0, 0, 0, Outcome::OutOfSensitivity},
        Case{"out of stamina is told before out of sensitivity", With(5, 0, 0, 15, 0.3f), solesHard,
             4, 1, 1, 1.2f, 0, 20, 0, 0, 0, 0, Outcome::OutOfStamina}),
    [](const auto& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // everything else becomes an underscore. Names must stay unique after that, so two cases
        // may not differ in punctuation alone. The cast matters because isalnum is undefined for
        // negative values.
        for (char ch : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(RulesModel, LeavesAFinishedGameAsItIs) {
    GameState state = With(40, 100, 100, 0, 1);
    // With leaves the outcome at its default, so the win is set by hand; a full score bar alone
    // does not mark the game as finished.
    state.outcome = Outcome::Won;
    // Played as usual, this move would take 5 stamina and add 9 points; on a finished game it must
    // return 0 and change neither.
    EXPECT_EQ(RulesModel::Apply(SmallRules(), state, soles, 9), 0);
    EXPECT_FLOAT_EQ(state.lives, 40);
    EXPECT_FLOAT_EQ(state.score, 100);
}

TEST(RulesModel, FindsTheFirstAreaHoldingAValueWithBothEndsIn) {
    AreaList list;
    list.Add({2, 4, 1});
    list.Add({4, 6, 0.5f});
    EXPECT_EQ(list.Find(1.9f), -1);
    EXPECT_EQ(list.Find(2), 0);
    // Both areas hold 4, and the one added first wins.
    EXPECT_EQ(list.Find(4), 0);
    EXPECT_EQ(list.Find(6), 1);
    EXPECT_EQ(list.Find(6.1f), -1);
    list.Remove(0);
    // Removing the first area moves the later one down to its place, so index 0 now means the area
    // from 4 to 6.
    EXPECT_EQ(list.Find(4), 0);
    EXPECT_FLOAT_EQ(list.areas[0].change, 0.5f);
    // A seventh area has no room and is not kept.
    for (int i = 0; i < 7; ++i) list.Add({10.0f + i, 10.5f + i, 0.1f});
    // One area is left from above and seven more were offered, so the count has to stop at the
    // capacity instead of following the number of calls.
    EXPECT_EQ(list.count, AreaList::capacity);
}

TEST(RulesModel, FindsACombinationByItsThreeChoices) {
    const GameRules rules = SmallRules();
    const Combination* found = rules.Find(0, 0, Power::Hard);
    ASSERT_NE(found, nullptr);
    // The easy move with the same tool and zone has irritation 3, so 8 shows that the power took
    // part in the match.
    EXPECT_EQ(found->irritation, 8);
    // A combination the rules do not list gives null, so callers have to check before using the
    // result.
    EXPECT_EQ(rules.Find(0, 0, Power::Normal), nullptr);
    EXPECT_EQ(rules.Find(2, 0, Power::Easy), nullptr);
}

}  // namespace
}  // namespace velmora::testing
