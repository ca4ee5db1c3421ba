// The statistics window: the rows and the average it shows for a stored "Statistic" text, how
// often it fills, and what a damaged text does.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/SaveManager.h"
#include "content/StatisticManager.h"
#include "platform/core/Log.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

// Runs the statistics window against a stored text of entries such as "Ep1:57/100" separated by
// bars, and checks the rows and the average label it produces. Most tests build a window with
// MakeWindow, trigger a fill through a frame, a scene load or a direct Create, and compare the
// labels. The average label starts with this placeholder, so finding it unchanged means that no
// average was written. Only one window can live at a time, so a test that needs several must let
// the old one go first.
constexpr const char* configuredAverage = "--";
constexpr const char* damagedText = "Statistic row is damaged, the list stops there";

using RowTexts = std::vector<std::pair<std::string, std::string>>;

// A row as the window's template makes it: the name label, the score label, the element.
Prefab RowTemplate() {
    return Prefab{"StatRow", [](GameObject& root) {
                      GameObject::Create("Name", &root)->AddComponent<Text>();
                      GameObject::Create("Score", &root)->AddComponent<Text>();
                      // Nothing here assigns nameText or scoreText, so the element has to find its
                      // labels among the children. Adding it last means they exist whenever it
                      // looks.
                      root.AddComponent<StatisticElement>();
                  }};
}

class StatisticManagerTest : public testing::EngineTest {
protected:
    // A new store for each test, so that no key set by another test is found.
    void SetUp() override { Preferences::Install(std::make_unique<MemoryPreferenceStore>()); }

    // The window as the menu scene builds it.
    StatisticManager* MakeWindow() {
        GameObject* window = GameObject::Create("RatingWindow");
        auto* manager = window->AddComponent<StatisticManager>();
        manager->statElementPrefab = RowTemplate();
        // A child of the window, like the average label, so destroying the window takes both
        // along.
        holder = GameObject::Create("Holder", window);
        manager->holder = holder;
        avgText = GameObject::Create("Average", window)->AddComponent<Text>();
        avgText->text = configuredAverage;
        manager->avgText = avgText;
        return manager;
    }

    static RowTexts Shown(const StatisticManager& manager) {
        RowTexts rows;
        // Goes by the manager's own list and not by the holder's children, so foreign children do
        // not appear. Each listed row must have both labels, as they are read without a check.
        for (StatisticElement* row : manager.ListedRows()) {
            rows.emplace_back(row->nameText->text, row->scoreText->text);
        }
        return rows;
    }

    // Both point into the window built last and are replaced by the next MakeWindow. They must not
    // be read once that window is destroyed.
    GameObject* holder = nullptr;
    Text* avgText = nullptr;
};

TEST_F(StatisticManagerTest, StoredRowsAndTheirAverage) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // nullopt: no "Statistic" key
        RowTexts rows;
        std::string average;
        bool damaged;
    };
    // The average is the sum of the scores divided by the number of entries, cut towards zero: (57
    // + 100) / 2 gives 78 and (-7 + 2) / 2 gives -2. Empty entries after the first add nothing but
    // still count, so 120 / 3 is 40, while an empty first entry lists nothing. A score that is no
    // whole number in range still shows its row, an entry without a colon does not; both end the
    // list and leave the average label alone.
    const Case cases[] = {
        {"NoKey", std::nullopt, {}, configuredAverage, false},
        {"TwoRowsTruncate",
         "Ep1:57/100|Ep1:100/100",
         {{"Ep1", "57/100"}, {"Ep1", "100/100"}},
         "78",
         false},
        {"EmptyEntryCounts",
         "Ep1:60/100||Ep1:60/100",
         {{"Ep1", "60/100"}, {"Ep1", "60/100"}},
         "40",
         false},
        {"SingleZero", "Ep2:0/100", {{"Ep2", "0/100"}}, "0", false},
        {"TrailingSeparatorCounts", "Ep1:5/100|", {{"Ep1", "5/100"}}, "2", false},
        {"EmptyText", "", {}, configuredAverage, false},
        {"LeadingSeparator", "|Ep1:50/100", {}, configuredAverage, false},
        {"NegativeTruncatesTowardZero",
         "Ep3:-7/100|Ep3:2/100",
         {{"Ep3", "-7/100"}, {"Ep3", "2/100"}},
         "-2",
         false},
        {"ScoreNotANumber",
         "Ep1:57/100|Ep1:abc/100|Ep1:10/100",
         {{"Ep1", "57/100"}, {"Ep1", "abc/100"}},
         configuredAverage,
         true},
        {"ScoreTooLarge",
         "Ep1:99999999999/100",
         {{"Ep1", "99999999999/100"}},
         configuredAverage,
         true},
        {"ScoreWithDecimals", "Ep1:57.5/100", {{"Ep1", "57.5/100"}}, configuredAverage, true},
        {"EntryWithoutColon",
         "Ep1:57/100|Ep1 57|Ep1:10/100",
         {{"Ep1", "57/100"}},
         configuredAverage,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the text of the previous case, without which a case with no stored value would
        // still find one.
        Preferences::DeleteAll();
        if (c.stored) Preferences::SetString(SaveManager::statisticKey, *c.stored);
        StatisticManager* manager = MakeWindow();
        // A new capture per case, so an error logged for an earlier text cannot count for this
        // one.
        LogCapture log;

        runner.RunFrames(1);  // the first frame asks SaveManager for the rows

        EXPECT_EQ(Shown(*manager), c.rows);
        EXPECT_EQ(avgText->text, c.average);
        EXPECT_EQ(log.ContainsError(damagedText), c.damaged);
        // Reading never rewrites what is stored.
        EXPECT_EQ(Preferences::HasKey(SaveManager::statisticKey), c.stored.has_value());
        if (c.stored) {
            EXPECT_EQ(Preferences::GetString(SaveManager::statisticKey), *c.stored);
        }

        // The old window has to be gone before the next case builds its own, because a second
        // window removes itself. The extra frame carries out the destruction.
        GameObject::Destroy(manager->gameObject());
        runner.RunFrames(1);
    }
}

