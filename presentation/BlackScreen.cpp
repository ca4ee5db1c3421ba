/*
 * Fades one of two full overlays in or out, a step per frame, as a coroutine on the single
 * registered instance. Both public actions share Fade and differ in overlay, speed and logging.
 */
#include "presentation/BlackScreen.h"

#include "gameplay/UIGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace velmora {

void BlackScreen::OnCreate() {
    if (RegisterSingle(single, this)) isSetuped = true;
}

Task BlackScreen::ActionBlackScreen(bool state) {
    return Fade(Overlay::Black, state);
}

Task BlackScreen::ActionTransitionScreen(bool state) {
    return Fade(Overlay::Transition, state);
}

Task BlackScreen::Fade(Overlay which, bool state) {
    const bool black = which == Overlay::Black;
    if (!single || !single->isSetuped) {
        Log::Error(black ? "BlackScreen not present in scene" : "Transition not present in scene");
        co_return;
    }
    if (!black) Log::Info("Action is started");
    // Held as a Ref: a fade run by a kept object may outlive the scene that owns the overlay.
    Ref<Image> overlay = black ? single->blackOverlap : single->transitionOverlap;
    if (!overlay) {
        Log::Error(black ? "BlackScreen not present in scene" : "Transition not present in scene");
        co_return;
    }
    if (state) overlay->gameObject()->SetActive(true);
    const float target = state ? 1.0f : 0.0f;
    // Tested again after each wait; if the overlay goes away, the fade ends and isShowed keeps its
    // old value.
    while (overlay) {
        Color color = overlay->color;
        // The exact comparison relies on MoveTowards stopping on the target rather than passing
        // it.
        if (color.a == target) {
            if (!state) overlay->gameObject()->SetActive(false);
            isShowed = state;
            co_return;
        }
        // The black fade steps per frame, so a full one takes 34 steps at any frame rate; the
        // transition covers 5 per second, about 0.2 seconds.
        const float step = black ? 0.03f : 5.0f * Time::DeltaTime();
        overlay->color = color.WithAlpha(MoveTowards(color.a, target, step));
        co_await NextFrame();
    }
}

}  // namespace velmora
