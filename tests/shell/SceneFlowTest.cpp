// The passage between the scenes (fade, what is dropped, the static clears, the load), the
// persistent object, and the start-up loading screen with its failure message.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/localization/LocalizationManager.h"
#include "content/packages/PackageLoadingScreen.h"
#include "gameplay/BodyPart.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/BlackScreen.h"
#include "presentation/GameVideoPlayer.h"
#include "shell/Checker.h"
#include "shell/DontDestroy.h"
#include "shell/PlayerMessageWindow.h"
#include "shell/SceneManager.h"
#include "shell/StartupLoadingScreen.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// Two scenes like the game's: each has its black overlay and a scene switcher; the menu also
// builds the persistent object. Each build is journalled with what still exists at that point.
class SceneFlowTest : public EngineTest {
protected:
    void SetUp() override {
        // The store in use before is kept for TearDown; the one in memory starts empty and keeps
        // the tests away from saved preferences.
        previousStore = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        // These states are static and outlive an engine, so a run before this one could otherwise
        // decide what the journal says.
        GameManager::StaticClear();
        GameVideoPlayer::StaticClear();
        BlackScreen::isShowed = false;
        // The scene switcher reports each step by name, and the note adds the state that the step
        // before it should have cleared. "BodyPart(none)" thus means the episode was already gone
        // when BodyPart was reached, so the journal proves the order of the clears and also that
        // they took effect.
        SceneManager::onStep = [this](std::string_view step) {
            std::string note(step);
            if (step == "fade") note += BlackScreen::isShowed ? "(black)" : "(clear)";
            if (step == "BodyPart") note += EpisodeData::selectedData ? "(episode)" : "(none)";
            if (step == "GameManager") note += BodyPart::currBodyPart ? "(zone)" : "(no zone)";
            if (step == "GameVideoPlayer")
                note += GameManager::isStarted() ? "(started)" : "(idle)";
            if (step == "load") note += GameVideoPlayer::isSkipFirst ? "(skip)" : "(no skip)";
            journal.push_back(note);
        };
        engine.RegisterScene(0, [this] {
            // Written before anything is built, so it tells what came through the load and not
            // what this scene makes.
            journal.push_back(std::string("menu built, persistent ") +
                              (DontDestroy::single ? "alive" : "gone") + ", episode " +
                              (EpisodeData::selectedData ? "kept" : "gone"));
            BuildCommon();
            DontDestroy::Create();
        });
        // The game scene does not create the persistent object, so "alive" here can only mean the
        // menu's one was carried over.
        engine.RegisterScene(1, [this] {
            journal.push_back(std::string("game built, persistent ") +
                              (DontDestroy::single ? "alive" : "gone") + ", episode " +
                              (EpisodeData::selectedData ? "kept" : "gone"));
            BuildCommon();
        });
    }

    void TearDown() override {
        // The hook refers to this fixture, so it has to go before the fixture does, and before the
        // engine's end could add to the journal.
        SceneManager::onStep = nullptr;
        EpisodeData::selectedData.reset();
        EngineTest::TearDown();
        PackageLoadingScreen::Install({});
        // The earlier store comes back last, so anything saved while the engine ends still goes to
        // the one in memory.
        Preferences::Install(std::move(previousStore));
    }

    static void BuildCommon() {
        GameObject* overlays = GameObject::Create("BlackScreen");
        // The image has an object of its own, so it can be switched off while the BlackScreen
        // component on the parent stays active.
        GameObject* blackObject = GameObject::CreateWith<RectTransform>("Black", overlays);
        Image* black = blackObject->AddComponent<Image>();
        // Fully transparent at first, so the fade has the whole way to black before it.
        black->color = Color(0, 0, 0, 0);
        blackObject->SetActive(false);
        BlackScreen* screen = overlays->AddComponent<BlackScreen>();
        screen->blackOverlap = black;
        GameObject::Create("SceneManager")->AddComponent<SceneManager>();
    }

