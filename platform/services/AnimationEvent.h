#pragma once
// What a SkeletonAnimation tells its listeners.

#include <string>

#include "platform/core/Object.h"

namespace velmora {

class AnimationState;

enum class AnimationEventType {
    FadeInComplete,  // the animation has reached its full weight (at once for a fade-in of 0)
    FrameEvent,      // a named event of the animation's data has been passed
    LoopComplete,    // one play of several has ended and the next begins
    Complete,        // the last play has ended; the pose holds its final frame
};

struct AnimationEvent {
    // The frame event's name ("SE", "ShowEnd"); empty for the other types.
    std::string name;
    std::string animationName;
    // Seconds into the play at which it happened: the frame event's own time, the duration for
    // the ends of a play.
    float time = 0;
    // The state it came from; null once that state has gone (a listener may replace it).
    Ref<AnimationState> state;
};

}  // namespace velmora
