#include "gameplay/GameClicableScaler.h"

#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace velmora {

namespace {

// World units per reference pixel of the canvas, inverted.
constexpr float pixelsPerUnit = 100.0f;

}  // namespace

void GameClicableScaler::OnFirstFrame() {
    if (rectCanvas == nullptr) {
        Log::Error("GameClicableScaler has no canvas");
        return;
    }
    transform().localScale = rectCanvas->localScale * pixelsPerUnit;
}

}  // namespace velmora