    // The game scene with a chosen episode carried into it, as the menu leaves it.
    void EnterGameWithEpisode() {
        // The menu comes first because it alone makes the persistent object, which the game scene
        // expects to find.
        engine.LoadScene(0);
        runner.RunFrame();
        GameObject* card = GameObject::Create("Card");
        EpisodeData* episode = EpisodeData::CreateOn(card, "MirelEp1");
        ASSERT_NE(episode, nullptr);
        EpisodeData::selectedData = episode;
        // The card was made in the menu scene and would go with it; the episode has to be carried
        // over before the next scene is loaded.
        EpisodeData::LoadDataInGame();
        engine.LoadScene(1);
        runner.RunFrame();
        // Drops the notes of the two builds above, so a test sees only the passage it asks for.
        journal.clear();
    }

    std::unique_ptr<PreferenceStore> previousStore;
    std::vector<std::string> journal;
    LogCapture log;
};

TEST_F(SceneFlowTest, BackToMenuFadesThenDropsTheGameStateInOrderAndLoadsTheMenu) {
    EnterGameWithEpisode();
    ASSERT_TRUE(DontDestroy::single);
    // The game is started and the skip flag set so that "idle" and "no skip" in the journal come
    // from the clears and not from values that were never changed.
    GameManager::StartGame(false);
    GameVideoPlayer::isSkipFirst = true;

    SceneManager::BackToMenu();
    ASSERT_EQ(journal, std::vector<std::string>{"fade(clear)"});
    // The fade is 34 frames; nothing is dropped until it has ended.
    runner.RunFrames(20);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_TRUE(EpisodeData::selectedData);
    // After 20 of the 34 frames 14 are left, so 40 is ample. The wait ends at the first new note,
    // and the frame after it lets the requested load build the menu.
    ASSERT_TRUE(runner.RunUntil([&] { return journal.size() > 1; }, 40));
    runner.RunFrame();

    // The episode and the persistent object go first, then the static clears, then the load. The
    // menu therefore starts without either of the two and makes a persistent object of its own.
    const std::vector<std::string> expected = {
        "fade(clear)",          "EpisodeData",
        "DontDestroy",          "BodyPart(none)",
        "GameManager(no zone)", "GameVideoPlayer(idle)",
        "load(no skip)",        "menu built, persistent gone, episode gone",
    };
    EXPECT_EQ(journal, expected);
    // The flag is static and not among the things cleared, so the black of the fade lasts beyond
    // the load into the new scene.
    EXPECT_TRUE(BlackScreen::isShowed);
    EXPECT_EQ(engine.ActiveSceneIndex(), 0);
    // The menu's own persistent object took over.
    ASSERT_TRUE(DontDestroy::single);
    EXPECT_NE(DontDestroy::single->gameObject()->GetComponent<LocalizationManager>(), nullptr);
}

