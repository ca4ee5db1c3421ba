#pragma once
// A texture drawn in its rectangle (a render image), or the picture a video player shows now,
// tinted by color. uvRect picks the part of the texture shown, in texture fractions. A video
// source wins over the texture while it has a picture with pixels.

#include <memory>

#include "platform/media/VideoOutput.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Texture.h"

namespace velmora {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    std::shared_ptr<VideoOutput> videoSource;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace velmora
