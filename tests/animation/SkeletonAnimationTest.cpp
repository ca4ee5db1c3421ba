// The skeletal animation runtime (platform/services/SkeletonAnimation): fading in a named
// animation, its frame events and fade-in notifications on the frame loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/AnimationFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace velmora::testing {
namespace {

// Two quarter-second animations in the shape of a zone mark: a fade-in of 0.125 s of their own,
// tracks on two bones and the end event the game waits for.
constexpr const char* MarkJson = R"({
  "animations": {
    "Show": {
      "duration": 0.25, "fadeIn": 0.125,
      "bones": {
        "Ring": {"scale": [{"time": 0, "value": [1, 1]}, {"time": 0.25, "value": [2, 3]}],
                 "alpha": [{"time": 0, "value": 0}, {"time": 0.25, "value": 1}]},
        "Hand/Finger": {"position": [{"time": 0, "value": [0, 0]}, {"time": 0.25, "value": [4, -8]}],
                        "rotation": [{"time": 0, "value": 0}, {"time": 0.25, "value": 90}]}
      },
      "events": [{"time": 0.25, "name": "ShowEnd"}]
    },
    "Hide": {
      "duration": 0.25, "fadeIn": 0.125,
      "bones": {"Ring": {"scale": [{"time": 0, "value": [2, 3]}, {"time": 0.25, "value": [1, 1]}]}},
      "events": [{"time": 0.25, "name": "HideEnd"}]
    },
    "Pulse": {
      "duration": 0.5,
      "events": [{"time": 0, "name": "Start"}, {"time": 0.25, "name": "Mid"}, {"time": 0.5, "name": "End"}]
    },
    "Blink": {
      "duration": 0.0625,
      "events": [{"time": 0.0625, "name": "Shut"}, {"time": 0, "name": "Open"}]
    }
  }
})";

// The feather of the menu: "Fly" carries "SE" at 1 s, "Show" carries "SE" and "HE".
constexpr const char* FeatherJson = R"({
  "animations": {
    "Fly": {"duration": 1.5, "bones": {"Hand": {"alpha": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]}},
            "events": [{"time": 1.0, "name": "SE"}]},
    "Show": {"duration": 0.75, "events": [{"time": 0.25, "name": "HE"}, {"time": 0.5, "name": "SE"}]}
  }
})";

TEST_F(AnimationTest, PlayedOnceReportsFadeInEventAndCompleteInOrderAndOnlyOnce) {
    Animate(MarkJson);
    Ref<AnimationState> state = Play("Show");
    ASSERT_TRUE(state);
    EXPECT_FLOAT_EQ(state->Weight(), 0.0f);  // the animation's own fade-in, 0.125 s

    runner.RunFrames(4);  // 4/64 s: halfway through the fade
    EXPECT_FLOAT_EQ(state->Weight(), 0.5f);
    EXPECT_TRUE(heard.empty());

    runner.RunFrames(60);  // well past the end
    std::vector<std::string> expected = {"FadeIn:Show", "Frame:Show:ShowEnd", "Complete:Show"};
    EXPECT_EQ(Summary(), expected);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].frame, 8u);   // 0.125 s
    EXPECT_EQ(heard[1].frame, 16u);  // 0.25 s, the end, together with the completion
    EXPECT_EQ(heard[2].frame, 16u);
    EXPECT_FLOAT_EQ(heard[1].time, 0.25f);

    // A finished state holds its last frame and stays the current one.
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->IsComplete());
    EXPECT_FLOAT_EQ(state->CurrentTime(), 0.25f);
    EXPECT_EQ(animation->CurrentState(), state.get());
}

TEST_F(AnimationTest, FrameEventsFireInTheFirstFrameThatReachesThem) {
    Animate(MarkJson);
    Play("Pulse", 0);
    runner.RunFrames(40);
    std::vector<std::string> frames;
    for (const Heard& h : heard)
        frames.push_back(std::string(TypeName(h.type)) + h.name + "@" + std::to_string(h.frame));
    // With no fade the fade-in is complete in the first frame; an event at 0 fires once, there.
    std::vector<std::string> expected = {"FadeIn@1", "FrameStart@1", "FrameMid@16", "FrameEnd@32",
                                         "Complete@32"};
    EXPECT_EQ(frames, expected);
}

