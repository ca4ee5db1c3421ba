#pragma once
// A component adds behaviour to a GameObject. The engine calls its callbacks in the order that
// Engine.h documents; a component never calls them on itself.

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return owner; }
    Transform& transform() const;

    // A disabled component receives no frame callbacks; its running tasks go on (only hiding
    // or destroying its object stops them).
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    // Enabled, created, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts a frame task on this component and runs its first step at once. Starting a task on
    // a component whose object is inactive logs an error and returns an invalid handle, which
    // waits as if the task had ended.
    TaskHandle StartCoroutine(Task task);
    void StopAllCoroutines();

protected:
    // Once, when the component exists and its object is first active in the hierarchy.
    virtual void OnCreate() {}
    // Before the first every-frame call; in the frame after the component was created.
    virtual void OnFirstFrame() {}
    // The default versions of the two per-frame callbacks note that the class did not override
    // them, and the frame loop skips them from then on: most components do their frame work in
    // tasks, and the empty calls were most of the loop's cost. An override never calls these.
    virtual void OnFrame() { overridesOnFrame = false; }
    // Every 0.02 s of scaled time (0, 1 or more times a frame; never while time scale is 0).
    virtual void OnFixedStep() { overridesOnFixedStep = false; }
    virtual void OnSceneLoaded(int sceneIndex) { (void)sceneIndex; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Only for components whose OnCreate ran.
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class TaskScheduler;

    void AdoptTask(const std::shared_ptr<TaskState>& state);
    void RunCreate();
    void RunEnable();
    void RunDisable();

    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool created = false;
    bool enableCalled = false;
    bool firstFrameDone = false;
    bool overridesOnFrame = true;
    bool overridesOnFixedStep = true;
    std::vector<std::shared_ptr<TaskState>> tasks;
};

}  // namespace velmora