TEST_F(SceneFlowTest, ReplayKeepsTheEpisodeAndThePersistentObject) {
    EnterGameWithEpisode();
    DontDestroy* persistent = DontDestroy::single.get();
    ASSERT_NE(persistent, nullptr);
    // Moves off the first level, so a replay that loaded the episode afresh would show a different
    // level at the end.
    EpisodeData::NextLevel();
    const int level = EpisodeData::selectedData->level;

    SceneManager::Replay();
    ASSERT_TRUE(
        runner.RunUntil([&] { return engine.ActiveSceneIndex() == 1 && journal.size() > 5; }, 60));
    // The same passage as to the menu but without the EpisodeData and DontDestroy steps, so
    // BodyPart still finds the episode and the scene is built with both alive.
    const std::vector<std::string> expected = {
        "fade(clear)",           "BodyPart(episode)", "GameManager(no zone)",
        "GameVideoPlayer(idle)", "load(no skip)",     "game built, persistent alive, episode kept",
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(DontDestroy::single.get(), persistent);
    ASSERT_TRUE(EpisodeData::selectedData);
    EXPECT_EQ(EpisodeData::selectedData->level, level);
    EXPECT_EQ(SceneManager::single->replayCalls, 0) << "a fresh switcher in the new scene";
}

TEST_F(SceneFlowTest, WithoutASwitcherTheRequestIsLoggedAndNothingHappens) {
    SceneManager::BackToMenu();
    // Longer than the 34 frames of a fade, so a passage begun in spite of the error would have
    // reached the journal by now.
    runner.RunFrames(40);
    EXPECT_TRUE(log.ContainsError("SceneManager not present in scene"));
    EXPECT_TRUE(journal.empty());
    // No scene was loaded in this test, and -1 stands for that.
    EXPECT_EQ(engine.ActiveSceneIndex(), -1);
}

TEST_F(SceneFlowTest, ThePersistentObjectSurvivesTheGameSceneAndASecondOneRemovesItself) {
    engine.LoadScene(0);
    runner.RunFrame();
    DontDestroy* first = DontDestroy::single.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject()->KeptAcrossScenes());

    // The second object is marked for removal within Create and must not take over the static
    // pointer; the frame then removes it, and Find meets the first one again.
    EXPECT_TRUE(DontDestroy::Create()->IsDestroyPending());
    runner.RunFrame();
    EXPECT_EQ(DontDestroy::single.get(), first);
    EXPECT_EQ(GameObject::Find(DontDestroy::objectName), first->gameObject());

    engine.LoadScene(1);
    runner.RunFrame();
    EXPECT_EQ(DontDestroy::single.get(), first);
    EXPECT_TRUE(LocalizationManager::single) << "the localization lives on into the game";

    DontDestroy::DestroyData();
    // The pointer is cleared at once, but the object itself stays until the next frame, so Find is
    // asked only after it.
    EXPECT_FALSE(DontDestroy::single);
    runner.RunFrame();
    EXPECT_EQ(GameObject::Find(DontDestroy::objectName), nullptr);
}

TEST_F(SceneFlowTest, ACheckerRemovesItsObject) {
    GameObject* marked = GameObject::Create("Marked");
    marked->AddComponent<Checker>();
    // The mark is set while the component is being added; the object can still be used until the
    // frame ends.
    EXPECT_TRUE(marked->IsDestroyPending());
    runner.RunFrame();
    EXPECT_EQ(GameObject::Find("Marked"), nullptr);
}

// Creating the screen also installs its functions as the current PackageLoadingScreen, and its
// failures are shown through the PlayerMessageWindow. Both are static, so TearDown puts an empty
// screen in place and resets the window. The reset matters after a failed test too: a waiting
// retry may refer to a local variable of the test that is gone.
class StartupLoadingScreenTest : public EngineTest {
protected:
    void SetUp() override {
        canvas = GameObject::CreateWith<RectTransform>("Canvas");
        screen = StartupLoadingScreen::Create(canvas);
    }
    void TearDown() override {
        EngineTest::TearDown();
        PackageLoadingScreen::Install({});
        PlayerMessageWindow::Reset();
    }

    // The object that carries the fill image is the one ShowBar and Complete switch on and off.
    GameObject* Bar() const { return screen->loadingProgressImage->gameObject(); }

    GameObject* canvas = nullptr;
    StartupLoadingScreen* screen = nullptr;
    LogCapture log;
};

