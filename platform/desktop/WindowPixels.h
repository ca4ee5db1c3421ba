#pragma once
// The window's pixels seen from outside the game: where a canvas point lies in the window
// (the canvas is drawn scaled to fit, letterboxed), a left click pushed to the window system's
// event queue there, and the window's next frame read back from its renderer.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace velmora {

class SdlDesktopRunner;

// The window pixel (y down) that shows the canvas point (canvas pixels, y up).
SDL_Point WindowPixelOf(SDL_Window* window, Vector2 canvasPoint);

// Pushes a press (down) or a release of the left mouse button at the window pixel; false when
// the event queue did not take it.
bool PushLeftClick(SDL_Window* window, SDL_Point at, bool down);

struct WindowFrame {
    int width = 0;
    int height = 0;
    std::vector<Uint8> rgba;  // as the renderer reads them back, rows from the top
    bool drawn = false;       // a frame was drawn within the turns waited
    std::string problem;      // empty when the frame was read
};

// Runs the window's next frame and reads it after it is drawn and before it is presented:
// after presenting, an accelerated renderer's pixels are undefined. A paused window runs no
// frame, so at most `turns` turns are waited.
WindowFrame ReadNextWindowFrame(SdlDesktopRunner& runner, int turns);

}  // namespace velmora
