/*
 * Draws the scene's draw list into an in-memory surface the size of the screen and saves that
 * surface as a PNG, keeping surface and renderers between captures until the screen size changes.
 */
#include "platform/desktop/PngScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/desktop/SdlUiRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Screen.h"

namespace velmora {

struct PngScreenshot::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlUiRenderer> ui;
    int height = 0;
};

PngScreenshot::PngScreenshot() : impl(std::make_unique<Impl>()) {}

PngScreenshot::~PngScreenshot() {
    // A zero size matches no surface, so Prepare frees what there is and builds nothing.
    Prepare(0, 0);
}

bool PngScreenshot::Prepare(int width, int height) {
    // The same size reuses the earlier result, including a failed one: a surface whose renderer
    // could not be made gives false again without another try.
    if (impl->surface != nullptr && impl->surface->w == width && impl->surface->h == height) {
        return impl->ui != nullptr;
    }
    // Freed from user to used: ui draws through the renderer, and the renderer draws into the
    // surface.
    impl->ui.reset();
    if (impl->renderer != nullptr) SDL_DestroyRenderer(impl->renderer);
    if (impl->surface != nullptr) SDL_FreeSurface(impl->surface);
    impl->renderer = nullptr;
    impl->surface = nullptr;
    if (width <= 0 || height <= 0) return false;
    impl->height = height;
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl->surface != nullptr) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (impl->renderer != nullptr) impl->ui = std::make_unique<SdlUiRenderer>(impl->renderer);
    return impl->ui != nullptr;
}

std::string PngScreenshot::Capture(const std::filesystem::path& file) {
    if (!Prepare(Screen::width(), Screen::height())) {
        return std::string("the software renderer could not start: ") + SDL_GetError();
    }
    Camera* camera = Camera::main();
    impl->ui->Draw(BuildDrawList(), impl->height,
                   camera != nullptr ? camera->backgroundColor : Color::Black(), frameEffects);
    // Presenting flushes the drawing SDL has batched, so the surface holds the whole picture
    // before it is saved.
    SDL_RenderPresent(impl->renderer);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(impl->surface, file.c_str()) != 0) {
        return "could not write " + file.string() + ": " + SDL_GetError();
    }
    return {};
}

}  // namespace velmora
