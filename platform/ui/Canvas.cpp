#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace velmora {

void Canvas::SetWorldCamera(Camera* value) {
    camera = Ref<Camera>(value);
    Refresh();
}

Camera* Canvas::worldCamera() const {
    Camera* set = camera.get();
    return set != nullptr ? set : Camera::main();
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(gameObject());
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject()->parent(); p != nullptr; p = p->parent()) {
        if (p->GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float byWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    float byHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    float match = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vector2 Canvas::CanvasSize() const {
    float factor = scaleFactor();
    return {static_cast<float>(Screen::width()) / factor,
            static_cast<float>(Screen::height()) / factor};
}

void Canvas::Refresh() {
    RectTransform* rect = rectTransform();
    if (rect == nullptr || !isRootCanvas()) return;
    Vector2 size = CanvasSize();
    Camera* view = worldCamera();
    float viewHeight = view != nullptr ? view->ViewSize().y : 2 * Camera::DefaultOrthographicSize;
    float unitsPerPixel = viewHeight / size.y;
    Vector3 eye = view != nullptr ? view->transform().position() : Vector3();
    // Each setter re-places the whole tree under the canvas, so only real changes are made.
    Vector2 centre{0.5f, 0.5f};
    if (!(rect->anchorMin() == centre) || !(rect->anchorMax() == centre)) {
        rect->SetAnchors(centre, centre);
    }
    if (!(rect->pivot() == centre)) rect->SetPivot(centre);
    if (!(rect->sizeDelta() == size)) rect->SetSizeDelta(size);
    rect->localScale = {unitsPerPixel, unitsPerPixel, 1};
    rect->SetPosition({eye.x, eye.y, eye.z + planeDistance});
}

void Canvas::OnCreate() {
    Refresh();
}

void Canvas::OnFrame() {
    Refresh();
    // Only a change of the tree's shape (a reparent that kept the local position, a new object)
    // can leave a rectangle behind; the setters keep everything else up to date at once, and
    // walking every rectangle each frame was most of a headless frame's cost.
    const std::uint64_t version = Engine::Current().StructureVersion();
    if (version == syncedVersion) return;
    syncedVersion = version;
    if (RectTransform* rect = rectTransform()) rect->SyncTree();
}

}  // namespace velmora
