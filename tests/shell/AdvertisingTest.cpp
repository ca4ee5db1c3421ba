// The rewarded advertisement: placements, the results and their analytics events, the reward,
// and what follows in a running game and after a won one; the stand-in service's modes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "gamescreen/GameScreenFixture.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/headless/StandInAdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/ui/Camera.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UiPointerDispatcher.h"
#include "shell/AdManager.h"
#include "shell/SceneManager.h"

namespace velmora {

// Delivers a result as the ad service's callback would.
struct AdManagerAccess {
    // Calls the registered manager's handler directly, so a result can be tried with no ad service
    // installed. MakeAdManager must have run first, since single is dereferenced here.
    static void Deliver(ShowResult result) { AdManager::single->AdCallbackHandler(result); }
};

namespace testing {
namespace {

// One logged event. A call without parameters is stored with two empty strings, so a test can
// compare the whole list at once and notice an extra event as well as a missing one.
struct Event {
    std::string name;
    std::string parameter;
    std::string value;
    bool operator==(const Event&) const = default;
};

// Writes into a vector owned by the fixture, because the recorder itself is handed over to
// AnalyticsService. The vector must outlive the installed recorder.
class RecordingAnalytics final : public AnalyticsService {
public:
    explicit RecordingAnalytics(std::vector<Event>* events) : events(events) {}
    void LogEvent(std::string_view name) override {
        events->push_back({std::string(name), "", ""});
    }
    void LogEvent(std::string_view name, std::string_view parameter,
                  std::string_view value) override {
        events->push_back({std::string(name), std::string(parameter), std::string(value)});
    }

private:
    std::vector<Event>* events;
};

class AdvertisingTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // Install hands back the service it replaces; it is kept here so that TearDown can put it
        // back.
        previousAnalytics =
            AnalyticsService::Install(std::make_unique<RecordingAnalytics>(&events));
        Preferences::SetInt(SaveManager::adsRewardKey, 0);
        scenes = GameObject::Create("SceneManager")->AddComponent<SceneManager>();
        // Scene 1 is replaced by a counter: a test sees that the load happened without building a
        // real game scene.
        engine.RegisterScene(1, [this] { ++gameLoads; });
        AdManager::configuredGameID = "4021771";
    }
    void TearDown() override {
        EpisodeData::selectedData.reset();
        GameScreenTest::TearDown();
        AdService::Install(nullptr);
        // Takes the recorder out of service while events, which it points to, still exists; the
        // fixture's members are destroyed only after TearDown.
        AnalyticsService::Install(std::move(previousAnalytics));
        AdManager::configuredGameID.clear();
    }

    // Ownership goes to AdService and the returned pointer is only borrowed, so it must not be
    // used after another service is installed. The advertisement lasts one second.
    StandInAdService* UseStandIn(AdStandInMode mode) {
        auto service = std::make_unique<StandInAdService>(mode, 1.0f);
        StandInAdService* raw = service.get();
        AdService::Install(std::move(service));
        return raw;
    }

    // Call UseStandIn before this when the manager itself should initialise the service. Tests
    // that install a service later have to call Initialize themselves, because the manager's first
    // frame is already over.
    AdManager* MakeAdManager() {
        AdManager* ads = GameObject::Create("AdManager")->AddComponent<AdManager>();
        runner.RunFrame();  // its first frame starts the service
        return ads;
    }

    // A running game with the advertisement window open (it pauses the game).
    void OpenAdsWindowInGame() {
        GameManager::StartGame(false);
        screen->ShowAdsWindow(false);
        ASSERT_TRUE(screen->adsScreen->activeSelf());
        ASSERT_TRUE(GameManager::isPaused());
    }

