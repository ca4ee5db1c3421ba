// presentation/ProgressBar's zone check after a move (CheckZones): the irritation penalty, then
// at most one laughter area and one irritation area, each change clamped by the rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "IndicatorScene.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace velmora::testing {
namespace {

// Places areas by hand, sets the totals, starts the panel's zone check and compares the multiplier
// texts that appear, frame by frame, with the expected sums. AddArea fills one bar's four parallel
// lists, where one index stands for one area, and RunCheck drives the returned task to its end
// while noting label changes. The irritation total is held both by the rules and by the bar's
// slider, so tests at the goal set both. Totals and areas must be in place before
// InvokeCheckZones, because the check already works inside that call.
class CheckZonesTest : public IndicatorScene {
protected:
    // An area at a chosen span, placed as the layout would place it.
    Image* AddArea(bool score, float start, float end, float change) {
        // The strip is the parent of the area's object, so the returned image can still be read
        // after the check has dropped its list entries.
        RectTransform* strip = score ? areas->scoreLineRect : areas->angerLineRect;
        GameObject* object = GameObject::CreateWith<RectTransform>("Area", &strip->gameObject());
        Image* image = object->AddComponent<Image>();
        // Grey is not white and its green is 0.5, so a white area or a green of 0 later on must
        // come from the check.
        image->color = Color(0.5f, 0.5f, 0.5f, 1);
        (score ? areas->scoreAreasImages : areas->angerAreasImages).emplace_back(image);
        (score ? areas->scoreAreaSpacesValues : areas->angerAreaSpacesValues).push_back(start);
        (score ? areas->scoreAreaIncValues : areas->angerAreaIncValues).push_back(end);
        (score ? areas->scoreAreasPoints : areas->angerAreasPoints).push_back(change);
        return image;
    }

    // Runs the check to its end, noting each multiplier shown and the irritation bar then.
    struct Shown {
        std::string text;
        float angerBar;
    };
    // Each frame's label is compared with the last one noted, not with all earlier ones, so x0.7,
    // x1.2, x0.7 gives three entries. Two changes within one frame would count once, with the
    // later text.
    std::vector<Shown> RunCheck(const TaskHandle& check) {
        std::vector<Shown> shown;
        std::string last = bar->multiplierText->text;
        // The frame limit turns a task that never ends into a failed expectation instead of a hung
        // run.
        for (int frame = 0; !check.IsDone() && frame < 5000; ++frame) {
            runner.RunFrame();
            if (bar->multiplierText->text != last) {
                last = bar->multiplierText->text;
                shown.push_back({last, bar->angerSlid->value()});
            }
        }
        EXPECT_TRUE(check.IsDone());
        return shown;
    }
};

// The sums start from multiplier 1: 1 - 0.3 = 0.7 for the irritation goal, 0.7 + 0.5 = 1.2 for the
// laughter area around 100, and 1.2 - 0.5 = 0.7 for the irritation area ending at 50.
TEST_F(CheckZonesTest, PenaltyThenLaughterAreaThenIrritationArea) {
    Image* hit = AddArea(true, 90, 110, 0.5f);
    AddArea(true, 150, 160, 1.0f);
    Image* angerHit = AddArea(false, 45, 50, -0.5f);
    GameManager::SetCurrScore(100);
    GameManager::SetCurrAnger(angerGoal);
    // The slider has to start full, or finding it at 0 later would not show that the check emptied
    // it.
    bar->angerSlid->SetValue(angerGoal);

    float lowestGreen = 1;
    // The loop of RunCheck is written out here because the area's colour must be sampled on every
    // frame to catch the blink.
    TaskHandle check = bar->InvokeCheckZones();
    std::vector<Shown> shown;
    std::string last = bar->multiplierText->text;
    while (!check.IsDone() && Time::FrameCount() < 5000) {
        runner.RunFrame();
        lowestGreen = std::min(lowestGreen, angerHit->color.g);
        if (bar->multiplierText->text != last) {
            last = bar->multiplierText->text;
            shown.push_back({last, bar->angerSlid->value()});
        }
    }
    ASSERT_TRUE(check.IsDone());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "x0.7");
    EXPECT_EQ(shown[1].text, "x1.2");
    EXPECT_EQ(shown[1].angerBar, 0) << "the bar was emptied before the areas";
    // The penalty leaves the rules' irritation, so the area at the goal is still hit.
    EXPECT_EQ(shown[2].text, "x0.7");
    EXPECT_FLOAT_EQ(GameManager::GetMultiplier(), 0.7f);
    EXPECT_FLOAT_EQ(GameManager::GetAnger(), angerGoal);

