/*
 * Builds the persistent object, registers one instance in single and keeps that instance's object
 * across scene loads; DestroyData ends this by destroying the object and emptying single.
 */
#include "shell/DontDestroy.h"

#include "content/localization/LocalizationManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "shell/DebugLogger.h"

namespace velmora {

GameObject* DontDestroy::Create() {
    GameObject* object = GameObject::Create(objectName);
    object->AddComponent<DontDestroy>();
    object->AddComponent<LocalizationManager>();
    // Outside developer mode this adds nothing and returns null, so the result is not used.
    DeveloperTools::AddTo(object);
    return object;
}

void DontDestroy::OnCreate() {
    RegisterSingle(single, this);
}

void DontDestroy::OnFirstFrame() {
    // A second instance has already asked for its own removal on creation.
    if (single.get() == this) GameObject::DontDestroyOnLoad(gameObject());
}

void DontDestroy::DestroyData() {
    if (DontDestroy* self = single.get()) GameObject::Destroy(self->gameObject());
    single.reset();
}

}  // namespace velmora
