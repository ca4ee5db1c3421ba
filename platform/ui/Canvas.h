#pragma once
// The root of a UI tree, drawn in camera space: its RectTransform is sized to the screen in
// reference pixels and scaled so that it exactly fills the camera's view. At the reference
// resolution (1920x1080) with the default camera one reference pixel is 0.01 world units, so
// one unit is 100 reference pixels.
//
// The canvas is also the canvas scaling component: the scale factor (screen pixels per
// reference pixel) blends the width and height ratios as matchWidthOrHeight says (0: width
// decides, 1: height decides, between: geometric blend). The canvas size is the screen size
// divided by that factor.
//
// The canvas places its rectangle on creation, on Refresh() and at the start of its
// every-frame call, when it also brings every rectangle under it up to date (see
// RectTransform::Sync). A canvas under another canvas's tree is a nested canvas: it only
// carries a render order and leaves its rectangle to its parent.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <cstdint>

namespace velmora {

class Camera;
class RectTransform;

class Canvas : public Component {
public:
    // Camera canvases make up the camera's picture, which the screen effects (a blur, say)
    // work on; overlay canvases are laid over the finished picture afterwards, above every
    // camera canvas whatever their sorting orders, so effects never touch them. Both fill
    // the view the same way.
    enum class RenderMode { ScreenSpaceCamera, ScreenSpaceOverlay };
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;

    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;
    // Canvases are drawn in increasing order; equal orders in tree order.
    int sortingOrder = 0;
    // How far in front of the camera the canvas lies.
    float planeDistance = 10;

    // The camera the canvas fills; Camera::main() when none is set.
    void SetWorldCamera(Camera* camera);
    Camera* worldCamera() const;

    bool isRootCanvas() const;
    float scaleFactor() const;
    // The canvas size in reference pixels.
    Vector2 CanvasSize() const;
    RectTransform* rectTransform() const;

    // Places the canvas rectangle for the current screen and camera (root canvases only).
    void Refresh();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<Camera> camera;
    std::uint64_t syncedVersion = ~std::uint64_t{0};
};

}  // namespace velmora
