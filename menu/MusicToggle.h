#pragma once
// The settings window's music toggle: on means music on.

#include "menu/Toggle.h"
#include "platform/core/Object.h"

namespace velmora {

class MusicToggle : public Toggle {
public:
    static inline ProcessWide<Ref<MusicToggle>> single;

    void OnClick() override;
    // Flips the toggle and turns the music to its new position; nothing without a toggle.
    static void ChangeMusic();

protected:
    void OnCreate() override;
};

}  // namespace velmora
