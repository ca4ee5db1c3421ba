#pragma once
// The settings window's language toggle: on means English, off Russian. It installs itself as
// the localization's way to flip it when a saved Russian is applied at menu start.

#include "menu/Toggle.h"
#include "platform/core/Object.h"

namespace velmora {

class LangToggle : public Toggle {
public:
    static inline ProcessWide<Ref<LangToggle>> single;

    void OnClick() override;
    // Flips the toggle and applies (and saves) its language; nothing without a toggle.
    static void ChangeLang();

protected:
    void OnCreate() override;
};

}  // namespace velmora
