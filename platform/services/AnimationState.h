#pragma once
// One playing (or fading out) animation of a SkeletonAnimation. The component owns it; callers
// hold a Ref<AnimationState>, which reads null once the state has faded out completely or its
// component is gone. A finished state stays, holding its last pose, until a new animation
// replaces it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/services/AnimationEvent.h"
#include "platform/services/SkeletonData.h"

namespace velmora {

class AnimationState : public Object {
public:
    AnimationState(const AnimationData& data, float fadeInSeconds, int playTimes);

    const std::string& Name() const { return data->name; }
    const AnimationData& Data() const { return *data; }
    // Seconds of one play.
    float Duration() const { return data->duration; }
    // Seconds into the current play, 0 to Duration().
    float CurrentTime() const;
    // How many times it plays; 0 for ever.
    int PlayTimes() const { return playTimes; }
    // Plays finished so far.
    int CompletedPlays() const;
    // Its share of the pose, 0 to 1.
    float Weight() const { return weight; }
    bool IsFadeInComplete() const { return fadeInComplete; }
    bool IsFadingOut() const { return fadingOut; }
    // Every play finished (never for an animation that plays for ever).
    bool IsComplete() const { return complete; }

private:
    friend class SkeletonAnimation;

    struct Happening {
        int play;          // which play it belongs to, from 0
        float timeInPlay;  // seconds into that play
        int order;         // at one time: fade-in complete, frame events, play end
        int sequence;
        AnimationEventType type;
        const FrameEventData* frameEvent;
    };

    // Moves the state on by deltaSeconds (above 0) and appends what happened, in time order.
    // A fading-out state only moves its pose and weight: it reports nothing.
    void Advance(float deltaSeconds, std::vector<Happening>& out);
    // Starts fading out from the present weight over seconds (0: gone at once).
    void BeginFadeOut(float seconds);
    bool FadedOut() const { return fadingOut && weight <= 0; }

    void CollectFrameEvents(double from, double to, bool includeStart, std::vector<Happening>& out);
    void CollectPlayEnds(double from, double to, std::vector<Happening>& out);

    const AnimationData* data;
    std::uint64_t startFrame = 0;  // the frame it was started in; it advances from the next
    float fadeInSeconds;
    int playTimes;
    double elapsed = 0;  // seconds since the start, capped at the end of the last play
    bool advanced = false;
    float weight;
    float fadeInElapsed = 0;
    bool fadeInComplete = false;
    bool fadingOut = false;
    float fadeOutFrom = 0;
    float fadeOutSeconds = 0;
    float fadeOutElapsed = 0;
    bool complete = false;
};

}  // namespace velmora
