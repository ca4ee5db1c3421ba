/*
 * Builds a sprite from a bare name and size, a whole texture or a region of one; a null texture
 * gives an empty name and a zero size.
 */
#include "platform/ui/Sprite.h"

namespace velmora {

Sprite::Sprite(std::string name, Vector2 pixelSize)
    : spriteName(std::move(name)), region{0, 0, pixelSize.x, pixelSize.y} {}

// Relies on the members' declaration order: the name is read before texture is moved from, and the
// region then reads source.
Sprite::Sprite(std::shared_ptr<Texture> texture)
    : spriteName(texture != nullptr ? texture->name() : std::string()),
      source(std::move(texture)),
      region{0, 0, source != nullptr ? static_cast<float>(source->width()) : 0.0f,
             source != nullptr ? static_cast<float>(source->height()) : 0.0f} {}

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect textureRegion)
    : spriteName(std::move(name)), source(std::move(texture)), region(textureRegion) {}

}  // namespace velmora
