#pragma once
// Routes taps on the girl's picture to the body zones while a game runs; before the game has
// started (and again after a win) a held Space or Escape key skips the opening video.
//
// A tap is a release of the primary pointer button. It is cast as a 2D ray from the main camera
// against the colliders on the layers "UI" and "Default"; a hit on "UI" takes the tap, a hit on
// "Default" opens the BodyPart on that collider.

#include <functional>

#include "platform/core/Component.h"

namespace velmora {

class Camera;

class InputManager : public Component {
public:
    Camera* mainCam = nullptr;
    unsigned rayMask = 0;
    int defaultLayer = 0;
    // Where a held skip key goes: the game screen's skip of the opening video. A scene without
    // that screen (a tool, a test bench) may route it elsewhere.
    std::function<void()> skipFirstVideo;

    InputManager();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void RouteTap();
};

}  // namespace velmora
