#pragma once
// Draws a frame's draw list with an SDL renderer: a window's accelerated one, or the software
// renderer of an off-screen surface for screenshots. Triangles go through SDL_RenderGeometry,
// so bars, rings and rotated elements come out exactly as the draw list shaped them, rounded
// corners and rims included. A command under a mask is drawn through SDL's clip rectangle,
// which the window's accelerated renderer and the software renderer both honour.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/desktop/FrameEffects.h"
#include "platform/desktop/SdlTextPainter.h"
#include "platform/desktop/SdlTextureCache.h"
#include "platform/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace velmora {

class Texture;

class SdlUiRenderer {
public:
    explicit SdlUiRenderer(SDL_Renderer* renderer);
    ~SdlUiRenderer();
    SdlUiRenderer(const SdlUiRenderer&) = delete;
    SdlUiRenderer& operator=(const SdlUiRenderer&) = delete;

    // Clears to background and draws commands on a screen of the given height in pixels:
    // the camera's commands, then the effects over what they drew, then the overlay commands.
    void Draw(const std::vector<DrawCommand>& commands, int screenHeight, Color background,
              const FrameEffects& effects = {});

    // Reads the picture drawn so far back (the renderer's own pixels, so a scaled window
    // gives its real resolution), passes it to effects and, when they return more than 0,
    // draws what they left in it over the whole screen. A readback costs: call this only
    // when some effect is active. Returns what effects returned (0 when nothing was read).
    int ApplyFrameEffects(const std::function<int(Texture& frame)>& effects);

private:
    // Limits drawing to clip (the draw list's screen pixels) until it is lifted; false when
    // the clip has no whole pixel, so that nothing of the command shows.
    bool SetClip(const Rect& clip, int screenHeight);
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
    // The effects' result goes up through one streaming texture, kept while the size holds.
    SDL_Texture* effectTexture = nullptr;
    int effectWidth = 0;
    int effectHeight = 0;
};

}  // namespace velmora
