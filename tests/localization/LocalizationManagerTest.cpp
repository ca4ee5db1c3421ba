// The localization component on the engine: the labels it writes at each change of language,
// the saved language keys, the card entries and the game screen's texts.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LocalizationTestFiles.h"
#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/localization/LocalizationManager.h"
#include "content/localization/LocalizationMenuLabels.h"
#include "content/localization/LocalizationTableLoader.h"
#include "platform/core/Log.h"
#include "platform/services/EnumJson.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace velmora {
namespace {

using testing_localization::DataRootGuard;
using testing_localization::ShippedTable;
using testing_localization::TempFolder;

// Loads the expected texts straight through the loader, so the manager's labels are compared with
// the table file and not with the manager's own copy. A failed load only adds a test failure at
// EXPECT_TRUE; Value() is still taken afterwards, so callers count on a readable table at the
// current data root.
LocalizationData Table(Language language) {
    auto table = LocalizationTableLoader::LoadLanguage(language);
    EXPECT_TRUE(table.Ok()) << table.Error();
    return std::move(table).Value();
}

// Cuts at each bar and keeps empty fields, so the field count is one more than the number of bars:
// "a||b" gives "a", "" and "b". With no further bar, the length passed to substr is huge and
// substr clamps it to the end of the text, which makes the tail the last field. An empty text
// gives one empty field.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar - start));
        if (bar == std::string::npos) return fields;
        start = bar + 1;
    }
}

// Moves on by one character after each hit, so overlapping matches count too: "aa" occurs twice in
// "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Each test builds its own manager on a fresh in-memory preference store and observes it from two
// sides: the Text components in labels, and the static callouts through which the manager reaches
// cards, toggle and game screen. The usual order is callouts first, then MakeManager, then
// CreateLocalizationData, since that last call is what fills the labels and runs through the
// cards.
class LocalizationManagerTest : public testing::EngineTest {
protected:
    void SetUp() override {
        Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        LocalizationManager::callouts = {};
    }
    // The callouts are static and hold lambdas that refer to this fixture or to locals of the test
    // body, which are gone by now. They are dropped before the engine is torn down, so nothing
    // that runs during the teardown can call into them.
    void TearDown() override {
        LocalizationManager::callouts = {};
        testing::EngineTest::TearDown();
    }

    // The persistent object with the component, configured before its creation, and every
    // menu label bound.
    LocalizationManager* MakeManager(Language configured = Language::English) {
        // The object stays inactive while currentLanguage is set, because the component reads or
        // writes the "Language" key when it is created, and that must happen with the configured
        // value in place. Adding it to an active object would let it start with its default
        // language.
        GameObject* persistent = GameObject::Create("Persistent");
        persistent->SetActive(false);
        auto* manager = persistent->AddComponent<LocalizationManager>();
        manager->currentLanguage = configured;
        persistent->SetActive(true);
        for (std::string_view name : LocalizationManager::LabelNames()) {
            auto* text = GameObject::Create(std::string(name), persistent)->AddComponent<Text>();
            // A placeholder that differs from the table texts, so a label the manager skipped
            // cannot pass for one it wrote.
            text->text = "scene text";
            EXPECT_TRUE(manager->SetLabel(name, text));
            // The labels are children of the persistent object and die with it. The map holds
            // plain pointers, so a test that destroys the manager must clear it or build a new
            // manager before reading labels again.
            labels[std::string(name)] = text;
        }
        return manager;
    }

    // Episode cards that only carry their signature (inactive, so they start nothing); the
    // card set-up asks for the entry as the card does and records it.
    void InstallCards(const std::vector<std::string>& signatures) {
        // The last three characters of a signature are the episode and the rest is the girl:
        // "MirelEp1" becomes "Mirel" and "Ep1". A signature needs at least three characters, as
        // the second substr throws on a shorter one.
        for (const std::string& signature : signatures) {
            GameObject* card = GameObject::Create(signature);
            card->SetActive(false);
            EpisodeTables tables;
            tables.girlName = signature.substr(0, signature.size() - 3);
            tables.episodeName = signature.substr(signature.size() - 3);
            cards.push_back(card->AddComponent<EpisodeData>(std::move(tables)));
        }
        LocalizationManager::callouts.GetEpisodeDatas = [this] { return cards; };
        // The callout pushes a text on every call, even an empty one, so the size of cardTexts is
        // the number of cards the manager really set up.
        LocalizationManager::callouts.InvokeSetupGirlCard = [this](EpisodeData& card) {
            cardTexts.push_back(LocalizationManager::GetGirlData(card.GetSignature()));
        };
    }

