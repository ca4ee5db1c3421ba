#pragma once
// The persistent object: it survives the load of the game scene and is discarded on the way
// back to the menu (the menu builds a new one). Components that must live from the menu into
// the game scene sit on it; the localization component among them, and the developer tools
// when developer mode is on.
//
// Main thread only.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class GameObject;

class DontDestroy : public Component {
public:
    static constexpr const char* objectName = "DontDestroy";

    static inline ProcessWide<Ref<DontDestroy>> single;

    // Builds the persistent object as a scene root: DontDestroy, the localization component
    // and, in developer mode, the developer tools. Returns the object; scene builders bind the
    // localization's labels through LocalizationManager::single.
    static GameObject* Create();

    // Destroys the object of single (at the end of the frame, before a scene load it precedes).
    static void DestroyData();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
};

}  // namespace velmora
