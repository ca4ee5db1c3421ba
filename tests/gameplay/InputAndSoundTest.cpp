// The input router (taps to the zones, held skip keys), the game's sound cues and the scaler of
// the tappable layer.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GameScene.h"
#include "gameplay/GameAudioManager.h"
#include "gameplay/GameClicableScaler.h"
#include "platform/core/KeyCode.h"
#include "platform/core/Log.h"

namespace velmora::testing {
namespace {

// A scene of only what a test makes itself.
class BareSceneTest : public EngineTest {};

// ---------------------------------------------------------------------------------------------
// Taps

class TapTest : public GameSceneTest {
protected:
    // The game is left unstarted on purpose, so that a test can check taps both before and after
    // StartGame.
    void SetUp() override {
        GameSceneTest::SetUp();
        LoadGame();
        tools[0]->OnSelectionChanged();  // marks zones 0 and 1
    }
};

TEST_F(TapTest, FindsTheCameraAndTheLayers) {
    EXPECT_EQ(input->mainCam, camera);
    // The ray has to hit interface colliders as well as zones, or an element lying over a zone
    // could not take its tap. The separate default layer lets the router tell the two apart.
    EXPECT_EQ(input->rayMask, Layers::Mask({"UI", "Default"}));
    EXPECT_EQ(input->defaultLayer, Layers::NameToLayer("Default"));
}

// The tool is selected and zone 0 is marked before both taps, so the start of the game is the one
// thing that differs between them.
TEST_F(TapTest, OpensTheZoneUnderTheTapOnceTheGameHasStarted) {
    TapZone(0);
    EXPECT_EQ(BodyPart::currBodyPart.get(), nullptr);
    GameManager::StartGame(false);
    TapZone(0);
    EXPECT_EQ(BodyPart::currBodyPart.get(), zones[0]);
}

// The blocker has the place and size of zone 1, at x = -6 + 3 * 1 = -3, but lies on the UI layer.
// Switching it off again shows that it was the blocker, and not the zone, that stopped the first
// tap.
TEST_F(TapTest, TheInterfaceOverAZoneTakesTheTap) {
    GameManager::StartGame(false);
    uiBlocker->SetActive(true);
    TapZone(1);
    EXPECT_EQ(BodyPart::currBodyPart.get(), nullptr);
    uiBlocker->SetActive(false);
    TapZone(1);
    EXPECT_EQ(BodyPart::currBodyPart.get(), zones[1]);
}

TEST_F(TapTest, OnlyTheReleaseIsATap) {
    GameManager::StartGame(false);
    scripted.MovePointer(ScreenPointOf(zones[0]->gameObject()));
    scripted.PressPointer();
    // Three frames with the pointer held down must not open the zone. The release is seen in the
    // next frame.
    runner.RunFrames(3);
    EXPECT_EQ(BodyPart::currBodyPart.get(), nullptr);
    scripted.ReleasePointer();
    runner.RunFrame();
    EXPECT_EQ(BodyPart::currBodyPart.get(), zones[0]);
}

// The bare collider lies 3.5 units above the row of zones, and the second point lies 4 units below
// it. Both are normal misses, so neither may write to the log.
TEST_F(TapTest, ATapOnNoZoneDoesNothing) {
    GameManager::StartGame(false);
    LogCapture log;
    scripted.Tap(ScreenPointOf(bareCollider));  // a "Default" collider without a zone
    scripted.Tap(camera->WorldToScreenPoint({0, -4, 0}).XY());  // nothing at all
    EXPECT_EQ(BodyPart::currBodyPart.get(), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(GameSceneTest, WithoutAMainCameraTapsDoNothing) {
    engine.LoadScene(sceneIndex);
    // The router looks for the camera by name during the first frame, so the rename has to come
    // after LoadScene and before HandRules. The fixture keeps its own camera pointer, so TapZone
    // can still work out a screen point.
    camera->gameObject()->SetName("Other Camera");
    HandRules();
    EXPECT_EQ(input->mainCam, nullptr);
    GameManager::StartGame(false);
    tools[0]->OnSelectionChanged();
    TapZone(0);
    EXPECT_EQ(BodyPart::currBodyPart.get(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Held skip keys

struct SkipCase {
    const char* name;
    KeyCode key;
    // Number of frames the key is held, which is also the number of requests expected when the key
    // counts.
    int frames;
    // Whether the game is started before the key goes down.
    bool started;
    int requests;
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

class SkipKeyTest : public GameSceneTest, public ::testing::WithParamInterface<SkipCase> {};

// Requests are counted by the skipFirstVideo callback that the fixture sets on the router. It is
// called once per frame and not once per press, so Escape held for 5 frames gives 5 requests.
// Whatever is bound to it must therefore accept repeated calls.
TEST_P(SkipKeyTest, EveryFrameOfAHeldKeyAsksForTheSkipBeforeTheStart) {
    const SkipCase& c = GetParam();
    LoadGame();
    if (c.started) GameManager::StartGame(false);
    scripted.HoldKey(c.key, c.frames);
    EXPECT_EQ(skipRequests, c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SkipKeyTest,
    ::testing::Values(SkipCase{"SpaceOnce", KeyCode::Space, 1, false, 1},
                      SkipCase{"EscapeHeld", KeyCode::Escape, 5, false, 5},
                      SkipCase{"OtherKey", KeyCode::Return, 5, false, 0},
                      SkipCase{"SpaceDuringTheGame", KeyCode::Space, 4, true, 0},
                      SkipCase{"EscapeDuringTheGame", KeyCode::Escape, 4, true, 0}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return info.param.name; });

TEST_F(GameSceneTest, EscapeAfterAWonGameAsksForTheSkipAgain) {
    LoadGame();
    GameManager::StartGame(false);
    // The score is set to the goal of 100, so the result that follows is a win. While the game is
    // running the same key gives no requests, which is why the win is asserted before the key is
    // held.
    GameManager::SaveScore(scoreGoal);
    GameManager::CombinationResult();
    runner.RunFrame();
    ASSERT_EQ(rules().gameResult, GameResultType::Win);
    scripted.HoldKey(KeyCode::Escape, 2);
    EXPECT_EQ(skipRequests, 2);
}

// A tap before the start neither opens a zone nor counts as a skip; that is left to the keys.
TEST_F(GameSceneTest, ATapBeforeTheStartIsNoSkip) {
    LoadGame();
    TapZone(0);
    EXPECT_EQ(skipRequests, 0);
}

// ---------------------------------------------------------------------------------------------
// Sound cues

struct CueCase {
    const char* name;
    // The cues are static functions without arguments, so a plain function pointer is enough and
    // the manager is found by the cue itself.
    void (*cue)();
    const char* source;
    const char* clip;
    friend void PrintTo(const CueCase& c, std::ostream* os) { *os << c.name; }
};

class SoundCueTest : public GameSceneTest, public ::testing::WithParamInterface<CueCase> {};

TEST_P(SoundCueTest, PlaysItsClipOnItsSourceAtPitchOne) {
    const CueCase& c = GetParam();
    LoadGame();
    // Both sources are set to pitch 2 first, so a recorded pitch of 1 proves that the cue resets
    // it. The journal is cleared after the load to leave exactly one record, and the size is
    // asserted before records[0] is read.
    soundsSource->SetPitch(2);
    soundsSource2->SetPitch(2);
    SimulatedAudioJournal::Shared().Clear();
    c.cue();
    const auto& records = SimulatedAudioJournal::Shared().Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].source, c.source);
    EXPECT_EQ(records[0].clip, c.clip);
    EXPECT_EQ(records[0].kind, AudioPlayKind::Clip);
    EXPECT_FLOAT_EQ(records[0].pitch, 1);
}

// Closing a zone and stopping the roulette use the second source, and the other cues share the
// first. That lets a closing sound overlap the opening sound of the next zone.
INSTANTIATE_TEST_SUITE_P(
    Cues, SoundCueTest,
    ::testing::Values(
        CueCase{"Item", &GameAudioManager::ItemSound, "Sounds", "item"},
        CueCase{"OpenBodyPart", &GameAudioManager::OpenBodyPartSound, "Sounds", "open"},
        CueCase{"CloseBodyPart", &GameAudioManager::CloseBodyPartSound, "Sounds2", "close"},
        CueCase{"PickPower", &GameAudioManager::PickPowerSound, "Sounds", "power"},
        CueCase{"MinusLive", &GameAudioManager::MinusLiveSound, "Sounds", "minusLive"},
        CueCase{"Multiply", &GameAudioManager::MultiplySound, "Sounds", "multiply"},
        CueCase{"ChangeBar", &GameAudioManager::ChangeBarSound, "Sounds", "changeBar"},
        CueCase{"Roulette", &GameAudioManager::RouletteSound, "Sounds", "roulette"},
        CueCase{"StopRoulette", &GameAudioManager::StopRouletteSound, "Sounds2", "stopRoulette"}),
    [](const ::testing::TestParamInfo<CueCase>& info) { return info.param.name; });

// A source holds one clip at a time, so the power cue replaces the item cue on the first source.
// The close cue on the second source keeps playing through it.
TEST_F(GameSceneTest, ACueCutsOnlyTheCueOfItsOwnSource) {
    LoadGame();
    GameAudioManager::ItemSound();
    GameAudioManager::CloseBodyPartSound();
    EXPECT_EQ(soundsSource->clip()->name(), "item");
    EXPECT_TRUE(soundsSource->isPlaying());
    GameAudioManager::PickPowerSound();
    EXPECT_EQ(soundsSource->clip()->name(), "power");
    EXPECT_TRUE(soundsSource->isPlaying());
    EXPECT_EQ(soundsSource2->clip()->name(), "close");
    EXPECT_TRUE(soundsSource2->isPlaying());
}

// The clip comes from the caller and not from the manager's own fields, and it shares the first
// source, so it follows the same replacing rule as the cues there.
TEST_F(GameSceneTest, ACustomSoundPlaysOnTheFirstSource) {
    LoadGame();
    SimulatedAudioJournal::Shared().Clear();
    GameAudioManager::single->CustomSound(AudioClip::Create("custom", 1.0));
    ASSERT_EQ(SimulatedAudioJournal::Shared().Records().size(), 1u);
    EXPECT_EQ(SimulatedAudioJournal::Shared().Last().source, "Sounds");
    EXPECT_EQ(SimulatedAudioJournal::Shared().Last().clip, "custom");
}

// This fixture has no sound manager and does not clear the shared journal, so the test clears it
// by hand. A cue without a manager must log and return, because scenes without sound still reach
// such calls.
TEST_F(BareSceneTest, ACueWithoutTheSoundManagerIsLogged) {
    SimulatedAudioJournal::Shared().Clear();
    LogCapture log;
    GameAudioManager::ItemSound();
    EXPECT_TRUE(log.ContainsError("GameAudioManager is not in the scene"));
    EXPECT_TRUE(SimulatedAudioJournal::Shared().Records().empty());
}

// The second manager is removed together with its whole object, so nothing else should be placed
// on that object. A frame is run before the check to let the removal take effect.
TEST_F(BareSceneTest, OnlyTheFirstSoundManagerStays) {
    GameObject* first = GameObject::Create("First");
    first->AddComponent<GameAudioManager>();
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<GameAudioManager>();
    runner.RunFrame();
    EXPECT_EQ(GameAudioManager::single->gameObject(), first);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The tappable layer's scale

TEST_F(BareSceneTest, TheTappableLayerFollowsTheCanvasScale) {
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->transform().localScale = {0.005f, 0.005f, 1};
    GameObject* layer = GameObject::Create("Clickable");
    layer->AddComponent<GameClicableScaler>()->rectCanvas = canvas->GetTransform<RectTransform>();
    runner.RunFrame();
    EXPECT_FLOAT_EQ(layer->transform().localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(layer->transform().localScale.y, 0.5f);
    EXPECT_FLOAT_EQ(layer->transform().localScale.z, 100);
}

}  // namespace
}  // namespace velmora::testing