    std::vector<Event> events;
    std::unique_ptr<AnalyticsService> previousAnalytics;
    SceneManager* scenes = nullptr;
    int gameLoads = 0;
    LogCapture log;
};

TEST_F(AdvertisingTest, PlacementIdentifiers) {
    EXPECT_EQ(AdManager::PlacementId(AdType::PersonalizedVideo), "personalVideo");
    EXPECT_EQ(AdManager::PlacementId(AdType::RewardedVideo), "rewardedVideo");
    EXPECT_EQ(AdManager::PlacementId(AdType::InterstitialVideo), "skipVideo");
    EXPECT_EQ(AdManager::PlacementId(AdType::Banner), "banner");
    // 7 is cast in to stand for a value with no case of its own; it must fall back to the banner
    // placement.
    EXPECT_EQ(AdManager::PlacementId(static_cast<AdType>(7)), "banner");
}

TEST_F(AdvertisingTest, TheFirstFrameInitialisesTheServiceWithTheGameIdentifier) {
    StandInAdService* service = UseStandIn(AdStandInMode::Normal);
    // Debug mode is switched on beforehand so that the false expected below proves the manager
    // switched it off, and is not just a starting value.
    service->SetDebugMode(true);
    AdManager* ads = MakeAdManager();
    EXPECT_EQ(ads->gameID, "4021771");
    EXPECT_TRUE(service->IsInitialized());
    EXPECT_EQ(service->gameId(), "4021771");
    EXPECT_FALSE(service->testMode());
    EXPECT_FALSE(service->debug());
}

TEST_F(AdvertisingTest, RequestsBeforeTheServiceIsUpOrReadyOnlyLogAnEvent) {
    // No service installed: never initialised.
    MakeAdManager();
    OpenAdsWindowInGame();
    AdManager::ShowAd(AdType::RewardedVideo);
    // Three more frames show that the refused request is neither repeated nor logged again later:
    // the list still holds exactly one event.
    runner.RunFrames(3);
    EXPECT_EQ(events, (std::vector<Event>{{"ADS is not initialized!", "", ""}}));

    // Initialised but nothing ready: the event carries the placement; the window stays open.
    events.clear();
    // Initialised by hand, as the manager has already had its first frame with no service present.
    // This separates "not ready" from "not initialised".
    UseStandIn(AdStandInMode::NotReady)->Initialize("4021771", false);
    AdManager::ShowAd(AdType::RewardedVideo);
    runner.RunFrames(3);
    EXPECT_EQ(events, (std::vector<Event>{{"ADS is not Ready!", "ID", "rewardedVideo"}}));
    EXPECT_TRUE(screen->adsScreen->activeSelf());
    EXPECT_TRUE(GameManager::isPaused());
    EXPECT_FALSE(SaveManager::CheckReward());
}

TEST_F(AdvertisingTest, EveryResultInAGameClosesTheWindowAndResumes) {
    const struct {
        ShowResult result;
        const char* event;
        bool rewarded;
    } cases[] = {{ShowResult::Failed, "ADS FAIL!", false},
                 {ShowResult::Skipped, "ADS SKIPPED!", false},
                 {ShowResult::Finished, "ADS Rewarded!", true}};
    MakeAdManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // Each round starts without the reward, so what CheckReward says afterwards comes from
        // this round's result alone.
        Preferences::SetInt(SaveManager::adsRewardKey, 0);
        events.clear();
        OpenAdsWindowInGame();
        AdManagerAccess::Deliver(c.result);
        EXPECT_EQ(events, (std::vector<Event>{{c.event, "", ""}}));
        EXPECT_EQ(SaveManager::CheckReward(), c.rewarded);
        EXPECT_FALSE(screen->adsScreen->activeSelf());
        EXPECT_FALSE(GameManager::isPaused());
        // With a game running, the result only closes the window and resumes play; no level change
        // may be requested.
        EXPECT_EQ(scenes->replayCalls, 0);
        // Clears the static game state so that the next round can start a game of its own.
        GameManager::StaticClear();
    }
}

