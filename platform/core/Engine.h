#pragma once
// The engine: owns the object tree, the scenes, the frame loop and the frame tasks.
//
// The frame order, which much of the game relies on:
//
// 1. Loading a scene happens at the end of the frame that asked for it (at once when no frame
//    is running): every object not kept across scenes is destroyed (disable, then destroy
//    callbacks); the new scene's objects are built, then created in tree order (for each active
//    object: each component's creation callback followed by its enable callback); then every
//    live, enabled component of an active object, the kept ones included, receives the
//    scene-loaded callback with the index. Once the scene left is gone and before the new one
//    is built, the process-wide state of Scene lifetime is reset (ProcessState.h); the
//    engine's end resets that of Run lifetime.
// 2. Each frame:
//    a. the first-frame callback of every active, enabled component that has not had it yet
//       (components created during a frame get theirs in the next one);
//    b. the fixed steps that the scaled time accumulated allows (0, 1 or more; none while the
//       time scale is 0), each calling every fixed-step callback;
//    c. the every-frame callbacks;
//    d. the frame tasks whose wait is over, in the order they were started;
//    e. drawing (the backend's hook);
//    f. the deferred destroys, then a requested scene load.
//    Callbacks walk the tree in tree order: scene roots in order (kept roots stay at the front),
//    each object before its children, components in the order they were added. Objects and
//    components added during a walk are not visited by that walk.
// 3. Starting a frame task runs its first step at once, inside the call, up to its first wait.
//    Waiting on another task resumes the waiter in the same frame the other one ends. Hiding an
//    object stops the tasks of its components (they do not resume when it is shown again).
// 4. A component added to an active object outside of scene building gets its creation and
//    enable callbacks inside AddComponent; objects made from a template (Instantiate) get them
//    inside the creating call, after the whole template is built. A component of an inactive
//    object is created when its object first becomes active.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/TaskScheduler.h"

namespace velmora {

struct EngineOptions {
    std::uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    // A frame longer than this (a stall, a debugger) counts as this long in scaled time.
    float maximumDeltaTime = 1.0f / 3.0f;
};

class Engine {
public:
    using SceneBuilder = std::function<void()>;

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    void RegisterScene(int index, SceneBuilder build);
    // Deferred to the end of the running frame; at once outside a frame.
    void LoadScene(int index);
    int ActiveSceneIndex() const { return activeScene; }
    // Grows whenever an object is made, moved to another parent or destroyed, so that a cache
    // of the tree's shape knows when to look again.
    std::uint64_t StructureVersion() const { return structureVersion; }
    int PendingSceneIndex() const { return pendingScene; }

    // Runs one frame that took realDeltaSeconds of real time.
    void Frame(double realDeltaSeconds);
    bool InFrame() const { return inFrame; }

    void SetDrawHook(std::function<void()> draw) { drawHook = std::move(draw); }
    TaskScheduler& Tasks() { return scheduler; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    std::size_t ObjectCount() const;

private:
    friend class GameObject;
    friend class Component;

    // Object tree bookkeeping used by GameObject.
    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> DetachRoot(GameObject* object);
    void MarkTreeChanged() {
        treeChanged = true;
        ++structureVersion;
    }
    // Some component became active and enabled before its first frame: scan for it next frame.
    void MarkFirstFramesPending() { firstFramesPending = true; }
    void QueueDestroy(GameObject* object);
    bool Building() const { return buildDepth > 0; }
    void BeginBuild() { ++buildDepth; }
    void EndBuild();
    void KeepAcrossScenes(GameObject* object);

    void LoadSceneNow(int index);
    void DestroyNow(GameObject* object);
    void ProcessDestroyQueue();
    const std::vector<Component*>& OrderedComponents();
    // The components of the ordered list whose class may override the every-frame (or the
    // fixed-step) callback, in the same order: most components do neither, and the frame loop
    // walks only these.
    const std::vector<Component*>& FrameCallbackComponents();
    const std::vector<Component*>& FixedStepComponents();
    void RefreshCallbackLists();
    static bool ActiveAndEnabled(const Component* c);

    void RunFirstFrames();
    void RunFixedSteps();
    void RunFrameCallbacks();
    void RunSceneLoaded(int index);

    EngineOptions options;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::map<int, SceneBuilder> scenes;
    TaskScheduler scheduler;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Component*> ordered;
    std::vector<Component*> frameCallbacks;
    std::vector<Component*> fixedStepCallbacks;
    // Set when the tree changed or a walk found a component that does not override a callback.
    bool callbackListsStale = true;
    std::function<void()> drawHook;
    double fixedAccumulator = 0;
    int activeScene = -1;
    int pendingScene = -1;
    int buildDepth = 0;
    bool treeChanged = true;
    std::uint64_t structureVersion = 0;
    bool firstFramesPending = false;
    bool inFrame = false;
    bool loadingScene = false;
};

// The `single` rule: the first live instance stays registered; a later one destroys its own
// object. An instance destroyed with its scene reads as none, so the next scene's instance
// registers. Returns whether self is now the registered instance.
template <class T>
bool RegisterSingle(Ref<T>& single, T* self) {
    if (single && single.get() != self) {
        GameObject::Destroy(self->gameObject());
        return false;
    }
    single = Ref<T>(self);
    return true;
}

}  // namespace velmora
