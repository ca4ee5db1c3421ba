// The episode on its card and in the game: selection and level progression, the hand-over of
// the level's tables to the rules, the album's unlocks and the card's texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/localization/LocalizationManager.h"
#include "gameplay/GameManager.h"
#include "menu/UIMenuManager.h"
#include "tests/content/ContentFixture.h"

namespace velmora::content_test {
namespace {

// Checks an episode both as a component on its menu card and as the data source of a running game.
// Most tests build a card with MakeCard, drive the component by calls, clicks or scene loads, then
// read the outcome from the card's elements, the preferences, the log or GameManager.
// EpisodeData::selectedData is the shared state: choosing or SetCurrData fills it, and static
// calls such as SetLevel and OpenPhotoComb act on it, so a test chooses an episode before relying
// on them. MakeCard empties the log, so later log checks see only what follows it.
class EpisodeDataTest : public ContentTest {
protected:
    // The menu's first start, then the card of signature.
    EpisodeData* MakeCard(const char* signature, GameObject* parent = nullptr) {
        SaveManager::CreateDefaultDatas();
        card = BuildCard(parent);
        // The tree has to be whole by now, because creation already works on it: the tests find
        // the avatar's sprite and the lock's state set right after this line.
        EpisodeData* data = card.root->AddComponent<EpisodeData>(Shipped(signature));
        // The card asks for its package; with no content server set up that is logged.
        log.Clear();
        return data;
    }
    // The card of the latest MakeCard call. A test that needs an earlier one copies it first,
    // which is cheap as a Card holds only pointers.
    Card card;
};

TEST_F(EpisodeDataTest, CreationBuildsTheLookupsFromTheTables) {
    EpisodeData* data = MakeCard("MirelEp1");
    ASSERT_EQ(data->scorePointRange.size(), 5u);
    EXPECT_EQ(data->scorePointRange[0], data->solesRange);
    EXPECT_EQ(data->scorePointRange[1], data->thighsRange);
    EXPECT_EQ(data->scorePointRange[2], data->bellyRange);
    EXPECT_EQ(data->scorePointRange[3], data->underarmsRange);
    EXPECT_EQ(data->scorePointRange[4], data->neckRange);

    // Level number, then photo index, as split from entries such as 3/3. Level 3 opens photo 3 and
    // level 5 opens photo 6.
    const std::vector<std::pair<int, int>> levels = {{1, 0}, {3, 3}, {5, 6}};
    EXPECT_EQ(data->photosAchivesDic, levels);
    EXPECT_EQ(data->photosCombsDic.size(), 2u);
    EXPECT_EQ(data->photosCombsDic.at("012"), 1);
    EXPECT_EQ(data->photosCombsDic.at("222"), 4);
    // The argument is a place in the list above and the result its level number: place 2 holds {5,
    // 6} and gives 5. A place before or past the list gives -1.
    EXPECT_EQ(data->GetAchive(0), 1);
    EXPECT_EQ(data->GetAchive(2), 5);
    EXPECT_EQ(data->GetAchive(3), -1) << "as many entries as type-3 photos";
    EXPECT_EQ(data->GetAchive(-1), -1);
    EXPECT_EQ(data->GetPhotos().size(), 7u);
    EXPECT_EQ(card.avatar->sprite, data->avatarSprite);
}

TEST_F(EpisodeDataTest, TheTitleSizesComeFromTheCardAndItsAvatar) {
    GameObject* list = UiObject("EpisodeList", nullptr);
    SaveManager::CreateDefaultDatas();
    // MakeCard would add the component before the rectangles below could be set, so its steps are
    // done by hand here.
    card = BuildCard(list);
    RectTransform* rect = RectTransform::Of(card.root);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    // With both anchors in one point the size delta is the size itself. The centre pivot then puts
    // the upper-right corner at 10 + 400 / 2 = 210 across and 0 + 200 / 2 = 100 up.
    rect->SetSizeDelta({400, 200});
    rect->SetAnchoredPosition({10, 0});
    RectTransform::Of(card.avatar->gameObject())->SetSizeDelta({150, 150});
    EpisodeData* data = card.root->AddComponent<EpisodeData>(Shipped("MirelEp1"));

    // Upper-right offset (210, 100); the short title drops the 250 units beside the avatar.
    EXPECT_FLOAT_EQ(data->titleFullSize().x, 210);
    EXPECT_FLOAT_EQ(data->titleFullSize().y, 100);
    // The 250 is the card's width of 400 less the avatar's 150, so 210 - 250 = -40.
    EXPECT_FLOAT_EQ(data->titleShortSize().x, -40);
    EXPECT_FLOAT_EQ(data->titleShortSize().y, 0);
    EXPECT_EQ(data->titleRect(), rect);
    EXPECT_EQ(data->aboutText(), card.about);
    EXPECT_EQ(data->chooseButtonText(), card.chooseText);
    EXPECT_EQ(data->lockImage(), card.lock);

    // A card that is not under a UI rectangle keeps empty sizes.
    EpisodeData* loose = MakeCard("MirelEp1");
    EXPECT_FLOAT_EQ(loose->titleFullSize().x, 0);
    EXPECT_FLOAT_EQ(loose->titleShortSize().x, 0);
}

TEST_F(EpisodeDataTest, ALockedEpisodeShowsItsLock) {
    MakeCard("MirelEp1");
    EXPECT_FALSE(card.lock->activeSelf());
    EXPECT_FALSE(card.blur->activeSelf());

    const Card unlocked = card;
    MakeCard("ZanneEp2");
    EXPECT_TRUE(card.lock->activeSelf()) << "ZanneEp2Valid is absent";
    EXPECT_TRUE(card.blur->activeSelf());

    Preferences::SetInt("SorelEp3Valid", 1);
    MakeCard("SorelEp3");
    EXPECT_FALSE(card.lock->activeSelf());
    EXPECT_FALSE(unlocked.lock->activeSelf());
}

TEST_F(EpisodeDataTest, TheChooseButtonSelectsTheEpisodeAndOpensItsLevels) {
    MakeCard("MirelEp1");
    EpisodeData* second = MakeCard("ZanneEp2");
    EXPECT_EQ(EpisodeData::GetCurrSignature(), "") << "nothing chosen yet";
    const int before = UIMenuManager::LevelPanelRequestCount();

    ASSERT_TRUE(card.choose->Click());
    EXPECT_EQ(EpisodeData::selectedData.get(), second);
    EXPECT_EQ(EpisodeData::GetCurrSignature(), "ZanneEp2");
    EXPECT_EQ(UIMenuManager::LevelPanelRequestCount(), before + 1);
    EXPECT_TRUE(UIMenuManager::LastLevelPanelRequest().isOpen);
    EXPECT_EQ(UIMenuManager::LastLevelPanelRequest().ID, 1) << "card index of Ep2";
}

TEST_F(EpisodeDataTest, ChoosingTakesTheCachedClipsByName) {
    EpisodeData* data = MakeCard("MirelEp1");
    data->ChoseData();
    EXPECT_TRUE(data->videos.empty()) << "no package cached: the configured clips stay";

    // A clip's name is the path from the tables, which is what the look-up matches. Both clips go
    // in as one list under the girl's name, and ChoseData sorts them into videos and loopVideos.
    const VideoClipRef intro = VideoClip::Create({data->loopVideosPaths[0], 10, 30.0, 0});
    const VideoClipRef move = VideoClip::Create({data->videosPaths[2], 10, 30.0, 0});
    CachedVideos::GiveClips("Mirel", {intro, move});
    data->ChoseData();
    // One place per configured path, found or not, so a clip keeps the index of its path. Dropping
    // the gaps would shift clip 2 to place 0.
    ASSERT_EQ(data->videos.size(), data->videosPaths.size());
    ASSERT_EQ(data->loopVideos.size(), data->loopVideosPaths.size());
    EXPECT_EQ(data->videos[2], move);
    EXPECT_EQ(data->videos[0], nullptr) << "a clip the package lacks is missing at its place";
    EXPECT_EQ(data->loopVideos[0], intro);
}

TEST_F(EpisodeDataTest, LevelsAreSetAndAdvancedWithoutAnUpperBound) {
    EpisodeData::SetLevel(3);
    EpisodeData::NextLevel();
    EXPECT_EQ(log.Count("No episode is chosen, the level is not set"), 2u);

    EpisodeData* data = MakeCard("MirelEp1");
    data->ChoseData();
    EpisodeData::SetLevel(9);
    EXPECT_EQ(data->level, 9);
    EpisodeData::NextLevel();
    EXPECT_EQ(data->level, 10);
    EXPECT_GT(data->livePoints.size(), 10u) << "the harder level has its tables";
}

TEST_F(EpisodeDataTest, SetupHandsTheLevelTablesToTheRules) {
    GameManager* rules = GameObject::Create("Rules")->AddComponent<GameManager>();
    EpisodeData* data = MakeCard("SorelEp3");

    EpisodeData::SetCurrData(nullptr);
    EXPECT_TRUE(log.ContainsError("EpisodeData is null!!"));
    EXPECT_EQ(EpisodeData::selectedData.get(), nullptr);

    data->level = 4;
    EpisodeData::SetCurrData(data);
    EXPECT_TRUE(log.Contains("Success fake setup"));
    EXPECT_EQ(EpisodeData::selectedData.get(), data);
    EXPECT_EQ(rules->gameLevel, 4);
    EXPECT_EQ(rules->startLives, static_cast<float>(data->livePoints[4]));
    EXPECT_EQ(GameManager::scoreGoal(), static_cast<float>(data->scorePoints[4]));
    EXPECT_EQ(GameManager::angerGoal(), static_cast<float>(data->angerPoints[4]));
    EXPECT_EQ(rules->combinationsCost, data->combinationsCost);
    EXPECT_EQ(rules->pointScoreRange, data->scorePointRange);
    EXPECT_EQ(rules->angers.size(), data->combinationsNames.size());
    ASSERT_TRUE(rules->sessionInfo);
    EXPECT_EQ(rules->sessionInfo->episodeName(), "Ep3");
    // selectedData points at this episode, so its object has to outlive the scene changes of a
    // game.
    EXPECT_TRUE(data->gameObject()->KeptAcrossScenes());
}

TEST_F(EpisodeDataTest, ALevelPastTheTablesSetsNothingUp) {
    GameManager* rules = GameObject::Create("Rules")->AddComponent<GameManager>();
    EpisodeData* data = MakeCard("MirelEp1");
    // The tables hold indexes 0 to 10, so 11 is the first level with no entry.
    data->level = 11;
    EpisodeData::SetCurrData(data);
    EXPECT_TRUE(
        log.ContainsError("Level index has no entry in the level tables, the game is not set up"));
    EXPECT_FALSE(rules->sessionInfo);
}

TEST_F(EpisodeDataTest, TheChosenEpisodeIsCarriedIntoEveryGameSceneLoad) {
    // Each load of scene 1 builds a new GameManager and the scene's builder stores it here, so
    // after a second load this points at the new one.
    GameManager* rules = nullptr;
    engine.RegisterScene(0, [] {});
    engine.RegisterScene(1,
                         [&] { rules = GameObject::Create("Rules")->AddComponent<GameManager>(); });
    GameObject* list = UiObject("EpisodeList", nullptr);
    EpisodeData* data = MakeCard("MirelEp1", list);
    data->ChoseData();
    EpisodeData::SetLevel(2);
    EpisodeData::LoadDataInGame();
    EXPECT_EQ(data->gameObject()->parent(), nullptr) << "taken out of the card list";

    engine.LoadScene(1);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(EpisodeData::selectedData.get(), data);
    // Nothing in this test calls SetCurrData: loading the scene is enough to bring level 2 into
    // the new rules.
    EXPECT_EQ(rules->gameLevel, 2);

    // A replay of the next level: the same object, the next level's tables.
    EpisodeData::NextLevel();
    engine.LoadScene(1);
    EXPECT_EQ(EpisodeData::selectedData.get(), data);
    EXPECT_EQ(rules->gameLevel, 3);
    EXPECT_EQ(rules->startLives, static_cast<float>(data->livePoints[3]));

    // Back to the menu: the episode goes before the menu is built.
    EpisodeData::DestroyData();
    EXPECT_EQ(EpisodeData::GetCurrSignature(), "");
    engine.LoadScene(0);
    runner.RunFrames(1);
    EXPECT_EQ(GameObject::Find("Card"), nullptr);
}

TEST_F(EpisodeDataTest, PhotosOpenOnceInTheSavedRecord) {
    EpisodeData* data = MakeCard("MirelEp1");
    // The record is the photo count, a colon and one 0 or 1 per photo. Photo 6 is open from the
    // start, so opening photo 0 turns 7:0|0|0|0|0|0|1 into the text below.
    data->OpenPhoto(0);
    EXPECT_EQ(Preferences::GetString("MirelEp1Photos"), "7:1|0|0|0|0|0|1");
    data->OpenPhoto(6);
    EXPECT_EQ(Preferences::GetString("MirelEp1Photos"), "7:1|0|0|0|0|0|1");
    EXPECT_TRUE(log.Lines().empty()) << "an open photo is no fault";

    // Through the selected episode: a level number and a photo combination.
    EpisodeData::OpenPhotoComb("012");
    EXPECT_EQ(Preferences::GetString("MirelEp1Photos"), "7:1|0|0|0|0|0|1") << "nothing chosen";
    data->ChoseData();
    EpisodeData::OpenPhotoAchive(3);
    EXPECT_EQ(Preferences::GetString("MirelEp1Photos"), "7:1|0|0|1|0|0|1");
    EpisodeData::OpenPhotoComb("222");
    EXPECT_EQ(Preferences::GetString("MirelEp1Photos"), "7:1|0|0|1|1|0|1");
    // No photo is tied to this combination, nor to levels 2 and 11, so the three calls leave the
    // record as it was.
    EpisodeData::OpenPhotoComb("111");
    EpisodeData::OpenPhotoAchive(2);
    EpisodeData::OpenPhotoAchive(11);
    EXPECT_EQ(Preferences::GetString("MirelEp1Photos"), "7:1|0|0|1|1|0|1");
}

TEST_F(EpisodeDataTest, ADamagedOrMissingRecordIsNotRewritten) {
    struct Case {
        const char* stored;  // null: absent
        int photo;
        const char* error;
    };
    // The damaged records differ in kind: no list at all, three flags for a count of 7, seven
    // flags for a count of 6, and a flag that is no digit. The last two cases are sound records
    // with an index just past either end.
    const Case cases[] = {
        {nullptr, 0, "Photo record not found, the photo stays locked"},
        {"7", 0, "Photo record is damaged, the photo stays locked"},
        {"7:0|0|0", 0, "Photo record is damaged, the photo stays locked"},
        {"6:0|0|0|0|0|0|0", 0, "Photo record is damaged, the photo stays locked"},
        {"7:0|0|x|0|0|0|1", 0, "Photo record is damaged, the photo stays locked"},
        {"7:0|0|0|0|0|0|1", 7, "Photo index is outside the photo record, the photo stays locked"},
        {"7:0|0|0|0|0|0|1", -1, "Photo index is outside the photo record, the photo stays locked"},
    };
    // Made once, before the loop clears the preferences. MakeCard inside the loop, after the
    // clearing, would store the default records again and no case could have an absent one.
    EpisodeData* data = MakeCard("ZanneEp2");
    for (const Case& c : cases) {
        log.Clear();
        Preferences::DeleteAll();
        Preferences::SetInt("Coins", 3);
        if (c.stored != nullptr) Preferences::SetString("ZanneEp2Photos", c.stored);
        data->OpenPhoto(c.photo);
        EXPECT_TRUE(log.ContainsError(c.error)) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(Preferences::HasKey("ZanneEp2Photos"), c.stored != nullptr);
        if (c.stored != nullptr) {
            EXPECT_EQ(Preferences::GetString("ZanneEp2Photos"), c.stored);
        }
        EXPECT_EQ(Preferences::GetInt("Coins"), 3);
    }
}

TEST_F(EpisodeDataTest, TheCardShowsItsTextsAndZoneRanges) {
    EpisodeData* data = MakeCard("MirelEp1");
    // Ten fields parted by bars: girl, title, about text, button, table heading and five zone
    // labels from neck to soles. The labels bring their own trailing space.
    data->SetupGirlCard(
        "Mirel|The girl next door|About me|Choose|Sensitivity|Neck |Underarms |"
        "Belly |Thighs |Soles ");
    EXPECT_EQ(card.girlName->text, "Mirel");
    EXPECT_EQ(card.episodeName->text, "The girl next door");
    EXPECT_EQ(card.about->text, "About me");
    EXPECT_EQ(card.chooseText->text, "Choose");
    const auto range = [](const std::vector<int>& r) {
        return std::to_string(r[0]) + "-" + std::to_string(r[1]);
    };
    const std::string table =
        "<size=31><color=#1B93BA><b>Sensitivity:</b></color></size>\n"
        "Neck " +
        range(data->neckRange) + "\nUnderarms " + range(data->underarmsRange) + "\nBelly " +
        range(data->bellyRange) + "\nThighs " + range(data->thighsRange) + "\nSoles " +
        range(data->solesRange) + "\n";
    EXPECT_EQ(card.ticklishness->text, table);
    // The expected text above is built from the same ranges as the card's, so this line pins one
    // of them to real numbers: {3, 7} prints as 3-7.
    EXPECT_NE(table.find("Neck 3-7\n"), std::string::npos);

    // One empty field, one field, nine and eleven: the last two miss ten by one on either side.
    for (const char* entry : {"", "Mirel", "a|b|c|d|e|f|g|h|i", "a|b|c|d|e|f|g|h|i|j|k"}) {
        log.Clear();
        data->SetupGirlCard(entry);
        EXPECT_TRUE(log.ContainsError("Girl data must hold ten fields, the card keeps its texts"))
            << entry;
        EXPECT_EQ(card.girlName->text, "Mirel") << entry;
        EXPECT_EQ(card.ticklishness->text, table) << entry;
    }
}

TEST_F(EpisodeDataTest, TheCardTextsFollowTheLanguage) {
    EpisodeData* data = MakeCard("MirelEp1");
    EXPECT_TRUE(data->InvokeSetupGirlCard().IsDone());
    EXPECT_EQ(card.girlName->text, "") << "no text table yet: the card keeps its texts";

    // The localization rewrites every card of the menu at its start and at each change.
    GameObject::Create("Persistent")->AddComponent<LocalizationManager>();
    // Hands the localization this test's card in place of the menu's list. It has to be set before
    // CreateDefaultDatas, after which the texts are expected. TearDown resets the callouts.
    LocalizationManager::callouts.GetEpisodeDatas = [data] {
        return std::vector<EpisodeData*>{data};
    };
    SaveManager::CreateDefaultDatas();
    EXPECT_EQ(card.girlName->text, "Mirel");
    EXPECT_EQ(card.chooseText->text, "Choose");
    EXPECT_NE(card.ticklishness->text.find("Neck 3-7\n"), std::string::npos);

    LocalizationManager::TurnLang(Language::Russian);
    EXPECT_EQ(card.girlName->text, "Мирель");
    EXPECT_EQ(card.chooseText->text, "Выбрать");
    // Labels come from the language's text and numbers from the episode tables, so only the label
    // changes.
    EXPECT_NE(card.ticklishness->text.find("Шея 3-7\n"), std::string::npos) << "same ranges";
}

TEST_F(EpisodeDataTest, AnEpisodeThatDoesNotLoadIsNotCreated) {
    Card broken = BuildCard(nullptr);
    // A failed load returns null and leaves no half-made component behind, so the same object can
    // still take SorelEp3 below.
    EXPECT_EQ(EpisodeData::CreateOn(broken.root, "NoneEp9"), nullptr);
    EXPECT_EQ(broken.root->GetComponent<EpisodeData>(), nullptr);
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().text.find("NoneEp9.json"), std::string::npos);

    EpisodeData* shipped = EpisodeData::CreateOn(broken.root, "SorelEp3");
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->GetSignature(), "SorelEp3");
}

}  // namespace
}  // namespace velmora::content_test
