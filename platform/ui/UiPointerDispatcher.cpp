/*
 * Follows one pointer from press to release and turns it into clicks, scroll drags and slider
 * values. OnFrame reads the input and calls Press, Move and Release; Press runs HitTest once and
 * remembers the widgets found, and the later steps act on those rather than on whatever lies under
 * the pointer by then. The widgets are held as Refs and looked up again at each use, since they
 * may go away during a touch. Clear ends each touch and precedes each new one.
 */
#include "platform/ui/UiPointerDispatcher.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace velmora {
namespace {

void CollectCanvases(GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy()) return;
    // Only root canvases are listed; graphics under a nested canvas are gathered with their
    // root's.
    Canvas* canvas = object.GetComponent<Canvas>();
    if (canvas != nullptr && canvas->IsActiveAndEnabled() && canvas->isRootCanvas())
        out.push_back(canvas);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectCanvases(*object.GetChild(i), out);
}

// Graphics in drawing order: parents before children, earlier siblings first.
void CollectGraphics(GameObject& object, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) out.push_back(graphic);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectGraphics(*object.GetChild(i), out);
}

// Starts at the hit object itself, so a graphic on the same object as the button finds that
// button.
template <class T>
T* NearestAbove(Graphic* hit) {
    for (GameObject* object = hit != nullptr ? hit->gameObject() : nullptr; object != nullptr;
         object = object->parent()) {
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

// A graphic cut off by a mask above it takes no tap where it is not drawn: a level button
// slid out of its closed window, a photo card beyond the album's edge.
bool InsideMasks(const Graphic& graphic, Vector2 screenPoint, const Camera* eye) {
    // A canvas without a camera of its own is measured with the main one; with neither, masks
    // cannot be placed on the screen and cut nothing off.
    const Camera* camera = eye != nullptr ? eye : Camera::main();
    if (camera == nullptr) return true;
    for (GameObject* object = graphic.gameObject(); object != nullptr; object = object->parent()) {
        const RectMask2D* mask = object->GetComponent<RectMask2D>();
        if (mask == nullptr || !mask->IsActiveAndEnabled()) continue;
        const Rect clip = mask->ScreenRect(*camera);
        // Each active mask up to the root must contain the point, edges included; a mask with no
        // area lets nothing through.
        if (!(screenPoint.x >= clip.x && screenPoint.x <= clip.x + clip.width &&
              screenPoint.y >= clip.y && screenPoint.y <= clip.y + clip.height) ||
            clip.width <= 0 || clip.height <= 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

Graphic* UiPointerDispatcher::HitTest(Vector2 screenPoint, Camera** cameraOut) {
    if (!Engine::HasCurrent()) return nullptr;
    std::vector<Canvas*> canvases;
    for (const auto& root : Engine::Current().Roots()) CollectCanvases(*root, canvases);
    // Sorted ascending and then walked backwards. The stable sort keeps tree order among equals,
    // so the later of two canvases with the same order is tested first.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<Graphic*> graphics;
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        graphics.clear();
        CollectGraphics(*(*canvas)->gameObject(), graphics);
        Camera* eye = (*canvas)->worldCamera();
        for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic) {
            if ((*graphic)->Raycast(screenPoint, eye) && InsideMasks(**graphic, screenPoint, eye)) {
                if (cameraOut != nullptr) *cameraOut = eye;
                return *graphic;
            }
        }
    }
    return nullptr;
}

// The order of the checks makes every edge pattern of one frame work: "DU" (pressed and
// released before the frame) is a tap, "DHU" ends the old touch before the new one begins.
void UiPointerDispatcher::OnFrame() {
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    const bool up = Input::GetMouseButtonUp(0);
    const Vector2 point = Input::MousePosition();
    // Up while still held means a new press followed the release within this frame, so the old
    // touch must end before Press clears its state.
    if (up && held && tracking) Release(point);
    if (down) Press(point);
    if (tracking && held) Move(point);
    if (tracking && up && !held) {
        Move(point);  // the pointer may have moved on the way to the release
        Release(point);
    }
}

void UiPointerDispatcher::OnDisable() {
    // An interrupted touch lets go of its widgets without a click.
    if (Button* pressed = button.get()) pressed->SetPressed(false);
    if (ScrollRect* dragged = scroll.get(); dragged != nullptr && dragging) dragged->EndDrag();
    Clear();
}

void UiPointerDispatcher::Press(Vector2 point) {
    Clear();
    Camera* eye = nullptr;
    Graphic* hit = HitTest(point, &eye);
    // Set even when nothing was hit; Move and Release then find no widgets and do nothing.
    tracking = true;
    pressPoint = point;
    camera = Ref<Camera>(eye);
    button = Ref<Button>(NearestAbove<Button>(hit));
    scroll = Ref<ScrollRect>(NearestAbove<ScrollRect>(hit));
    slider = Ref<Slider>(NearestAbove<Slider>(hit));
    if (Button* pressed = button.get()) pressed->SetPressed(true);
    if (Slider* moved = slider.get()) moved->SetValueFromScreenPoint(point, camera.get());
}

void UiPointerDispatcher::Move(Vector2 point) {
    if (Slider* moved = slider.get()) {
        // A slider takes the whole gesture, so one inside a scroll view moves without scrolling
        // it.
        moved->SetValueFromScreenPoint(point, camera.get());
        return;
    }
    ScrollRect* dragged = scroll.get();
    if (dragged == nullptr) return;
    if (!dragging && (point - pressPoint).Magnitude() >= dragThreshold) {
        // Begins at the press point, not the current one, so the distance covered before the
        // threshold counts towards the drag.
        dragged->BeginDrag(pressPoint, camera.get());
        // The scroll view may decline the drag; the button then stays pressed and can still be
        // clicked.
        dragging = dragged->IsDragging();
        if (dragging) {
            if (Button* pressed = button.get()) pressed->SetPressed(false);
            // Forgetting the button keeps the release from clicking it.
            button.reset();
        }
    }
    if (dragging) dragged->Drag(point, camera.get());
}

void UiPointerDispatcher::Release(Vector2 point) {
    if (dragging) {
        if (ScrollRect* dragged = scroll.get()) dragged->EndDrag();
    } else if (Button* pressed = button.get()) {
        pressed->SetPressed(false);
        // Lifted off the button: no tap, as players expect when they slide away to cancel.
        if (NearestAbove<Button>(HitTest(point)) == pressed) pressed->Click();
    }
    Clear();
}

void UiPointerDispatcher::Clear() {
    tracking = false;
    dragging = false;
    camera.reset();
    button.reset();
    scroll.reset();
    slider.reset();
}

}  // namespace velmora
