/*
 * Lays out a strip of number labels, throws it and reads off the number it comes to rest on. A
 * fill builds the elements side by side; a throw then sets a speed and raises isSetuped, the flag
 * that enables both per-frame work and fixed steps. The fixed step slows the strip and eases it
 * onto the nearest element, while the frame step keeps it within bounds. Settling lowers the flag
 * and stores the label's text, so callers wait for the flag to drop before reading the number.
 */
#include "gameplay/GameRoulette.h"

#include <cmath>
#include <limits>

#include "gameplay/GameAudioManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace velmora {

void GameRoulette::OnCreate() {
    handler = &transform();
    contentRect = RectTransform::Of(gameObject());
    GameObject* viewport = gameObject()->parent();
    GameObject* holder = viewport != nullptr ? viewport->parent() : nullptr;
    scrollView = holder != nullptr ? holder->GetComponent<ScrollRect>() : nullptr;
    if (contentRect == nullptr || scrollView == nullptr) {
        Log::Error("Roulette must be the content of a scroll view");
    }
}

// Call RemoveElements before a refill: SetElements replaces only the pointers and does not destroy
// the earlier objects. With min 3 and max 5 the strip holds 45 elements, 3 4 5 repeated; with min
// above max it holds none.
void GameRoulette::CreateNums(int min, int max) {
    if (contentRect == nullptr) return;
    std::vector<int> numbers;
    for (int repetition = 0; repetition < rangeRepetitions; ++repetition) {
        for (int value = min; value <= max; ++value) numbers.push_back(value);
    }
    std::vector<RectTransform*> created;
    created.reserve(numbers.size());
    for (int value : numbers) {
        // The template builds into an object that already has its UI rectangle, so its
        // anchored position and size are the template's own.
        GameObject* element =
            GameObject::CreateWith<RectTransform>(numberPref.name, &handler->gameObject());
        if (numberPref.build) numberPref.build(*element);
        RectTransform* rect = RectTransform::Of(element);
        // The first element keeps the template's position and each later one sits its own width
        // further right: from 0 with width 100 the positions run 0, 100, 200.
        if (!created.empty()) {
            const RectTransform* previous = created.back();
            rect->SetAnchoredPosition(
                {previous->anchoredPosition().x + rect->rect().width, rect->anchoredPosition().y});
        }
        if (Text* label = element->GetComponentInChildren<Text>(true)) {
            label->text = std::to_string(value);
        }
        created.push_back(rect);
    }
    SetElements(std::move(created));
}

void GameRoulette::SetElements(std::vector<RectTransform*> rElements) {
    rectElements = std::move(rElements);
    if (contentRect != nullptr) contentRect->SetAnchoredPosition({0, 0});
    coord.clear();
    for (const RectTransform* rect : rectElements) coord.push_back(rect->anchoredPosition());
}

void GameRoulette::Roll() {
    GameAudioManager::RouletteSound();
    // An empty strip could never settle, and the move would wait for it forever.
    if (rectElements.empty()) {
        Log::Error("Roulette has no numbers to roll");
        return;
    }
    // currNumber is not reset here, so until the new throw settles GetCurrNumber still returns the
    // previous result.
    isSetuped = true;
    velocitySpeed = Random::Range(throwSpeedMin, throwSpeedMax);
    speedDegradation = throwDeceleration;
}

int GameRoulette::GetCurrNumber() const {
    if (currNumber.empty()) {
        Log::Error("Roulette has not settled on a number");
        return 0;
    }
    return std::stoi(currNumber);
}

void GameRoulette::RemoveElements() {
    for (RectTransform* rect : rectElements) GameObject::Destroy(&rect->gameObject());
    rectElements.clear();
}

void GameRoulette::OnFrame() {
    if (isSetuped) ClampContent();
}

void GameRoulette::ClampContent() {
    if (rectElements.empty() || contentRect == nullptr || scrollView == nullptr) return;
    // The content moves opposite to the elements: an element at x = 300 is reached when the
    // content stands at -300, so the last element gives the lower bound.
    const float low = -rectElements.back()->anchoredPosition().x;
    const float high = rectElements.front()->anchoredPosition().x;
    const Vector2 position = contentRect->anchoredPosition();
    if (position.x < low || position.x > high) {
        contentRect->SetAnchoredPosition({Mathf::Clamp(position.x, low, high), position.y});
        scrollView->inertia = false;
    }
}

std::size_t GameRoulette::NearestElement() const {
    const float contentX = contentRect->anchoredPosition().x;
    std::size_t nearest = 0;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < rectElements.size(); ++i) {
        // The sum is zero when the content stands exactly on the element, because their positions
        // then have opposite signs.
        const float distance = std::fabs(contentX + rectElements[i]->anchoredPosition().x);
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

void GameRoulette::OnFixedStep() {
    if (!isSetuped || rectElements.empty() || contentRect == nullptr || scrollView == nullptr) {
        return;
    }
    const std::size_t nearest = NearestElement();
    const float step = Time::FixedDeltaTime();
    // A throw at -2500 gains 1000 per second and so takes about 2.5 s to reach zero. From then on
    // this block no longer overwrites the scroll view's velocity.
    if (velocitySpeed < 0) {
        velocitySpeed += speedDegradation * step;
        scrollView->velocity = {velocitySpeed, 0};
    }
    if (std::fabs(scrollView->velocity.x) > velocityStopping) {
        scrollView->inertia = true;
        return;
    }
    scrollView->inertia = false;
    const float elementX = rectElements[nearest]->anchoredPosition().x;
    const Vector2 position = contentRect->anchoredPosition();
    const float t = Mathf::Clamp01(scrollSpeed * step);
    // Smoothstep of t: with a 0.02 s step t is 0.16 and eased about 0.069, so each step closes
    // roughly 7% of the remaining gap.
    const float eased = 3 * t * t - 2 * t * t * t;
    const float x = position.x + (-elementX - position.x) * eased;
    contentRect->SetAnchoredPosition({x, position.y});
    // The approach shrinks the gap by a fraction and would not land exactly, hence the tolerance:
    // content at -299.5 against an element at 300 differs by 0.5 and settles.
    if (std::fabs(std::fabs(x) - std::fabs(elementX)) < settleDistance) {
        isSetuped = false;
        if (const Text* label =
                rectElements[nearest]->gameObject().GetComponentInChildren<Text>(true)) {
            currNumber = label->text;
        }
    }
}

}  // namespace velmora
