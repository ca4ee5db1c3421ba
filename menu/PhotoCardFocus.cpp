/*
 * Measures each frame how far the card lies from the middle of its window and switches the card's
 * inner graphics on or off to match. Both are measured in world space, since they have different
 * parents.
 */
#include "menu/PhotoCardFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace velmora {
namespace {

// The middle and the width of a rectangle in world space.
struct Span {
    float middle = 0;
    float width = 0;
};

// Takes the lowest and highest x of all corners, so the order of the corners does not matter, nor
// does a turned or mirrored rectangle.
Span WorldSpan(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    float low = corners[0].x, high = corners[0].x;
    for (const Vector3& corner : corners) {
        low = std::min(low, corner.x);
        high = std::max(high, corner.x);
    }
    return {(low + high) * 0.5f, high - low};
}

}  // namespace

bool PhotoCardFocus::IsCentred() const {
    GameObject* content = gameObject()->parent();
    GameObject* window = content != nullptr ? content->parent() : nullptr;
    const RectTransform* card = RectTransform::Of(gameObject());
    const RectTransform* view = window != nullptr ? RectTransform::Of(window) : nullptr;
    if (card == nullptr || view == nullptr) return true;
    const Span own = WorldSpan(*card);
    const Span middle = WorldSpan(*view);
    // The limit grows with the card: at 0.2, a card 300 wide counts as centred up to 60 to either
    // side.
    return std::fabs(own.middle - middle.middle) <= own.width * centredWithin;
}

void PhotoCardFocus::OnFrame() {
    const bool show = IsCentred();
    GameObject* frame = gameObject()->ChildCount() > 0 ? gameObject()->GetChild(0) : nullptr;
    for (Graphic* graphic : gameObject()->GetComponentsInChildren<Graphic>(true)) {
        // The card's face and its frame (child 0) always show.
        if (graphic->gameObject() == gameObject() || graphic->gameObject() == frame) continue;
        // Runs each frame, so a graphic disabled elsewhere is enabled again while the card is
        // centred. Graphics on objects below the frame are switched too; only the frame's own are
        // spared.
        if (graphic->enabled() != show) graphic->SetEnabled(show);
    }
}

}  // namespace velmora