TEST_F(StartupLoadingScreenTest, ProgressShowsAsWholePercent) {
    // The percent is rounded to the nearest whole number, not cut: 0.004 is 0.4 and shows 0%,
    // 0.006 is 0.6 and shows 1%, and 0.999 already shows 100%. The fill keeps the exact progress.
    const struct {
        float progress;
        const char* text;
    } cases[] = {{0, "0%"},      {0.5f, "50%"},  {0.999f, "100%"}, {1, "100%"},
                 {0.004f, "0%"}, {0.006f, "1%"}, {0.123f, "12%"},  {0.995f, "100%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        StartupLoadingScreen::SetProgress(c.progress);
        EXPECT_EQ(screen->progressPersent->text, c.text);
        EXPECT_FLOAT_EQ(screen->loadingProgressImage->fillAmount, c.progress);
    }
}

TEST_F(StartupLoadingScreenTest, PackageTasksReachTheScreen) {
    const PackageLoadingScreen& installed = PackageLoadingScreen::Current();
    // Calling an empty function would throw, so the four are checked before use. The test itself
    // installs none of them; they come from creating the screen in SetUp.
    ASSERT_TRUE(installed.ShowBar && installed.SetProgress && installed.Complete &&
                installed.ShowFailure);
    installed.ShowBar(false);
    EXPECT_FALSE(Bar()->activeSelf());
    installed.ShowBar(true);
    installed.SetProgress(0.25f);
    EXPECT_TRUE(Bar()->activeSelf());
    EXPECT_EQ(screen->progressPersent->text, "25%");
}

TEST_F(StartupLoadingScreenTest, CompleteShowsFullThenHidesAfterHalfASecond) {
    // The bar is hidden and stands at 30 percent, so both the bar and the 100% seen below must
    // come from Complete.
    StartupLoadingScreen::ShowBar(false);
    StartupLoadingScreen::SetProgress(0.3f);
    PackageLoadingScreen::Current().Complete();
    EXPECT_TRUE(Bar()->activeSelf());
    EXPECT_EQ(screen->progressPersent->text, "100%");
    runner.RunSeconds(0.4);
    EXPECT_TRUE(Bar()->activeSelf());
    // Together 0.6 seconds: the bar must go between 0.4 and 0.6, which leaves room for the length
    // of a frame on either side of the half second.
    runner.RunSeconds(0.2);
    EXPECT_FALSE(Bar()->activeSelf());
}

// The player reads one sentence of what went wrong, never the downloader's text with its
// address and paths; that text goes to the log.
TEST_F(StartupLoadingScreenTest, AFailureShowsOneSentenceOfItsKindAndLogsTheText) {
    // The kind is found from the wording of the raw text. The third case contains "cannot write"
    // as well as "No space left on device" and must count as a full disk, not as a folder that
    // cannot be written. A host that is not found and an HTTP status share one sentence.
    const struct {
        const char* raw;
        const char* english;
        const char* russian;
    } cases[] = {
        {"https://cdn.example/Mirel/mirel: Could not resolve host: cdn.example",
         "The game's content cannot be downloaded: there is no connection.",
         "Не удаётся загрузить содержимое игры: нет подключения к сети."},
        {"http://127.0.0.1:8080/Mirel/mirel: HTTP status 503",
         "The game's content cannot be downloaded: there is no connection.",
         "Не удаётся загрузить содержимое игры: нет подключения к сети."},
        {"/home/me/.local/share/velmora/Mirel/mirel.part: cannot write: No space left on device",
         "There is no space left on the disk. Free some space and try again.",
         "На диске не осталось места. Освободите место и попробуйте снова."},
        {"/media/ro/velmora/Mirel/mirel.part: cannot create: Read-only file system",
         "The game's content cannot be stored on this computer: its folder cannot be written.",
         "Содержимое игры не может быть сохранено на этом компьютере: запись в его папку "
         "невозможна."},
        {"/data/Mirel/mirel.part: clip \"mirel_132\": SHA-256 does not match the manifest",
         "The game's content is damaged. Try again to download it afresh.",
         "Содержимое игры повреждено. Попробуйте загрузить его заново."},
    };
    for (Language language : {Language::English, Language::Russian}) {
        SaveManager::SaveLang(language);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.raw);
            int retries = 0;
            PackageLoadingScreen::Current().ShowFailure("Mirel", c.raw, [&] { ++retries; });
            ASSERT_TRUE(screen->failurePanel->activeSelf());
            EXPECT_EQ(screen->failureText->text,
                      language == Language::English ? c.english : c.russian);
            // The raw text may stand anywhere in an error line, so the log is free to put words
            // around it.
            EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(), [&](const auto& line) {
                return line.level == LogLevel::Error && line.text.find(c.raw) != std::string::npos;
            }));
            const auto& captions = PlayerMessageWindow::single->captions;
            EXPECT_EQ(captions[static_cast<std::size_t>(MessageButton::Retry)]->text,
                      language == Language::English ? "Retry" : "Повторить");
            // The retry also closes the card. Without it the next failure would join this card,
            // and its button would run the retries of both.
            ASSERT_TRUE(screen->retryButton->Click());
            EXPECT_EQ(retries, 1);
            EXPECT_FALSE(screen->failurePanel->activeSelf());
        }
    }
    // The saved language is static state that TearDown here does not restore.
    SaveManager::SaveLang(Language::English);
}

