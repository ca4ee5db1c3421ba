#pragma once
// The data of a 2D skeletal animation set: named animations, each a duration, keyframe tracks
// for the bones it moves and the frame events it carries. A bone is a descendant object of the
// animated object, named by its path below it ("Hand", "Hand/Finger"). Key values are absolute
// local values (position, scale, rotation in degrees counter-clockwise, alpha 0 to 1), sampled
// linearly between keys and held before the first and after the last key.
//
// Immutable once loaded, so several animated objects share one set.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace velmora {

struct FloatKey {
    float time = 0;
    float value = 0;
};

struct Vector2Key {
    float time = 0;
    Vector2 value;
};

struct BoneTimeline {
    std::string bone;
    // Each may be empty: the animation then leaves that property of the bone alone.
    std::vector<Vector2Key> position;
    std::vector<Vector2Key> scale;
    std::vector<FloatKey> rotation;
    std::vector<FloatKey> alpha;
};

struct FrameEventData {
    float time = 0;
    std::string name;
};

struct AnimationData {
    std::string name;
    float duration = 0;  // seconds of one play, above 0
    float fadeIn = 0;    // the animation's own fade-in time, used when a caller asks for it
    std::vector<BoneTimeline> bones;
    std::vector<FrameEventData> events;  // by time; events at one time keep their data order
};

// The value of a track at time; keys must be in time order and the track not empty.
float SampleKeys(const std::vector<FloatKey>& keys, float time);
Vector2 SampleKeys(const std::vector<Vector2Key>& keys, float time);

class SkeletonData {
public:
    SkeletonData() = default;
    SkeletonData(std::string source, std::vector<AnimationData> animations)
        : sourceName(std::move(source)), animationList(std::move(animations)) {}

    // The file it came from, for messages.
    const std::string& Source() const { return sourceName; }
    const std::vector<AnimationData>& Animations() const { return animationList; }
    // Null when there is no animation of that name.
    const AnimationData* FindAnimation(std::string_view name) const;

private:
    std::string sourceName;
    std::vector<AnimationData> animationList;
};

}  // namespace velmora
