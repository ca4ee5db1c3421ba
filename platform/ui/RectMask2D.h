#pragma once
// Clips every graphic under its object (its own included) to its RectTransform's rectangle,
// as seen on the screen: what lies outside is not drawn. Masks nest, and a graphic under
// several is clipped to what all of them share. The clip is the screen-aligned box around the
// rectangle's corners, so a rotated mask clips to its bounding box. Disabling the component
// (or hiding its object) lifts the clip.
//
// A scroll view's viewport is the usual place for one: the content slides under it and only
// the part inside the window shows.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace velmora {

class Camera;

class RectMask2D : public Component {
public:
    // The clip on the screen in pixels from the lower-left corner; empty (zero size) when the
    // object has no RectTransform.
    Rect ScreenRect(const Camera& camera) const;
};

}  // namespace velmora
