/*
 * Plays the opening and closing of the menu windows as frame tasks. Action checks the request,
 * flips the window's flag and starts AnimateMenuWindow, which chains ScaleWindow and
 * MoveWindowToCoord along the path that PathOf reads from the menu controller. isAnimatingWindow
 * is held from the start of a run to its end and keeps a second run from Action out. Setup has to
 * come first, since Action does nothing until then.
 */
#include "menu/ActionWindowsManager.h"

#include "menu/UIMenuManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "presentation/MultipleCoroutine.h"

namespace velmora {

namespace {

struct WindowPath {
    Ref<GameObject> window;
    Vector2 openPlace;
    Vector2 closedPlace;
    Vector3 firstScale;
};

// Any number but 0 and 1 yields the info window, so the range has to be checked beforehand, as
// Action does.
WindowPath PathOf(const UIMenuManager& menu, int number) {
    switch (number) {
        case 0:
            return {menu.settingsWindow, menu.settingsOpenCoord, menu.settingsCloseCoord,
                    menu.settingsFirstScale};
        case 1:
            return {menu.statisticWindow, menu.statisticOpenCoord, menu.statisticCloseCoord,
                    menu.statisticFirstScale};
        default:
            return {menu.infoWindow, menu.infoOpenCoord, menu.infoCloseCoord, menu.infoFirstScale};
    }
}

}  // namespace

void ActionWindowsManager::Setup(UIMenuManager* f) {
    isSetuped = true;
    friendManager = f;
}

void ActionWindowsManager::Action(int windowNumber) {
    if (isAnimatingWindow || !isSetuped) return;
    if (windowNumber < 0 || windowNumber >= windowCount) {
        Log::Error("Menu window number is out of range");
        return;
    }
    // The flag flips before the run starts and is passed on as its direction: the first accepted
    // call for a window sends true, the next false.
    windowsShown[windowNumber] = !windowsShown[windowNumber];
    StartCoroutine(AnimateMenuWindow(windowNumber, windowsShown[windowNumber]));
}

void ActionWindowsManager::SetMenuControlsActive(bool active) {
    UIMenuManager* menu = friendManager.get();
    if (menu == nullptr) return;
    for (const Ref<GameObject>& control :
         {menu->featherObject, menu->startGame, menu->studioObject, menu->menuButtons}) {
        if (GameObject* object = control.get()) object->SetActive(active);
    }
}

Task ActionWindowsManager::AnimateMenuWindow(int number, bool willShowing) {
    isAnimatingWindow = true;
    UIMenuManager* menu = friendManager.get();
    if (menu == nullptr) {
        Log::Error("Menu windows have no menu controller");
        isAnimatingWindow = false;
        co_return;
    }
    const WindowPath path = PathOf(*menu, number);
    const bool isInfo = number != 0 && number != 1;
    if (willShowing) {
        {
            // Growing and flying run side by side; the pause below starts only when the slower of
            // the two has ended.
            MultipleCoroutine group(this);
            group.StartSubtask(ScaleWindow(path.window, path.firstScale));
            group.StartSubtask(MoveWindowToCoord(path.window, path.openPlace));
            co_await group.WaitForAll();
        }
        co_await WaitSeconds(0.1f);
        co_await ScaleWindow(path.window, Vector3::One());
        if (isInfo) SetMenuControlsActive(false);
    } else {
        // The controls return before the window starts to shrink, so they are already in place as
        // it uncovers them.
        if (isInfo) SetMenuControlsActive(true);
        co_await ScaleWindow(path.window, path.firstScale);
        co_await WaitSeconds(0.1f);
        MultipleCoroutine group(this);
        group.StartSubtask(MoveWindowToCoord(path.window, path.closedPlace));
        group.StartSubtask(ScaleWindow(path.window, Vector3()));
        co_await group.WaitForAll();
    }
    isAnimatingWindow = false;
}

Task ActionWindowsManager::ScaleWindow(Ref<GameObject> window, Vector3 scale) {
    // 2000 * 0.0028 gives 5.6 scale units per second.
    const float scaleSpeed = movingSpeed * movingRatio;
    // The window is looked up again on each pass, so one destroyed midway ends the loop and the
    // waiting animation can still go on to clear isAnimatingWindow.
    while (GameObject* object = window.get()) {
        Transform& t = object->transform();
        if (t.localScale == scale) break;
        t.localScale = MoveTowards(t.localScale, scale, scaleSpeed * Time::DeltaTime());
        co_await NextFrame();
    }
}

Task ActionWindowsManager::MoveWindowToCoord(Ref<GameObject> window, Vector2 coord) {
    while (RectTransform* rect = UIMenuManager::Rect(window)) {
        if (rect->anchoredPosition() == coord) break;
        rect->SetAnchoredPosition(
            MoveTowards(rect->anchoredPosition(), coord, movingSpeed * Time::DeltaTime()));
        co_await NextFrame();
    }
}

}  // namespace velmora
