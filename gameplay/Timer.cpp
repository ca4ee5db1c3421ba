/*
 * Runs a countdown as a coroutine, reports its end as a defeat and then blinks the frame. The flag
 * isOpen links the parts: ShowTimer clears it, StopTimer sets it, and DoTimer looks at it every
 * frame to tell a stop from a timeout.
 */
#include "gameplay/Timer.h"

#include "gameplay/UIGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace velmora {

void Timer::OnCreate() {
    RegisterSingle(single, this);
}

void Timer::ShowTimer(float time) {
    Timer* self = single.get();
    if (self == nullptr) {
        Log::Error("Timer not present in scene");
        return;
    }
    self->isOpen = false;
    if (self->imageToUpdate) {
        self->imageToUpdate->color = Color::White();
        self->imageToUpdate->gameObject()->SetActive(true);
    }
    if (self->img) self->img->color = Color::White();
    self->StartCoroutine(self->DoTimer(time));
}

void Timer::StopTimer() {
    Timer* self = single.get();
    if (self == nullptr) return;
    if (self->imageToUpdate) self->imageToUpdate->gameObject()->SetActive(false);
    self->isOpen = true;
    const Color clear = Color::White().WithAlpha(0);
    if (self->imageToUpdate) self->imageToUpdate->color = clear;
    if (self->img) self->img->color = clear;
}

Task Timer::DoTimer(float time) {
    float timer = time;
    while (timer > 0 && !isOpen) {
        // With 2.5 of 10 seconds left the ring is a quarter full. A time of 0 or less skips the
        // loop, so there is no division by zero.
        if (imageToUpdate) imageToUpdate->fillAmount = timer / time;
        timer -= Time::DeltaTime();
        co_await NextFrame();
    }
    // Must be tested before GameResult, which itself stops the timer and so sets isOpen.
    if (isOpen) co_return;
    UIGameManager::GameResult(GameResultType::DefeatTimer);
    // Started after GameResult, whose StopTimer call makes the images transparent; the blink then
    // begins by fading in.
    StartCoroutine(BlinkTimer());
}

Task Timer::BlinkTimer() {
    // Without the frame there is nothing to blink, and the loop below would never wait.
    if (!img) {
        Log::Error("Timer frame not set");
        co_return;
    }
    const auto step = [this](float target) {
        img->color = img->color.WithAlpha(MoveTowards(img->color.a, target, blinkStep));
        if (imageToUpdate) {
            imageToUpdate->color = imageToUpdate->color.WithAlpha(
                MoveTowards(imageToUpdate->color.a, target, blinkStep));
        }
    };
    while (img) {
        // The frame is tested again after each wait, since it may be gone by the next frame.
        while (img && img->color.a > 0) {
            step(0);
            co_await NextFrame();
        }
        while (img && img->color.a < 1) {
            step(1);
            co_await NextFrame();
        }
    }
}

}  // namespace velmora
