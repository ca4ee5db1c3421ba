// The developer tools: the log overlay, the key chords and the frame counter, and that a
// player's game has none of them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/SaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "shell/AntiDeleteAll.h"
#include "shell/DebugLogger.h"
#include "shell/MonitorFPS.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

class DeveloperToolsTest : public EngineTest {
protected:
    // The preferences live in memory during these tests, because one of the chords deletes all of
    // them; the store in use before is kept aside and comes back in TearDown.
    void SetUp() override {
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        Input::Reset();
    }
    void TearDown() override {
        // The flag is static and would otherwise carry developer mode into the next test. The
        // engine is taken down before the store is swapped back, so components that go away still
        // see the store they ran with.
        DeveloperTools::enabled = false;
        EngineTest::TearDown();
        Input::Reset();
        Preferences::Install(std::move(previousStore));
    }

    std::unique_ptr<PreferenceStore> previousStore;
    ScriptedInput input{runner};
    LogCapture log;
};

TEST_F(DeveloperToolsTest, LogShowsNewestFirstAndKeepsTheNewest50000Characters) {
    GameObject* object = GameObject::Create("Logger");
    DebugLogger* logger = object->AddComponent<DebugLogger>();
    runner.RunFrame();
    ASSERT_TRUE(logger->log.empty());

    Log::Info("first line");
    Log::Error("second line");
    EXPECT_EQ(logger->log, "second line\nfirst line\n");

    // 1000 lines of 60 characters (61 with the break) pass the limit; the oldest tail goes.
    for (int i = 0; i < 1000; ++i) {
        std::string line = "line " + std::to_string(i);
        line.resize(60, '.');
        logger->LogMessage(line, "stack", LogLevel::Information);
    }
    EXPECT_EQ(logger->log.size(), DebugLogger::maxLogLength);
    EXPECT_EQ(logger->log.rfind("line 999", 0), 0u) << "the newest message is on top";
    EXPECT_EQ(logger->log.find("first line"), std::string::npos);
    // 820 lines of 61 fit but for the end of the oldest of them, line 180.
    EXPECT_EQ(logger->log.find("line 179."), std::string::npos);
    EXPECT_EQ(logger->log.find("line 180."), 819u * 61u);
    EXPECT_NE(logger->log.back(), '\n');

    // Exactly at the limit nothing is cut.
    logger->log.clear();
    // 49999 letters and the line break make exactly 50000.
    logger->LogMessage(std::string(DebugLogger::maxLogLength - 1, 'a'), {}, LogLevel::Error);
    EXPECT_EQ(logger->log.size(), DebugLogger::maxLogLength);
    EXPECT_EQ(logger->log.back(), '\n');
    // A cut never splits a character.
    logger->log.clear();
    // The two bytes at the end are one UTF-8 character and take positions 49999 and 50000, counted
    // from 0. A plain cut at 50000 would keep only the first of them, so the whole character goes
    // and 49999 letters remain.
    logger->LogMessage(std::string(DebugLogger::maxLogLength - 1, 'a') + "\xD0\x96", {},
                       LogLevel::Error);
    EXPECT_EQ(logger->log.size(), DebugLogger::maxLogLength - 1);
}

TEST_F(DeveloperToolsTest, TheOverlayDrawsTheLogOverItsBox) {
    GameObject* object = GameObject::Create("Logger");
    DebugLogger* logger = object->AddComponent<DebugLogger>();
    runner.RunFrame();
    EXPECT_EQ(logger->rect.x, 10);
    EXPECT_EQ(logger->rect.y, 10);
    EXPECT_EQ(logger->rect.width, 400);
    EXPECT_EQ(logger->rect.height, 1080);
    ASSERT_NE(logger->texture, nullptr);
    // A single pixel of four bytes, stretched over the box; the byte at index 3 is its alpha, 128
    // of 255.
    ASSERT_EQ(logger->texture->pixels().size(), 4u);
    EXPECT_EQ(logger->texture->pixels()[3], 128) << "black at half alpha";
    EXPECT_EQ(logger->myStyle.fontSize, 25);

    Log::Info("shown on screen");
    runner.RunFrame();
    ASSERT_NE(logger->field(), nullptr);
    EXPECT_EQ(logger->field()->text, "shown on screen\n");
    EXPECT_EQ(logger->field()->fontSize, 25);
    RectTransform* box = logger->background()->rectTransform();
    // The rectangle counts y downwards from the top, while the anchored position counts upwards,
    // so 10 becomes -10.
    EXPECT_EQ(box->anchoredPosition(), Vector2(10, -10));
    EXPECT_EQ(box->sizeDelta(), Vector2(400, 1080));
    // The box covers part of the game, so it must not catch taps meant for what lies beneath it.
    EXPECT_FALSE(logger->background()->raycastTarget);

    // Disabled, it hears nothing; a second logger stays but is not the registered one.
    logger->SetEnabled(false);
    Log::Info("not heard");
    EXPECT_EQ(logger->log.find("not heard"), std::string::npos);
    DebugLogger* second = GameObject::Create("Second")->AddComponent<DebugLogger>();
    runner.RunFrame();
    // The first logger keeps its registration even though it is disabled by now.
    EXPECT_EQ(DebugLogger::single.get(), logger);
    EXPECT_NE(GameObject::Find("Second"), nullptr);
    (void)second;
}

