/*
 * Builds, rearranges, activates and takes down the scene tree, in which a parent's child list or
 * the engine's root list owns each object. A change of active state runs in two passes: the flags
 * of the whole subtree are updated first, then the changed objects run their callbacks. Components
 * added to an active object are created at once, but during an engine build they wait, marked by
 * awaitingCreation. Destroy only flags an object and queues it with the engine.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Engine.h"

namespace velmora {

int Layers::NameToLayer(std::string_view name) {
    if (name == "Default") return Default;
    if (name == "UI") return UI;
    return -1;
}

unsigned Layers::Mask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto name : names) {
        int layer = NameToLayer(name);
        // Unknown names come back as -1 and are skipped, because a shift by a negative count is
        // undefined. "Default" and "UI" together give 1 | 32 = 33.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

// A new object is active itself, so its state in the tree is simply its parent's. The transform is
// the last member declared, so the others are initialised when it receives *this. Linking into the
// tree is left to Create.
GameObject::GameObject(std::string name, GameObject* parent)
    : objectName(std::move(name)),
      activeInTree(parent == nullptr || parent->activeInTree),
      parentObject(parent),
      transformPtr(std::make_unique<Transform>(*this)) {}

GameObject::~GameObject() {
    // Children first, then components: a component's destructor may still look at its children.
    children.clear();
    // The transform is destroyed after this body, so component destructors can still reach it.
    components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Engine& engine = Engine::Current();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), parent));
    GameObject* raw = object.get();
    raw->awaitingCreation = engine.Building();
    if (parent != nullptr) {
        parent->children.push_back(std::move(object));
    } else {
        engine.AddRoot(std::move(object));
    }
    engine.MarkTreeChanged();
    return raw;
}

GameObject* GameObject::Instantiate(const Prefab& prefab, GameObject* parent) {
    Engine& engine = Engine::Current();
    engine.BeginBuild();
    GameObject* root = prefab.createRoot != nullptr ? prefab.createRoot(prefab.name, parent)
                                                    : Create(prefab.name, parent);
    // Components added here see Building() as true, so AttachComponent holds back their callbacks
    // until the build has ended.
    if (prefab.build) prefab.build(*root);
    engine.EndBuild();
    return root;
}

GameObject* GameObject::Find(std::string_view name) {
    for (const auto& root : Engine::Current().Roots()) {
        GameObject* found = nullptr;
        root->Walk([&](GameObject& o) {
            // Walk cannot be stopped early, so the null test keeps the first match while the rest
            // of this root is still visited.
            if (found == nullptr && o.activeInTree && o.objectName == name) found = &o;
        });
        if (found != nullptr) return found;
    }
    return nullptr;
}

void GameObject::Destroy(GameObject* object) {
    // The flag lets an object enter the destroy queue only once, however often Destroy is called
    // on it.
    if (object == nullptr || object->destroyPending) return;
    object->destroyPending = true;
    Engine::Current().QueueDestroy(object);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    if (object->parentObject != nullptr) object->SetParent(nullptr);
    Engine::Current().KeepAcrossScenes(object);
}

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < children.size() ? children[index].get() : nullptr;
}

std::size_t GameObject::SiblingIndex() const {
    const auto& siblings =
        parentObject != nullptr ? parentObject->children : Engine::Current().Roots();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
    if (parentObject == nullptr) return;  // root order is the scene's build order
    auto& siblings = parentObject->children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase; erasing a slot that still held the pointer would
    // delete this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    // The index counts positions after the removal. For A, B, C, moving A to 1 gives B, A, C, and
    // moving it to 9 is clamped to 2 and gives B, C, A.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    Engine::Current().MarkTreeChanged();
}

GameObject* GameObject::FindChild(std::string_view path) const {
    std::string_view head = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (const auto& child : children) {
        // The first child with a matching name decides the result: if the rest of the path is not
        // found below it, later siblings of the same name are not tried.
        if (child->objectName == head) return rest.empty() ? child.get() : child->FindChild(rest);
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parentObject) return;
    for (GameObject* p = newParent; p != nullptr; p = p->parentObject) {
        assert(p != this && "an object cannot become its own descendant");
        // With NDEBUG the assert is gone, and this return leaves the tree as it was. Going on
        // would make the object own its own ancestor and cut both off from the roots.
        if (p == this) return;
    }
    Engine& engine = Engine::Current();
    std::unique_ptr<GameObject> self;
    if (parentObject != nullptr) {
        auto& siblings = parentObject->children;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& c) { return c.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = engine.DetachRoot(this);
    }
    parentObject = newParent;
    if (newParent != nullptr) {
        newParent->children.push_back(std::move(self));
    } else {
        engine.AddRoot(std::move(self));
    }
    engine.MarkTreeChanged();
    // Moving under an inactive parent hides the object, and the reverse shows it.
    RefreshActiveInTree();
}

void GameObject::SetActive(bool active) {
    if (isActive == active) return;
    isActive = active;
    // Under an inactive parent the computed state stays false, so only the object's own flag
    // changes and no callback runs.
    RefreshActiveInTree();
}

void GameObject::RefreshActiveInTree() {
    std::vector<GameObject*> changed;
    UpdateActiveInTree(parentObject == nullptr || parentObject->activeInTree, changed);
    // Parents come before their children here. A callback may change the active state again, so
    // RunActivationCallbacks reads the current flag, not the one at the time of listing.
    for (GameObject* object : changed) {
        // Objects still being built get their callbacks when the build ends.
        if (!object->awaitingCreation) object->RunActivationCallbacks();
    }
}

void GameObject::UpdateActiveInTree(bool parentActive, std::vector<GameObject*>& changed) {
    bool now = isActive && parentActive;
    if (now == activeInTree) return;  // nothing below can change either
    activeInTree = now;
    changed.push_back(this);
    // A child that is switched off itself computes false before and after, so it returns early and
    // its subtree is neither changed nor listed.
    for (const auto& child : children) child->UpdateActiveInTree(now, changed);
}

void GameObject::RunActivationCallbacks() {
    // Index loops: a callback may add components to this object.
    if (activeInTree) {
        // The active flag is tested again on each round because a callback may deactivate this
        // object; the remaining components then get no create or enable calls.
        for (std::size_t i = 0; i < components.size() && activeInTree; ++i) {
            Component* c = components[i].get();
            // Creation happens on the first activation even for a disabled component; only the
            // enable call depends on isEnabled.
            if (!c->created) c->RunCreate();
            if (c->isEnabled && !c->enableCalled && activeInTree) c->RunEnable();
        }
    } else {
        for (std::size_t i = 0; i < components.size() && !activeInTree; ++i) {
            Component* c = components[i].get();
            // Coroutines stop on disabled components too, while RunDisable is kept for those whose
            // enable call was made.
            c->StopAllCoroutines();
            if (c->enableCalled) c->RunDisable();
        }
    }
}

void GameObject::Walk(const std::function<void(GameObject&)>& visit) {
    visit(*this);
    // The size is read again on each round, so children that visit appends here are walked as
    // well.
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->Walk(visit);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    components.push_back(std::move(component));
    Engine& engine = Engine::Current();
    engine.MarkTreeChanged();
    if (engine.Building()) {
        // This also marks an object that existed before the build, so an activation change during
        // the build does not run its callbacks early.
        awaitingCreation = true;
    } else if (activeInTree && !awaitingCreation) {
        // In an inactive object the component stays uncreated until RunActivationCallbacks reaches
        // it.
        raw->RunCreate();
        // All three conditions are read after RunCreate, which may have disabled the component,
        // deactivated the object or already led to the enable call.
        if (raw->isEnabled && activeInTree && !raw->enableCalled) raw->RunEnable();
    }
    return raw;
}

void GameObject::CollectComponents(std::vector<Component*>& out, bool includeInactive) const {
    // An inactive object cuts off its whole subtree, and yields nothing when it is the starting
    // object.
    if (!includeInactive && !activeInTree) return;
    for (const auto& c : components) out.push_back(c.get());
    for (const auto& child : children) child->CollectComponents(out, includeInactive);
}

}  // namespace velmora
