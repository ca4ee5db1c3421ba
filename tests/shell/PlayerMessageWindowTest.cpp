// The player's message window: one message at a time in the order asked, the buttons that were
// asked for in one row, the choice reported once, the note of a run without saving, texts in
// the current language.

#include "shell/PlayerMessageWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SaveManager.h"
#include "content/localization/LocalizationTableLoader.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/PlayerMessageWindowBuilder.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// The tests ask for messages through the static functions of PlayerMessageWindow and read the
// outcome from the window built on the canvas: its card, sentence, buttons and captions. A click
// answers the message shown, hands the choice to its callback and brings up the next one waiting.
// The queue and the run's flags are static and do not depend on a window, so a message can be
// asked for before one exists, and TearDown has to reset them.
class PlayerMessageWindowTest : public EngineTest {
protected:
    void SetUp() override {
        canvas = GameObject::CreateWith<RectTransform>("Canvas");
        window = PlayerMessageWindowBuilder::Build(canvas);
        runner.RunFrame();
    }
    void TearDown() override {
        EngineTest::TearDown();
        PlayerMessageWindow::Reset();
        // TextsFollowTheLanguage leaves Russian saved, and the tests after it expect English
        // sentences.
        SaveManager::SaveLang(Language::English);
    }

    // The window has a button ready for each kind, stored at the index of its enum value, with the
    // caption at the same index. Reordering MessageButton therefore moves both lists.
    Button* ButtonOf(MessageButton kind) const {
        return window->buttons[static_cast<std::size_t>(kind)].get();
    }
    // This reads the button's own flag, which says nothing of whether the card around it is shown.
    bool Visible(MessageButton kind) const { return ButtonOf(kind)->gameObject()->activeSelf(); }
    std::string Caption(MessageButton kind) const {
        return window->captions[static_cast<std::size_t>(kind)]->text;
    }

    GameObject* canvas = nullptr;
    PlayerMessageWindow* window = nullptr;
};

TEST_F(PlayerMessageWindowTest, ShowsOneMessageAtATimeInTheOrderAsked) {
    std::vector<std::string> chosen;
    // Makes a callback that writes its name and the number of the chosen button. It refers to the
    // chosen list, so the list must outlive the messages still queued.
    auto note = [&](const char* name) {
        return [&chosen, name](MessageButton button) {
            chosen.push_back(std::string(name) + ":" + std::to_string(static_cast<int>(button)));
        };
    };
    PlayerMessageWindow::Show({PlayerMessage::SavesMovedAside,
                               "/data/store.sqlite.damaged-1",
                               {MessageButton::Continue},
                               note("moved"),
                               ""});
    // The key at the end differs from the first message's empty one, so this message queues up
    // behind it instead of replacing it.
    PlayerMessageWindow::Show({PlayerMessage::SavesNotWritable,
                               "",
                               {MessageButton::PlayWithoutSaving, MessageButton::Quit},
                               note("saves"),
                               "saves"});
    ASSERT_TRUE(window->card->activeSelf());
    EXPECT_EQ(window->sentence->text,
              "Your saved progress was damaged. It was moved to\n/data/store.sqlite.damaged-1\nand "
              "the game starts afresh.");
    EXPECT_TRUE(Visible(MessageButton::Continue));
    EXPECT_FALSE(Visible(MessageButton::Quit));
    // The message on the card is not counted as waiting: two were asked for, one is shown, one is
    // left.
    EXPECT_EQ(PlayerMessageWindow::Waiting(), 1u);

    // The next message takes the card within the click itself; no frame is run between the two.
    ASSERT_TRUE(ButtonOf(MessageButton::Continue)->Click());
    ASSERT_TRUE(window->card->activeSelf());
    EXPECT_EQ(PlayerMessageWindow::Shown(), PlayerMessage::SavesNotWritable);
    EXPECT_EQ(window->sentence->text, "Your progress cannot be saved on this computer.");
    EXPECT_FALSE(Visible(MessageButton::Continue));
    EXPECT_TRUE(Visible(MessageButton::PlayWithoutSaving));
    EXPECT_TRUE(Visible(MessageButton::Quit));
    EXPECT_FALSE(window->notSavingNote->activeSelf());

    ASSERT_TRUE(ButtonOf(MessageButton::PlayWithoutSaving)->Click());
    EXPECT_FALSE(window->card->activeSelf());
    // Continue has the enum value 3 and PlayWithoutSaving the value 1. One entry for each message
    // also shows that no choice was reported twice.
    EXPECT_EQ(chosen, (std::vector<std::string>{"moved:3", "saves:1"}));
    // The run goes on without saving, and the screen says so.
    EXPECT_TRUE(PlayerMessageWindow::PlayingWithoutSaving());
    EXPECT_TRUE(window->notSavingNote->activeSelf());
    EXPECT_EQ(window->notSavingText->text, "Playing without saving");
    EXPECT_FALSE(PlayerMessageWindow::QuitRequested());
    EXPECT_FALSE(ButtonOf(MessageButton::Quit)->Click()) << "nothing is shown to choose from";
}

