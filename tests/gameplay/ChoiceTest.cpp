// The three taps of a move: the loaders that decide what is offered, the tool panel, the body
// zones with their animated marks and the intensity panel.

#include <gtest/gtest.h>

#include "gameplay/UIGameManager.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "GameScene.h"
#include "platform/core/Log.h"
#include "platform/services/Preferences.h"

namespace velmora::testing {
namespace {

using Zones = std::map<int, std::vector<std::string>>;
using Powers = std::map<std::string, std::vector<Power>>;
// The values match the last digit of a combination key: 0 is Easy, 1 Normal, 2 Hard. The fixture
// casts the button index to Power in the same order.
constexpr Power E = Power::Easy, N = Power::Normal, H = Power::Hard;

// ---------------------------------------------------------------------------------------------
// The three loaders of the combination list

struct LoaderCase {
    const char* name;
    // Each well-formed key is three digits: tool, zone, intensity. "232" is tool 2 on zone 3 with
    // Hard, so it adds "3" to the zones of tool 2 and H to the pair "23".
    std::vector<std::string> list;
    std::vector<bool> toolsShown;  // tool buttons 0 to 3
    // Tool id to its zone digits, kept as text and in order of first appearance. A zone named by
    // several keys is listed once.
    Zones zones;
    // The key is the first two digits of a combination, tool then zone. The values keep list order
    // and are not sorted by strength.
    Powers powers;
    const char* error;  // nullptr: none expected
    friend void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.name; }
};

class LoaderTest : public GameSceneTest, public ::testing::WithParamInterface<LoaderCase> {};

// One list goes through all three loaders by way of HandRules, and their results are checked side
// by side: buttons from Inventory, zones from BodyPart, intensities from PowerBar. The capture
// starts before LoadGame because the loaders report bad entries while they run.
TEST_P(LoaderTest, BuildTheOffersFromTheCombinationList) {
    const LoaderCase& c = GetParam();
    LogCapture log;
    LoadGame(Keys(c.list));
    std::vector<bool> shown;
    // The fixture builds the tool buttons switched off, so a true here means that the list
    // switched the button on.
    for (ItemHandler* tool : tools) shown.push_back(tool->gameObject()->activeSelf());
    EXPECT_EQ(shown, c.toolsShown);
    EXPECT_EQ(BodyPart::bodyParts, c.zones);
    EXPECT_EQ(PowerBar::single->powers, c.powers);
    if (c.error != nullptr) {
        EXPECT_TRUE(log.ContainsError(c.error));
    } else {
        // front() is reached only when the expectation fails, because gtest evaluates the streamed
        // message on failure alone. An empty log is therefore never asked for its first line.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    }
}

// In ZonesInListOrderOnce the "04" keys come before the "01" keys, so tool 0 gets {"4", "1"} and
// not a sorted list. In DuplicateIntensityIsSkipped the second "002" is logged and dropped, which
// leaves {H, E}. In MalformedEntriesAreSkipped "0a1" has a letter, "12" is too short and "1234"
// too long; "000" and "001" around them still count and give {E, N}.
INSTANTIATE_TEST_SUITE_P(
    Lists, LoaderTest,
    ::testing::Values(LoaderCase{"OneToolOneZone",
                                 {"000", "001", "002"},
                                 {true, false, false, false},
                                 {{0, {"0"}}},
                                 {{"00", {E, N, H}}},
                                 nullptr},
                      LoaderCase{"ZonesInListOrderOnce",
                                 {"040", "041", "042", "010", "011", "012", "230", "231", "232"},
                                 {true, false, true, false},
                                 {{0, {"4", "1"}}, {2, {"3"}}},
                                 {{"04", {E, N, H}}, {"01", {E, N, H}}, {"23", {E, N, H}}},
                                 nullptr},
                      LoaderCase{"ExtraToolOnlyHard",
                                 {"100", "101", "102", "322"},
                                 {false, true, false, true},
                                 {{1, {"0"}}, {3, {"2"}}},
                                 {{"10", {E, N, H}}, {"32", {H}}},
                                 nullptr},
                      LoaderCase{"DuplicateIntensityIsSkipped",
                                 {"002", "000", "002"},
                                 {true, false, false, false},
                                 {{0, {"0"}}},
                                 {{"00", {H, E}}},
                                 "POWER IS ALREDY SET!"},
                      LoaderCase{"MalformedEntriesAreSkipped",
                                 {"000", "0a1", "12", "1234", "001"},
                                 {true, false, false, false},
                                 {{0, {"0"}}},
                                 {{"00", {E, N}}},
                                 "Combination must be three decimal digits"}),
    [](const ::testing::TestParamInfo<LoaderCase>& info) { return info.param.name; });

// Both lists are static or held by the single PowerBar, so a second load has to replace them and
// not add to them. After "220" only tool 2 with zone 2 is left, and the count for the forgotten
// pair "00" is 0 instead of an error.
TEST_F(GameSceneTest, ALoaderRunForANewGameForgetsTheOldList) {
    LoadGame(Keys({"000", "001", "002", "110"}));
    BodyPart::LoadParts({"220"});
    PowerBar::LoadPowers({"220"});
    EXPECT_EQ(BodyPart::bodyParts, (Zones{{2, {"2"}}}));
    EXPECT_EQ(PowerBar::single->powers, (Powers{{"22", {E}}}));
    EXPECT_EQ(PowerBar::single->GetPowerCount("22"), 1);
    EXPECT_EQ(PowerBar::single->GetPowerCount("00"), 0);
}

// ---------------------------------------------------------------------------------------------
// The extra tool and its lock

class ExtraToolTest : public GameSceneTest {
protected:
    // Child 1 is the lock because BuildTools adds "Icon" first and "Lock" second. Changing that
    // order would make this read the icon.
    bool Locked() const { return tools[3]->gameObject()->GetChild(1)->activeSelf(); }
};

TEST_F(ExtraToolTest, ShowsLockedUntilTheReward) {
    LoadGame();
    EXPECT_TRUE(tools[3]->gameObject()->activeSelf());
    EXPECT_TRUE(Locked());
    // The reward granted during the game unlocks it at once.
    Inventory::OpenCloseItem();
    EXPECT_FALSE(Locked());
}

TEST_F(ExtraToolTest, ARewardFromAnEarlierGameUnlocksItAtLoad) {
    // The value has to be stored before LoadGame, since the lock is settled during the load. It
    // goes to the in-memory store of the fixture and is gone after the test.
    Preferences::SetInt("AdsReward", 1);
    LoadGame();
    EXPECT_FALSE(Locked());
}

// Tool 3 has Hard alone for zone 2, and the empty log shows that the absent Easy and Normal are
// accepted for it. For tool 0 the same gap is logged, as
// AZoneWhosePairLacksAnIntensityOpensWithoutInfo checks.
TEST_F(ExtraToolTest, ItsZoneOffersOnlyHardAndNeedsNoOtherIntensity) {
    LogCapture log;
    LoadGame(Keys({"000", "001", "002", "322"}));
    GameManager::StartGame(false);
    tools[3]->OnSelectionChanged();
    TapZone(2);
    ASSERT_EQ(BodyPart::currBodyPart.get(), zones[2]);
    EXPECT_TRUE(powerPanel->gameObject().activeSelf());
    EXPECT_FALSE(ButtonShown(0));
    EXPECT_FALSE(ButtonShown(1));
    EXPECT_TRUE(ButtonShown(2));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

// ---------------------------------------------------------------------------------------------
// The intensity panel's construction

TEST_F(GameSceneTest, ThePanelTakesItsButtonsAndHides) {
    LoadGame();
    const PowerBar& bar = *PowerBar::single.get();
    ASSERT_EQ(bar.Buttons.size(), 3u);
    // Buttons are taken in child order. The panel has a fourth child, the caption, which is
    // tolerated and left out of the list.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bar.Buttons[i], powers[i]->gameObject());
    EXPECT_FALSE(powerPanel->gameObject().activeSelf());
}

TEST_F(GameSceneTest, APanelWithMoreChildrenIsRefused) {
    constexpr int brokenScene = 2;
    RectTransform* panel = nullptr;
    // The lambda runs inside LoadScene and writes to the local panel by reference, so this scene
    // must not be loaded once the test body has ended. Five children are one more than the normal
    // panel has, which is enough for the refusal.
    engine.RegisterScene(brokenScene, [&panel] {
        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        GameObject* object = GameObject::CreateWith<RectTransform>("PowerPanel", canvas);
        for (int i = 0; i < 5; ++i) GameObject::CreateWith<RectTransform>("Child", object);
        panel = object->GetTransform<RectTransform>();
        GameObject::Create("PowerBar")->AddComponent<PowerBar>()->rect = panel;
    });
    LogCapture log;
    engine.LoadScene(brokenScene);
    EXPECT_TRUE(log.ContainsError("Power buttons have 3 elements, but the childs are much more"));
    ASSERT_NE(PowerBar::single.get(), nullptr);
    // The list keeps its three slots but they stay null, so code that walks the buttons must cope
    // with null entries. The refused panel is also not hidden at construction, unlike a good one.
    EXPECT_EQ(PowerBar::single->Buttons, std::vector<GameObject*>(3, nullptr));
    EXPECT_TRUE(panel->gameObject().activeSelf());
    // Such a panel cannot be used, but offering on it must not fail.
    PowerBar::LoadPowers({"000"});
    PowerBar::SetupPanel("00");
    PowerBar::HidePanel();
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Tools, zones, intensities

class ChoiceTest : public GameSceneTest {
protected:
    // The base SetUp comes first because it registers the scene that LoadGame loads. The game is
    // started here because the input router does not open zones before that.
    void SetUp() override {
        GameSceneTest::SetUp();
        LoadGame();
        GameManager::StartGame(false);
    }

    std::vector<int> ShownMarks() const {
        std::vector<int> shown;
        for (int zone = 0; zone < zoneCount; ++zone) {
            if (MarkShown(zone)) shown.push_back(zone);
        }
        return shown;
    }

    // The journal is shared by all tests, but the base SetUp clears it, so a count covers the
    // current test alone.
    std::size_t Plays(const char* source, const char* clip) const {
        return SimulatedAudioJournal::Shared().Count(source, clip);
    }
};

// In the default list tool 1 has zones 1 and 2 and tool 0 has zones 0 and 1. Switching between
// them must hide mark 2, show mark 0 and keep the shared mark 1.
TEST_F(ChoiceTest, AToolShowsTheMarksOfItsZonesAndTakesTheSelectedLook) {
    tools[1]->OnSelectionChanged();
    EXPECT_EQ(ItemHandler::currItem.get(), tools[1]);
    EXPECT_EQ(ShownMarks(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(zones[1]->isEnabled);
    EXPECT_FALSE(zones[0]->isEnabled);
    EXPECT_EQ(tools[1]->img->sprite, selectedLook);

    tools[0]->OnSelectionChanged();
    EXPECT_EQ(ItemHandler::currItem.get(), tools[0]);
    EXPECT_EQ(ShownMarks(), (std::vector<int>{0, 1}));
    EXPECT_EQ(tools[1]->img->sprite, normalLook);
    EXPECT_EQ(tools[0]->img->sprite, selectedLook);
    EXPECT_EQ(Plays("Sounds", "item"), 2u);
}

TEST_F(ChoiceTest, TheSelectedToolAgainClearsTheWholeChoice) {
    tools[0]->OnSelectionChanged();
    TapZone(0);
    ASSERT_TRUE(SettleZone(0));
    ASSERT_TRUE(powerPanel->gameObject().activeSelf());

    // Picking the selected tool again acts as a toggle: it drops the tool, closes the open zone
    // and hides the panel. The item sound plays for this too, hence two plays.
    tools[0]->OnSelectionChanged();
    EXPECT_EQ(ItemHandler::currItem.get(), nullptr);
    EXPECT_EQ(BodyPart::currBodyPart.get(), nullptr);
    EXPECT_TRUE(ShownMarks().empty());
    EXPECT_EQ(MarkAnimation(0), "Hide");
    EXPECT_FALSE(powerPanel->gameObject().activeSelf());
    EXPECT_EQ(tools[0]->img->sprite, normalLook);
    EXPECT_EQ(Plays("Sounds", "item"), 2u);
}

TEST_F(ChoiceTest, AZoneClosedWhileItsMarksWereHiddenOpensAgainAtOnce) {
    tools[0]->OnSelectionChanged();
    TapZone(0);
    ASSERT_TRUE(SettleZone(0));
    UIGameManager::ResetChoice();  // marks hidden first, then the open zone closed
    // The reset leaves the tool selected, so the first call drops it and the second picks it
    // again. A single call would leave no tool and the tap below would be ignored.
    tools[0]->OnSelectionChanged();
    tools[0]->OnSelectionChanged();
    ASSERT_EQ(ItemHandler::currItem.get(), tools[0]);
    // A zone ignores taps while it is animating and is unlocked by the end event of its mark. A
    // hidden mark delivers no such event, so closing the zone then must not leave it locked.
    TapZone(0);
    EXPECT_EQ(BodyPart::currBodyPart.get(), zones[0]) << "no Hide could play on a hidden mark";
}

TEST_F(ChoiceTest, AZoneOpensWithItsShowAndIsLockedUntilTheEndEvent) {
    tools[0]->OnSelectionChanged();
    TapZone(1);
    EXPECT_EQ(BodyPart::currBodyPart.get(), zones[1]);
    EXPECT_EQ(MarkAnimation(1), "Show");
    EXPECT_TRUE(zones[1]->isAnimating);
    EXPECT_EQ(Plays("Sounds", "open"), 1u);
    EXPECT_TRUE(powerPanel->gameObject().activeSelf());
    for (int power = 0; power < 3; ++power) EXPECT_TRUE(ButtonShown(power));

    // A tap during the animation is ignored: the zone stays open.
    TapZone(1);
    EXPECT_EQ(BodyPart::currBodyPart.get(), zones[1]);
    EXPECT_EQ(MarkAnimation(1), "Show");
    // The end event arrives within the 120 frames that SettleZone allows. Tests that tap the same
    // zone twice wait here first, or the second tap would be swallowed.
    EXPECT_TRUE(SettleZone(1));
}

// Zone 2 stands at x = -6 + 3 * 2 = 0, and its mark has no offset of its own. The small tolerance
// allows for float rounding when the panel is placed.
TEST_F(ChoiceTest, ThePanelIsPlacedAtTheOpenZonesMark) {
    tools[1]->OnSelectionChanged();
    TapZone(2);
    const Vector3 mark = zones[2]->gameObject()->GetChild(0)->transform().position();
    const Vector3 panel = powerPanel->position();
    EXPECT_NEAR(panel.x, mark.x, 1e-3f);
    EXPECT_NEAR(panel.y, mark.y, 1e-3f);
}

TEST_F(ChoiceTest, TheOpenZoneAgainClosesIt) {
    tools[0]->OnSelectionChanged();
    TapZone(0);
    ASSERT_TRUE(SettleZone(0));
    TapZone(0);
    EXPECT_EQ(BodyPart::currBodyPart.get(), nullptr);
    EXPECT_EQ(MarkAnimation(0), "Hide");
    EXPECT_EQ(Plays("Sounds2", "close"), 1u);
    EXPECT_FALSE(powerPanel->gameObject().activeSelf());
    // Closing also parks the panel far from the canvas centre, besides switching it off.
    EXPECT_EQ(powerPanel->anchoredPosition(), (Vector2{-2000, -2000}));
    // The mark stays: the tool is still selected and the zone can open again.
    EXPECT_TRUE(MarkShown(0));
    // "Hide" locks the zone just as "Show" does, so it has to end before the zone can be opened
    // again.
    ASSERT_TRUE(SettleZone(0));
    TapZone(0);
    EXPECT_EQ(BodyPart::currBodyPart.get(), zones[0]);
}

// Only the tapped zone has to be unlocked: zone 2 opens in the same tap that starts the "Hide" of
// zone 1. The close cue goes to the second source, so it does not cut the open cue.
TEST_F(ChoiceTest, AnotherZoneClosesTheFirstAndOpensItself) {
    tools[1]->OnSelectionChanged();
    TapZone(1);
    ASSERT_TRUE(SettleZone(1));
    TapZone(2);
    EXPECT_EQ(BodyPart::currBodyPart.get(), zones[2]);
    EXPECT_EQ(MarkAnimation(1), "Hide");
    EXPECT_EQ(MarkAnimation(2), "Show");
    EXPECT_EQ(Plays("Sounds2", "close"), 1u);
    EXPECT_EQ(Plays("Sounds", "open"), 2u);
}

TEST_F(ChoiceTest, AZoneWithoutTheSelectedToolIgnoresTaps) {
    tools[0]->OnSelectionChanged();
    TapZone(3);
    EXPECT_EQ(BodyPart::currBodyPart.get(), nullptr);
    EXPECT_EQ(MarkAnimation(3), "");
}

// Zone 2 costs 15, so the lives go from 100 to 85 once. The second call must not charge, queue or
// sound again.
TEST_F(ChoiceTest, TheChosenIntensityAgainDoesNothing) {
    tools[2]->OnSelectionChanged();
    TapZone(2);
    powers[1]->SelectPower();
    EXPECT_EQ(PowerHandler::currPower.get(), powers[1]);
    powers[1]->SelectPower();
    EXPECT_FLOAT_EQ(rules().lives, startLives - zoneCosts[2]);
    EXPECT_EQ(rules().fifo_stack.size(), 1u);
    EXPECT_EQ(Plays("Sounds", "power"), 1u);
}

// Zone 3 costs 20 for either intensity, so two moves leave 100 - 2 * 20 = 60 lives. No new tap on
// the zone is needed between them.
TEST_F(ChoiceTest, AnotherIntensityAfterAMoveTakesAnotherMove) {
    tools[2]->OnSelectionChanged();
    TapZone(3);
    powers[0]->SelectPower();
    powers[2]->SelectPower();
    EXPECT_FLOAT_EQ(rules().lives, startLives - 2 * zoneCosts[3]);
    EXPECT_EQ(Plays("Sounds", "power"), 2u);
}

TEST_F(ChoiceTest, StaticClearForgetsTheZonesOfTheScene) {
    tools[0]->OnSelectionChanged();
    TapZone(0);
    // Without this check the test would also pass if no zone had ever been registered.
    ASSERT_FALSE(BodyPart::bodyPartsRefs.empty());
    BodyPart::StaticClear();
    EXPECT_TRUE(BodyPart::bodyPartsRefs.empty());
    EXPECT_EQ(BodyPart::currBodyPart.get(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Faults of the scene or the rule data

TEST_F(GameSceneTest, AZoneIdGivenTwiceKeepsTheFirstZone) {
    engine.LoadScene(sceneIndex);
    // The id is changed between loading the scene and the first frame, because zones register
    // themselves during HandRules. LoadGame would run that frame too early.
    zones[4]->ID = 0;
    LogCapture log;
    HandRules();
    EXPECT_TRUE(log.ContainsError("Two body parts have the same ID"));
    EXPECT_EQ(BodyPart::bodyPartsRefs.at(0).get(), zones[0]);
}

// "000" gives the pair "00" Easy alone. For an ordinary tool the gap is logged, yet the zone still
// opens and offers what it has.
TEST_F(GameSceneTest, AZoneWhosePairLacksAnIntensityOpensWithoutInfo) {
    LoadGame(Keys({"000"}));
    GameManager::StartGame(false);
    LogCapture log;
    tools[0]->OnSelectionChanged();
    TapZone(0);
    EXPECT_EQ(BodyPart::currBodyPart.get(), zones[0]);
    EXPECT_TRUE(ButtonShown(0));
    EXPECT_FALSE(ButtonShown(2));
    EXPECT_TRUE(log.ContainsError("Combination is not in the rules"));
}

}  // namespace
}  // namespace velmora::testing
