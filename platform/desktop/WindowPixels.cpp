/*
 * Lets code outside the game aim at, click and read the desktop window. WindowPixelOf converts a
 * canvas point to the window coordinates that PushLeftClick puts into an SDL mouse event, which is
 * only queued until the events are next handled. ReadNextWindowFrame puts a temporary hook on the
 * runner, runs it and copies the renderer's pixels out.
 */
#include "platform/desktop/WindowPixels.h"

#include <algorithm>

#include "platform/desktop/SdlDesktopRunner.h"
#include "platform/ui/Screen.h"

namespace velmora {

SDL_Point WindowPixelOf(SDL_Window* window, Vector2 canvasPoint) {
    const float canvasWidth = static_cast<float>(Screen::width());
    const float canvasHeight = static_cast<float>(Screen::height());
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // The canvas fills the window with bars on two sides, keeping its shape; the renderer
    // maps the window system's events back onto the canvas.
    const float scale = std::min(static_cast<float>(width) / canvasWidth,
                                 static_cast<float>(height) / canvasHeight);
    // A canvas of 1000 by 500 in a window of 1000 by 700 gets scale 1, left 0 and top 100, so the
    // canvas point (200, 500), on the canvas's top edge, lands on (200, 100).
    const float left = (static_cast<float>(width) - canvasWidth * scale) / 2;
    const float top = (static_cast<float>(height) - canvasHeight * scale) / 2;
    return {static_cast<int>(left + canvasPoint.x * scale),
            static_cast<int>(top + (canvasHeight - canvasPoint.y) * scale)};
}

bool PushLeftClick(SDL_Window* window, SDL_Point at, bool down) {
    SDL_Event click{};
    click.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    click.button.windowID = SDL_GetWindowID(window);
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    click.button.clicks = 1;
    click.button.x = at.x;
    click.button.y = at.y;
    // SDL_PushEvent gives 1 when the event is queued, 0 when a filter dropped it and a negative
    // number on an error.
    return SDL_PushEvent(&click) == 1;
}

WindowFrame ReadNextWindowFrame(SdlDesktopRunner& runner, int turns) {
    WindowFrame frame;
    runner.SetBeforePresent([&](SDL_Renderer* renderer) {
        SDL_Rect viewport{};
        SDL_RenderGetViewport(renderer, &viewport);
        float sx = 1, sy = 1;
        SDL_RenderGetScale(renderer, &sx, &sy);
        // The viewport is in scaled units but the buffer must hold real pixels, hence the product,
        // rounded: 533 at scale 1.5 is 799.5 and becomes 800.
        frame.width = static_cast<int>(static_cast<float>(viewport.w) * sx + 0.5f);
        frame.height = static_cast<int>(static_cast<float>(viewport.h) * sy + 0.5f);
        frame.rgba.assign(static_cast<std::size_t>(frame.width * frame.height * 4), 0);
        frame.drawn = true;
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.rgba.data(),
                                 frame.width * 4) != 0) {
            frame.problem = std::string("the window's pixels could not be read: ") + SDL_GetError();
        }
    });
    runner.Run([&] { return turns-- > 0; }, 1);
    // The hook refers to the local frame, so it must be removed before returning.
    runner.SetBeforePresent({});
    if (!frame.drawn) frame.problem = "no frame was drawn";
    return frame;
}

}  // namespace velmora