    // Takes a copy of the texts, so a snapshot from before a switch stays unchanged while the
    // labels are rewritten.
    std::map<std::string, std::string> LabelTexts() const {
        std::map<std::string, std::string> texts;
        for (const auto& [name, text] : labels) texts[name] = text->text;
        return texts;
    }

    // Every label shows its key's text of the table.
    void ExpectLabelsShow(const LocalizationData& table,
                          std::span<const LocalizationLabel> group) const {
        // The table field is reached through the pointer to member in the label's description, so
        // the test needs no name list of its own. A described label that MakeManager did not bind
        // makes at() throw instead of passing unseen.
        for (const LocalizationLabel& label : group) {
            EXPECT_EQ(labels.at(std::string(label.labelName))->text, table.*label.text)
                << label.labelName;
        }
    }

    std::string Saved(std::string_view key) const { return Preferences::GetString(key); }

    std::map<std::string, Text*> labels;
    std::vector<EpisodeData*> cards;
    std::vector<std::string> cardTexts;
};

TEST_F(LocalizationManagerTest, FirstStartSavesAndAppliesEnglish) {
    int flips = 0;
    // The callout only counts, because an English start is expected not to call it at all.
    LocalizationManager::callouts.ChangeLang = [&] { ++flips; };
    MakeManager();
    // Two keys are involved: "Language" is written as soon as the component is created, while
    // "Lang", the one SaveManager reads, stays absent until CreateLocalizationData runs.
    EXPECT_EQ(Saved("Language"), EnumToJson(Language::English));
    EXPECT_FALSE(Preferences::HasKey("Lang"));

    LocalizationManager::CreateLocalizationData();

    EXPECT_EQ(SaveManager::LoadLang(), Language::English);
    EXPECT_EQ(Saved("Lang"), EnumToJson(Language::English));
    EXPECT_EQ(flips, 0);
    const LocalizationData english = Table(Language::English);
    ExpectLabelsShow(english, LocalizationMenuLabels::BeforeCards());
    ExpectLabelsShow(english, LocalizationMenuLabels::AfterCards());
    EXPECT_EQ(labels["startButtonText"]->text, "Start Game");
    EXPECT_EQ(labels["proffesionText"]->text, "<b>Profession:</b>");
    EXPECT_EQ(labels["levelPlay"]->text, "Play");
    EXPECT_EQ(labels["rankComingSoon"]->text,
              "Rating system will be implemented in full version of a game.");
}

TEST_F(LocalizationManagerTest, SavedRussianFlipsTheToggleOnce) {
    SaveManager::SaveLang(Language::Russian);
    int flips = 0;
    // Plays the part of the menu's toggle, which answers the flip by calling TurnLang. The counter
    // would show a second flip if TurnLang led back into this callout.
    LocalizationManager::callouts.ChangeLang = [&] {
        ++flips;
        LocalizationManager::TurnLang(Language::Russian);
    };
    // The manager is configured for English although Russian is saved under "Lang", so the Russian
    // state checked below can only come from the saved key.
    LocalizationManager* manager = MakeManager();

    LocalizationManager::CreateLocalizationData();

    EXPECT_EQ(flips, 1);
    EXPECT_EQ(manager->currentLanguage, Language::Russian);
    EXPECT_EQ(SaveManager::LoadLang(), Language::Russian);
    const LocalizationData russian = Table(Language::Russian);
    ExpectLabelsShow(russian, LocalizationMenuLabels::BeforeCards());
    ExpectLabelsShow(russian, LocalizationMenuLabels::AfterCards());
    EXPECT_EQ(labels["startButtonText"]->text, "Начать Игру");
    EXPECT_EQ(labels["photosText"]->text, "    Фото");
}

