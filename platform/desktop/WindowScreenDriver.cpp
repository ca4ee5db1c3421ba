#include "platform/desktop/WindowScreenDriver.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/ui/Screen.h"

namespace velmora {
namespace {

// A paused window (minimised, without focus) runs no frame: a capture waits this many turns.
constexpr int captureTurns = 20;

void PushClick(SDL_Window* window, int x, int y, bool down) {
    SDL_Event click{};
    click.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    click.button.windowID = SDL_GetWindowID(window);
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    click.button.clicks = 1;
    click.button.x = x;
    click.button.y = y;
    SDL_PushEvent(&click);
}

}  // namespace

WindowScreenDriver::WindowScreenDriver(Engine& engine, DesktopOptions options)
    : runner(engine, std::move(options)) {}

void WindowScreenDriver::RunFrame() { runner.Run({}, 1); }

void WindowScreenDriver::Tap(Vector2 screenPoint) {
    SDL_Window* window = runner.window();
    if (window == nullptr) return;
    // The canvas is drawn scaled to fit the window, letterboxed; the window system's events
    // are in window pixels and the renderer maps them back onto the canvas.
    const float canvasWidth = static_cast<float>(Screen::width());
    const float canvasHeight = static_cast<float>(Screen::height());
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const float scale = std::min(static_cast<float>(width) / canvasWidth,
                                 static_cast<float>(height) / canvasHeight);
    const float left = (static_cast<float>(width) - canvasWidth * scale) / 2;
    const float top = (static_cast<float>(height) - canvasHeight * scale) / 2;
    const int x = static_cast<int>(left + screenPoint.x * scale);
    const int y = static_cast<int>(top + (canvasHeight - screenPoint.y) * scale);
    for (bool down : {true, false}) {
        PushClick(window, x, y, down);
        runner.Run({}, 1);
    }
}

std::string WindowScreenDriver::Capture(const std::filesystem::path& file) {
    std::vector<Uint8> pixels;
    int width = 0, height = 0;
    std::string problem = "no frame was drawn (the window is paused)";
    runner.SetBeforePresent([&](SDL_Renderer* renderer) {
        SDL_Rect viewport{};
        SDL_RenderGetViewport(renderer, &viewport);
        float sx = 1, sy = 1;
        SDL_RenderGetScale(renderer, &sx, &sy);
        width = static_cast<int>(static_cast<float>(viewport.w) * sx + 0.5f);
        height = static_cast<int>(static_cast<float>(viewport.h) * sy + 0.5f);
        pixels.assign(static_cast<std::size_t>(width * height * 4), 0);
        problem.clear();
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                 width * 4) != 0) {
            problem = std::string("the window's pixels could not be read: ") + SDL_GetError();
        }
    });
    int turns = captureTurns;
    runner.Run([&] { return turns-- > 0; }, 1);
    runner.SetBeforePresent({});
    if (!problem.empty()) return problem;
    // The window has no alpha of its own: the picture is opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return std::string("no picture to write: ") + SDL_GetError();
    const int saved = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    if (saved != 0) return "cannot write " + file.string() + ": " + IMG_GetError();
    return {};
}

}  // namespace velmora