TEST_F(PlayerMessageWindowTest, QuitAsksTheRunToEnd) {
    // The callback is left empty here; a choice must work without one, since the window itself
    // notes the wish to quit.
    PlayerMessageWindow::Show({PlayerMessage::SavesNotWritable,
                               "",
                               {MessageButton::PlayWithoutSaving, MessageButton::Quit},
                               {},
                               ""});
    ASSERT_TRUE(ButtonOf(MessageButton::Quit)->Click());
    EXPECT_TRUE(PlayerMessageWindow::QuitRequested());
}

// The buttons asked for sit in one row, centred on the panel, inside it, none over another.
TEST_F(PlayerMessageWindowTest, ButtonsSitInOneRowInsideThePanel) {
    // One button and three are tried in the same window, so the second round also shows that the
    // row is laid out anew for each message.
    for (const std::vector<MessageButton>& row :
         {std::vector{MessageButton::Retry},
          std::vector{MessageButton::Retry, MessageButton::PlayWithoutSaving,
                      MessageButton::Quit}}) {
        PlayerMessageWindow::Show({PlayerMessage::SavesNotWritable, "", row, {}, "row"});
        const float panelHalf = RectTransform::Of(window->panel.get())->size().x / 2;
        // The start value lies far left of any panel, so the first button passes the overlap check
        // and later ones are compared with the right edge of their neighbour.
        float sum = 0, previousRight = -1e9f;
        for (MessageButton kind : row) {
            RectTransform* rect = RectTransform::Of(ButtonOf(kind)->gameObject());
            const float x = rect->anchoredPosition().x, half = rect->size().x / 2;
            // Positions are measured from the middle of the panel, so its edges lie at minus and
            // plus half its width.
            EXPECT_GE(x - half, -panelHalf);
            EXPECT_LE(x + half, panelHalf);
            EXPECT_GT(x - half, previousRight);
            previousRight = x + half;
            sum += x;
        }
        // The mean of the centres is 0 when the row is centred: centres at -200, 0 and 200 would
        // give 0, while a row shifted by 10 would give 10.
        EXPECT_NEAR(sum / static_cast<float>(row.size()), 0.0f, 0.01f);
        // Answering the message frees the card, so the next row is shown as a new message.
        ButtonOf(row.front())->Click();
    }
}

// A message asked for while no window exists waits for the next one; a newer word on the same
// matter replaces the older.
TEST_F(PlayerMessageWindowTest, AMessageWithoutAWindowWaitsAndASameKeyReplaces) {
    GameObject::Destroy(canvas);
    // Destroy takes effect with the frame; until then the old window could still take the
    // messages.
    runner.RunFrame();
    PlayerMessageWindow::Show({PlayerMessage::NoConnection, "", {MessageButton::Retry}, {}, "c"});
    // With the same key "c" this takes the place of NoConnection in the queue, so one message
    // waits, not two, and the next window shows the disk sentence.
    PlayerMessageWindow::Show({PlayerMessage::NoSpaceLeft, "", {MessageButton::Retry}, {}, "c"});
    EXPECT_FALSE(PlayerMessageWindow::Showing());
    EXPECT_EQ(PlayerMessageWindow::Waiting(), 1u);
    window = PlayerMessageWindowBuilder::Build(GameObject::CreateWith<RectTransform>("Next"));
    runner.RunFrame();
    ASSERT_TRUE(window->card->activeSelf());
    EXPECT_EQ(window->sentence->text,
              "There is no space left on the disk. Free some space and try again.");
}

