#pragma once
// The orthographic camera that shows the scene. It looks along +z from its position; its view
// is 2 * orthographicSize units high and aspect times as wide, and fills the whole screen. The
// game has one, on the object named "Main Camera". The camera is never rotated.
//
// Points: world (units); viewport (0..1 from the lower-left corner of the view); screen
// (pixels from the lower-left corner of the screen). The z of a viewport or screen point is
// the distance in front of the camera.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace velmora {

class Camera : public Component {
public:
    static constexpr std::string_view MainCameraName = "Main Camera";
    static constexpr float DefaultOrthographicSize = 5.4f;

    // Half the view's height in world units.
    float orthographicSize = DefaultOrthographicSize;
    Color backgroundColor = Color::Black();

    // The enabled camera on the active object named "Main Camera"; null when there is none.
    static Camera* main();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // The view's size in world units.
    Vector2 ViewSize() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
};

}  // namespace velmora
