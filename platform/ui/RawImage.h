#pragma once
// A texture drawn in its rectangle (a video's picture, a render image), tinted by color.
// uvRect picks the part of the texture shown, in texture fractions.

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Texture.h"

namespace velmora {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace velmora