TEST_F(StatisticManagerTest, EachShowingListsEveryGameOnce) {
    Preferences::SetString(SaveManager::statisticKey, "Ep1:57/100|Ep1:100/100");
    StatisticManager* window = nullptr;
    // The scene builder runs inside LoadScene, so the pointer is set only after that call.
    engine.RegisterScene(0, [&] { window = MakeWindow(); });
    engine.LoadScene(0);  // the scene-loaded call fills the list
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ListedRows().size(), 2u);

    runner.RunFrames(3);  // and the first frame fills it again, replacing the rows

    const RowTexts expected = {{"Ep1", "57/100"}, {"Ep1", "100/100"}};
    EXPECT_EQ(Shown(*window), expected);
    // Two fills of two rows leave two children, not four, so replaced rows are destroyed and not
    // merely dropped from the list.
    EXPECT_EQ(holder->ChildCount(), 2u);
    EXPECT_EQ(avgText->text, "78");

    // A game saved since then shows up at the next fill, still once each.
    Preferences::SetString(SaveManager::statisticKey, "Ep1:57/100|Ep1:100/100|Ep2:30/100");
    SaveManager::GetStatistic(window);
    runner.RunFrames(1);
    EXPECT_EQ(holder->ChildCount(), 3u);
    // (57 + 100 + 30) / 3 is 62.33, cut to 62.
    EXPECT_EQ(avgText->text, "62");
}

TEST_F(StatisticManagerTest, OtherChildrenOfTheHolderStay) {
    StatisticManager* manager = MakeWindow();
    GameObject::Create("Header", holder);
    manager->Create("Ep1:10/100");
    // The second call replaces the row of the first one, but must leave the header, which the
    // manager did not make.
    manager->Create("Ep1:20/100");
    // This is also the window's first frame, when it asks SaveManager for rows. No text is stored,
    // so the row made by hand stays.
    runner.RunFrames(1);
    ASSERT_EQ(holder->ChildCount(), 2u);
    EXPECT_EQ(holder->GetChild(0)->name(), "Header");
    EXPECT_EQ(Shown(*manager), (RowTexts{{"Ep1", "20/100"}}));
}

TEST_F(StatisticManagerTest, ConfigurationFaultsAreLoggedAndLeaveNoRow) {
    StatisticManager* manager = MakeWindow();
    LogCapture log;
    // A template that builds an object without the element the manager needs to fill in the texts.
    manager->statElementPrefab = Prefab{"Bare", [](GameObject&) {}};
    manager->Create("Ep1:10/100");
    runner.RunFrames(1);
    EXPECT_TRUE(log.ContainsError("Statistic row template has no StatisticElement"));
    // Counted after a frame, so that nothing made from the faulty template is left under the
    // holder.
    EXPECT_EQ(holder->ChildCount(), 0u);
    EXPECT_EQ(avgText->text, configuredAverage);

    manager->holder = nullptr;
    manager->Create("Ep1:10/100");
    EXPECT_TRUE(log.ContainsError("Statistic holder not set"));
}

TEST_F(StatisticManagerTest, ElementSettersChainOnTheSameRow) {
    GameObject* row = GameObject::Instantiate(RowTemplate(), nullptr);
    auto* element = row->GetComponent<StatisticElement>();
    ASSERT_NE(element, nullptr);
    // Each setter returns the element itself by reference. Returning a copy would still compile in
    // a chain but would fail the address check.
    StatisticElement& same = element->SetName("Ep3").SetScore("12/100");
    EXPECT_EQ(&same, element);
    EXPECT_EQ(row->GetChild(0)->GetComponent<Text>()->text, "Ep3");
    EXPECT_EQ(row->GetChild(1)->GetComponent<Text>()->text, "12/100");

    // A row made without its labels takes the texts without failing.
    GameObject* bare = GameObject::Instantiate(
        Prefab{"Bare", [](GameObject& root) { root.AddComponent<StatisticElement>(); }}, nullptr);
    auto* bareElement = bare->GetComponent<StatisticElement>();
    EXPECT_EQ(bareElement->nameText, nullptr);
    EXPECT_EQ(&bareElement->SetName("Ep1").SetScore("1/100"), bareElement);
}

TEST_F(StatisticManagerTest, SecondWindowRemovesItself) {
    StatisticManager* first = MakeWindow();
    GameObject* other = GameObject::Create("OtherWindow");
    other->AddComponent<StatisticManager>();
    // The later window gives way and its whole object goes, while the first one stays registered
    // as the single instance.
    runner.RunFrames(1);
    EXPECT_EQ(StatisticManager::single.get(), first);
    EXPECT_EQ(GameObject::Find("OtherWindow"), nullptr);
}

}  // namespace
}  // namespace velmora
