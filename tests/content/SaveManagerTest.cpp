// Saved state: defaults of a first start on both store backends, the order in which they are
// written, every facade operation's format, and saved values damaged by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/SaveManager.h"
#include "content/SessionInfo.h"
#include "content/StatisticManager.h"
#include "content/localization/Language.h"
#include "content/localization/LocalizationManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/Inventory.h"
#include "platform/core/Time.h"
#include "platform/desktop/SqlitePreferenceStore.h"
#include "tests/content/ContentFixture.h"

namespace velmora::content_test {
namespace {

// Forwards to an in-memory store and notes every key written, in order.
class RecordingStore final : public PreferenceStore {
public:
    bool SetInt(std::string_view key, std::int32_t value) override {
        // The key is noted before the call is forwarded, so it counts as written whatever the
        // inner store answers. Both setters share one list, which keeps integers and texts in one
        // common order.
        writes.emplace_back(key);
        return inner.SetInt(key, value);
    }
    // Reads are forwarded without a note, so the list shows what was written and not what was
    // merely looked up.
    std::int32_t GetInt(std::string_view key) const override { return inner.GetInt(key); }
    bool SetString(std::string_view key, std::string_view value) override {
        writes.emplace_back(key);
        return inner.SetString(key, value);
    }
    std::string GetString(std::string_view key) const override { return inner.GetString(key); }
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    // This empties the inner store but not the list of writes; a test that wants a fresh list has
    // to clear it itself.
    bool DeleteAll() override { return inner.DeleteAll(); }

    // Public, so that a test can clear it between two starts. Repeated writes of a key stay in it
    // as repeated entries.
    std::vector<std::string> writes;