TEST_F(AnimationTest, AFrameLongerThanSeveralPlaysReportsEveryPlayInOrder) {
    Animate(MarkJson);
    runner.SetFramesPerSecond(4);  // one frame of 0.25 s covers all three plays of 1/16 s
    Play("Blink", 0, 3);
    runner.RunFrame();
    std::vector<std::string> expected = {"FadeIn:Blink",  "Frame:Blink:Open", "Frame:Blink:Shut",
                                         "Loop:Blink",    "Frame:Blink:Open", "Frame:Blink:Shut",
                                         "Loop:Blink",    "Frame:Blink:Open", "Frame:Blink:Shut",
                                         "Complete:Blink"};
    EXPECT_EQ(Summary(), expected);
    runner.RunFrames(3);
    EXPECT_EQ(heard.size(), expected.size()) << "a finished animation says no more";
}

TEST_F(AnimationTest, ForeverLoopsUntilReplaced) {
    Animate(MarkJson);
    Ref<AnimationState> pulse = Play("Pulse", 0, SkeletonAnimation::Forever);
    runner.RunFrames(32 * 3);  // three plays
    EXPECT_EQ(pulse->CompletedPlays(), 3);
    EXPECT_FALSE(pulse->IsComplete());
    std::size_t loops = 0;
    for (const Heard& h : heard) loops += h.type == AnimationEventType::LoopComplete;
    EXPECT_EQ(loops, 3u);
    for (const Heard& h : heard) EXPECT_NE(h.type, AnimationEventType::Complete);
}

TEST_F(AnimationTest, ReplacingFadesTheOldOutSilentlyAndTheNewInOverItsFadeTime) {
    Animate(MarkJson);
    Ref<AnimationState> show = Play("Show");
    runner.RunFrames(12);  // into Show, past its fade-in, before its end event
    heard.clear();

    Ref<AnimationState> hide = Play("Hide");
    EXPECT_TRUE(show->IsFadingOut());
    EXPECT_EQ(animation->CurrentState(), hide.get());
    runner.RunFrames(4);  // half of Hide's fade-in of 0.125 s
    ASSERT_TRUE(show);
    EXPECT_FLOAT_EQ(show->Weight(), 0.5f);
    EXPECT_FLOAT_EQ(hide->Weight(), 0.5f);

    runner.RunFrames(40);
    // Show's ShowEnd would have come 4 frames after the switch: a replaced animation says no more.
    std::vector<std::string> expected = {"FadeIn:Hide", "Frame:Hide:HideEnd", "Complete:Hide"};
    EXPECT_EQ(Summary(), expected);
    EXPECT_FALSE(show) << "a state that has faded out is gone";
}

TEST_F(AnimationTest, AFadeOfZeroReplacesAtOnce) {
    Animate(FeatherJson);
    Ref<AnimationState> fly = Play("Fly", 0);
    runner.RunFrames(10);
    Ref<AnimationState> show = Play("Show", 0);
    EXPECT_FALSE(fly);
    EXPECT_FLOAT_EQ(show->Weight(), 1.0f);
}

TEST_F(AnimationTest, FeatherFlyAndShowCarryTheMenuEvents) {
    Animate(FeatherJson);
    Ref<AnimationState> fly = Play("Fly", 0);
    EXPECT_FLOAT_EQ(fly->Duration(), 1.5f);
    runner.RunFrames(64 * 2);
    std::vector<std::string> expected = {"FadeIn:Fly", "Frame:Fly:SE", "Complete:Fly"};
    EXPECT_EQ(Summary(), expected);
    EXPECT_EQ(heard[1].frame, 64u);

    heard.clear();
    Play("Show", 0);
    runner.RunFrames(64);
    expected = {"FadeIn:Show", "Frame:Show:HE", "Frame:Show:SE", "Complete:Show"};
    EXPECT_EQ(Summary(), expected);
}

