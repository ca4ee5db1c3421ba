/*
 * Samples keyframe tracks at a given time and finds animations by name. Both SampleKeys overloads
 * share one template and differ only in how they interpolate.
 */
#include "platform/services/SkeletonData.h"

#include <cassert>

namespace velmora {
namespace {

template <class Key, class Value>
Value Sample(const std::vector<Key>& keys, float time, Value (*lerp)(Value, Value, float)) {
    assert(!keys.empty() && "a track has at least one key");
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& next = keys[i];
        if (time < next.time) {
            const Key& previous = keys[i - 1];
            float span = next.time - previous.time;
            // Here previous.time <= time < next.time, so span is above 0 even when a track has
            // keys at equal times. Keys of 10 at 0 and 20 at 0.4, sampled at 0.1, give a fraction
            // of 0.25 and a value of 12.5.
            return lerp(previous.value, next.value, (time - previous.time) / span);
        }
    }
    return keys.back().value;
}

float LerpFloat(float a, float b, float t) {
    return Mathf::Lerp(a, b, t);
}
Vector2 LerpVector(Vector2 a, Vector2 b, float t) {
    return Lerp(Vector3(a), Vector3(b), t).XY();
}

}  // namespace

float SampleKeys(const std::vector<FloatKey>& keys, float time) {
    return Sample(keys, time, &LerpFloat);
}

Vector2 SampleKeys(const std::vector<Vector2Key>& keys, float time) {
    return Sample(keys, time, &LerpVector);
}

const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const AnimationData& animation : animationList) {
        if (animation.name == name) return &animation;
    }
    return nullptr;
}

}  // namespace velmora
