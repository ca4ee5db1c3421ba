#pragma once
// A picture in memory: a name, a pixel size and, optionally, its RGBA pixels (8 bits per
// channel, rows from the top). Textures are shared by reference (std::shared_ptr); a video
// player's output picture is a texture whose pixels change, and revision() tells a renderer
// when to upload them again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class Texture {
public:
    Texture(std::string name, int width, int height);

    const std::string& name() const { return textureName; }
    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }

    // Empty when the texture only names a picture that a backend loads itself.
    const std::vector<std::uint8_t>& pixels() const { return rgba; }
    // Replaces size and pixels; rgba must hold width * height * 4 bytes (logs an error and
    // changes nothing otherwise).
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    std::uint64_t revision() const { return changes; }

    // A 4x4 texture of opaque white, shared by every caller.
    static std::shared_ptr<Texture> White();

private:
    std::string textureName;
    int pixelWidth;
    int pixelHeight;
    std::vector<std::uint8_t> rgba;
    std::uint64_t changes = 0;
};

}  // namespace velmora
