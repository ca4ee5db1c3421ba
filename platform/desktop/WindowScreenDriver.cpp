/*
 * Drives the desktop runner one frame at a time on behalf of a script. Tap and Capture both go
 * through the runner's window: Tap queues mouse events and runs frames so that they are handled,
 * and Capture takes the pixels of one more frame and saves them as a PNG.
 */
#include "platform/desktop/WindowScreenDriver.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>
#include <vector>

#include "platform/desktop/WindowPixels.h"

namespace velmora {
namespace {

// A paused window (minimised, without focus) runs no frame: a capture waits this many turns.
constexpr int captureTurns = 20;

}  // namespace

WindowScreenDriver::WindowScreenDriver(Engine& engine, DesktopOptions options)
    : runner(engine, std::move(options)) {}

void WindowScreenDriver::RunFrame() {
    runner.Run({}, 1);
}

void WindowScreenDriver::Tap(Vector2 screenPoint) {
    SDL_Window* window = runner.window();
    if (window == nullptr) return;
    const SDL_Point at = WindowPixelOf(window, screenPoint);
    // The press and the release each get a frame of their own, so the game can see the button held
    // before it is let go.
    for (bool down : {true, false}) {
        PushLeftClick(window, at, down);
        runner.Run({}, 1);
    }
}

std::string WindowScreenDriver::Capture(const std::filesystem::path& file) {
    WindowFrame frame = ReadNextWindowFrame(runner, captureTurns);
    if (!frame.drawn) return frame.problem + " (the window is paused)";
    if (!frame.problem.empty()) return frame.problem;
    std::vector<Uint8>& pixels = frame.rgba;
    const int width = frame.width, height = frame.height;
    // The window has no alpha of its own: the picture is opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    std::error_code ec;
    // A folder that cannot be made is not reported here; saving the picture then fails and gives
    // the reason.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The surface borrows the pixels without copying them, so frame must outlive it, and freeing
    // the surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return std::string("no picture to write: ") + SDL_GetError();
    const int saved = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    if (saved != 0) return "cannot write " + file.string() + ": " + IMG_GetError();
    return {};
}

}  // namespace velmora