TEST_F(AnimationTest, PoseFollowsTheKeysBlendedFromTheSetupPoseByWeight) {
    finger->transform().localPosition = {10, 20, 5};
    Animate(MarkJson);
    Play("Show", 0);
    runner.RunFrames(8);  // 0.125 s, half of Show, full weight
    const Transform& f = finger->transform();
    EXPECT_FLOAT_EQ(f.localPosition.x, 2.0f);
    EXPECT_FLOAT_EQ(f.localPosition.y, -4.0f);
    EXPECT_FLOAT_EQ(f.localPosition.z, 5.0f) << "depth is not animated";
    EXPECT_FLOAT_EQ(f.localRotation, 45.0f);
    EXPECT_FLOAT_EQ(ring->transform().localScale.x, 1.5f);
    EXPECT_FLOAT_EQ(ring->transform().localScale.y, 2.0f);
    EXPECT_FLOAT_EQ(animation->BoneAlpha("Ring"), 0.5f);
    EXPECT_FLOAT_EQ(animation->BoneAlpha("Hand"), 1.0f) << "an untouched bone is opaque";

    runner.RunFrames(30);  // past the end: the last keys hold
    EXPECT_FLOAT_EQ(f.localPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(f.localRotation, 90.0f);
}

TEST_F(AnimationTest, DuringAFadeInThePoseIsBetweenTheSetupPoseAndTheAnimation) {
    finger->transform().localPosition = {8, 8, 0};
    Animate(MarkJson);
    Play("Show");         // fade-in 0.125 s
    runner.RunFrames(4);  // weight 0.5, time 1/16 s: the keys give (1, -2)
    EXPECT_FLOAT_EQ(finger->transform().localPosition.x, (8.0f + 1.0f) / 2);
    EXPECT_FLOAT_EQ(finger->transform().localPosition.y, (8.0f - 2.0f) / 2);
}

TEST_F(AnimationTest, TimeScaleZeroAndAHiddenObjectHoldTheAnimation) {
    Animate(MarkJson);
    Ref<AnimationState> state = Play("Pulse", 0);
    runner.RunFrames(8);
    float at = state->CurrentTime();

    Time::SetTimeScale(0);
    runner.RunFrames(50);
    EXPECT_FLOAT_EQ(state->CurrentTime(), at);
    Time::SetTimeScale(1);

    mark->SetActive(false);
    runner.RunFrames(50);
    EXPECT_FLOAT_EQ(state->CurrentTime(), at);
    mark->SetActive(true);
    runner.RunFrames(8);
    EXPECT_FLOAT_EQ(state->CurrentTime(), at + 0.125f);
    for (const Heard& h : heard) EXPECT_NE(h.name, "End") << "the end was never reached";
}

TEST_F(AnimationTest, UnknownNameOrMissingDataLogsAndChangesNothing) {
    Animate(MarkJson);
    Ref<AnimationState> show = Play("Show");
    LogCapture log;
    EXPECT_FALSE(Play("Shwo"));
    EXPECT_TRUE(log.ContainsError("Skeleton animation not found"));
    EXPECT_EQ(animation->CurrentState(), show.get());
    EXPECT_FALSE(show->IsFadingOut());

    GameObject* other = GameObject::Create("Other");
    auto* empty = other->AddComponent<SkeletonAnimation>(std::shared_ptr<const SkeletonData>());
    EXPECT_FALSE(empty->HasData());
    EXPECT_FALSE(empty->FadeIn("Show"));
    EXPECT_TRUE(log.ContainsError("Skeleton animation has no data"));
    runner.RunFrames(2);
}

TEST_F(AnimationTest, AMissingBoneIsReportedOnceAndTheOthersStillMove) {
    GameObject::Destroy(finger);
    runner.RunFrame();
    LogCapture log;
    Animate(MarkJson);
    Play("Show", 0);
    runner.RunFrames(20);
    EXPECT_EQ(log.Count("Skeleton animation bone not found"), 1u);
    EXPECT_FLOAT_EQ(ring->transform().localScale.x, 2.0f);
}

// The zone mark's use: a flag set when Show or Hide starts and cleared by the next frame event.
TEST_F(AnimationTest, ListenerThatStartsTheNextAnimationFromAnEvent) {
    Animate(MarkJson);
    int ends = 0;
    animation->AddEventListener(
        AnimationEventType::FrameEvent, [&](AnimationEventType, const AnimationEvent& e) {
            ++ends;
            if (e.name == "ShowEnd")
                animation->FadeIn("Hide", SkeletonAnimation::AnimationFadeIn, 1);
        });
    Play("Show");
    runner.RunFrames(60);
    EXPECT_EQ(ends, 2);
    // Show was replaced while its end was being told: its completion of the same frame is dropped.
    std::vector<std::string> expected = {"FadeIn:Show", "Frame:Show:ShowEnd", "FadeIn:Hide",
                                         "Frame:Hide:HideEnd", "Complete:Hide"};
    EXPECT_EQ(Summary(), expected);
}

TEST_F(AnimationTest, ListenersMayRemoveListenersAndOwnedOnesDieWithTheirOwner) {
    Animate(MarkJson);
    std::vector<std::string> calls;
    SkeletonAnimation::ListenerId second = 0;
    SkeletonAnimation::ListenerId first = animation->AddEventListener(
        AnimationEventType::FrameEvent, [&](AnimationEventType, const AnimationEvent&) {
            calls.push_back("first");
            animation->RemoveEventListener(second);  // removed before its turn: never called
        });
    second = animation->AddEventListener(
        AnimationEventType::FrameEvent,
        [&](AnimationEventType, const AnimationEvent&) { calls.push_back("second"); });
    GameObject* ownerObject = GameObject::Create("Owner");
    Host* owner = ownerObject->AddComponent<Host>();
    animation->AddEventListener(
        AnimationEventType::FrameEvent,
        [&](AnimationEventType, const AnimationEvent&) { calls.push_back("owned"); }, owner);
    GameObject::Destroy(ownerObject);
    runner.RunFrame();  // destroys run at the end of a frame

    Play("Pulse", 0);
    runner.RunFrames(2);  // the event at 0
    EXPECT_EQ(calls, std::vector<std::string>{"first"});

    animation->RemoveEventListener(first);
    runner.RunFrames(40);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(AnimationTest, EventCarriesItsStateWhichReadsNullOnceTheComponentIsGone) {
    Animate(MarkJson);
    Ref<AnimationState> fromEvent;
    animation->AddEventListener(
        AnimationEventType::FrameEvent,
        [&](AnimationEventType, const AnimationEvent& e) { fromEvent = e.state; });
    Ref<AnimationState> played = Play("Pulse", 0);
    runner.RunFrame();
    EXPECT_EQ(fromEvent, played.get());
    GameObject::Destroy(mark);
    runner.RunFrame();
    EXPECT_FALSE(fromEvent);
}

TEST_F(AnimationTest, StartedInsideAFrameItFirstAdvancesInTheNext) {
    // A component before the animated object in tree order starts the animation in frame 3.
    class Starter : public Component {
    public:
        SkeletonAnimation* target = nullptr;
        int frame = 0;
        Ref<AnimationState> started;

    protected:
        void OnFrame() override {
            if (++frame == 3) started = target->FadeIn("Pulse", 0, 1);
        }
    };
    GameObject* first = GameObject::Create("First");
    first->SetSiblingIndex(0);
    Starter* starter = first->AddComponent<Starter>();
    starter->target = Animate(MarkJson);
    runner.RunFrames(3);
    ASSERT_TRUE(starter->started);
    EXPECT_FLOAT_EQ(starter->started->CurrentTime(), 0.0f);
    EXPECT_TRUE(heard.empty());
    runner.RunFrame();
    EXPECT_FLOAT_EQ(starter->started->CurrentTime(), 1.0f / 64);
    EXPECT_EQ(Summary(), (std::vector<std::string>{"FadeIn:Pulse", "Frame:Pulse:Start"}));
}

}  // namespace
}  // namespace velmora::testing
