// Content reaches the menu, the presentation and the rules only through the callouts they
// install (content/EpisodeData.h, content/SaveManager.h): each at the moment and in the order
// of the step it stands for, and a step that no layer has installed is skipped without harm.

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

class ContentCalloutsTest : public ContentTest {
protected:
    // Creating the defaults already calls the music callout, so a test has to record or clear the
    // callouts before it makes the card. The log is emptied last, which leaves the test only the
    // lines written after the setup.
    EpisodeData* MakeCard(const char* signature) {
        SaveManager::CreateDefaultDatas();
        card = BuildCard(nullptr);
        EpisodeData* data = card.root->AddComponent<EpisodeData>(Shipped(signature));
        log.Clear();
        return data;
    }

    // Replaces the installed answers with ones that note each call, and whether the episode
    // was already kept across scene loads when it came.
    void RecordCalls() {
        // Each answer notes some state as it stands at the moment of the call, so the list proves
        // the order against content's own work as well as among the callouts.
        EpisodeData::openLevelPanel = [this](int cardIndex) {
            calls.push_back("level panel " + std::to_string(cardIndex));
        };
        EpisodeData::handClipsToSequencer = [this](const EpisodeData& episode) {
            calls.push_back(std::string("clips, kept ") +
                            (episode.gameObject()->KeptAcrossScenes() ? "yes" : "no"));
        };
        EpisodeData::handTablesToRules = [this](const EpisodeData& episode) {
            calls.push_back("tables of level " + std::to_string(episode.level));
        };
        // Whether Lang exists yet tells if the music step ran before or after the language default
        // was written.
        SaveManager::applyMusicSetting = [this] {
            calls.push_back(std::string("music, Lang ") +
                            (Preferences::HasKey("Lang") ? "written" : "absent"));
        };
        // Reads the flag back during the call: a 1 means it was stored before the callout ran.
        SaveManager::rewardGranted = [this] {
            calls.push_back("reward, flag " + std::to_string(Preferences::GetInt("AdsReward")));
        };
    }

    // Empties every callout content and localization would use here, including those an earlier
    // setup may have installed.
    static void ClearCallouts() {
        EpisodeData::openLevelPanel = nullptr;
        EpisodeData::handClipsToSequencer = nullptr;
        EpisodeData::handTablesToRules = nullptr;
        SaveManager::applyMusicSetting = nullptr;
        SaveManager::rewardGranted = nullptr;
        LocalizationManager::callouts.SetupGameLocalization = nullptr;
        LocalizationManager::callouts.SetupFinalWindowText = nullptr;
    }

    Card card;
    std::vector<std::string> calls;
};

TEST_F(ContentCalloutsTest, EachStepIsCalledAtItsMomentAndInItsOrder) {
    RecordCalls();
    EpisodeData* data = MakeCard("ZanneEp2");
    // Comparing the whole list also shows that creating the defaults and building the card called
    // no other step.
    ASSERT_EQ(calls, std::vector<std::string>{"music, Lang absent"})
        << "first, before the language";

    calls.clear();
    ASSERT_TRUE(card.choose->Click());
    EXPECT_EQ(EpisodeData::selectedData.get(), data) << "chosen before the panel opens";
    EXPECT_EQ(calls, std::vector<std::string>{"level panel 1"});

    calls.clear();
    // A level within the tables, so both hand-over steps run; the tables entry repeats the number
    // and shows that the level was read from the episode.
    data->level = 4;
    EpisodeData::SetCurrData(data);
    const std::vector<std::string> setUp = {"clips, kept no", "tables of level 4"};
    EXPECT_EQ(calls, setUp) << "the sequencer, then the rules, then the episode is kept";
    // The clips entry says the episode was not kept yet, and now it is, so keeping it comes after
    // the sequencer's step.
    EXPECT_TRUE(data->gameObject()->KeptAcrossScenes());

    calls.clear();
    // Level 11 has no tables, so SetCurrData has to give up before its first callout; otherwise
    // the sequencer would get clips for a game without rules.
    data->level = 11;
    EpisodeData::SetCurrData(data);
    EXPECT_TRUE(calls.empty()) << "a level past the tables reaches no layer";

    calls.clear();
    SaveManager::GiveReward();
    EXPECT_EQ(calls, std::vector<std::string>{"reward, flag 1"}) << "after the flag is written";
    // The list is not cleared between the two grants, so a size of 1 means the second one stayed
    // silent.
    SaveManager::GiveReward();
    EXPECT_EQ(calls.size(), 1u) << "a second grant unlocks nothing again";
}

TEST_F(ContentCalloutsTest, WithoutTheLayersAboveContentDoesItsOwnPartOfEveryStep) {
    // Has to come before MakeCard, which would otherwise call an installed music step while
    // writing the defaults.
    ClearCallouts();
    GameManager* rules = GameObject::Create("Rules")->AddComponent<GameManager>();
    GameObject* persistent = GameObject::Create("Persistent");
    // Kept across scenes so that it is still there after the load below, when its own steps look
    // for callouts and find none.
    persistent->AddComponent<LocalizationManager>();
    GameObject::DontDestroyOnLoad(persistent);
    // The counter is static and may already be above 0 from other tests, so it is compared with
    // its value before the click.
    const int panelRequests = UIMenuManager::LevelPanelRequestCount();
    EpisodeData* data = MakeCard("MirelEp1");
    EXPECT_FALSE(Preferences::HasKey("Music")) << "the music setting is the menu's step";
    EXPECT_EQ(Preferences::GetString("Lang"), "0") << "the other defaults are written";
    EXPECT_EQ(Preferences::GetInt("MirelEp1Valid"), 1);

    ASSERT_TRUE(card.choose->Click());
    EXPECT_EQ(EpisodeData::selectedData.get(), data);
    // The click is accepted and the episode chosen, but no panel is asked for, because that
    // request goes through the emptied callout.
    EXPECT_EQ(UIMenuManager::LevelPanelRequestCount(), panelRequests);

    EpisodeData::SetCurrData(data);
    EXPECT_TRUE(log.Contains("Success fake setup"));
    // The rules object exists, yet it gets no session: content does not reach it directly, only
    // through handTablesToRules.
    EXPECT_FALSE(rules->sessionInfo) << "no rules are made without the rules' answer";
    EXPECT_TRUE(data->gameObject()->KeptAcrossScenes());

    // The localization's and the episode's steps after a load of the game scene, and a reward
    // in a running game, find nothing installed.
    engine.RegisterScene(1, [] {});
    // The scene builds nothing, so whatever runs on this load comes from the objects kept across
    // scenes.
    engine.LoadScene(1);
    EXPECT_EQ(EpisodeData::selectedData.get(), data);
    // The reward is granted with a game started, so its missing callout is also tried outside the
    // menu.
    GameManager::StartGame(false);
    SaveManager::GiveReward();
    EXPECT_EQ(Preferences::GetInt("AdsReward"), 1);
    // Looks at every line since MakeCard emptied the log: a skipped step must not be reported as
    // an error. Each offending line is shown with its text.
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

}  // namespace
}  // namespace velmora::content_test
