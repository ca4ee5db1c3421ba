/*
 * Walks down from root one index at a time and stops with null at the first step that has no
 * object.
 */
#include "platform/core/ChildPath.h"

namespace velmora {

GameObject* ChildAt(GameObject* root, std::initializer_list<std::size_t> path) {
    GameObject* at = root;
    for (std::size_t index : path) {
        if (at == nullptr || index >= at->ChildCount()) return nullptr;
        at = at->GetChild(index);
    }
    return at;
}

}  // namespace velmora