TEST_F(LocalizationManagerTest, SwitchingTwiceRestoresEveryLabelExactly) {
    InstallCards({"MirelEp1", "ZanneEp2", "SorelEp3"});
    MakeManager();
    LocalizationManager::CreateLocalizationData();
    const std::map<std::string, std::string> english = LabelTexts();
    // Copied now because cardTexts keeps growing: each later TurnLang appends another three
    // entries.
    const std::vector<std::string> englishCards = cardTexts;
    ASSERT_EQ(englishCards.size(), 3u);

    LocalizationManager::TurnLang(Language::Russian);
    const std::map<std::string, std::string> russian = LabelTexts();
    // Every registered label is rewritten: none keeps its English text.
    for (const auto& [name, text] : russian) EXPECT_NE(text, english.at(name)) << name;
    EXPECT_EQ(Saved("Lang"), EnumToJson(Language::Russian));

    LocalizationManager::TurnLang(Language::English);
    EXPECT_EQ(LabelTexts(), english);
    EXPECT_EQ(Saved("Lang"), EnumToJson(Language::English));
    // Three cards are set up at the start and again at both switches. Entries 0 to 2 are the
    // English start, 3 to 5 the Russian switch and 6 to 8 the return to English, so the range from
    // 6 on must equal the first three.
    ASSERT_EQ(cardTexts.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(cardTexts.begin() + 6, cardTexts.end()), englishCards);

    // Each of the first girl's profile labels carries its caption and exactly one value.
    const LocalizationData table = Table(Language::English);
    // These labels hold a value only because the card set-up asked for "MirelEp1": GetGirlData
    // also fills the profile labels for that signature. The expected text is the caption, one
    // space and the value.
    const std::pair<const char*, std::string> profile[] = {
        {"ageText", table.age + " " + table.mirelAge},
        {"proffesionText", table.proffession + " " + table.mirelProffession},
        {"levelOfJealousyText", table.levelOfJelaous + " " + table.mirelLevelOfJelaous},
        {"phobiasText", table.phobias + " " + table.mirelPhobias},
    };
    for (const auto& [label, expected] : profile) EXPECT_EQ(english.at(label), expected) << label;
    EXPECT_EQ(Occurrences(english.at("ageText"), table.mirelAge), 1u);
}

TEST_F(LocalizationManagerTest, TurnLangRoundTripsThroughTheSavedKey) {
    MakeManager();
    LocalizationManager::CreateLocalizationData();
    LocalizationManager::TurnLang(Language::Russian);
    EXPECT_EQ(SaveManager::LoadLang(), Language::Russian);

    // The next menu start: a fresh persistent object reads the saved language back.
    GameObject::Destroy(LocalizationManager::single->gameObject());
    // Destruction takes effect when a frame runs. Without this frame the old component would still
    // be the single instance when the next manager is made.
    runner.RunFrames(1);
    ASSERT_FALSE(LocalizationManager::single);
    // The old Text components were destroyed together with their parent, so every pointer in the
    // map is stale.
    labels.clear();
    LocalizationManager* next = MakeManager();
    LocalizationManager::CreateLocalizationData();
    // No ChangeLang callout is installed in this test, so a saved Russian has to take effect
    // without a toggle to answer the flip.
    EXPECT_EQ(next->currentLanguage, Language::Russian);
    EXPECT_EQ(labels["startButtonText"]->text, "Начать Игру");

    LocalizationManager::TurnLang(Language::English);
    EXPECT_EQ(SaveManager::LoadLang(), Language::English);
    EXPECT_EQ(labels["startButtonText"]->text, "Start Game");
}