TEST_F(AdvertisingTest, AFinishedAdvertisementAfterTheRewardChangesNothingSaved) {
    MakeAdManager();
    // The reward is already marked as given and the coins have a value that is easy to recognise.
    // A second finished advertisement still logs its event, but both numbers must stay as they
    // are.
    Preferences::SetInt(SaveManager::adsRewardKey, 1);
    Preferences::SetInt(SaveManager::coinsKey, 12);
    OpenAdsWindowInGame();
    AdManagerAccess::Deliver(ShowResult::Finished);
    EXPECT_EQ(events, (std::vector<Event>{{"ADS Rewarded!", "", ""}}));
    EXPECT_EQ(Preferences::GetInt(SaveManager::adsRewardKey), 1);
    EXPECT_EQ(Preferences::GetInt(SaveManager::coinsKey), 12);
    EXPECT_FALSE(log.ContainsError("AdsReward not found!!!"));
}

TEST_F(AdvertisingTest, AfterAWonGameTheAdvertisementLeadsToTheNextLevel) {
    StandInAdService* service = UseStandIn(AdStandInMode::Normal);
    MakeAdManager();
    EpisodeData* episode = EpisodeData::CreateOn(GameObject::Create("Card"), "MirelEp1");
    ASSERT_NE(episode, nullptr);
    EpisodeData::selectedData = episode;
    episode->level = 2;
    // This is what separates the case from the ones above: no game is running, so a result leads
    // onwards instead of resuming. The selected episode tells which level comes next, here 2 to 3.
    ASSERT_FALSE(GameManager::isStarted());

    AdManager::ShowAd(AdType::RewardedVideo);
    ASSERT_NE(service->Showing(), nullptr);
    EXPECT_TRUE(events.empty());
    // Watched to the end (one second of real time): rewarded, then the next level loads.
    ASSERT_TRUE(runner.RunUntil([&] { return !events.empty(); }, 120));
    EXPECT_EQ(events, (std::vector<Event>{{"ADS Rewarded!", "", ""}}));
    EXPECT_TRUE(SaveManager::CheckReward());
    EXPECT_EQ(episode->level, 3);
    EXPECT_EQ(scenes->replayCalls, 1);
    // The replay call is counted as soon as the result is handled, but the scene loads in a later
    // frame, so the load is waited for separately.
    ASSERT_TRUE(runner.RunUntil([&] { return gameLoads == 1; }, 60));
}

TEST_F(AdvertisingTest, TheStandInCanBeSkippedOrFail) {
    const struct {
        AdStandInMode mode;
        bool skip;
        const char* event;
    } cases[] = {{AdStandInMode::Normal, true, "ADS SKIPPED!"},
                 {AdStandInMode::Fails, false, "ADS FAIL!"}};
    MakeAdManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // One manager serves both rounds while the service under it is replaced, so each new
        // service is initialised by hand.
        StandInAdService* service = UseStandIn(c.mode);
        service->Initialize("4021771", false);
        events.clear();
        OpenAdsWindowInGame();
        AdManager::ShowAd(AdType::RewardedVideo);
        EXPECT_TRUE(events.empty()) << "no result inside the request";
        if (c.skip) {
            // Five frames are far less than the one second the advertisement lasts. The countdown
            // still says 1 because the remaining part of a second is rounded up.
            runner.RunFrames(5);
            ASSERT_NE(service->Showing(), nullptr);
            EXPECT_EQ(service->Showing()->countdownText()->text, "Reward in 1 s");
            EXPECT_FALSE(service->IsReady("rewardedVideo")) << "one advertisement at a time";
            EXPECT_TRUE(service->Skip());
        }
        runner.RunFrames(2);
        EXPECT_EQ(events, (std::vector<Event>{{c.event, "", ""}}));
        EXPECT_FALSE(SaveManager::CheckReward());
        EXPECT_FALSE(GameManager::isPaused());
        // The advertisement's object is still allowed to exist when the result arrives; one more
        // frame must be enough for it to be gone.
        runner.RunFrame();
        EXPECT_EQ(GameObject::Find("StandInAdvertisement"), nullptr);
        GameManager::StaticClear();
    }
}

