// The level window and its level buttons on the headless engine: numbers from the buttons'
// names, the three saved states, the choice, and the window's opening and closing.
#include <string>
#include <vector>

#include "ProfileScene.h"

namespace velmora::menu_parts_test {
namespace {

// A level button: its image and button, the number label as its first child.
LevelElement* LevelButton(const std::string& name, GameObject* parent) {
    GameObject* button = UiObject(name, parent);
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    auto* number = UiObject("Number", button)->AddComponent<Text>();
    number->color = Color(0.5f, 0.5f, 0.5f, 1);
    // Added last, when the image, button and label it works with are already there.
    return button->AddComponent<LevelElement>();
}

// A level window with ten buttons. Button names count from 1 and levels from 0: buttons[3] is
// named LevelElements (4) and its state is saved under MirelEp1/3, where 0 is open, 1 is won, and
// a missing or negative value is locked. The choice is shared by all buttons through the static
// LevelElement::currLevel.
class LevelsTest : public MenuPartsTest {
protected:
    void SetUp() override {
        MenuPartsTest::SetUp();
        MakeCards(Shipped("MirelEp1"));
        cards[0].data->ChoseData();

        GameObject* panel = UiObject("LevelsPanel", nullptr);
        Rect(panel)->SetSizeDelta({1920, 1080});
        // The closed place of the zone: opening brings offsetMax to zero and closing takes it back
        // to -1200.
        zone = Zone("LevelZone", panel, {-1200, 0});
        GameObject* holder = UiObject("Buttons", zone);
        for (int i = 1; i <= 10; ++i) {
            buttons.push_back(LevelButton("LevelElements (" + std::to_string(i) + ")", holder));
        }
        back = UiObject("Back", nullptr)->AddComponent<Button>();
        menu = GameObject::CreateWith<RectTransform>("Menu");
        levels = menu->AddComponent<LevelsWindowManager>();
        RecordCalls(*levels);
        MenuSceneRefs scene;
        scene.levelsPanel = panel;
        scene.levelZoneRect = zone;
        scene.backButton = back;
        levels->Setup(scene);
        runner.RunFrame();  // the first frames: buttons and the window find their parts
    }

    // Waits until the window reports open and its animation has ended, because a close asked for
    // during the opening is ignored. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    void Open(int card) {
        levels->ActionLevelPanel(true, card);
        ASSERT_TRUE(
            runner.RunUntil([&] { return levels->Status() && !levels->IsAnimating(); }, 300));
    }

    // Needs an open window: with the window closed the same click goes to ChangePanel, and the
    // wait below would be satisfied without anything having closed.
    void Close() {
        back->Click();
        ASSERT_TRUE(
            runner.RunUntil([&] { return !levels->Status() && !levels->IsAnimating(); }, 300));
    }

    static void Tap(LevelElement* element) {
        element->gameObject()->GetComponent<Button>()->Click();
    }

    GameObject* zone = nullptr;
    std::vector<LevelElement*> buttons;
    Button* back = nullptr;
    GameObject* menu = nullptr;
    LevelsWindowManager* levels = nullptr;
};

// The label is cut by the name's length, not by looking for brackets. With 17 characters it is the
// single one before the last; with 16, 18 or 19 it is the two before the last, so LevelElement (7)
// gives "(7". A number is stored less one; text that is no number stores -1 and logs an error.
TEST_F(LevelsTest, TheLevelNumberIsReadFromTheButtonsName) {
    struct Case {
        const char* name;
        const char* shown;
        int index;
        bool error;
    };
    const Case cases[] = {
        {"LevelElements (7)", "7", 6, false},    // 17 characters: one digit
        {"LevelElements (10)", "10", 9, false},  // 18 characters: two digits
        {"LevelElement (08)", "8", 7, false},    // 17 characters hold only the last digit
        {"LevelElements (x)", "x", -1, true},
        {"LevelElement (7)", "(7", -1, true},     // 16 characters: two places, not a number
        {"LevelElements (10))", "0)", -1, true},  // 19 characters
        {"ab", "", -1, true},
    };
    GameObject* holder = UiObject("Loose", nullptr);
    std::vector<LevelElement*> made;
    for (const Case& c : cases) made.push_back(LevelButton(c.name, holder));
    // Cleared just before the frame in which the new buttons read their names, so only their
    // errors are counted: four from seven names.
    log.Clear();
    runner.RunFrame();
    std::size_t errors = 0;
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(made[i]->NumberText()->text, cases[i].shown);
        EXPECT_EQ(made[i]->levelNumber, cases[i].index);
        errors += cases[i].error ? 1 : 0;
    }
    EXPECT_EQ(log.Count("Level text is INCORRECT!"), errors);
    // The window's own buttons read 1 to 10.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->levelNumber, i);
    EXPECT_EQ(levels->LevelElements().size(), 10u);
}