TEST_F(LocalizationManagerTest, LanguageKeyIsWrittenOnceAndReadOnCreation) {
    struct Case {
        const char* name;
        // The pointers in stored and storedAfter are borrowed from the two strings built below,
        // which have to outlive the case array.
        const char* stored;  // null: absent
        Language configured;
        Language expected;
        const char* storedAfter;
        bool error;
    };
    const std::string english = EnumToJson(Language::English);
    const std::string russian = EnumToJson(Language::Russian);
    // In the two cases with a valid saved value it differs from the configured one, so the result
    // shows which of them won. Values that cannot be read, a word that is no language or the
    // number 7, are reported and left in the store as they were; the configured language is used
    // but not written over them.
    const Case cases[] = {
        {"AbsentWritesConfigured", nullptr, Language::Russian, Language::Russian, russian.c_str(),
         false},
        {"SavedRussianWins", russian.c_str(), Language::English, Language::Russian, russian.c_str(),
         false},
        {"SavedEnglishWins", english.c_str(), Language::Russian, Language::English, english.c_str(),
         false},
        {"DamagedKeepsConfigured", "\"Klingon\"", Language::Russian, Language::Russian,
         "\"Klingon\"", true},
        {"OutOfRangeKeepsConfigured", "7", Language::English, Language::English, "7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::DeleteAll();
        if (c.stored != nullptr) Preferences::SetString("Language", c.stored);
        // Capture starts before MakeManager because the error is logged while the component is
        // being created.
        LogCapture log;
        LocalizationManager* manager = MakeManager(c.configured);
        EXPECT_EQ(manager->currentLanguage, c.expected);
        EXPECT_EQ(Saved("Language"), c.storedAfter);
        EXPECT_EQ(log.ContainsError("Language is not a language, the configured one is kept"),
                  c.error);
        // The manager has to be gone before the next case, otherwise the next one would be a
        // second instance and remove itself. The frame completes the destruction.
        GameObject::Destroy(manager->gameObject());
        runner.RunFrames(1);
        labels.clear();
    }
}

TEST_F(LocalizationManagerTest, UnknownLanguageChangesNothing) {
    MakeManager();
    LocalizationManager::CreateLocalizationData();
    const auto before = LabelTexts();
    LogCapture log;

    // The value 2 names no language. The switch is expected to be refused before labels, current
    // language or saved key are touched, and all three are compared with the English state.
    LocalizationManager::TurnLang(static_cast<Language>(2));

    EXPECT_TRUE(log.ContainsError("Unknown language, the current one is kept"));
    EXPECT_EQ(LabelTexts(), before);
    EXPECT_EQ(LocalizationManager::single->currentLanguage, Language::English);
    EXPECT_EQ(Saved("Lang"), EnumToJson(Language::English));
}

TEST_F(LocalizationManagerTest, BrokenTableKeepsThePreviousLanguage) {
    MakeManager();
    LocalizationManager::CreateLocalizationData();
    const auto before = LabelTexts();

    nlohmann::json russian = ShippedTable("lang/ru.json");
    // One key is enough: the table is refused as a whole, so even the labels whose Russian texts
    // are intact keep their English ones.
    russian["menu"].erase("startButton");
    TempFolder folder("BrokenRussian");
    folder.Write("lang/en.json", ShippedTable("lang/en.json").dump());
    const std::string broken = folder.Write("lang/ru.json", russian.dump());
    // From here on tables are read from the temporary folder. English is already applied from the
    // shipped files, and the guard, declared after the folder, is destroyed before it, so the data
    // root never points at a folder that has gone.
    DataRootGuard guard(folder.Path());
    LogCapture log;

    LocalizationManager::TurnLang(Language::Russian);

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find(broken), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("startButton"), std::string::npos);
    EXPECT_EQ(LabelTexts(), before);
    EXPECT_EQ(LocalizationManager::single->currentLanguage, Language::English);
    EXPECT_EQ(SaveManager::LoadLang(), Language::English);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // It shows that the table held in memory is still the English one, not just the texts on the
    // labels.
    EXPECT_EQ(LocalizationManager::GetPhotosText().rfind("Photo is locked|", 0), 0u);
}

TEST_F(LocalizationManagerTest, GirlDataOfEachEpisode) {
    struct Case {
        Language language;
        const char* signature;
        const char* name;
        const char* episode;
        const char* neck;
    };
    const Case cases[] = {
        {Language::English, "MirelEp1", "Mirel", "The girl next door", "Neck "},
        {Language::English, "ZanneEp2", "Zanne", "Arrogant sporty woman", "Neck "},
        {Language::English, "SorelEp3", "Pemma", "Actresses deserve it", "Neck "},
        {Language::Russian, "MirelEp1", "Мирель", "Девушка по соседству", "Шея "},
        {Language::Russian, "ZanneEp2", "Занна", "Высокомерная спортсменка", "Шея "},
        {Language::Russian, "SorelEp3", "Сорель", "Актрисы этого заслуживают", "Шея "},
    };
    MakeManager();
    LocalizationManager::CreateLocalizationData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        // GetGirlData takes no language and answers from the current table, so the switch has to
        // come before the lookup. It also rewrites the profile captions, which an earlier
        // "MirelEp1" case had filled with values.
        LocalizationManager::TurnLang(c.language);
        const LocalizationData table = Table(c.language);
        const std::vector<std::string> fields =
            Split(LocalizationManager::GetGirlData(c.signature));
        ASSERT_EQ(fields.size(), 10u);
        EXPECT_EQ(fields[0], c.name);
        EXPECT_EQ(fields[1], c.episode);
        EXPECT_EQ(fields[2], table.aboutGirlButton);
        EXPECT_EQ(fields[4], table.ticklishness);
        // The neck text ends in a space, which has to survive the joining and the split.
        EXPECT_EQ(fields[5], c.neck);
        EXPECT_EQ(fields[9], table.soles);
        // Only the first girl's profile carries values; the others leave the captions bare.
        const bool first = std::string_view(c.signature) == "MirelEp1";
        EXPECT_EQ(labels["ageText"]->text, first ? table.age + " " + table.mirelAge : table.age);
    }
}