TEST_F(AdvertisingTest, TheStandInNeedsAGameIdentifierAndAKnownPlacement) {
    StandInAdService service(AdStandInMode::Normal);
    // An empty identifier is refused with a logged error, but the refusal is not final: the same
    // object accepts a proper identifier just below.
    service.Initialize("", false);
    EXPECT_FALSE(service.IsInitialized());
    EXPECT_TRUE(
        log.ContainsError("The advertisement game identifier is empty; advertisements stay off"));
    service.Initialize("4021771", true);
    EXPECT_TRUE(service.IsInitialized());
    EXPECT_TRUE(service.testMode());
    // These are the same four strings that AdManager::PlacementId returns; if one side changes,
    // the other must follow.
    for (const char* placement : {"personalVideo", "rewardedVideo", "skipVideo", "banner"}) {
        EXPECT_TRUE(service.IsReady(placement)) << placement;
    }
    EXPECT_FALSE(service.IsReady("somethingElse"));

    // A show that is refused still answers, with Failed, and never inside the call.
    StandInAdService notReady(AdStandInMode::NotReady);
    notReady.Initialize("4021771", false);
    std::vector<ShowResult> results;
    notReady.Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    runner.RunFrames(2);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
}

// The stand-in on screen, tapped as a player would.
class StandInOnScreenTest : public EngineTest {
protected:
    // Sets up just what a tap needs, a camera and a pointer dispatcher, after clearing leftover
    // input. The service is used directly, with no AdManager, so the results go straight into the
    // vector.
    void SetUp() override {
        Input::Reset();
        GameObject::Create(std::string(Camera::MainCameraName))->AddComponent<Camera>();
        GameObject::Create("EventSystem")->AddComponent<UiPointerDispatcher>();
        service.Initialize("4021771", false);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Input::Reset();
    }

    // Two seconds, so that a test has time to act before the advertisement ends by itself.
    StandInAdService service{AdStandInMode::Normal, 2.0f};
    ScriptedInput input{runner};
    std::vector<ShowResult> results;
};

TEST_F(StandInOnScreenTest, ItCoversTheScreenAndOnlyItsSkipButtonEndsItEarly) {
    service.Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
    runner.RunFrame();
    ASSERT_NE(service.Showing(), nullptr);
    const auto list = BuildDrawList();
    ASSERT_FALSE(list.empty());
    // The backdrop is drawn first, over the whole screen.
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    // The bounds start inverted, at plus and minus 1e9, so the first vertex replaces all four and
    // the rest can only widen them. The result is the rectangle the first drawn item covers.
    for (const DrawVertex& v : list.front().vertices) {
        left = std::min(left, v.screen.x);
        right = std::max(right, v.screen.x);
        bottom = std::min(bottom, v.screen.y);
        top = std::max(top, v.screen.y);
    }
    EXPECT_NEAR(left, 0, 0.5f);
    EXPECT_NEAR(bottom, 0, 0.5f);
    EXPECT_NEAR(right, 1920, 0.5f);
    EXPECT_NEAR(top, 1080, 0.5f);

    // A tap on the backdrop does nothing; one on the skip button (below the centre) skips.
    input.Tap({200, 900});
    runner.RunFrames(2);
    EXPECT_TRUE(results.empty());
    // Screen y grows upwards: on a screen of 1920 by 1080 the point is in the middle column, 960,
    // and 220 pixels below the middle row, 540.
    input.Tap({960, 320});
    runner.RunFrames(2);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    EXPECT_EQ(service.Showing(), nullptr);
}

TEST_F(StandInOnScreenTest, WatchedToTheEndItFinishesAfterItsCountdownEvenWhilePaused) {
    // With a time scale of 0 game time stands still, as in a paused game, so a countdown that used
    // it would never end. The advertisement opens over a paused game and has to count real time.
    Time::SetTimeScale(0);
    service.Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
    // 1.9 of the 2 seconds have passed: no result yet, and the remaining 0.1 s is shown rounded up
    // to 1. The next 0.2 s bring the total to 2.1 and pass the end.
    runner.RunSeconds(1.9);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(service.Showing()->countdownText()->text, "Reward in 1 s");
    runner.RunSeconds(0.2);
    // The time scale is shared by the whole engine, so it is set back before the test ends.
    Time::SetTimeScale(1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
}

}  // namespace
}  // namespace testing
}  // namespace velmora
