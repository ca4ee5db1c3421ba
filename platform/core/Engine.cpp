/*
 * Drives the object tree through frames, scene loads and destruction. Changes to the tree only set
 * flags; the ordered component list and the two callback lists drawn from it are rebuilt when next
 * asked for, so a walk already running keeps its list. Scene loads asked for during a frame and
 * queued destroys wait until the callbacks, tasks and drawing are done. The current engine is a
 * process-wide pointer, set by the constructor and cleared at the very end of the destructor,
 * because teardown callbacks still reach the engine through it.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace velmora {
namespace {

Engine* current = nullptr;

}  // namespace

// Component::IsActiveAndEnabled, visible to the compiler here: the frame loop asks it of every
// callback component every frame.
inline bool Engine::ActiveAndEnabled(const Component* c) {
    return c->created && c->isEnabled && c->owner != nullptr && c->owner->activeInTree;
}

// Time starts from zero and the random generator from the given seed, so engines made with equal
// options begin from the same state.
Engine::Engine(EngineOptions opts) : options(opts) {
    assert(current == nullptr && "only one engine may exist at a time");
    current = this;
    Time::Current() = Time::State{};
    Time::Current().fixedDeltaTime = options.fixedDeltaTime;
    Random::Seed(options.seed);
}

Engine::~Engine() {
    // Tear the tree down with its callbacks, roots in order, as a scene unload would.
    while (!roots.empty()) DestroyNow(roots.front().get());
    ProcessDestroyQueue();
    scheduler.StopAll();
    // What this engine's objects and components left in process-wide state goes with them.
    ProcessState::ResetRun();
    current = nullptr;
}

Engine& Engine::Current() {
    assert(current != nullptr && "no engine exists");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

void Engine::RegisterScene(int index, SceneBuilder build) {
    scenes[index] = std::move(build);
}

void Engine::LoadScene(int index) {
    if (scenes.find(index) == scenes.end()) {
        Log::Error("Scene index is not registered");
        return;
    }
    if (inFrame || loadingScene) {
        // Holds one index, so of several requests the last one wins.
        pendingScene = index;  // a load asked for from inside a load runs right after it
        return;
    }
    LoadSceneNow(index);
    while (pendingScene >= 0) LoadSceneNow(pendingScene);
}

void Engine::LoadSceneNow(int index) {
    // Cleared before the build, so a load requested by the builder or a callback sets it again and
    // the caller's loop picks it up.
    pendingScene = -1;
    loadingScene = true;
    ProcessDestroyQueue();
    // Gathered first, because DestroyNow erases from roots and would upset a loop over it.
    std::vector<GameObject*> unloaded;
    for (const auto& root : roots) {
        if (!root->kept) unloaded.push_back(root.get());
    }
    for (GameObject* root : unloaded) DestroyNow(root);
    ProcessDestroyQueue();  // destroy callbacks may have asked for more
    ProcessState::ResetScene();
    activeScene = index;
    BeginBuild();
    scenes[index]();
    EndBuild();
    RunSceneLoaded(index);
    loadingScene = false;
}

void Engine::EndBuild() {
    assert(buildDepth > 0);
    // Builds may nest; only the outermost end creates the objects, when the whole tree stands.
    if (--buildDepth > 0) return;
    std::vector<GameObject*> built;
    for (const auto& root : roots) {
        root->Walk([&](GameObject& o) {
            if (o.awaitingCreation) built.push_back(&o);
        });
    }
    // All flags are cleared before the first callback, so a build nested in a callback collects
    // its own new objects and not these again.
    for (GameObject* o : built) o->awaitingCreation = false;
    for (GameObject* o : built) {
        if (o->activeInTree) o->RunActivationCallbacks();
    }
}

void Engine::Frame(double realDeltaSeconds) {
    inFrame = true;
    Time::State& t = Time::Current();
    t.frameCount += 1;
    // With the default cap, a stall of 1 s at time scale 1 advances time by about 0.333 s, while
    // realtime still grows by the full 1 s.
    t.unscaledDeltaTime =
        static_cast<float>(std::min<double>(realDeltaSeconds, options.maximumDeltaTime));
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.time += t.deltaTime;
    t.realtime += realDeltaSeconds;

    RunFirstFrames();
    RunFixedSteps();
    RunFrameCallbacks();
    scheduler.RunFramePass();
    if (drawHook) drawHook();
    ProcessDestroyQueue();
    inFrame = false;
    while (pendingScene >= 0) LoadSceneNow(pendingScene);
}

const std::vector<Component*>& Engine::OrderedComponents() {
    if (treeChanged) {
        treeChanged = false;
        callbackListsStale = true;
        ordered.clear();
        for (const auto& root : roots) root->CollectComponents(ordered, true);
    }
    return ordered;
}

void Engine::RefreshCallbackLists() {
    // Must come before the stale test: rebuilding the ordered list is what marks the callback
    // lists stale after a tree change.
    const auto& list = OrderedComponents();
    if (!callbackListsStale) return;
    callbackListsStale = false;
    frameCallbacks.clear();
    fixedStepCallbacks.clear();
    for (Component* c : list) {
        if (c->overridesOnFrame) frameCallbacks.push_back(c);
        if (c->overridesOnFixedStep) fixedStepCallbacks.push_back(c);
    }
}

const std::vector<Component*>& Engine::FrameCallbackComponents() {
    RefreshCallbackLists();
    return frameCallbacks;
}

const std::vector<Component*>& Engine::FixedStepComponents() {
    RefreshCallbackLists();
    return fixedStepCallbacks;
}

void Engine::RunFirstFrames() {
    if (!firstFramesPending) return;
    // Cleared before the walk, so a component enabled by one of these callbacks raises it again
    // for the next frame. One that is inactive now is skipped and raises it through RunEnable
    // later.
    firstFramesPending = false;
    const auto& list = OrderedComponents();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->firstFrameDone && c->IsActiveAndEnabled()) {
            c->firstFrameDone = true;
            c->OnFirstFrame();
        }
    }
}

void Engine::RunFixedSteps() {
    Time::State& t = Time::Current();
    // The remainder carries over: 0.05 s with steps of 0.02 s runs two steps and leaves 0.01 s for
    // the next frame.
    fixedAccumulator += t.deltaTime;
    // A small tolerance keeps 0.02 s of accumulated float frames from missing a step.
    while (fixedAccumulator + 1e-7 >= options.fixedDeltaTime) {
        fixedAccumulator -= options.fixedDeltaTime;
        t.inFixedStep = true;
        // Asked for again at each step, so a component found to have only the default callback is
        // already gone from the frame's next step.
        const auto& list = FixedStepComponents();
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (c->overridesOnFixedStep && c->firstFrameDone && ActiveAndEnabled(c)) {
                c->OnFixedStep();
                // The default callback clears the flag: drop the component from the list.
                if (!c->overridesOnFixedStep) callbackListsStale = true;
            }
        }
        t.inFixedStep = false;
    }
}

void Engine::RunFrameCallbacks() {
    const auto& list = FrameCallbackComponents();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // Tested at the moment of the call, since an earlier callback in this walk may have
        // disabled the component or hidden its object.
        if (c->overridesOnFrame && c->firstFrameDone && ActiveAndEnabled(c)) {
            c->OnFrame();
            if (!c->overridesOnFrame) callbackListsStale = true;
        }
    }
}

void Engine::RunSceneLoaded(int index) {
    // Needs no first-frame callback beforehand: a new scene's components hear of the load before
    // their OnFirstFrame.
    const auto& list = OrderedComponents();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->IsActiveAndEnabled()) c->OnSceneLoaded(index);
    }
}

void Engine::AddRoot(std::unique_ptr<GameObject> object) {
    roots.push_back(std::move(object));
}

// The object must be a root. Ownership passes to the caller, and dropping the result frees the
// object.
std::unique_ptr<GameObject> Engine::DetachRoot(GameObject* object) {
    auto it = std::find_if(roots.begin(), roots.end(),
                           [object](const auto& r) { return r.get() == object; });
    assert(it != roots.end());
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    MarkTreeChanged();
    return owned;
}

void Engine::KeepAcrossScenes(GameObject* object) {
    // The unload scan looks at roots only, so the flag does not save a child whose root is
    // destroyed.
    object->kept = true;
}

void Engine::QueueDestroy(GameObject* object) {
    // Held as a Ref, so an object queued twice, or already freed with its parent, reads as null
    // when its turn comes and is skipped.
    destroyQueue.emplace_back(object);
}

void Engine::ProcessDestroyQueue() {
    // Destroy callbacks may queue further objects; take them in the same pass.
    for (std::size_t i = 0; i < destroyQueue.size(); ++i) {
        if (GameObject* object = destroyQueue[i].get()) DestroyNow(object);
    }
    destroyQueue.clear();
}

void Engine::DestroyNow(GameObject* object) {
    object->destroyPending = true;
    std::vector<Component*> doomed;
    object->CollectComponents(doomed, true);
    // The whole subtree is stopped and disabled before any destroy callback runs, so OnDestroy
    // never finds a sibling or child component still waiting for its disable callback from this
    // pass.
    for (Component* c : doomed) {
        c->StopAllCoroutines();
        if (c->enableCalled) c->RunDisable();
    }
    for (Component* c : doomed) {
        if (c->created) c->OnDestroy();
    }
    // The callbacks may have moved the object; detach it from wherever it is now.
    std::unique_ptr<GameObject> owned;
    if (GameObject* parent = object->parentObject) {
        auto& siblings = parent->children;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [object](const auto& c) { return c.get() == object; });
        // Taken over before the empty slot is erased, which keeps the object alive until the tree
        // is marked as changed.
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = DetachRoot(object);
    }
    MarkTreeChanged();
    // Freed here: every Ref to the object or its components now reads as null.
    owned.reset();
}

std::size_t Engine::ObjectCount() const {
    std::size_t count = 0;
    // Counts inactive objects too, provided they are in the tree, and walks it anew on each call.
    for (const auto& root : roots) root->Walk([&](GameObject&) { ++count; });
    return count;
}

}  // namespace velmora
