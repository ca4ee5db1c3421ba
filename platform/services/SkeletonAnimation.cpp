/*
 * Plays named animations by keeping a list of running states and turning them into bone transforms
 * once per frame. FadeIn sets the running states fading out and appends a new one. OnFrame then
 * advances the states, blends their samples into the bones and only afterwards hands the collected
 * events to listeners. That order lets a listener see the pose of its own frame and start another
 * animation without disturbing a loop over the states. Bones are found by path on first use and
 * cached together with the pose they had then.
 */
#include "platform/services/SkeletonAnimation.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/SkeletonDataLoader.h"

namespace velmora {
namespace {

// Returns a pointer into the animation's own data, or null when the animation does not move the
// bone; ApplyPose then leaves that state out of the bone's blend.
const BoneTimeline* FindTimeline(const AnimationData& animation, const std::string& bone) {
    for (const BoneTimeline& timeline : animation.bones) {
        if (timeline.bone == bone) return &timeline;
    }
    return nullptr;
}

Vector2 Blend(Vector2 from, Vector2 to, float weight) {
    return Lerp(Vector3(from), Vector3(to), weight).XY();
}

}  // namespace

SkeletonAnimation::SkeletonAnimation(std::string_view dataFile) {
    SkeletonDataLoader::Result loaded = SkeletonDataLoader::Load(dataFile);
    if (loaded) {
        data = loaded.Value();
    } else {
        // A failed load leaves data null, the condition that HasAnimation and FadeIn test before
        // they look anything up.
        Log::Error(loaded.Error());
    }
}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> skeleton)
    : data(std::move(skeleton)) {}

SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::HasAnimation(std::string_view name) const {
    return data != nullptr && data->FindAnimation(name) != nullptr;
}

Ref<AnimationState> SkeletonAnimation::FadeIn(std::string_view name, float fadeInSeconds,
                                              int playTimes) {
    assert(playTimes >= 0 && "play times are Forever (0) or a count");
    if (data == nullptr) {
        Log::Error("Skeleton animation has no data");
        return {};
    }
    const AnimationData* animation = data->FindAnimation(name);
    if (animation == nullptr) {
        Log::Error("Skeleton animation not found");
        return {};
    }
    // A negative time picks the value from the data: with a fadeIn of 0.1 there, passing -1 gives
    // 0.1, while an explicit 0 stays 0. The same seconds drive the fade-out of the old states, so
    // both halves of the cross-fade last equally long.
    float seconds = fadeInSeconds < 0 ? animation->fadeIn : fadeInSeconds;
    for (auto& state : states) state->BeginFadeOut(seconds);
    std::erase_if(states, [](const auto& state) { return state->FadedOut(); });
    auto state = std::make_unique<AnimationState>(*animation, seconds, playTimes);
    // The frame count is that of the running frame, or of the last one between frames; either way
    // the state first advances in the frame after it.
    state->startFrame = Time::FrameCount();
    // The new state must go to the back: CurrentState reads the last entry, and ApplyPose blends
    // in list order, so the newest state is applied over the older ones.
    states.push_back(std::move(state));
    return Ref<AnimationState>(states.back().get());
}

Ref<AnimationState> SkeletonAnimation::CurrentState() const {
    // The last state can be fading out while it is still listed and still shapes the pose; callers
    // get a null Ref for it all the same.
    if (states.empty() || states.back()->IsFadingOut()) return {};
    return Ref<AnimationState>(states.back().get());
}

SkeletonAnimation::ListenerId SkeletonAnimation::AddEventListener(AnimationEventType type,
                                                                  Listener listener,
                                                                  const Object* owner) {
    assert(listener && "an event listener must be callable");
    // Ids count up and are not handed out again after a removal, so a stale id cannot remove a
    // newer listener.
    ListenerId id = nextListenerId++;
    // An empty weak_ptr also reports expired, so hasOwner is what tells a listener without an
    // owner from one whose owner has died. Without the flag, Dispatch would drop every ownerless
    // listener.
    ListenerEntry entry{id, type, std::move(listener), owner != nullptr, {}};
    if (owner != nullptr) entry.owner = owner->Lifetime();
    listeners.push_back(std::move(entry));
    return id;
}

void SkeletonAnimation::RemoveEventListener(ListenerId id) {
    // An unknown id removes nothing. Calling this from inside a listener works because Dispatch
    // keeps ids, not iterators, across each call.
    std::erase_if(listeners, [id](const ListenerEntry& entry) { return entry.id == id; });
}

float SkeletonAnimation::BoneAlpha(std::string_view bone) const {
    auto it = alphas.find(bone);
    return it != alphas.end() ? it->second : 1.0f;
}

void SkeletonAnimation::OnFrame() {
    std::vector<PendingEvent> pending;
    float delta = Time::DeltaTime();
    // With a delta of 0 nothing advances and no event arises, but the pose is still written.
    if (delta > 0) AdvanceStates(delta, pending);
    ApplyPose();
    Dispatch(pending);
}

