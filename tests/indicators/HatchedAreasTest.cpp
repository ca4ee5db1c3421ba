// presentation/HatchedAreas: the areas' layout on both bars and the sensitivity changes they cause.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "IndicatorScene.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace velmora::testing {
namespace {

// The kind an area's change belongs to (1..4), or 0 for a change of no kind.
int KindOf(float change) {
    // Signs are dropped before comparing, so -1.0 on the irritation bar and 1.0 on the laughter
    // bar are the same kind. Kinds are numbered from 1 to leave 0 free for no match, and callers
    // subtract 1 to index the table.
    for (int k = 0; k < 4; ++k) {
        if (std::fabs(std::fabs(change) - HatchedAreas::kinds[k].change) < 1e-6f) return k + 1;
    }
    return 0;
}

// Goals, counts, both bars and many seeds are combined because the layout is random: each draw
// must satisfy the limits, not just a typical one.
TEST(HatchedAreaLayoutTest, EveryDrawnLayoutKeepsTheKindLimitsLengthsAndFitsTheBar) {
    for (float goal : {37.0f, 100.0f, 250.0f, 1000.0f, 5000.0f}) {
        for (int n = 0; n <= HatchedAreas::maxAreasPerBar; ++n) {
            for (bool isScore : {true, false}) {
                for (std::uint64_t seed = 1; seed <= 150; ++seed) {
                    SCOPED_TRACE(::testing::Message()
                                 << "goal " << goal << " n " << n << " seed " << seed);
                    // Seeding before each draw makes a failure repeatable from the goal, count and
                    // seed in the trace.
                    Random::Seed(seed);
                    std::vector<float> lengths, points;
                    std::vector<int> gaps;
                    HatchedAreas::CreateArea(isScore, n, lengths, gaps, points, goal);
                    // The loop below indexes all three lists up to n, so a wrong size has to stop
                    // the test here.
                    ASSERT_EQ(lengths.size(), static_cast<std::size_t>(n));
                    ASSERT_EQ(gaps.size(), static_cast<std::size_t>(n));
                    ASSERT_EQ(points.size(), static_cast<std::size_t>(n));
                    int perKind[4] = {0, 0, 0, 0};
                    // Kind lengths are given in hundredths of the goal: at a goal of 250 the unit
                    // is 2.5, so a length of 4 in the table means 8 to 12 percent apart from
                    // nothing else than 10 points on the bar.
                    const float u = goal / 100;
                    float end = 0;
                    for (int i = 0; i < n; ++i) {
                        const int kind = KindOf(points[i]);
                        // This must be fatal, because a kind of 0 would index the tables below at
                        // -1.
                        ASSERT_NE(kind, 0) << "change " << points[i];
                        // Laughter changes must be positive and irritation changes negative.
                        EXPECT_EQ(points[i] > 0, isScore);
                        ++perKind[kind - 1];
                        const auto& k = HatchedAreas::kinds[kind - 1];
                        EXPECT_GE(lengths[i], k.lengthMin * u * (1 - 1e-6f));
                        EXPECT_LE(lengths[i], k.lengthMax * u * (1 + 1e-6f));
                        EXPECT_GE(gaps[i], 0);
                        // A gap is measured from the end of the area before it, so the running sum
                        // of gaps and lengths is the current area's end: gaps 5 and 3 with lengths
                        // 10 and 4 end at 15 and 22.
                        end += static_cast<float>(gaps[i]) + lengths[i];
                    }
                    for (int k = 0; k < 4; ++k) {
                        EXPECT_LE(perKind[k], HatchedAreas::kinds[k].maxPerBar);
                        // A full bar leaves no choice of kinds: each one must appear exactly as
                        // often as its limit allows.
                        if (n == HatchedAreas::maxAreasPerBar) {
                            EXPECT_EQ(perKind[k], HatchedAreas::kinds[k].maxPerBar);
                        }
                    }
                    // The slack allows for float rounding in the sum and grows with the goal, up
                    // to 0.05 at 5000.
                    EXPECT_LE(end, goal * (1 + 1e-5f)) << "the last area ends on the bar";
                }
            }
        }
    }
}

// Each call seeds again before drawing, so the second draw with 7 does not depend on the first.
// The comparison with seed 8 shows that the seed really affects the result.
TEST(HatchedAreaLayoutTest, TheSameSeedDrawsTheSameLayout) {
    auto draw = [](std::uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> lengths, points;
        std::vector<int> gaps;
        HatchedAreas::CreateArea(true, 5, lengths, gaps, points, 300);
        return std::make_tuple(lengths, gaps, points);
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

// The three lists are shared by the calls on purpose: six entries remain from the first call, so
// the empty lists after a count of -2 show that old content is cleared.
TEST(HatchedAreaLayoutTest, CountsOutsideZeroToSixAreLaidOutWithinIt) {
    std::vector<float> lengths, points;
    std::vector<int> gaps;
    {
        // The inner block ends this capture before the next one is created.
        LogCapture log;
        HatchedAreas::CreateArea(true, 9, lengths, gaps, points, 100);
        EXPECT_EQ(lengths.size(), 6u) << "a seventh area has no kind left";
        EXPECT_TRUE(log.ContainsError("More than 6 hatched areas asked for a bar"));
    }
    HatchedAreas::CreateArea(true, -2, lengths, gaps, points, 100);
    EXPECT_TRUE(lengths.empty());
    EXPECT_TRUE(points.empty());
    LogCapture log;
    HatchedAreas::CreateArea(true, 3, lengths, gaps, points, 0);
    EXPECT_TRUE(lengths.empty());
    EXPECT_TRUE(log.ContainsError("Hatched areas need a positive goal"));
}

class HatchedAreasTest : public IndicatorScene {
protected:
    // Fills starts and ends only, leaving images and changes as they were. That is enough to look
    // up an area by total, while removing one involves all four lists.
    void SetSpans(bool score, std::vector<float> starts, std::vector<float> ends) {
        (score ? areas->scoreAreaSpacesValues : areas->angerAreaSpacesValues) = starts;
        (score ? areas->scoreAreaIncValues : areas->angerAreaIncValues) = ends;
    }
};

// The counts always add up to 6 and run through each split, including an empty bar: seed 7 gives 0
// and 6, seed 8 gives 1 and 5. Laying out again and again on the same strips also shows that each
// call replaces the previous layout.
TEST_F(HatchedAreasTest, PlacedAreasMatchTheirListsAndNeverOverlap) {
    const float stripWidth = areas->scoreLineRect->rect().width;
    // With a strip of width 0 each expected position would be 0 and the position check would prove
    // nothing.
    ASSERT_GT(stripWidth, 0);
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Random::Seed(seed);
        const int scoreCount = static_cast<int>(seed % 7),
                  angerCount = static_cast<int>(6 - seed % 7);
        areas->CreateAreas(scoreCount, angerCount);
        // Bundles one bar's lists by reference, together with its goal and expected count, so that
        // both bars go through the same checks.
        struct Bar {
            const std::vector<Ref<Image>>& images;
            const std::vector<float>& starts;
            const std::vector<float>& ends;
            const std::vector<float>& points;
            RectTransform* strip;
            float goal;
            int count;
        };
        for (const Bar& b :
             {Bar{areas->scoreAreasImages, areas->scoreAreaSpacesValues, areas->scoreAreaIncValues,
                  areas->scoreAreasPoints, areas->scoreLineRect, scoreGoal, scoreCount},
              Bar{areas->angerAreasImages, areas->angerAreaSpacesValues, areas->angerAreaIncValues,
                  areas->angerAreasPoints, areas->angerLineRect, angerGoal, angerCount}}) {
            ASSERT_EQ(b.images.size(), static_cast<std::size_t>(b.count));
            ASSERT_EQ(b.starts.size(), b.images.size());
            ASSERT_EQ(b.ends.size(), b.images.size());
            ASSERT_EQ(b.points.size(), b.images.size());
            float previousEnd = 0;
            for (std::size_t i = 0; i < b.images.size(); ++i) {
                // Equality is allowed: an area may begin exactly where the one before it ends.
                EXPECT_GE(b.starts[i], previousEnd) << "area " << i;
                EXPECT_GT(b.ends[i], b.starts[i]);
                EXPECT_LE(b.ends[i], b.goal * (1 + 1e-5f));
                previousEnd = b.ends[i];
                Image* image = b.images[i].get();
                ASSERT_NE(image, nullptr);
                EXPECT_EQ(image->gameObject()->parent(), &b.strip->gameObject());
                // Positions are reference pixels: a thousandth is far below what shows.
                EXPECT_NEAR(RectTransform::Of(image->gameObject())->anchoredPosition().x,
                            b.starts[i] / b.goal * b.strip->rect().width, 1e-3f);
                // The fill is the span's share of the goal: a span from 50 to 60 on a goal of 200
                // starts at a quarter of the strip and fills 0.05.
                EXPECT_NEAR(image->fillAmount, (b.ends[i] - b.starts[i]) / b.goal, 1e-5f);
            }
        }
        runner.RunFrame();  // the previous layout's images go at the end of the frame
        EXPECT_EQ(areas->scoreLineRect->gameObject().ChildCount(),
                  static_cast<std::size_t>(scoreCount));
    }
}

TEST_F(HatchedAreasTest, ATotalOnAStartOrEndUsesTheAreaAndTouchingAreasGiveTheEarlier) {
    for (bool score : {true, false}) {
        SCOPED_TRACE(score ? "laughter" : "irritation");
        SetSpans(score, {10, 20, 40}, {20, 30, 45});
        const std::pair<float, int> cases[] = {{0, -1}, {9.99f, -1}, {10, 0},     {15, 0},
                                               {20, 0}, {20.01f, 1}, {30, 1},     {30.01f, -1},
                                               {40, 2}, {45, 2},     {45.01f, -1}};
        for (const auto& [total, index] : cases) {
            if (score) {
                GameManager::SetCurrScore(total);
                EXPECT_EQ(areas->CheckScoreAreas(), index) << "total " << total;
            } else {
                GameManager::SetCurrAnger(total);
                EXPECT_EQ(areas->CheckAngerAreas(), index) << "total " << total;
            }
        }
    }
    areas->scoreAreaSpacesValues.clear();
    areas->scoreAreaIncValues.clear();
    EXPECT_EQ(areas->CheckScoreAreas(), -1) << "a bar without areas";
}

// Six areas fill every kind to its limit, which provides two areas with a change of 1.0 to tell
// apart.
TEST_F(HatchedAreasTest, RemovingAnAreaTakesItFromEveryListAndLeavesTheOthersTheirOwnChange) {
    Random::Seed(3);
    areas->CreateAreas(6, 0);
    // Two areas of the same kind: hit the second one first.
    int first = -1, second = -1;
    for (int i = 0; i < 6; ++i) {
        // The first match goes into first and a later one into second, so first is the smaller
        // index.
        if (areas->scoreAreasPoints[i] == 1.0f) (first < 0 ? first : second) = i;
    }
    ASSERT_GE(second, 0);
    // These are copies, taken before the removal shortens the lists.
    const auto starts = areas->scoreAreaSpacesValues;
    const auto ends = areas->scoreAreaIncValues;
    Image* expected = areas->scoreAreasImages[second].get();
    // The start belongs to the span, so this total hits the second area. An area ending exactly
    // there would win instead, which is why the index is asserted next.
    GameManager::SetCurrScore(starts[second]);
    ASSERT_EQ(areas->CheckScoreAreas(), second);
    EXPECT_EQ(areas->GetScoreChanger(second), 1.0f);
    Image* taken = areas->ChooseScoreAreaByIndex(second);
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(areas->scoreAreasImages.size(), 5u);
    EXPECT_EQ(areas->scoreAreaSpacesValues.size(), 5u);
    EXPECT_EQ(areas->scoreAreaIncValues.size(), 5u);
    EXPECT_EQ(areas->scoreAreasPoints.size(), 5u);
    // Removing a later entry does not shift earlier ones, so first is still the right index.
    EXPECT_EQ(areas->GetScoreChanger(first), 1.0f) << "the other area keeps its change";
    EXPECT_EQ(areas->scoreAreaSpacesValues[first], starts[first]);
    EXPECT_EQ(areas->scoreAreaIncValues[first], ends[first]);
    EXPECT_EQ(areas->CheckScoreAreas(), -1) << "the used span is gone";
    // Destroyed objects go at the end of a frame, so one has to pass before the image's presence
    // means anything.
    runner.RunFrame();
    EXPECT_TRUE(taken->gameObject()->activeInHierarchy()) << "its image stays on the bar";
}

// The irritation lists hold one area, so 1 is the first index past the end, while -1 tests the
// lower side. Removal answers with null and a change lookup with 0, and the single area stays.
TEST_F(HatchedAreasTest, AnIndexOutsideTheListsIsAnErrorWithoutEffect) {
    SetSpans(false, {5}, {9});
    areas->angerAreasPoints = {-1.0f};
    LogCapture log;
    EXPECT_EQ(areas->ChooseAngerAreaByIndex(1), nullptr);
    EXPECT_EQ(areas->ChooseScoreAreaByIndex(-1), nullptr);
    EXPECT_EQ(areas->GetAngerChanger(3), 0);
    EXPECT_EQ(areas->angerAreaSpacesValues.size(), 1u);
    EXPECT_TRUE(log.ContainsError("No irritation area at that index"));
    EXPECT_TRUE(log.ContainsError("No laughter area at that index"));
}

// Only the laughter template is cleared, yet the irritation bar must stay empty as well: the
// layout is done for both bars or for neither.
TEST_F(HatchedAreasTest, WithoutTemplatesNothingIsLaidOut) {
    areas->scoreAreaPref = Prefab{};
    LogCapture log;
    areas->CreateAreas(3, 3);
    EXPECT_TRUE(areas->scoreAreasPoints.empty());
    EXPECT_TRUE(areas->angerAreasPoints.empty());
    EXPECT_TRUE(log.ContainsError("Hatched area templates or strips are not set"));
}

}  // namespace
}  // namespace velmora::testing
