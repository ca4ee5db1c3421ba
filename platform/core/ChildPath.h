#pragma once
// Reaching into a built tree by position: the objects that a builder lays out in a fixed child
// order (an episode card, the indicator panel, an album card) are found again by the indexes
// of that order, {1, 0, 2} meaning child 1, then its child 0, then its child 2. A path that
// leaves the tree gives null, so a tree built differently is a missing part, never a crash.

#include <cstddef>
#include <initializer_list>

#include "platform/core/GameObject.h"

namespace velmora {

// The object at path below root (root itself for an empty path); null where root is null or
// an index is past its object's children.
GameObject* ChildAt(GameObject* root, std::initializer_list<std::size_t> path);

// The T on the object at path; null where there is no such object or it has no T.
template <class T>
T* ComponentAt(GameObject* root, std::initializer_list<std::size_t> path) {
    GameObject* object = ChildAt(root, path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace velmora
