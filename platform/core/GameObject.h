#pragma once
// Scene objects: a name, a layer, an active flag, a parent with ordered children, owned
// components and a transform. Objects are owned by the engine's tree; code holds raw pointers
// during a frame (nothing is freed before the frame's end) and Ref<GameObject> across frames.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace velmora {

class Engine;

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int UI = 5;
// The layer number of a name ("Default", "UI"); -1 for an unknown name.
int NameToLayer(std::string_view name);
// A mask with the bits of the named layers.
unsigned Mask(std::initializer_list<std::string_view> names);
}  // namespace Layers

// A template: builds the content of a new object. Instantiate runs it and only then gives the
// new components their creation callbacks, inside the creating call.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    // Makes the root (for example GameObject::CreateWith<RectTransform> for a UI template);
    // null makes it with a plain transform.
    GameObject* (*createRoot)(std::string name, GameObject* parent) = nullptr;
};

class GameObject : public Object {
public:
    // Creates an object at the end of parent's children (a scene root when parent is null).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // The same, with a transform of a derived type (RectTransform for UI objects).
    template <class TransformType>
    static GameObject* CreateWith(std::string name, GameObject* parent = nullptr);
    static GameObject* Instantiate(const Prefab& prefab, GameObject* parent);
    // The first active object of that name anywhere, in tree order.
    static GameObject* Find(std::string_view name);
    // Deferred to the end of the frame; the object stays usable until then.
    static void Destroy(GameObject* object);
    // Marks a scene root (an object with a parent is made a root first) to survive scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void SetName(std::string name) { objectName = std::move(name); }
    int layer = Layers::Default;

    bool activeSelf() const { return isActive; }
    bool activeInHierarchy() const { return activeInTree; }
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyPending; }
    bool KeptAcrossScenes() const { return kept; }

    GameObject* parent() const { return parentObject; }
    // Moves under newParent (a root when null) at the end of its children, keeping the local
    // position, scale and rotation.
    void SetParent(GameObject* newParent);
    std::size_t ChildCount() const { return children.size(); }
    GameObject* GetChild(std::size_t index) const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    // A direct child by name; "a/b" walks down. Inactive children are found too.
    GameObject* FindChild(std::string_view path) const;

    Transform& transform() const { return *transformPtr; }
    template <class T>
    T* GetTransform() const {
        return dynamic_cast<T*>(transformPtr.get());
    }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Calls visit on this object and every descendant, parents before children.
    void Walk(const std::function<void(GameObject&)>& visit);

private:
    friend class Engine;
    GameObject(std::string name, GameObject* parent);
    Component* AttachComponent(std::unique_ptr<Component> component);
    void RefreshActiveInTree();
    void UpdateActiveInTree(bool parentActive, std::vector<GameObject*>& changed);
    void RunActivationCallbacks();
    void CollectComponents(std::vector<Component*>& out, bool includeInactive) const;

    std::string objectName;
    bool isActive = true;
    bool activeInTree = true;
    bool destroyPending = false;
    bool kept = false;
    bool awaitingCreation = false;  // built inside a scene or template build that has not ended
    GameObject* parentObject = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    std::unique_ptr<Transform> transformPtr;
};

template <class TransformType>
GameObject* GameObject::CreateWith(std::string name, GameObject* parent) {
    static_assert(std::is_base_of_v<Transform, TransformType>);
    GameObject* object = Create(std::move(name), parent);
    object->transformPtr = std::make_unique<TransformType>(*object);
    return object;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components) {
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    CollectComponents(all, includeInactive);
    for (Component* c : all) {
        if (auto* typed = dynamic_cast<T*>(c)) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    CollectComponents(all, includeInactive);
    std::vector<T*> result;
    for (Component* c : all) {
        if (auto* typed = dynamic_cast<T*>(c)) result.push_back(typed);
    }
    return result;
}

}  // namespace velmora
