#pragma once
// Draws a frame's draw list with an SDL renderer: a window's accelerated one, or the software
// renderer of an off-screen surface for screenshots. Triangles go through SDL_RenderGeometry,
// so bars, rings and rotated elements come out exactly as the draw list shaped them.

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/desktop/SdlTextPainter.h"
#include "platform/desktop/SdlTextureCache.h"
#include "platform/ui/DrawList.h"

struct SDL_Renderer;

namespace velmora {

class SdlUiRenderer {
public:
    explicit SdlUiRenderer(SDL_Renderer* renderer);

    // Clears to background and draws commands on a screen of the given height in pixels.
    void Draw(const std::vector<DrawCommand>& commands, int screenHeight, Color background);

private:
    void DrawTriangles(const DrawCommand& command, int screenHeight);
    void BlurBehind(const DrawCommand& command, int screenHeight);

    SDL_Renderer* renderer;
    SdlTextureCache textures;
    SdlTextPainter text;
};

}  // namespace velmora