TEST_F(PlayerMessageWindowTest, TextsFollowTheLanguage) {
    PlayerMessageWindow::Show({PlayerMessage::SavesNotWritable,
                               "",
                               {MessageButton::PlayWithoutSaving, MessageButton::Quit},
                               {},
                               ""});
    EXPECT_EQ(Caption(MessageButton::PlayWithoutSaving), "Play without saving");
    SaveManager::SaveLang(Language::Russian);
    // The message stays on the card while the language changes. The frame gives the window the
    // chance to write its sentence and captions anew, so texts set once in Show would not pass.
    runner.RunFrame();
    EXPECT_EQ(window->sentence->text, "Прогресс не может быть сохранён на этом компьютере.");
    EXPECT_EQ(Caption(MessageButton::PlayWithoutSaving), "Играть без сохранения");
    EXPECT_EQ(Caption(MessageButton::Quit), "Выйти");
}

// A path has no spaces to wrap at: it is cut into lines after a "/", none longer than the
// panel holds, and nothing of it is lost; the panel grows with its lines, the buttons staying
// inside it.
TEST_F(PlayerMessageWindowTest, ALongPathIsCutIntoLinesThatFitThePanel) {
    // The path has 75 characters. Up to and including the "/" after velmora there are 35, and the
    // file name has exactly 40, so this is the only cut into two lines that keeps to the limit,
    // and the second line fills it.
    const std::string path =
        "/home/someone/.local/share/velmora/store.sqlite.damaged-20261225T101323Z-12";
    PlayerMessageWindow::Show(
        {PlayerMessage::SavesMovedAside, path, {MessageButton::Continue}, {}, ""});
    const std::string& text = window->sentence->text;
    // The sentence sets the path between line breaks, so the path lies between the first and the
    // last of them. If they were the same there would be no path to read.
    const std::size_t first = text.find('\n'), last = text.rfind('\n');
    ASSERT_NE(first, last);
    std::string joined;
    // The last break closes the final piece of the path, so find always meets a break while the
    // loop runs.
    for (std::size_t at = first + 1; at < last;) {
        const std::size_t end = text.find('\n', at);
        EXPECT_LE(end - at, 40u) << text.substr(at, end - at);
        joined += text.substr(at, end - at);
        at = end + 1;
    }
    // The pieces are joined without their breaks, so a character dropped, doubled or added at a
    // cut shows up here.
    EXPECT_EQ(joined, path);
    RectTransform* panel = RectTransform::Of(window->panel.get());
    RectTransform* button = RectTransform::Of(ButtonOf(MessageButton::Continue)->gameObject());
    EXPECT_GT(panel->size().y, 400);
    // Compares the lower edge of the button with the lower edge of the panel, both measured from
    // the panel's middle.
    EXPECT_GE(button->anchoredPosition().y - button->size().y / 2, -panel->size().y / 2);
}

// Every message has its sentence and every button its caption in both tables.
TEST(PlayerMessageTexts, EveryMessageAndButtonHasItsTextInBothLanguages) {
    for (Language language : {Language::English, Language::Russian}) {
        auto table = LocalizationTableLoader::LoadLanguage(language);
        ASSERT_TRUE(table.Ok()) << table.Error();
        // These messages are listed by hand, so a new PlayerMessage has to be added here to be
        // covered; the buttons below are counted by buttonKinds and need no such care.
        for (PlayerMessage message :
             {PlayerMessage::NoConnection, PlayerMessage::NoSpaceLeft,
              PlayerMessage::ContentDamaged, PlayerMessage::ContentNotStorable,
              PlayerMessage::SavesNotWritable, PlayerMessage::SavesMovedAside}) {
            const std::string text = PlayerMessageWindow::SentenceOf(table.Value(), message, "/p");
            EXPECT_FALSE(text.empty());
            // The given path must have replaced the placeholder; a sentence that has none passes
            // as it is.
            EXPECT_EQ(text.find("{path}"), std::string::npos) << text;
        }
        for (std::size_t i = 0; i < PlayerMessageWindow::buttonKinds; ++i) {
            EXPECT_FALSE(
                PlayerMessageWindow::CaptionOf(table.Value(), static_cast<MessageButton>(i))
                    .empty());
        }
    }
}

}  // namespace
}  // namespace velmora::testing
