/*
 * Destroys the object carrying it, unconditionally, from its creation callback.
 */
#include "shell/Checker.h"

#include "platform/core/GameObject.h"

namespace velmora {

void Checker::OnCreate() {
    GameObject::Destroy(gameObject());
}

}  // namespace velmora
