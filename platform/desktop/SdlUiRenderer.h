#pragma once
// Draws a frame's draw list with an SDL renderer: a window's accelerated one, or the software
// renderer of an off-screen surface for screenshots. Triangles go through SDL_RenderGeometry,
// so bars, rings and rotated elements come out exactly as the draw list shaped them, rounded
// corners and rims included.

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
    void DrawRim(const DrawCommand& command, int screenHeight);
    // A video without pixels (a simulated player, or nothing decoded yet): a calm gradient
    // instead of a bare white tint, and the clip's name when it has one, so that a headless
    // run's pictures say what would be playing.
    void DrawVideoPlaceholder(const DrawCommand& command, int screenHeight);

    SDL_Renderer* renderer;
    SdlTextureCache textures;
    SdlTextPainter text;
};

}  // namespace velmora