TEST_F(LocalizationManagerTest, PersonalityIsNeverAppliedTwice) {
    MakeManager();
    LocalizationManager::CreateLocalizationData();
    LocalizationManager::GetGirlData("MirelEp1");
    // The second call must build the label from the caption again. Appending to the text already
    // shown would leave the value there twice.
    LocalizationManager::GetGirlData("MirelEp1");
    const LocalizationData table = Table(Language::English);
    EXPECT_EQ(labels["ageText"]->text, table.age + " " + table.mirelAge);
    EXPECT_EQ(labels["hereditarySensitivityText"]->text,
              table.hereditarySensitivity + " " + table.mirelHereditarySensitivity);
}

TEST_F(LocalizationManagerTest, CardWithoutEntryStopsTheTextsAfterIt) {
    // The middle card has no entry, which splits the work into three visible stages: labels
    // written before the cards, the cards themselves, and labels written after them.
    InstallCards({"MirelEp1", "NobodyEp9", "SorelEp3"});
    MakeManager();
    LocalizationManager::CreateLocalizationData();
    ASSERT_EQ(cardTexts.size(), 1u);  // the English start stops at the second card too
    const auto english = LabelTexts();
    cardTexts.clear();
    LogCapture log;

    LocalizationManager::TurnLang(Language::Russian);

    EXPECT_TRUE(
        log.ContainsError("Episode card has no girlsData entry, the texts after it are "
                          "kept"));
    // Only "MirelEp1" was recorded. The callout is not invoked for "NobodyEp9", as that would have
    // added an entry, and "SorelEp3" behind it is not reached.
    ASSERT_EQ(cardTexts.size(), 1u);
    EXPECT_EQ(Split(cardTexts[0])[0], "Мирель");
    const LocalizationData russian = Table(Language::Russian);
    EXPECT_EQ(labels["startButtonText"]->text, russian.startButton);
    EXPECT_EQ(labels["photosText"]->text, russian.photos);
    EXPECT_EQ(labels["ageText"]->text, russian.age + " " + russian.mirelAge);
    for (const LocalizationLabel& label : LocalizationMenuLabels::AfterCards()) {
        const std::string name(label.labelName);
        // The snapshot comes from a start that had stopped at the same card, so this compares with
        // whatever the labels held then, not with the English table.
        EXPECT_EQ(labels[name]->text, english.at(name)) << name;
    }
}

TEST_F(LocalizationManagerTest, PhotosTextInBothLanguages) {
    MakeManager();
    LocalizationManager::CreateLocalizationData();
    EXPECT_EQ(LocalizationManager::GetPhotosText(),
              "Photo is locked|combination for unlock:|price for unlock:|you need to complete "
              "the level:|Buy");
    LocalizationManager::TurnLang(Language::Russian);
    const LocalizationData russian = Table(Language::Russian);
    // Five fields in a fixed order: status, combination, price, required level and buy caption.
    // Code that reads them goes by position, so the order matters as much as the words.
    const std::vector<std::string> fields = Split(LocalizationManager::GetPhotosText());
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], russian.photoStatus);
    EXPECT_EQ(fields[4], "Купить");
}