TEST_F(StartupLoadingScreenTest, RetryRunsOnceAndOnlyTheRetryButtonShows) {
    int retries = 0;
    PackageLoadingScreen::Current().ShowFailure("Mirel", "HTTP status 503", [&] { ++retries; });
    ASSERT_TRUE(screen->failurePanel->activeSelf());
    const auto& buttons = PlayerMessageWindow::single->buttons;
    // Going through all the buttons also catches one left on by another message, not just a
    // missing Retry.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->gameObject()->activeSelf(),
                  i == static_cast<std::size_t>(MessageButton::Retry))
            << i;
    }
    ASSERT_TRUE(screen->retryButton->Click());
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(screen->failurePanel->activeSelf());
    // The panel is shown again by hand, so the second click is not turned away merely because the
    // card is hidden. The count staying at 1 then shows that the retry itself was dropped after
    // its first use.
    screen->failurePanel->SetActive(true);
    screen->retryButton->Click();
    EXPECT_EQ(retries, 1) << "a retry is used up";
}

// Two girls failing at once: one card, whose Retry starts both again.
TEST_F(StartupLoadingScreenTest, FailuresOfSeveralPackagesShareOneCard) {
    int mirel = 0, zanne = 0;
    PackageLoadingScreen::Current().ShowFailure("Mirel", "HTTP status 503", [&] { ++mirel; });
    PackageLoadingScreen::Current().ShowFailure("Zanne", "No space left on device",
                                                [&] { ++zanne; });
    // Nothing waits because the second failure joined the card instead of queueing behind it. The
    // card now names the newer trouble, the full disk, yet keeps the retry of the first package.
    EXPECT_EQ(PlayerMessageWindow::Waiting(), 0u);
    EXPECT_EQ(PlayerMessageWindow::Shown(), PlayerMessage::NoSpaceLeft);
    ASSERT_TRUE(screen->retryButton->Click());
    EXPECT_EQ(mirel, 1);
    EXPECT_EQ(zanne, 1);
    EXPECT_FALSE(PlayerMessageWindow::Showing());
}

TEST_F(StartupLoadingScreenTest, AFailureWithoutAScreenWaitsForTheNextOne) {
    GameObject::Destroy(canvas);
    // The destroyed canvas is gone only after a frame; before that the old screen would still take
    // the calls.
    runner.RunFrame();
    int retries = 0;
    // The bar calls of a task still running under the game scene have nowhere to go.
    PackageLoadingScreen::Current().SetProgress(0.5f);
    // Progress without a screen is an ordinary case and must be dropped without an error in the
    // log, unlike the failure below, which has to be kept.
    EXPECT_FALSE(log.ContainsError("StartupLoadingScreen not present in scene"));
    // The failure is held together with its retry until a screen exists.
    PackageLoadingScreen::Current().ShowFailure("Zanne", "The package is damaged",
                                                [&] { ++retries; });

    StartupLoadingScreen* next =
        StartupLoadingScreen::Create(GameObject::CreateWith<RectTransform>("Menu"));
    runner.RunFrame();
    ASSERT_TRUE(next->failurePanel->activeSelf());
    EXPECT_EQ(next->failureText->text,
              "The game's content is damaged. Try again to download it afresh.");
    // The retry handed over before this screen existed must still run, and just once.
    next->retryButton->Click();
    EXPECT_EQ(retries, 1);
}

}  // namespace
}  // namespace velmora::testing