    // Only the used area's entries are gone: the one from 150 to 160 keeps its change and its
    // start at the same index.
    ASSERT_EQ(areas->scoreAreasPoints, std::vector<float>{1.0f});
    EXPECT_EQ(areas->scoreAreaSpacesValues, std::vector<float>{150});
    EXPECT_TRUE(areas->angerAreasPoints.empty());
    EXPECT_TRUE(areas->angerAreasImages.empty());
    EXPECT_EQ(hit->color, ProgressBar::changeUpColor);
    EXPECT_EQ(angerHit->color, Color::White());
    EXPECT_EQ(lowestGreen, 0) << "the irritation area blinked red";
    EXPECT_TRUE(hit->gameObject()->activeSelf()) << "a used area stays on its bar";
}

// Starting at 0.5, the penalty gives 0.2 and the area would give -0.3, which is held at 0. The
// label shows the clamped value too, not x-0.3.
TEST_F(CheckZonesTest, EachChangeIsClampedByTheRules) {
    rules->multiplier = 0.5f;
    AddArea(false, 40, 50, -0.5f);
    GameManager::SetCurrAnger(angerGoal);
    bar->angerSlid->SetValue(angerGoal);
    auto shown = RunCheck(bar->InvokeCheckZones());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "x0.2");
    EXPECT_EQ(shown[1].text, "x0.0");
    EXPECT_EQ(GameManager::GetMultiplier(), 0);
}

// Only the final total counts: 120 lies past the area's end at 110, and 25 lies past 20 but short
// of the goal of 50.
TEST_F(CheckZonesTest, ATotalOutsideEveryAreaAndBelowTheGoalChangesNothing) {
    AddArea(true, 90, 110, 0.5f);
    AddArea(false, 10, 20, -0.5f);
    GameManager::SetCurrScore(120);  // jumped over the area during the move
    GameManager::SetCurrAnger(25);
    bar->angerSlid->SetValue(25);
    TaskHandle check = bar->InvokeCheckZones();
    EXPECT_TRUE(check.IsDone()) << "nothing to wait for";
    EXPECT_EQ(GameManager::GetMultiplier(), 1);
    EXPECT_EQ(areas->scoreAreasPoints.size(), 1u);
    EXPECT_EQ(areas->angerAreasPoints.size(), 1u);
    EXPECT_EQ(bar->angerSlid->value(), 25);
}

// A total of 100 lies in both spans. The first check gives 1 + 0.3 = 1.3, and the second, with
// that area removed, 1.3 + 1.0 = 2.3.
TEST_F(CheckZonesTest, OnlyOneAreaPerBarIsUsedPerCheck) {
    AddArea(true, 90, 100, 0.3f);
    AddArea(true, 100, 110, 1.0f);  // touches the first; the earlier one is used
    GameManager::SetCurrScore(100);
    auto shown = RunCheck(bar->InvokeCheckZones());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "x1.3");
    EXPECT_EQ(areas->scoreAreasPoints, std::vector<float>{1.0f});
    // The next check finds the remaining one at the same total.
    shown = RunCheck(bar->InvokeCheckZones());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "x2.3");
    EXPECT_TRUE(areas->scoreAreasPoints.empty());
}

TEST_F(CheckZonesTest, WithoutAreasThePenaltyStillApplies) {
    // The capture must exist before the check starts, since it has to see an error logged during
    // the check.
    LogCapture log;
    bar->hatchedAreas = nullptr;
    GameManager::SetCurrAnger(angerGoal);
    bar->angerSlid->SetValue(angerGoal);
    auto shown = RunCheck(bar->InvokeCheckZones());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "x0.7");
    EXPECT_TRUE(log.ContainsError("Hatched areas not found"));
}

}  // namespace
}  // namespace velmora::testing
