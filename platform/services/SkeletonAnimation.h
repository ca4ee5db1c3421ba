#pragma once
// Our 2D skeletal animation runtime: a component that plays the named animations of a
// SkeletonData on the bones below its object and tells listeners about fade-ins, frame events
// and completions.
//
// One track: starting an animation fades out whatever plays (over the new animation's fade-in
// time; at once for 0) while the new one fades in from the first frame of its data. The pose of
// a bone blends from its setup pose (its transform when an animation first touched it) through
// the states in start order, each by its weight. A state that fades out reports nothing more,
// so an end event of a replaced animation never reaches anyone.
//
// Timing: the states advance in this component's every-frame callback by the scaled frame time,
// so a time scale of 0 holds them, and so does hiding the object. A state started during a frame
// first advances in the next frame, whatever the tree order, so an event at time t fires in the
// first frame whose advance reaches t (an event at time 0 in the first frame after the start).
// Listeners are called from inside that callback, in time order; they may start another
// animation or remove listeners. Alphas have no widget here to land on: the draw code reads
// them with BoneAlpha().
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/services/AnimationEvent.h"
#include "platform/services/AnimationState.h"
#include "platform/services/SkeletonData.h"

namespace velmora {

class SkeletonAnimation : public Component {
public:
    using Listener = std::function<void(AnimationEventType type, const AnimationEvent& event)>;
    using ListenerId = std::size_t;

    // A fade-in time that means "the animation's own fade-in time" from its data.
    static constexpr float AnimationFadeIn = -1.0f;
    // A play count that means "loop until replaced".
    static constexpr int Forever = 0;

    // Loads data/<dataFile> (for example "animations/feather.json"). A file that cannot be read
    // or does not validate logs the loader's message; the component then plays nothing.
    explicit SkeletonAnimation(std::string_view dataFile);
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);
    ~SkeletonAnimation() override;

    bool HasData() const { return data != nullptr; }
    const SkeletonData* Data() const { return data.get(); }
    bool HasAnimation(std::string_view name) const;

    // Starts animation `name` from its beginning, fading in over fadeInSeconds (AnimationFadeIn
    // or any negative value: the animation's own time), played playTimes times (Forever: loops).
    // Returns its state; an unknown name (or no data) logs an error, changes nothing and returns
    // a null state.
    Ref<AnimationState> FadeIn(std::string_view name, float fadeInSeconds = AnimationFadeIn,
                               int playTimes = 1);
    // The animation started last, while it exists.
    Ref<AnimationState> CurrentState() const;

    // Listens to one type of event. With an owner, the listener is dropped once the owner is
    // destroyed, so a listener never runs on a dead component. Returns an id for
    // RemoveEventListener.
    ListenerId AddEventListener(AnimationEventType type, Listener listener,
                                const Object* owner = nullptr);
    void RemoveEventListener(ListenerId id);

    // The alpha the animations give the bone; 1 for a bone no animation has touched.
    float BoneAlpha(std::string_view bone) const;

protected:
    void OnFrame() override;

private:
    struct ListenerEntry {
        ListenerId id;
        AnimationEventType type;
        Listener callback;
        bool hasOwner;
        std::weak_ptr<void> owner;
    };
    struct BonePose {
        Ref<GameObject> object;
        Vector2 setupPosition;
        Vector2 setupScale;
        float setupRotation = 0;
    };
    struct PendingEvent {
        AnimationEventType type;
        AnimationEvent event;
    };

    void AdvanceStates(float deltaSeconds, std::vector<PendingEvent>& out);
    void ApplyPose();
    BonePose* FindBone(const std::string& path);
    void Dispatch(const std::vector<PendingEvent>& events);

    std::shared_ptr<const SkeletonData> data;
    std::vector<std::unique_ptr<AnimationState>> states;  // in start order; the last is current
    std::vector<ListenerEntry> listeners;
    ListenerId nextListenerId = 1;
    std::map<std::string, BonePose, std::less<>> bones;
    std::map<std::string, float, std::less<>> alphas;
    std::set<std::string, std::less<>> missingBones;  // reported once each
};

}  // namespace velmora
