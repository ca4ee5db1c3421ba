// platform/core/Input, driven by platform/headless/ScriptedInput: pointer, keys and release.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/headless/ScriptedInput.h"
#include "support/EngineFixture.h"

namespace velmora::testing {
namespace {

// What one frame saw of a button or key: "D" down, "H" held, "U" up, "-" none of them.
std::string Edges(bool down, bool held, bool up) {
    std::string s;
    // The letters are added in the fixed order D, H, U, so each combination has one spelling and
    // whole frame sequences can be compared as strings.
    if (down) s += "D";
    if (held) s += "H";
    if (up) s += "U";
    // A quiet frame still gets a mark; without it an idle frame would be an empty string and hard
    // to tell apart in a failure message.
    return s.empty() ? "-" : s;
}

// Reads the pointer's primary button and one key in every frame, as the game's components do.
class InputRecorder : public Component {
public:
    explicit InputRecorder(KeyCode key) : key(key) {}
    std::vector<std::string> pointer;
    std::vector<std::string> keys;
    std::vector<Vector2> positions;

protected:
    // Appends one entry to each list per frame, so an index is the number of frames since the
    // recorder was created, and the lists stay equally long.
    void OnFrame() override {
        pointer.push_back(Edges(Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                                Input::GetMouseButtonUp(0)));
        keys.push_back(Edges(Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)));
        positions.push_back(Input::MousePosition());
    }

private:
    KeyCode key;
};

// Feeds a press of its key in one chosen frame and a release in another, from inside the frame.
class FrameFeeder : public Component {
public:
    FrameFeeder(KeyCode key, int pressFrame, int releaseFrame)
        : key(key), pressFrame(pressFrame), releaseFrame(releaseFrame) {}

protected:
    void OnFrame() override {
        // Counted up before the comparisons, so the first frame is 1 and a pressFrame of 0 would
        // never match.
        ++frame;
        if (frame == pressFrame) Input::PressKey(key);
        if (frame == releaseFrame) Input::ReleaseKey(key);
    }

private:
    KeyCode key;
    int pressFrame, releaseFrame;
    int frame = 0;
};

// Shared ground for the input tests: a test creates recorders, feeds Input directly or through the
// script, and compares the recorded frames. Script gestures run frames themselves, whereas a
// direct feed shows nothing until the test runs a frame.
class InputTest : public EngineTest {
protected:
    void SetUp() override { runner.RunFrame(); }  // frames already counted, as in a running game
    ScriptedInput script{runner};
    // Frames run before this call are not in the lists, so create the recorder ahead of the
    // gesture whose frames are to be compared.
    InputRecorder* Recorder(KeyCode key = KeyCode::Escape, GameObject* parent = nullptr) {
        return GameObject::Create("recorder", parent)->AddComponent<InputRecorder>(key);
    }
    using Frames = std::vector<std::string>;
};

TEST_F(InputTest, TapIsDownInOneFrameAndUpInTheNext) {
    InputRecorder* recorder = Recorder();
    runner.RunFrame();
    script.Tap({320, 180});
    runner.RunFrames(2);
    // Five entries: one idle frame, two run by Tap itself, two after it.
    EXPECT_EQ(recorder->pointer, (Frames{"-", "DH", "U", "-", "-"}));
    EXPECT_EQ(recorder->positions.back(), Vector2(320, 180));
    EXPECT_EQ(Input::MousePosition(), Vector2(320, 180)) << "the pointer stays where it was lifted";
}

TEST_F(InputTest, PressAndReleaseBeforeOneFrameAreBothEdgesOfThatFrame) {
    InputRecorder* recorder = Recorder();
    Input::PressMouseButton(0);
    Input::ReleaseMouseButton(0);
    runner.RunFrames(2);
    // The edges are kept although the button is no longer held when the frame starts, so there is
    // no H. A click quicker than a frame is therefore not lost.
    EXPECT_EQ(recorder->pointer, (Frames{"DU", "-"}));
}

TEST_F(InputTest, RepeatedPressesAndStrayReleasesMakeNoExtraEdges) {
    InputRecorder* recorder = Recorder(KeyCode::Space);
    Input::ReleaseKey(KeyCode::Space);  // never pressed
    runner.RunFrame();
    Input::PressKey(KeyCode::Space);
    runner.RunFrame();
    Input::PressKey(KeyCode::Space);  // key repeat from the backend
    runner.RunFrame();
    Input::ReleaseKey(KeyCode::Space);
    Input::ReleaseKey(KeyCode::Space);
    runner.RunFrames(2);
    // The stray release leaves frame 1 quiet, the repeated press adds H without a second D, and
    // the doubled release yields a single U.
    EXPECT_EQ(recorder->keys, (Frames{"-", "DH", "H", "U", "-"}));
}

TEST_F(InputTest, ReleaseAndPressAgainBeforeOneFrameKeepTheKeyHeldWithBothEdges) {
    InputRecorder* recorder = Recorder(KeyCode::W);
    Input::PressKey(KeyCode::W);
    runner.RunFrame();
    Input::ReleaseKey(KeyCode::W);
    Input::PressKey(KeyCode::W);
    runner.RunFrame();
    // The key was held before and is held again after both feeds, so H stays on while D and U
    // report what happened in between. Code that takes U to mean "not held" would be wrong here.
    EXPECT_EQ(recorder->keys, (Frames{"DH", "DHU"}));
}

TEST_F(InputTest, HoldKeyIsHeldForTheGivenFramesThenReleased) {
    InputRecorder* recorder = Recorder(KeyCode::Escape);
    script.HoldKey(KeyCode::Escape, 3);
    runner.RunFrame();
    // HoldKey runs the 3 held frames plus one for the release; the fifth entry is the frame run
    // here.
    EXPECT_EQ(recorder->keys, (Frames{"DH", "H", "H", "U", "-"}));
    EXPECT_EQ(recorder->pointer, (Frames{"-", "-", "-", "-", "-"}))
        << "keys leave the pointer alone";
}

TEST_F(InputTest, TwoKeysHeldTogetherReadHeldInTheSameFrames) {
    InputRecorder* alt = Recorder(KeyCode::LeftAlt);
    InputRecorder* q = Recorder(KeyCode::Q);
    InputRecorder* w = Recorder(KeyCode::W);
    script.HoldKeys(KeyCode::LeftAlt, KeyCode::Q, 2);
    // Two held frames and one shared release frame. The recorder on W stays quiet, which shows
    // that the keys are not mixed up.
    EXPECT_EQ(alt->keys, (Frames{"DH", "H", "U"}));
    EXPECT_EQ(q->keys, alt->keys);
    EXPECT_EQ(w->keys, (Frames{"-", "-", "-"}));
}

TEST_F(InputTest, ChangesFedDuringAFrameShowFromTheNextFrameForEveryReader) {
    // The feeder runs between two readers in tree order; both readers must agree on every frame.
    InputRecorder* before = Recorder(KeyCode::Space);
    GameObject::Create("feeder")->AddComponent<FrameFeeder>(KeyCode::Space, 2, 4);
    InputRecorder* after = Recorder(KeyCode::Space);
    runner.RunFrames(6);
    // The press fed in frame 2 shows in frame 3 and the release fed in frame 4 shows in frame 5.
    // Were feeds applied at once, the reader after the feeder would see them a frame earlier than
    // the one before it.
    EXPECT_EQ(before->keys, (Frames{"-", "-", "DH", "H", "U", "-"}));
    EXPECT_EQ(after->keys, before->keys);
}

TEST_F(InputTest, EdgesReadBetweenFramesBelongToTheLastFrame) {
    Input::PressMouseButton(0);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a press fed now belongs to the next frame";
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // Only running a frame turns the pending press into state; the edge then stays readable until
    // the next frame replaces it.
    runner.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    runner.RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "no edge survives a frame without a feed";
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, ButtonsAreSeparate) {
    Input::PressMouseButton(1);
    runner.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // Button 2 was never fed, so a press of one button does not leak to a higher number either.
    EXPECT_FALSE(Input::GetMouseButton(2));
}

TEST_F(InputTest, HeldPointerIsDownOnceHeldThroughoutAndUpWhereItWasHeld) {
    InputRecorder* recorder = Recorder();
    script.HoldPointer({100, 50}, 3);
    EXPECT_EQ(recorder->pointer, (Frames{"DH", "H", "H", "U"}));
    // Four positions are compared, the release frame among them, since code that acts on the
    // release reads the pointer then.
    for (Vector2 p : recorder->positions) EXPECT_EQ(p, Vector2(100, 50));
}

// A swipe over the photo carousel: the frames see the pointer press, move while held and lift.
TEST_F(InputTest, DragMovesInEqualStepsWhileHeldAndReleasesAtItsEnd) {
    InputRecorder* recorder = Recorder();
    // Three steps of (-100, +10) make four frames: the press at the start point, then one frame
    // per step. The release falls in the same frame as the last step, so it is seen at the end
    // point.
    script.Drag({400, 300}, {100, 330}, 3);
    EXPECT_EQ(recorder->pointer, (Frames{"DH", "H", "H", "U"}));
    std::vector<Vector2> expected = {{400, 300}, {300, 310}, {200, 320}, {100, 330}};
    // Asserted before the loop, which indexes the recorded positions by the expected count.
    ASSERT_EQ(recorder->positions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(recorder->positions[i].x, expected[i].x, 1e-3f) << "frame " << i;
        EXPECT_NEAR(recorder->positions[i].y, expected[i].y, 1e-3f) << "frame " << i;
    }
    runner.RunFrame();
    EXPECT_EQ(recorder->pointer.back(), "-") << "nothing stays held after a gesture";
}

// The game's input router: acts on the frame of the release, at the pointer's position then,
// and repeats a skip for every frame a key is held.
class ReleaseRouter : public Component {
public:
    std::vector<Vector2> taps;
    int skips = 0;

protected:
    void OnFrame() override {
        if (Input::GetMouseButtonUp(0)) taps.push_back(Input::MousePosition());
        // The two keys are joined in one condition, so holding both adds one skip a frame, not
        // two.
        if (Input::GetKey(KeyCode::Space) || Input::GetKey(KeyCode::Escape)) ++skips;
    }
};

TEST_F(InputTest, TheRouterSeesEachReleaseOnceAndEveryHeldFrameOfASkipKey) {
    auto* router = GameObject::Create("InputManager")->AddComponent<ReleaseRouter>();
    script.Tap({10, 20});
    script.Drag({0, 0}, {50, 60}, 2);
    script.HoldPointer({7, 8}, 5);
    // A drag reports its end point and not its start, because the router reads the position in the
    // release frame.
    EXPECT_EQ(router->taps, (std::vector<Vector2>{{10, 20}, {50, 60}, {7, 8}}));
    script.HoldKey(KeyCode::Space, 4);
    script.HoldKeys(KeyCode::Space, KeyCode::Escape, 2);  // both held: still one skip a frame
    // HoldKey and HoldKeys each run one more frame for the release, but the keys are no longer
    // held in it, so it adds no skip: 4 + 2 = 6.
    EXPECT_EQ(router->skips, 4 + 2);
}

TEST_F(InputTest, ResetForgetsHeldKeysAndPendingEdges) {
    Input::PressKey(KeyCode::Q);
    Input::SetMousePosition({5, 6});
    Input::PressMouseButton(0);
    // Called while the presses are still waiting for a frame, so it has to drop the queue as well
    // as the held state; otherwise the next frame would deliver them.
    Input::Reset();
    runner.RunFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The pointer position goes back to the origin too, so a later test does not start from the
    // place this one left.
    EXPECT_EQ(Input::MousePosition(), Vector2(0, 0));
}

}  // namespace
}  // namespace velmora::testing
