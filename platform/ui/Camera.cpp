/*
 * Converts points between world, viewport and screen space for a view centred on the camera's
 * position. World/screen conversions chain through viewport space, so the view size and the screen
 * size each enter in one step. Screen sizes are read on each call, so a resize needs no update
 * here.
 */
#include "platform/ui/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Screen.h"

namespace velmora {

Camera* Camera::main() {
    GameObject* object = GameObject::Find(MainCameraName);
    if (object == nullptr) return nullptr;
    Camera* camera = object->GetComponent<Camera>();
    // A disabled camera counts as none, so callers must handle null even when the object exists.
    return camera != nullptr && camera->enabled() ? camera : nullptr;
}

int Camera::pixelWidth() const {
    return Screen::width();
}

int Camera::pixelHeight() const {
    return Screen::height();
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector2 Camera::ViewSize() const {
    float height = 2 * orthographicSize;
    // Size 5.4 on a 1920x1080 screen gives a view 10.8 high and 19.2 wide.
    return {height * aspect(), height};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 eye = transform().position();
    Vector2 view = ViewSize();
    // An axis without extent maps to the centre, 0.5, instead of dividing by zero.
    auto fraction = [](float offset, float extent) { return extent != 0 ? offset / extent : 0; };
    return {fraction(world.x - eye.x, view.x) + 0.5f, fraction(world.y - eye.y, view.y) + 0.5f,
            world.z - eye.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 eye = transform().position();
    Vector2 view = ViewSize();
    return {eye.x + (viewport.x - 0.5f) * view.x, eye.y + (viewport.y - 0.5f) * view.y,
            eye.z + viewport.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()),
            viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(pixelWidth()),
            screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace velmora
