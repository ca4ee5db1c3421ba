#pragma once
// A sprite drawn in its rectangle, tinted by color. A filled image shows only fillAmount of
// the sprite (a bar, a ring that empties), cut as fillMethod and fillOrigin say.

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UnitInterval.h"

namespace velmora {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// fillOrigin values per method.
namespace FillOrigin {
inline constexpr int Left = 0, Right = 1;  // Horizontal
inline constexpr int Bottom = 0, Top = 1;  // Vertical
inline constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;  // Radial360
}  // namespace FillOrigin

class Image : public Graphic {
public:
    // Null draws a plain rectangle of color.
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Always within 0..1 (assignments are clamped).
    UnitInterval fillAmount = 1.0f;
    // Fit the sprite inside the rectangle keeping its proportions.
    bool preserveAspect = false;

    // Sets the rectangle's size to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();
};

}  // namespace velmora
