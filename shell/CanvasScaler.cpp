/*
 * Applies a one-time correction to the listed scene objects, then destroys its own object. The
 * canvas rectangle supplies both the scale factors and the height that picks the vertical rule.
 */
#include "shell/CanvasScaler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace velmora {

void CanvasScaler::OnFirstFrame() {
    if (rescaleOnceList.empty() && rescaleTwiceList.empty()) return;
    canvasRect = RectTransform::Of(gameObject());
    scaler = gameObject()->GetComponent<Canvas>();
    if (canvasRect == nullptr || scaler == nullptr) {
        Log::Error("CanvasScaler needs a canvas on its object");
        return;
    }
    defaultResolution = scaler->referenceResolution;
    // A canvas x scale of 0.0125 gives a = 1.25, moving an object from x 2 to 2.5.
    const float a = canvasRect->localScale.x * 100;
    const float b = canvasRect->localScale.y * 100;
    const bool tallEnough = canvasRect->rect().height >= defaultResolution.y;

    auto place = [&](Transform& t) {
        const Vector3 p = t.position();
        // With b = 0.8, y 2 becomes 1.6 on a tall enough canvas, else 2.5; a zero b leaves y
        // undivided.
        const float y = tallEnough ? b * p.y : (b != 0 ? p.y / b : p.y);
        t.SetPosition({a * p.x, y, 0});
    };
    for (const Ref<GameObject>& object : rescaleOnceList) {
        if (GameObject* o = object.get()) {
            Transform& t = o->transform();
            t.localScale = {a * t.localScale.x, b * t.localScale.y, 1};
            place(t);
        }
    }
    // An object in both lists is scaled and moved again from the first loop's results.
    for (const Ref<GameObject>& object : rescaleTwiceList) {
        if (GameObject* o = object.get()) {
            Transform& t = o->transform();
            t.localScale = {a * a * t.localScale.x, t.localScale.y, 0};
            place(t);
        }
    }
    GameObject::Destroy(gameObject());
}

}  // namespace velmora
