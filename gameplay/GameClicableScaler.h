#pragma once
// Scales the layer of tappable zones with the canvas so that the zones stay over the picture on
// every screen size. The canvas is drawn at 0.01 world units per reference pixel, hence the
// factor 100.

#include "platform/core/Component.h"

namespace velmora {

class RectTransform;

class GameClicableScaler : public Component {
public:
    // The canvas of the game screen (scene data).
    RectTransform* rectCanvas = nullptr;

protected:
    void OnFirstFrame() override;
};

}  // namespace velmora
