/*
 * Compares the content's x directly with the cards' rest places in coord; the nearest one has the
 * focus. SetElements records those places and sets isSetuped, without which OnFrame and
 * OnFixedStep do nothing. The drag events set isScrolling, which holds back only the final snap.
 * The cards shift while coord stays fixed, so it remains the measure for focus, clamp and snap.
 */
#include "menu/SnapScrolling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace velmora {

namespace {
// Fast enough that the player is still throwing the row: the snap waits.
constexpr float snapVelocity = 100;
// The last card slides less so that it does not leave the viewport's right edge.
constexpr float lastCardFactor = 0.7f;
// The first card rests further aside, clear of the viewport's left edge.
constexpr float firstCardExtra = 50;
}  // namespace

void SnapScrolling::OnCreate() {
    scrollRect = RectTransform::Of(gameObject());
}

void SnapScrolling::OnFirstFrame() {
    FindScrollView();
}

void SnapScrolling::FindScrollView() {
    if (scrollView) return;
    GameObject* parent = gameObject()->parent();
    GameObject* grandparent = parent != nullptr ? parent->parent() : nullptr;
    if (grandparent != nullptr)
        scrollView = Ref<ScrollRect>(grandparent->GetComponent<ScrollRect>());
    // The listeners hold a Ref, so an event after this component is gone does nothing; the flag
    // keeps a later lookup from adding a second pair.
    if (scrollView && !dragEventsBound) {
        Ref<SnapScrolling> self(this);
        scrollView->onBeginDrag.AddListener([self] {
            if (self) self->Scrolling(true);
        });
        scrollView->onEndDrag.AddListener([self] {
            if (self) self->Scrolling(false);
        });
        dragEventsBound = true;
    }
}

ScrollRect* SnapScrolling::ScrollView() const {
    return scrollView.get();
}

RectTransform* SnapScrolling::Element(std::size_t index) const {
    return index < rectElements.size() ? RectTransform::Of(rectElements[index].get()) : nullptr;
}

void SnapScrolling::SetElements(const std::vector<RectTransform*>& rElements, Vector2 startPos) {
    // The album may hand the cards over in the same frame the carousel was made.
    FindScrollView();
    rectElements.clear();
    coord.clear();
    // A null entry still takes a slot, so that rectElements and coord keep the same indices.
    for (RectTransform* rect : rElements) {
        rectElements.emplace_back(rect != nullptr ? &rect->gameObject() : nullptr);
        coord.push_back(rect != nullptr ? rect->anchoredPosition() : Vector2());
    }
    if (scrollRect != nullptr) {
        scrollRect->SetAnchoredPosition({startPos.x, scrollRect->anchoredPosition().y});
    }
    oldIndex = -1;
    isSetuped = true;
}

// The lists stay filled until the next SetElements, so CardCount and RestPlace still answer for
// the old cards; clearing isSetuped is what stops the work.
void SnapScrolling::ResetElements() {
    isScrolling = false;
    isSetuped = false;
}

void SnapScrolling::Scrolling(bool state) {
    isScrolling = state;
    // The clamp and the snap both switch inertia off, so each new drag has to switch it on again
    // for the row to glide after release.
    if (state && scrollView) scrollView->inertia = true;
}

// Needs a filled coord and a scrollRect, which OnFrame checks. The row may run either way, so the
// ends are sorted first: places 0 and -600 allow -600 to 0, and a content at 40 goes back to 0.
void SnapScrolling::ClampToBorders() {
    const float first = coord.front().x;
    const float last = coord.back().x;
    const float low = std::min(first, last);
    const float high = std::max(first, last);
    const Vector2 position = scrollRect->anchoredPosition();
    if (position.x > high || position.x < low) {
        scrollRect->SetAnchoredPosition({std::clamp(position.x, low, high), position.y});
        if (scrollView) scrollView->inertia = false;
    }
}

void SnapScrolling::OnFrame() {
    if (!isSetuped || coord.empty() || scrollRect == nullptr) return;
    ClampToBorders();
}

void SnapScrolling::OnFixedStep() {
    if (!isSetuped || coord.empty() || scrollRect == nullptr) return;
    const float step = Time::FixedDeltaTime();
    const float p = scrollRect->anchoredPosition().x;

    int focused = 0;
    float nearest = std::numeric_limits<float>::infinity();
    const std::size_t count = coord.size();
    for (std::size_t i = 0; i < count; ++i) {
        const float d = std::fabs(p - coord[i].x);
        if (d < nearest) {
            nearest = d;
            focused = static_cast<int>(i);
        }
        RectTransform* card = Element(i);
        if (card == nullptr) continue;
        float r = rollingScale;
        const float halfWidth = card->rect().width * 0.5f;
        // A card without width slides fully only when the scroll position is on it.
        float q = halfWidth > 0 ? d / halfWidth * r : (d > 0 ? r : 0);
        if (i + 1 == count) {
            r *= lastCardFactor;
            q *= lastCardFactor;
        }
        // With rollingScale 100 and a card 400 wide, a distance of 50 gives q = 50 / 200 * 100 =
        // 25 and a shift of 75; from 200 on the shift is 0. For the last card r is 70 and q 17.5,
        // so it shifts 52.5. The clamp needs a rollingScale that is not negative.
        const float shift = std::clamp(r - q, 0.0f, r);
        const float extra = i == 0 ? firstCardExtra : 0;
        card->gameObject().SetActive(true);
        // The target starts from coord, not from the card's present place, or the shift would add
        // up step by step.
        const float x = Mathf::SmoothStep(card->anchoredPosition().x, coord[i].x - shift - extra,
                                          scaleSpeed * step);
        card->SetAnchoredPosition({x, coord[i].y});
    }

    // The focus is final only once the loop above has seen every card, so the far ones are
    // switched off in a second pass.
    for (std::size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        if (index >= focused - 1 && index <= focused + 1) continue;
        if (RectTransform* card = Element(i)) card->gameObject().SetActive(false);
    }

    if (focused != oldIndex && alboumSound) alboumSound();
    oldIndex = focused;

    const float v = scrollView ? scrollView->velocity.x : 0;
    if (std::fabs(v) <= snapVelocity && !isScrolling) {
        // Inertia left on would keep moving the content against the snap.
        if (std::fabs(v) < snapVelocity && scrollView) scrollView->inertia = false;
        const float x =
            Mathf::SmoothStep(p, coord[static_cast<std::size_t>(focused)].x, scrollSpeed * step);
        scrollRect->SetAnchoredPosition({x, scrollRect->anchoredPosition().y});
    }
}

}  // namespace velmora
