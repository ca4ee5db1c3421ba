/*
 * Holds a picture's size and pixels, and counts each accepted replacement so that a reader can
 * notice new content.
 */
#include "platform/ui/Texture.h"

#include "platform/core/Log.h"

namespace velmora {

Texture::Texture(std::string name, int width, int height)
    : textureName(std::move(name)), pixelWidth(width), pixelHeight(height) {}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> pixels) {
    // Widened before multiplying, so large sizes do not overflow int.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Error("Texture pixels do not match the texture size");
        return;
    }
    pixelWidth = width;
    pixelHeight = height;
    rgba = std::move(pixels);
    ++changes;
}

std::shared_ptr<Texture> Texture::White() {
    // Built once, on the first call; callers share one object, so SetPixels on it would change the
    // picture for them all.
    static const std::shared_ptr<Texture> white = [] {
        auto texture = std::make_shared<Texture>("White", 4, 4);
        texture->SetPixels(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255));
        return texture;
    }();
    return white;
}

}  // namespace velmora
