#pragma once
// The main menu's three windows (0 settings, 1 statistic, 2 info). Each flies in from its
// closed place while it grows to an intermediate scale, pauses 0.1 s, then pops to full size;
// closing plays the same path backwards. The same button opens and closes its window.
//
// The windows, their places and intermediate scales are fields of the menu controller (scene
// data). Only one window animates at a time: a request while one animates is dropped and its
// window's flag is left as it was. While the info window is open the main menu's start
// control, studio mark, buttons and feather are hidden.
//
// Main thread only.

#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class UIMenuManager;

class ActionWindowsManager : public Component {
public:
    static constexpr int windowCount = 3;

    // The menu controller (`friend` in the menu's vocabulary, a reserved word here).
    Ref<UIMenuManager> friendManager;
    // Per window: true once an opening has started, false once a closing has started.
    const std::array<bool, windowCount>& isWindowsShown() const { return windowsShown; }
    bool isAnimatingWindow = false;
    bool isSetuped = false;
    // Anchored-position units per second, and scale units per position unit.
    const float movingSpeed = 2000;
    const float movingRatio = 0.0028f;

    void Setup(UIMenuManager* f);
    // Toggles window 0, 1 or 2; ignored before Setup and while any window animates.
    void Action(int windowNumber);

    Task AnimateMenuWindow(int number, bool willShowing);
    Task ScaleWindow(Ref<GameObject> window, Vector3 scale);
    Task MoveWindowToCoord(Ref<GameObject> window, Vector2 coord);

private:
    // The main menu's controls that the open info window covers.
    void SetMenuControlsActive(bool active);

    std::array<bool, windowCount> windowsShown{};
};

}  // namespace velmora
