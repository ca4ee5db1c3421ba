#pragma once
// A picture reference for an image: a name and a size in pixels, optionally a region of a
// texture. Shared by reference (std::shared_ptr).

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Texture.h"

namespace velmora {

class Sprite {
public:
    // A picture known by name only (the backend finds it).
    Sprite(std::string name, Vector2 pixelSize);
    // The whole of a texture.
    explicit Sprite(std::shared_ptr<Texture> texture);
    // A region of a texture, in pixels from its lower-left corner.
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect region);

    const std::string& name() const { return spriteName; }
    Vector2 size() const { return {region.width, region.height}; }
    const std::shared_ptr<Texture>& texture() const { return source; }
    Rect textureRect() const { return region; }

private:
    std::string spriteName;
    std::shared_ptr<Texture> source;
    Rect region;
};

}  // namespace velmora