TEST_F(LevelsTest, SavedStateDecidesPictureChoiceAndNotes) {
    struct Case {
        const char* label;
        bool saved;
        int value;
        bool chosen;
        bool rewardNote;
    };
    const Case cases[] = {
        {"not saved", false, 0, false, false},
        {"open", true, 0, true, true},
        {"won", true, 1, true, false},
        {"negative", true, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The unsaved case comes first, while a first start has no key for this level.
        if (c.saved) Preferences::SetInt("MirelEp1/3", c.value);
        ASSERT_EQ(Preferences::HasKey("MirelEp1/3"), c.saved);
        // A choice made before is cleared by a tap on a locked level too.
        Open(0);
        // Nothing in this test saves a state for level 0; it has to be open from a first start.
        Tap(buttons[0]);
        ASSERT_EQ(LevelElement::currLevel.get(), buttons[0]);
        LevelElement* level = buttons[3];
        EXPECT_EQ(level->image()->sprite, c.chosen ? unlockSprite : lockSprite);
        Tap(level);
        EXPECT_EQ(LevelElement::currLevel.get(), c.chosen ? level : nullptr);
        EXPECT_EQ(level->image()->sprite, c.chosen ? chosenSprite : lockSprite);
        EXPECT_EQ(buttons[0]->image()->sprite, unlockSprite);
        EXPECT_EQ(startShown, c.chosen);
        // Only an open level not yet won brings the reward note: 0 shows it, 1 does not.
        EXPECT_EQ(reachedShown, c.rewardNote);
        EXPECT_EQ(lockShown, !c.chosen);
        EXPECT_EQ(level->NumberText()->color == level->pickColor, c.chosen);
        EXPECT_EQ(cards[0].data->level, c.chosen ? 3 : 0);
        Close();
        EXPECT_EQ(LevelElement::currLevel.get(), nullptr);
        EXPECT_FALSE(lockShown);
        EXPECT_FALSE(reachedShown);
    }
}

// Level 0 is won and level 1 open, so moving the choice from 1 to 0 keeps startShown set but must
// clear reachedShown. Both states are saved before Open, which is when they are read.
TEST_F(LevelsTest, ASecondTapUnchoosesAndAnotherLevelTakesTheChoice) {
    Preferences::SetInt("MirelEp1/0", 1);
    Preferences::SetInt("MirelEp1/1", 0);
    Open(0);
    Tap(buttons[1]);
    Tap(buttons[0]);
    EXPECT_EQ(LevelElement::currLevel.get(), buttons[0]);
    EXPECT_EQ(buttons[1]->image()->sprite, unlockSprite);
    EXPECT_EQ(buttons[1]->NumberText()->color, buttons[1]->normalColor);
    EXPECT_EQ(cards[0].data->level, 0);
    EXPECT_TRUE(startShown);
    EXPECT_FALSE(reachedShown);

    Tap(buttons[0]);
    EXPECT_EQ(LevelElement::currLevel.get(), nullptr);
    EXPECT_FALSE(startShown);
    EXPECT_FALSE(reachedShown);
    EXPECT_EQ(buttons[0]->image()->sprite, unlockSprite);
}

// Card 0 already stands at the first place, so it does not move. While the window is open its text
// is scaled to 0 and its mark to 1, and the reverse holds once it has closed.
TEST_F(LevelsTest, FirstCardWindowSlidesAndTheOtherCardsGrowOnlyAfterItClosed) {
    levels->ActionLevelPanel(true, 0);
    EXPECT_TRUE(levels->IsAnimating());
    EXPECT_EQ(CountOf("AboutSound"), 1u);
    levels->ActionLevelPanel(false, 0);  // ignored while the opening runs
    ASSERT_TRUE(runner.RunUntil([&] { return levels->Status(); }, 300));
    EXPECT_EQ(Rect(zone)->offsetMax(), Vector2());
    EXPECT_EQ(cards[0].chooseText->transform().localScale.x, 0);
    EXPECT_EQ(cards[0].mark->transform().localScale.x, 1);
    EXPECT_EQ(Rect(cards[0].root)->anchoredPosition(), Vector2(-600, 0));
    levels->ActionLevelPanel(true, 0);  // open already
    EXPECT_FALSE(levels->IsAnimating());

    back->Click();
    EXPECT_TRUE(levels->IsAnimating());
    // Five frames in, the closing still runs and the other cards must not have been called back
    // yet.
    runner.RunFrames(5);
    EXPECT_EQ(CountOf("ShowAnotherGirls:0"), 0u);
    ASSERT_TRUE(runner.RunUntil([&] { return !levels->IsAnimating(); }, 300));
    runner.RunFrame();
    EXPECT_EQ(CountOf("ShowAnotherGirls:0"), 1u);
    EXPECT_EQ(Rect(zone)->offsetMax(), Vector2(-1200, 0));
    EXPECT_EQ(cards[0].chooseText->transform().localScale.x, 1);
    EXPECT_EQ(cards[0].mark->transform().localScale.x, 0);
    // One closing sound in all, so the call refused during the opening made none.
    EXPECT_EQ(CountOf("AboutReverseSound"), 1u);
    back->Click();
    EXPECT_EQ(calls.back(), "ChangePanel:0");
}

// While card 1 stands at -600 the window keeps the card's own place in lastPos, and that is where
// closing puts it back.
TEST_F(LevelsTest, AnotherCardMovesToTheFirstPlaceAndBack) {
    Open(1);
    EXPECT_EQ(Rect(cards[1].root)->anchoredPosition(), Vector2(-600, 0));
    EXPECT_EQ(levels->lastPos, Vector2(0, 0));
    Close();
    EXPECT_EQ(Rect(cards[1].root)->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(CountOf("ShowAnotherGirls:1"), 1u);
    EXPECT_EQ(Rect(cards[0].root)->anchoredPosition(), Vector2(-600, 0));

    log.Clear();
    // An index without a card is refused with an error, and no animation starts.
    levels->ActionLevelPanel(true, 7);
    EXPECT_FALSE(levels->IsAnimating());
    EXPECT_TRUE(log.ContainsError("Level window asked for a card that does not exist"));
}

// The key is saved between two openings, so a state remembered from the first would still show the
// lock picture.
TEST_F(LevelsTest, EachOpeningReadsTheSavedStateAgain) {
    ASSERT_FALSE(Preferences::HasKey("MirelEp1/4"));
    Open(0);
    EXPECT_EQ(buttons[4]->image()->sprite, lockSprite);
    Close();
    Preferences::SetInt("MirelEp1/4", 0);
    Open(0);
    EXPECT_EQ(buttons[4]->image()->sprite, unlockSprite);
    EXPECT_TRUE(buttons[4]->isValid);
}

}  // namespace
}  // namespace velmora::menu_parts_test