void SkeletonAnimation::AdvanceStates(float deltaSeconds, std::vector<PendingEvent>& out) {
    const std::uint64_t frame = Time::FrameCount();
    std::vector<AnimationState::Happening> happenings;
    for (auto& state : states) {
        // A state started in frame 120 is skipped while the count is 120 and takes its first step
        // in frame 121.
        if (state->startFrame >= frame) continue;
        // The buffer is shared by all states, so it must be emptied or one state's happenings
        // would be reported again under the next state's name.
        happenings.clear();
        state->Advance(deltaSeconds, happenings);
        for (const auto& h : happenings) {
            AnimationEvent event;
            if (h.frameEvent != nullptr) event.name = h.frameEvent->name;
            event.animationName = state->Name();
            event.time = h.timeInPlay;
            event.state = Ref<AnimationState>(state.get());
            out.push_back({h.type, std::move(event)});
        }
    }
    // A state erased here may have events waiting in out. Their Ref then reads null, and Dispatch
    // passes over them.
    std::erase_if(states, [](const auto& state) { return state->FadedOut(); });
}

// Each bone starts from its setup pose and blends towards every state's sample in start order,
// so a state fading in over one that fades out crosses smoothly, and a lone state at weight 1
// sets the bone exactly.
void SkeletonAnimation::ApplyPose() {
    // Collects each bone name once over all states, so a bone moved by several states is blended
    // and written a single time. The pointers refer to strings inside the animation data, not to
    // copies.
    std::vector<const std::string*> touched;
    for (const auto& state : states) {
        for (const BoneTimeline& timeline : state->Data().bones) {
            bool seen = std::any_of(touched.begin(), touched.end(), [&](const std::string* name) {
                return *name == timeline.bone;
            });
            if (!seen) touched.push_back(&timeline.bone);
        }
    }
    for (const std::string* name : touched) {
        BonePose* bone = FindBone(*name);
        if (bone == nullptr) continue;
        Vector2 position = bone->setupPosition;
        Vector2 scale = bone->setupScale;
        float rotation = bone->setupRotation;
        float alpha = 1;
        // Order matters, since each state blends over the result so far. With a setup x of 0, a
        // first state sampling 10 at weight 1 gives 10, and a second sampling 20 at weight 0.25
        // moves that to 12.5.
        for (const auto& state : states) {
            const BoneTimeline* timeline = FindTimeline(state->Data(), *name);
            if (timeline == nullptr) continue;
            float t = state->CurrentTime();
            float w = state->Weight();
            // The empty checks are required, because SampleKeys needs at least one key. A property
            // without a track keeps the value blended so far, which is the setup value if no state
            // moves it.
            if (!timeline->position.empty())
                position = Blend(position, SampleKeys(timeline->position, t), w);
            if (!timeline->scale.empty()) scale = Blend(scale, SampleKeys(timeline->scale, t), w);
            if (!timeline->rotation.empty())
                rotation = Mathf::Lerp(rotation, SampleKeys(timeline->rotation, t), w);
            if (!timeline->alpha.empty())
                alpha = Mathf::Lerp(alpha, SampleKeys(timeline->alpha, t), w);
        }
        Transform& t = bone->object->transform();
        // Tracks hold only x and y, so z is carried over from the current transform.
        t.localPosition = {position.x, position.y, t.localPosition.z};
        t.localScale = {scale.x, scale.y, t.localScale.z};
        t.localRotation = rotation;
        alphas[*name] = alpha;
    }
}

// Returns the cached bone, or looks it up below this object and records its present transform as
// the setup pose. ApplyPose calls this before it writes to the bone, so a first lookup records the
// pose from before this component moved it.
SkeletonAnimation::BonePose* SkeletonAnimation::FindBone(const std::string& path) {
    auto it = bones.find(path);
    if (it != bones.end()) {
        if (it->second.object) return &it->second;
        bones.erase(it);  // the bone object was destroyed; a new one of that path may exist
    }
    GameObject* object = gameObject()->FindChild(path);
    if (object == nullptr) {
        // Only the message is limited to once per path. The search is repeated on each call, so a
        // bone created later is still picked up.
        if (missingBones.insert(path).second) Log::Error("Skeleton animation bone not found");
        return nullptr;
    }
    const Transform& t = object->transform();
    BonePose pose{Ref<GameObject>(object), t.localPosition.XY(), t.localScale.XY(),
                  t.localRotation};
    // Map entries keep their address when others are inserted, so the pointer stays good until
    // this entry is erased.
    return &bones.emplace(path, pose).first->second;
}

void SkeletonAnimation::Dispatch(const std::vector<PendingEvent>& events) {
    std::erase_if(listeners,
                  [](const ListenerEntry& e) { return e.hasOwner && e.owner.expired(); });
    for (const PendingEvent& pending : events) {
        // A listener may have replaced the animation while earlier events of this frame were
        // told: a replaced state says no more, so its completion never reaches anyone.
        const AnimationState* from = pending.event.state.get();
        // The check is made once per event: if a listener replaces the animation, the remaining
        // listeners of the same event still hear it, but later events of that state are skipped.
        if (from == nullptr || from->IsFadingOut()) continue;
        std::vector<ListenerId> ids;
        for (const ListenerEntry& entry : listeners) {
            if (entry.type == pending.type) ids.push_back(entry.id);
        }
        // Listeners may add or remove listeners: each call looks its entry up again and skips
        // one removed meanwhile; one added meanwhile hears the next event.
        for (ListenerId id : ids) {
            auto it = std::find_if(listeners.begin(), listeners.end(),
                                   [id](const ListenerEntry& e) { return e.id == id; });
            if (it == listeners.end() || (it->hasOwner && it->owner.expired())) continue;
            // The callback is copied because a listener may remove itself or add others, which can
            // destroy or move the stored function while it is running.
            Listener callback = it->callback;
            callback(pending.type, pending.event);
        }
    }
}

}  // namespace velmora