TEST_F(LocalizationManagerTest, GameScreenTextsComeFromTheMenusTable) {
    std::vector<LocalizationManager::FinalWindowTexts> handed;
    LocalizationManager::callouts.SetupFinalWindowText =
        [&](const LocalizationManager::FinalWindowTexts& texts) { handed.push_back(texts); };
    int gameSetups = 0;
    Text* gameLabels[7] = {};
    LocalizationManager::callouts.SetupGameLocalization = [&] {
        ++gameSetups;
        // The order of the arguments decides which text each label gets: hard, normal, easy, quit
        // quest, continue, exit and back to menu. The expected array below follows the same order.
        LocalizationManager::SetupGameText(gameLabels[0], gameLabels[1], gameLabels[2],
                                           gameLabels[3], gameLabels[4], gameLabels[5],
                                           gameLabels[6]);
    };
    engine.RegisterScene(0, [] {});
    engine.RegisterScene(1, [&] {
        GameObject* screen = GameObject::Create("GameScreen");
        // Taken by reference so that the array itself is filled. Every load of scene 1 creates new
        // labels and replaces the pointers of the previous load.
        for (Text*& label : gameLabels) {
            label = GameObject::Create("label", screen)->AddComponent<Text>();
        }
    });
    engine.LoadScene(0);
    LocalizationManager* manager = MakeManager();
    // Loading scene 1 would otherwise destroy the manager, and with it the table and the menu
    // labels that are its children.
    GameObject::DontDestroyOnLoad(manager->gameObject());
    LocalizationManager::CreateLocalizationData();

    for (Language language : {Language::English, Language::Russian}) {
        SCOPED_TRACE(static_cast<int>(language));
        LocalizationManager::TurnLang(language);
        // Drops whatever was handed over earlier, so the single entry expected below belongs to
        // this scene load.
        handed.clear();
        engine.LoadScene(1);
        runner.RunFrames(1);
        ASSERT_TRUE(LocalizationManager::single);
        ASSERT_EQ(handed.size(), 1u);

        const LocalizationData table = Table(language);
        const std::string expected[7] = {table.hard,      table.normal,       table.easy,
                                         table.quitQuest, table.continueGame, table.exitGame,
                                         table.backToMenu};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(gameLabels[i]->text, expected[i]) << i;
        const auto& texts = handed[0];
        // A timer defeat shows no message in either language.
        EXPECT_EQ(texts.results[1], "");
        EXPECT_EQ(texts.results[0], table.defeat);
        EXPECT_EQ(texts.results[3], table.win);
        EXPECT_EQ(texts.replayTexts[0], table.replay);
        EXPECT_EQ(texts.adsTexts[4], table.adsDecline);
        EXPECT_EQ(texts.intensityCaptions[4], table.staminaCost);
    }
    // One set-up for each of the two loads of scene 1; the language switches themselves add none.
    EXPECT_EQ(gameSetups, 2);
    EXPECT_EQ(labels["startButtonText"]->text, "Начать Игру");  // the kept menu labels
}

TEST_F(LocalizationManagerTest, WithoutTheComponentNothingIsWritten) {
    LogCapture log;
    EXPECT_EQ(LocalizationManager::GetGirlData("MirelEp1"), "");
    EXPECT_EQ(LocalizationManager::GetPhotosText(), "");
    LocalizationManager::TurnLang(Language::Russian);
    Text* label = GameObject::Create("label")->AddComponent<Text>();
    label->text = "kept";
    LocalizationManager::SetupGameText(label, label, label, label, label, label, label);
    EXPECT_EQ(label->text, "kept");
    // One line from each of the four calls above: GetGirlData, GetPhotosText, TurnLang and
    // SetupGameText.
    EXPECT_EQ(log.Count("LocalizationManager not found"), 4u);
    EXPECT_FALSE(Preferences::HasKey("Lang"));

    // A menu start without the component still creates the saved language.
    LocalizationManager::CreateLocalizationData();
    EXPECT_EQ(Saved("Lang"), EnumToJson(Language::English));
}

TEST_F(LocalizationManagerTest, OnlyKnownLabelsBind) {
    LocalizationManager* manager = MakeManager();
    EXPECT_EQ(LocalizationManager::LabelNames().size(), 77u);
    LogCapture log;
    Text* stray = GameObject::Create("stray")->AddComponent<Text>();
    // Names are matched by exact spelling. The label is bound as "proffesionText", so the usual
    // spelling is unknown, and the refused call must leave no binding behind.
    EXPECT_FALSE(manager->SetLabel("professionText", stray));
    EXPECT_TRUE(log.ContainsError("Unknown menu label for the localization, nothing bound"));
    EXPECT_EQ(manager->Label("professionText"), nullptr);
    EXPECT_EQ(manager->Label("proffesionText"), labels["proffesionText"]);
}

TEST_F(LocalizationManagerTest, SecondInstanceRemovesItself) {
    LocalizationManager* first = MakeManager();
    GameObject* other = GameObject::Create("OtherPersistent");
    other->AddComponent<LocalizationManager>();
    // The extra object removes itself through the normal destruction, which needs a frame before
    // Find stops returning it.
    runner.RunFrames(1);
    EXPECT_EQ(LocalizationManager::single.get(), first);
    EXPECT_EQ(GameObject::Find("OtherPersistent"), nullptr);
}

}  // namespace
}  // namespace velmora
