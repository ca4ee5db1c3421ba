#pragma once
// Rescales and repositions configured objects once, from the scale of the canvas it sits on,
// and then removes its own object. It is the game's own component; the platform's canvas
// scaling lives in Canvas (referenceResolution, matchWidthOrHeight, scaleFactor), which it
// reads from the same object.
//
// On the first frame, with a = the canvas rectangle's x scale x 100 and b = its y scale x 100
// (1 at the reference canvas, whose one unit is 100 reference pixels):
//   rescaleOnceList:  scale (a x sx, b x sy, 1);
//   rescaleTwiceList: scale (a x a x sx, sy, 0);
//   both: position (a x x, y', 0), y' = b x y when the canvas is at least as tall as the
//   reference resolution, else y / b.
// Positions are world positions (the lists hold scene objects placed in the camera's view).
// With both lists empty it does nothing and stays.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class Canvas;
class GameObject;
class RectTransform;

class CanvasScaler : public Component {
public:
    std::vector<Ref<GameObject>> rescaleOnceList;
    std::vector<Ref<GameObject>> rescaleTwiceList;

    RectTransform* canvasRect = nullptr;
    Canvas* scaler = nullptr;
    Vector2 defaultResolution;

protected:
    void OnFirstFrame() override;
};

}  // namespace velmora
