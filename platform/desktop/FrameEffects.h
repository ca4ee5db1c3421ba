#pragma once

#include <functional>

namespace velmora {

class Texture;

// Screen effects over the camera's picture: when any says yes (or is empty) the picture drawn
// so far is read back into a Texture and passed to apply; when apply returns more than 0 the
// picture it left replaces it. any is asked every frame and should be cheap: it spares the
// readback of a frame without effects. An empty apply means no effects.
struct FrameEffects {
    std::function<int(Texture& frame)> apply;
    std::function<bool()> any;
};

}  // namespace velmora
