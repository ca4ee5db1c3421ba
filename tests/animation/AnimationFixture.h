#pragma once
// An animated object with bones below it, and a recorder of everything its animation reports.
// The clock runs at 64 frames per second: 1/64 s is exact in float, so an event at 0.5 s falls
// on frame 32 and not a rounding error to either side.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/SkeletonAnimation.h"
#include "platform/services/SkeletonDataLoader.h"
#include "support/EngineFixture.h"

namespace velmora::testing {

// One notification as "Type:animation[:event name]@time", for example "Frame:Show:ShowEnd@0.4".
struct Heard {
    AnimationEventType type;
    std::string name;
    std::string animation;
    float time;
    std::uint64_t frame;
};

inline const char* TypeName(AnimationEventType type) {
    switch (type) {
        case AnimationEventType::FadeInComplete:
            return "FadeIn";
        case AnimationEventType::FrameEvent:
            return "Frame";
        case AnimationEventType::LoopComplete:
            return "Loop";
        case AnimationEventType::Complete:
            return "Complete";
    }
    return "?";
}

class AnimationTest : public EngineTest {
protected:
    static constexpr double FramesPerSecond = 64;

    void SetUp() override {
        runner.SetFramesPerSecond(FramesPerSecond);
        mark = GameObject::Create("Mark");
        ring = GameObject::Create("Ring", mark);
        hand = GameObject::Create("Hand", mark);
        finger = GameObject::Create("Finger", hand);
    }

    // Parses inline data; a test whose data does not load fails here, naming the fault.
    static std::shared_ptr<const SkeletonData> DataOf(std::string_view json) {
        SkeletonDataLoader::Result result = SkeletonDataLoader::Parse(json, "test.json");
        EXPECT_TRUE(result) << result.Error();
        return result ? result.Value() : nullptr;
    }

    SkeletonAnimation* Animate(std::string_view json) {
        animation = mark->AddComponent<SkeletonAnimation>(DataOf(json));
        ListenToAll(*animation);
        return animation;
    }

    void ListenToAll(SkeletonAnimation& target) {
        for (AnimationEventType type :
             {AnimationEventType::FadeInComplete, AnimationEventType::FrameEvent,
              AnimationEventType::LoopComplete, AnimationEventType::Complete}) {
            target.AddEventListener(type, [this](AnimationEventType t, const AnimationEvent& e) {
                heard.push_back(
                    {t, e.name, e.animationName, e.time, Time::FrameCount() - startFrame});
            });
        }
    }

    // Frames are counted from the frame in which the animation was started (between frames:
    // the last one run), so frame 1 is the first frame that advances it.
    Ref<AnimationState> Play(std::string_view name,
                             float fadeIn = SkeletonAnimation::AnimationFadeIn, int playTimes = 1) {
        startFrame = Time::FrameCount();
        return animation->FadeIn(name, fadeIn, playTimes);
    }

    std::vector<std::string> Summary() const {
        std::vector<std::string> lines;
        for (const Heard& h : heard) {
            std::string line = std::string(TypeName(h.type)) + ":" + h.animation;
            if (!h.name.empty()) line += ":" + h.name;
            lines.push_back(line);
        }
        return lines;
    }

    GameObject* mark = nullptr;
    GameObject* ring = nullptr;
    GameObject* hand = nullptr;
    GameObject* finger = nullptr;
    SkeletonAnimation* animation = nullptr;
    std::vector<Heard> heard;
    std::uint64_t startFrame = 0;
};

}  // namespace velmora::testing