    // Each key once, where it was first written (the music is saved again once it is read).
    std::vector<std::string> FirstWrites() const {
        std::vector<std::string> keys;
        // A linear search keeps the order of first appearance, which a sorted set would lose:
        // Music, Lang, Music gives Music, Lang.
        for (const std::string& key : writes) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
        return keys;
    }

private:
    MemoryPreferenceStore inner;
};

using SaveManagerTest = ContentTest;

// The store a first start writes into: either backend must end with the same values.
enum class Backend { Memory, Sqlite };

// The parameter picks the store, so one test body checks both backends against the same expected
// values.
class FirstStartTest : public ContentTest, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The memory case installs nothing of its own and leaves folder empty, which TearDown
        // relies on.
        if (GetParam() == Backend::Memory) return;
        // mkdtemp writes the generated name over the six X characters in place, so this has to be
        // a writable array and not a pointer to a literal. Each test gets a folder of its own, so
        // no values carry over from an earlier run.
        char pattern[] = "/tmp/velmora-content-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Set only once the folder exists. If the assertion above fails, SetUp returns here with
        // an empty path and there is nothing to remove.
        folder = pattern;
        SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(folder / "prefs.db");
        ASSERT_TRUE(opened.store) << opened.store.Error();
        // The store is moved out of the result and handed to Preferences, so opened.store must not
        // be used after this line.
        Preferences::Install(std::move(opened.store).Value());
    }
    void TearDown() override {
        // The base clean-up runs first, while the database file is still on disk; the folder goes
        // last.
        ContentTest::TearDown();
        // The path is empty for the memory backend and after a failed mkdtemp, so removal is
        // skipped in both cases.
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_P(FirstStartTest, WritesEveryDefault) {
    // The localization component seeds "Language" when it is created on a first start.
    GameObject::Create("Persistent")->AddComponent<LocalizationManager>();
    SaveManager::CreateDefaultDatas();

    EXPECT_EQ(Preferences::GetInt("Coins"), 0);
    // A value of 0 alone does not show that anything was written, so HasKey is checked beside it,
    // here and for the other zero defaults.
    EXPECT_TRUE(Preferences::HasKey("Coins"));
    EXPECT_EQ(Preferences::GetInt("AdsReward"), 0);
    EXPECT_TRUE(Preferences::HasKey("AdsReward"));
    EXPECT_EQ(Preferences::GetInt("Music"), 1);
    EXPECT_EQ(Preferences::GetString("Lang"), "0") << "English as the JSON text of the enum";
    EXPECT_EQ(Preferences::GetString("Language"), "0");
    // The record is a count, a colon and one flag per photo: of seven photos the first six start
    // locked and the last one open.
    EXPECT_EQ(Preferences::GetString("MirelEp1Photos"), "7:0|0|0|0|0|0|1");
    EXPECT_EQ(Preferences::GetInt("MirelEp1Valid"), 1);
    EXPECT_TRUE(Preferences::HasKey("MirelEp1/0"));
    // A level key holds 0 for a level that is open but not won. Level 0 of the first episode is
    // the one that starts this way.
    EXPECT_EQ(Preferences::GetInt("MirelEp1/0"), 0);
    // No default is written for the statistic; the key appears when the first row is saved.
    EXPECT_FALSE(Preferences::HasKey("Statistic"));
    for (const char* key : {"ZanneEp2Valid", "SorelEp3Valid", "ZanneEp2Photos", "MirelEp1/1"}) {
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
    }
    EXPECT_FALSE(SaveManager::IsValidGirl("ZanneEp2Valid"));
    EXPECT_TRUE(SaveManager::IsValidGirl("MirelEp1Valid"));
    EXPECT_EQ(SaveManager::GetLevelValid("MirelEp1/0"), 0);
    // A missing level key reads as -1, locked, which keeps it apart from 0, open, and 1, won.
    EXPECT_EQ(SaveManager::GetLevelValid("MirelEp1/1"), -1);
    // Absent keys take the same defaults as damaged ones, but without the error. A check that took
    // a missing key for a wrong type would log these texts on every first start.
    for (const char* error :
         {"Coins holds a text, reset to 0", "AdsReward holds a text, reset to 0",
          "MirelEp1Valid holds a text, reset to 1", "MirelEp1/0 holds a text, reset to 0",
          "Lang is not a language, English is used"}) {
        EXPECT_FALSE(log.ContainsError(error)) << "an empty store is not damaged: " << error;
    }
}

// Each TEST_P of the fixture runs once per value listed here; a new backend needs its own value
// here and a branch in SetUp.
INSTANTIATE_TEST_SUITE_P(Backends, FirstStartTest,
                         ::testing::Values(Backend::Memory, Backend::Sqlite));

TEST_F(SaveManagerTest, DefaultsAreWrittenInOrderAndOnlyOnce) {
    auto store = std::make_unique<RecordingStore>();
    // The plain pointer is taken before the move, because Preferences owns the store afterwards.
    // It stays usable as long as that store remains installed.
    RecordingStore* recording = store.get();
    Preferences::Install(std::move(store));

    SaveManager::CreateDefaultDatas();
    // "Language" is missing from this list because the test creates no localization component, and
    // that component is what seeds the key.
    const std::vector<std::string> firstStart = {
        "Music", "Lang", "MirelEp1Photos", "MirelEp1Valid", "MirelEp1/0", "Coins", "AdsReward"};
    EXPECT_EQ(recording->FirstWrites(), firstStart);

    // The next menu start finds everything and writes nothing but the music setting.
    recording->writes.clear();
    SaveManager::CreateDefaultDatas();
    // FirstWrites folds repeated saves together, so this holds however many times the music is
    // saved during the second start.
    EXPECT_EQ(recording->FirstWrites(), std::vector<std::string>{"Music"});
}

TEST_F(SaveManagerTest, ExistingProgressIsKeptByTheDefaults) {
    Preferences::SetString("MirelEp1Photos", "7:1|1|0|0|0|0|1");
    Preferences::SetInt("MirelEp1/0", 1);
    Preferences::SetInt("Coins", 42);
    Preferences::SetInt("AdsReward", 1);
    // The music is written on every start, even when the key exists. Keeping 0 here shows that the
    // value written back is the one that was read, not the default of 1.
    Preferences::SetInt("Music", 0);
    // Saved through the facade and not by hand, so the text under "Lang" has the form that
    // LoadLang accepts.
    SaveManager::SaveLang(Language::Russian);

    SaveManager::CreateDefaultDatas();

    EXPECT_EQ(Preferences::GetString("MirelEp1Photos"), "7:1|1|0|0|0|0|1");
    EXPECT_EQ(Preferences::GetInt("MirelEp1/0"), 1);
    EXPECT_EQ(Preferences::GetInt("Coins"), 42);
    EXPECT_EQ(Preferences::GetInt("AdsReward"), 1);
    EXPECT_EQ(Preferences::GetInt("Music"), 0);
    EXPECT_EQ(SaveManager::LoadLang(), Language::Russian);
}

// The defaults take back a balance of exactly 100 while the first level is still at 0. Both
// conditions must hold: 100 with level 1 stays 100, and 99 or 101 with level 0 stay as they are.
TEST_F(SaveManagerTest, HundredCoinsWithTheFirstLevelNotWonGoBackToZero) {
    struct Case {
        int coins;
        int firstLevel;
        int expected;
    };
    for (const Case& c :
         {Case{100, 0, 0}, Case{100, 1, 100}, Case{99, 0, 99}, Case{101, 0, 101}, Case{0, 0, 0}}) {
        // Wiping the store first leaves each case with just the two keys set below; otherwise the
        // balance of one case could reach the next.
        Preferences::DeleteAll();
        Preferences::SetInt("Coins", c.coins);
        Preferences::SetInt("MirelEp1/0", c.firstLevel);
        SaveManager::CreateDefaultDatas();
        EXPECT_EQ(SaveManager::GetCoins(), c.expected)
            << c.coins << " coins, first level " << c.firstLevel;
    }
}

TEST_F(SaveManagerTest, CoinsAreSetAndAdded) {
    SaveManager::SetCoins(12);
    SaveManager::AddCoins(5);
    EXPECT_EQ(SaveManager::GetCoins(), 17);
    // Adding a negative amount spends coins, and the balance is not held at zero: 17 - 20 gives
    // -3.
    SaveManager::AddCoins(-20);
    EXPECT_EQ(SaveManager::GetCoins(), -3);
    // One below the limit plus 5 would pass INT32_MAX by 4, so the sum has to stop at the limit
    // instead of turning negative.
    SaveManager::SetCoins(INT32_MAX - 1);
    SaveManager::AddCoins(5);
    EXPECT_EQ(SaveManager::GetCoins(), INT32_MAX) << "a huge balance does not wrap round";
}

TEST_F(SaveManagerTest, LevelValidMarksTheLevelWonAndOpensTheNext) {
    // One call writes two keys: 1 under the given level and 0 under the one after it. Here
    // "MirelEp1/0" becomes 1 and "MirelEp1/1" becomes 0.
    SaveManager::SetLevelValid("MirelEp1", 0);
    EXPECT_EQ(SaveManager::GetLevelValid("MirelEp1/0"), 1);
    EXPECT_EQ(SaveManager::GetLevelValid("MirelEp1/1"), 0);

    // A replay of level 2 after level 3 was won reopens level 3, so it pays again.
    Preferences::SetInt("MirelEp1/3", 1);
    // The next level is set to 0 without a look at its old value, so the 1 stored just above is
    // lost.
    SaveManager::SetLevelValid("MirelEp1", 2);
    EXPECT_EQ(Preferences::GetInt("MirelEp1/2"), 1);
    EXPECT_EQ(Preferences::GetInt("MirelEp1/3"), 0);

    // The level number is not checked against the length of an episode: winning level 9 creates a
    // key for level 10. The two-digit number also shows that the key is built from the whole
    // number.
    SaveManager::SetLevelValid("MirelEp1", 9);
    EXPECT_EQ(SaveManager::GetLevelValid("MirelEp1/10"), 0);

    // Without a chosen episode the signature is empty; the keys still have their form.
    SaveManager::SetLevelValid("", 4);
    EXPECT_EQ(SaveManager::GetLevelValid("/4"), 1);
    EXPECT_EQ(SaveManager::GetLevelValid("/5"), 0);
}

TEST_F(SaveManagerTest, StatisticRowsAreJoinedAndReadBack) {
    // A null session adds no row and does not even create the key.
    SaveManager::SaveStatistic(nullptr);
    EXPECT_FALSE(Preferences::HasKey("Statistic"));

    SessionInfo first("Ep1");
    // Scores add up within a session, so 50 and 7 give the 57 in the row. The first row is written
    // without a separator before it.
    first.IncScore(50);
    first.IncScore(7);
    SaveManager::SaveStatistic(&first);
    EXPECT_EQ(Preferences::GetString("Statistic"), "Ep1:57/100");

    // A second session of the same name becomes a row of its own. Rows are a history, not one
    // total per name, so the earlier 57/100 must stay.
    SessionInfo second("Ep1");
    second.IncScore(100);
    SaveManager::SaveStatistic(&second);
    EXPECT_EQ(Preferences::GetString("Statistic"), "Ep1:57/100|Ep1:100/100");

    // A session that never scored is still saved, as 0/100.
    SessionInfo empty("Ep3");
    SaveManager::SaveStatistic(&empty);
    EXPECT_EQ(Preferences::GetString("Statistic"), "Ep1:57/100|Ep1:100/100|Ep3:0/100");

    const StatisticManager::Rows rows =
        StatisticManager::ParseRows(Preferences::GetString("Statistic"));
    // The size is asserted and not just expected, because the lines below index up to rows[2] and
    // would read past the end of a shorter list.
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_FALSE(rows.damaged);
    EXPECT_EQ(rows.rows[1].name, "Ep1");
    EXPECT_EQ(rows.rows[1].score, "100/100");
    EXPECT_EQ(rows.rows[2].name, "Ep3");
}

// A damaged row is reported but neither dropped nor repaired: the old text is kept character by
// character and the new row is joined after it with the usual separator.
TEST_F(SaveManagerTest, ANewRowKeepsDamagedRowsBeforeIt) {
    Preferences::SetString("Statistic", "Ep1:57/100|garbage");
    SessionInfo info("Ep2");
    info.IncScore(30);
    SaveManager::SaveStatistic(&info);
    EXPECT_EQ(Preferences::GetString("Statistic"), "Ep1:57/100|garbage|Ep2:30/100");
    EXPECT_TRUE(log.ContainsError("Statistic holds a damaged row, the new row is added after it"));
}

TEST_F(SaveManagerTest, StatisticReachesTheWindowOnlyWhenSaved) {
    GameObject* window = GameObject::Create("Statistic");
    StatisticManager* stat = window->AddComponent<StatisticManager>();
    stat->holder = GameObject::Create("Rows", window);
    // The template for one listed row: two text children called Name and Score, with the element
    // on the row itself.
    stat->statElementPrefab = {"Row", [](GameObject& row) {
                                   GameObject::Create("Name", &row)->AddComponent<Text>();
                                   GameObject::Create("Score", &row)->AddComponent<Text>();
                                   row.AddComponent<StatisticElement>();
                               }};
    // With no saved key the call must leave the list empty instead of adding a blank row.
    SaveManager::GetStatistic(stat);
    EXPECT_TRUE(stat->ListedRows().empty()) << "no rows saved yet";

    Preferences::SetString("Statistic", "Ep1:40/100|Ep2:60/100");
    // A null window is accepted and does nothing; the call after it still lists the saved rows.
    SaveManager::GetStatistic(nullptr);
    SaveManager::GetStatistic(stat);
    // Both assertions guard the dereferences that follow: first the index 1, then the text
    // reference of that row.
    ASSERT_EQ(stat->ListedRows().size(), 2u);
    ASSERT_TRUE(stat->ListedRows()[1]->nameText);
    EXPECT_EQ(stat->ListedRows()[1]->nameText->text, "Ep2");
}

TEST_F(SaveManagerTest, MusicReadsOnOnlyForOne) {
    // Reading an absent setting also stores it, so this load leaves a 1 behind, as the next line
    // checks.
    EXPECT_TRUE(SaveManager::LoadMusic()) << "absent: created on";
    EXPECT_EQ(Preferences::GetInt("Music"), 1);
    struct Case {
        int stored;
        bool on;
    };
    // The stored integer is compared with 1 and not with zero, so 2 and -1 read as off although
    // they are not 0.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        Preferences::SetInt("Music", c.stored);
        EXPECT_EQ(SaveManager::LoadMusic(), c.on) << c.stored;
        // Odd values are left in the store as they are; creating the key when it is absent is a
        // different case from reading one that exists.
        EXPECT_EQ(Preferences::GetInt("Music"), c.stored) << "reading does not rewrite";
    }
    SaveManager::SaveMusic(false);
    EXPECT_EQ(Preferences::GetInt("Music"), 0);
    SaveManager::SaveMusic(true);
    EXPECT_EQ(Preferences::GetInt("Music"), 1);
}

TEST_F(SaveManagerTest, LanguageRoundTrips) {
    EXPECT_EQ(SaveManager::LoadLang(), Language::English) << "absent: English";
    EXPECT_EQ(Preferences::GetString("Lang"), "0");
    // Russian comes first, so that English is read back over a different saved language and cannot
    // pass merely as the default for a missing key.
    for (Language lang : {Language::Russian, Language::English}) {
        SaveManager::SaveLang(lang);
        EXPECT_EQ(SaveManager::LoadLang(), lang);
    }
}

TEST_F(SaveManagerTest, RewardIsGrantedOnceAndOnlyAfterTheDefaults) {
    GameObject* holder = GameObject::Create("Persistent");
    SaveManager* manager = holder->AddComponent<SaveManager>();
    // The manager registers itself inside AddComponent, so it can be reached before any frame has
    // run.
    ASSERT_EQ(SaveManager::single.get(), manager);

    // The "AdsReward" key must exist before a reward can be granted. Until the defaults have made
    // it, the call logs an error, writes nothing and leaves the reward flag unset.
    SaveManager::GiveReward();
    EXPECT_TRUE(log.ContainsError("AdsReward not found!!!"));
    EXPECT_FALSE(Preferences::HasKey("AdsReward")) << "nothing is written before the defaults";
    EXPECT_FALSE(SaveManager::CheckReward());

    SaveManager::CreateDefaultDatas();
    // The manager reads the saved reward on its first frame. It finds the default 0 here, so the
    // flag is still false when the real grant follows.
    runner.RunFrames(1);
    EXPECT_FALSE(manager->isRewarded);
    SaveManager::GiveReward();
    EXPECT_TRUE(SaveManager::CheckReward());
    EXPECT_EQ(Preferences::GetInt("AdsReward"), 1);

    // The second grant finds the flag set and writes nothing.
    Preferences::SetInt("AdsReward", 7);
    SaveManager::GiveReward();
    EXPECT_EQ(Preferences::GetInt("AdsReward"), 7);
    // Still one error, the one from the early call; neither of the later grants has logged it
    // again.
    EXPECT_EQ(log.Count("AdsReward not found!!!"), 1u);
}

TEST_F(SaveManagerTest, ARewardDuringAGameUnlocksTheExtraToolAtOnce) {
    // The tool panel: holder of four tool buttons; the extra tool's child 1 is its lock.
    GameObject* panel = GameObject::Create("Inventory");
    GameObject* holder = GameObject::Create("Holder", panel);
    GameObject* lock = nullptr;
    // Child order matters here: each button gets Icon as child 0 and Lock as child 1, and the
    // button at index 3 is the extra tool.
    for (int tool = 0; tool < 4; ++tool) {
        GameObject* button = GameObject::Create("Tool", holder);
        GameObject::Create("Icon", button);
        GameObject* overlay = GameObject::Create("Lock", button);
        if (tool == 3) lock = overlay;
    }
    // Added after its tree is built, because a component on an active object is created inside
    // AddComponent and anything it looks up then has to exist already.
    panel->AddComponent<Inventory>();
    GameObject::Create("Persistent")->AddComponent<SaveManager>();
    SaveManager::CreateDefaultDatas();

    GameManager::StartGame(false);
    // A started game is what separates this test from the next one; without it the grant would
    // leave the lock alone and the check below would fail for the wrong reason.
    ASSERT_TRUE(GameManager::isStarted());
    SaveManager::GiveReward();
    // No frame runs between the grant and this check, so the lock has to be hidden inside
    // GiveReward itself.
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_TRUE(SaveManager::CheckReward());
}

TEST_F(SaveManagerTest, ARewardOutsideAGameOnlySetsTheFlag) {
    GameObject* panel = GameObject::Create("Inventory");
    // There is a single button, so the panel has no extra tool. The missing error at the end of
    // the test therefore shows that outside a game the unlocking is not even tried.
    GameObject* button = GameObject::Create("Tool", GameObject::Create("Holder", panel));
    GameObject::Create("Icon", button);
    GameObject* lock = GameObject::Create("Lock", button);
    panel->AddComponent<Inventory>();
    SaveManager::CreateDefaultDatas();

    ASSERT_FALSE(GameManager::isStarted());
    // This test adds no SaveManager component, so the grant has to work through the static call
    // and the stored key.
    SaveManager::GiveReward();
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_EQ(Preferences::GetInt("AdsReward"), 1);
    EXPECT_FALSE(log.ContainsError("Inventory has no extra tool"));
}

TEST_F(SaveManagerTest, TheSavedRewardIsReadOnTheFirstFrame) {
    Preferences::SetInt("AdsReward", 1);
    GameObject* holder = GameObject::Create("Persistent");
    SaveManager* manager = holder->AddComponent<SaveManager>();
    // Creating the component does not read the store yet; the flag follows the saved 1 on the
    // first frame.
    EXPECT_FALSE(manager->isRewarded);
    runner.RunFrames(1);
    EXPECT_TRUE(manager->isRewarded);
    EXPECT_TRUE(SaveManager::CheckReward());
}

TEST_F(SaveManagerTest, ASecondManagerRemovesItself) {
    SaveManager* first = GameObject::Create("First")->AddComponent<SaveManager>();
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<SaveManager>();
    EXPECT_EQ(SaveManager::single.get(), first);
    // The whole object of the later manager is marked, not just the component. It goes at the end
    // of a frame, so at this point it is pending and not yet gone.
    EXPECT_TRUE(second->IsDestroyPending());
}

TEST_F(SaveManagerTest, FrameRateIsAppliedOnTheFirstFrameAndAfterEverySceneLoad) {
    engine.RegisterScene(1, [] { GameObject::Create("GameRoot"); });
    GameObject* holder = GameObject::Create("Persistent");
    SaveManager* manager = holder->AddComponent<SaveManager>();
    EXPECT_EQ(manager->targetFrameRate, 2000);
    // Without this the scene load below would destroy the holder, and no manager would be left to
    // apply the rate.
    GameObject::DontDestroyOnLoad(holder);
    runner.RunFrames(1);
    EXPECT_EQ(Time::TargetFrameRate(), 2000);

    manager->targetFrameRate = 60;
    // 30 is neither the default 2000 nor the new 60. The manager's first frame has already passed,
    // so reading 60 at the end shows that the scene load made it apply its field again.
    Time::SetTargetFrameRate(30);
    engine.LoadScene(1);
    runner.RunFrames(1);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

// Values that are not what their keys should hold: each read falls back to a default with an
// error, and no other key changes.
TEST_F(SaveManagerTest, DamagedValuesFallBackWithAnError) {
    struct Case {
        const char* key;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Coins", "lots", "Coins holds a text, reset to 0"},
        {"AdsReward", "yes", "AdsReward holds a text, reset to 0"},
        {"MirelEp1Valid", "true", "MirelEp1Valid holds a text, reset to 1"},
        {"MirelEp1/0", "open", "MirelEp1/0 holds a text, reset to 0"},
    };
    for (const Case& c : cases) {
        Preferences::DeleteAll();
        log.Clear();
        // The first call builds a healthy store, one value is then damaged, and the second call
        // has to repair just that one.
        SaveManager::CreateDefaultDatas();
        Preferences::SetString(c.key, c.text);
        // A bystander that the defaults never write, so any change to it would come from the
        // repair.
        Preferences::SetString("Statistic", "Ep1:57/100");
        SaveManager::CreateDefaultDatas();
        EXPECT_TRUE(log.ContainsError(c.error)) << c.key;
        // Compared as text on purpose: if the key still held the damaged text, this read would
        // give it back.
        EXPECT_FALSE(Preferences::GetString(c.key) == c.text) << c.key << " is repaired";
        // For the damaged key this checks the repaired value; for the other cases it checks that
        // the repair left this key alone.
        EXPECT_EQ(Preferences::GetInt("Coins"), 0) << c.key;
        EXPECT_EQ(Preferences::GetInt("MirelEp1Valid"), 1) << c.key;
        EXPECT_EQ(Preferences::GetString("MirelEp1Photos"), "7:0|0|0|0|0|0|1") << c.key;
        EXPECT_EQ(Preferences::GetString("Statistic"), "Ep1:57/100") << c.key;
    }
}

TEST_F(SaveManagerTest, DamagedLanguageTextsReadAsEnglish) {
    // The whole text has to be one known language number. "1.0" and "1 2" begin like a number but
    // are refused, and so are 7 and -1, which are numbers but not languages.
    for (const char* text : {"", "Russian", "1.0", "7", "-1", "[1]", "1 2", "{", "true"}) {
        Preferences::DeleteAll();
        log.Clear();
        Preferences::SetString("Lang", text);
        Preferences::SetInt("Coins", 9);
        EXPECT_EQ(SaveManager::LoadLang(), Language::English) << '"' << text << '"';
        EXPECT_TRUE(log.ContainsError("Lang is not a language, English is used")) << text;
        // The read also repairs: the bad text is replaced, so the next load finds a valid value.
        EXPECT_EQ(Preferences::GetString("Lang"), "0") << "rewritten as English: " << text;
        EXPECT_EQ(Preferences::GetInt("Coins"), 9);
    }
    // The type of the stored value counts as well: 1 kept as an integer is refused.
    Preferences::SetInt("Lang", 1);
    EXPECT_EQ(SaveManager::LoadLang(), Language::English) << "an integer is not the JSON text";
}

TEST_F(SaveManagerTest, DamagedLevelKeysReadAsLocked) {
    // The text "1" looks like a won level but is not converted. Reading it as locked means a key
    // of the wrong type cannot open a level.
    Preferences::SetString("MirelEp1/2", "1");
    EXPECT_EQ(SaveManager::GetLevelValid("MirelEp1/2"), -1);
    EXPECT_TRUE(log.ContainsError("Level key holds a text, the level reads as locked"));
    // The same digit stored as an integer reads as won, so it is the type that decides and not the
    // character.
    Preferences::SetInt("MirelEp1/3", 1);
    EXPECT_EQ(SaveManager::GetLevelValid("MirelEp1/3"), 1);
}

TEST_F(SaveManagerTest, PhotoRecordsPassThroughUnchanged) {
    // An absent record reads as an empty text, which the caller has to tell apart from a real one.
    EXPECT_EQ(SaveManager::GetPhotosValid("ZanneEp2Photos"), "");
    SaveManager::SetPhotosValid("ZanneEp2Photos", "6:0|1|0|0|0|0");
    EXPECT_EQ(SaveManager::GetPhotosValid("ZanneEp2Photos"), "6:0|1|0|0|0|0");
    // Both key names are the episode signature with a fixed ending, so they have to match the keys
    // that the defaults write, such as "MirelEp1Photos".
    EXPECT_EQ(SaveManager::PhotosKey("SorelEp3"), "SorelEp3Photos");
    EXPECT_EQ(SaveManager::ValidKey("SorelEp3"), "SorelEp3Valid");
}

}  // namespace
}  // namespace velmora::content_test