TEST_F(DeveloperToolsTest, APlayersGameHasNoDeveloperTools) {
    GameObject* persistent = GameObject::Create("Persistent");
    EXPECT_EQ(DeveloperTools::AddTo(persistent), nullptr);
    runner.RunFrame();
    EXPECT_EQ(persistent->GetComponentInChildren<DebugLogger>(true), nullptr);
    EXPECT_EQ(persistent->GetComponentInChildren<AntiDeleteAll>(true), nullptr);
    EXPECT_EQ(persistent->GetComponentInChildren<MonitorFPS>(true), nullptr);

    // Even a chord component placed by mistake deletes nothing outside developer mode.
    Preferences::SetInt("Coins", 40);
    persistent->AddComponent<AntiDeleteAll>();
    // Held for longer than in the developer mode test, where 1 is enough to delete everything, so
    // a chord that was merely slow would show up too.
    input.HoldKeys(KeyCode::LeftAlt, KeyCode::Q, 3);
    EXPECT_EQ(Preferences::GetInt("Coins"), 40);
}

TEST_F(DeveloperToolsTest, InDeveloperModeTheChordsDeleteEverythingAndGrantTheReward) {
    // Must be set before AddTo, which returns null and adds nothing while the flag is off.
    DeveloperTools::enabled = true;
    GameObject* persistent = GameObject::Create("Persistent");
    GameObject* tools = DeveloperTools::AddTo(persistent);
    ASSERT_NE(tools, nullptr);
    EXPECT_NE(tools->GetComponent<DebugLogger>(), nullptr);
    EXPECT_NE(tools->GetComponent<AntiDeleteAll>(), nullptr);
    EXPECT_NE(persistent->GetComponentInChildren<MonitorFPS>(), nullptr);

    SaveManager::CreateDefaultDatas();
    Preferences::SetInt("Coins", 40);
    ASSERT_FALSE(SaveManager::CheckReward());

    // Alt with W grants only the reward; the coins are checked to show that it does not delete as
    // the Q chord does.
    input.HoldKeys(KeyCode::LeftAlt, KeyCode::W, 1);
    EXPECT_TRUE(SaveManager::CheckReward());
    EXPECT_EQ(Preferences::GetInt("Coins"), 40);

    // Q alone, or Alt alone, is no chord.
    input.HoldKey(KeyCode::Q, 2);
    input.HoldKey(KeyCode::LeftAlt, 2);
    EXPECT_TRUE(Preferences::HasKey("Coins"));

    input.HoldKeys(KeyCode::LeftAlt, KeyCode::Q, 1);
    // Asks whether the key exists instead of reading its value, since a coin count of 0 would not
    // prove a deletion.
    EXPECT_FALSE(Preferences::HasKey("Coins"));
    EXPECT_FALSE(Preferences::HasKey("AdsReward"));

    // The next menu start recreates the defaults.
    SaveManager::CreateDefaultDatas();
    EXPECT_TRUE(Preferences::HasKey("Coins"));
    EXPECT_TRUE(Preferences::HasKey("AdsReward"));
    EXPECT_FALSE(SaveManager::CheckReward());
}

TEST_F(DeveloperToolsTest, FrameCounterShowsSixtyFourTimesASecondAtSixtyFrames) {
    GameObject* object = GameObject::CreateWith<RectTransform>("FPS");
    Text* text = object->AddComponent<Text>();
    MonitorFPS* counter = object->AddComponent<MonitorFPS>();
    runner.RunFrame();
    int refreshes = 0;
    std::string last;
    for (int frame = 0; frame < 240; ++frame) {
        // The text is emptied before every frame, so any text found after it was written by the
        // counter in that very frame. That is how refreshes are counted.
        text->text.clear();
        runner.RunFrame();
        if (!text->text.empty()) {
            ++refreshes;
            last = text->text;
            EXPECT_EQ(text->text, "60") << "at refresh " << refreshes;
        }
    }
    // 4 s at 0.25 s and a frame a refresh: 15 times.
    EXPECT_GE(refreshes, 14);
    EXPECT_LE(refreshes, 16);
    EXPECT_EQ(last, "60");
    EXPECT_NEAR(counter->fps, 60.0, 0.01);

    // At 30 frames a second the counter follows.
    runner.SetFramesPerSecond(30);
    // One second at the new rate covers several refreshes, so a first one that still mixes frames
    // of both rates has been overwritten by the time the text is read.
    runner.RunFrames(30);
    EXPECT_EQ(text->text, "30");
}

}  // namespace
}  // namespace velmora::testing
