#include "platform/desktop/SdlDesktopRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/desktop/SdlKeyMap.h"
#include "platform/desktop/SdlUiRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Screen.h"

namespace velmora {
namespace {

constexpr int ReferenceWidth = 1920;
constexpr int ReferenceHeight = 1080;

using Clock = std::chrono::steady_clock;

}  // namespace

struct SdlDesktopRunner::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlUiRenderer> ui;
    bool vsyncOn = false;
};

SdlDesktopRunner::SdlDesktopRunner(Engine& engine, DesktopOptions options)
    : engine(engine), options(std::move(options)), impl(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        openError = std::string("the window system did not start: ") + SDL_GetError();
        return;
    }
    // Without a display SDL falls back to drivers that show nothing; a game nobody can see
    // would run for ever, so that counts as no window unless someone asked for such a driver.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
        openError = "there is no display to open a window on";
        return;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (this->options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(this->options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, this->options.windowWidth,
                                    this->options.windowHeight, flags);
    if (impl->window == nullptr) {
        openError = std::string("the window could not open: ") + SDL_GetError();
        return;
    }
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
    if (this->options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    impl->renderer = SDL_CreateRenderer(impl->window, -1, rendererFlags);
    if (impl->renderer == nullptr) impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
    if (impl->renderer == nullptr) {
        openError = std::string("no renderer for the window: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    impl->vsyncOn = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // The game draws on the reference canvas; SDL scales it to the window, keeps its shape
    // with bars, and maps pointer events back onto it.
    SDL_RenderSetLogicalSize(impl->renderer, ReferenceWidth, ReferenceHeight);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Screen::SetSize(ReferenceWidth, ReferenceHeight);
    impl->ui = std::make_unique<SdlUiRenderer>(impl->renderer);
    engine.SetDrawHook([this] { DrawFrame(); });
}

SdlDesktopRunner::~SdlDesktopRunner() {
    engine.SetDrawHook({});
    impl->ui.reset();
    if (impl->renderer != nullptr) SDL_DestroyRenderer(impl->renderer);
    if (impl->window != nullptr) SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlDesktopRunner::SetPaused(bool paused) {
    if (paused == isPaused) return;
    isPaused = paused;
    if (paused) Input::Reset();  // keys released while away must not stay held
    if (pauseHook) pauseHook(paused);
}

void SdlDesktopRunner::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(impl->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlDesktopRunner::HandleEvents(bool& quit) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: minimised = false; break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION:
                Input::SetMousePosition(Vector2(static_cast<float>(e.motion.x),
                                                static_cast<float>(ReferenceHeight - e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                Input::SetMousePosition(Vector2(static_cast<float>(e.button.x),
                                                static_cast<float>(ReferenceHeight - e.button.y)));
                int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                             : e.button.button == SDL_BUTTON_RIGHT ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
                if (button < 0) break;
                if (e.type == SDL_MOUSEBUTTONDOWN) Input::PressMouseButton(button);
                else Input::ReleaseMouseButton(button);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keycode key = e.key.keysym.sym;
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                if (e.type == SDL_KEYDOWN && e.key.repeat == 0 &&
                    (key == SDLK_F11 || (alt && key == SDLK_RETURN))) {
                    ToggleFullscreen();
                    break;
                }
                if (auto mapped = KeyFromSdl(key)) {
                    if (e.type == SDL_KEYDOWN) Input::PressKey(*mapped);
                    else Input::ReleaseKey(*mapped);
                }
                break;
            }
            default: break;
        }
    }
    SetPaused(!focused || minimised);
}

void SdlDesktopRunner::DrawFrame() {
    Camera* camera = Camera::main();
    impl->ui->Draw(BuildDrawList(), ReferenceHeight,
                   camera != nullptr ? camera->backgroundColor : Color::Black(), frameEffects);
    SDL_RenderPresent(impl->renderer);
}

void SdlDesktopRunner::Run(const std::function<bool()>& keepRunning, long maxFrames) {
    if (!openError.empty()) return;
    bool quit = false;
    long frames = 0;
    Clock::time_point last = Clock::now();
    while (!quit && (maxFrames <= 0 || frames < maxFrames)) {
        HandleEvents(quit);
        if (quit || (keepRunning && !keepRunning())) break;
        if (isPaused) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();  // the pause counts no game time
            continue;
        }
        Clock::time_point now = Clock::now();
        double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        engine.Frame(seconds);
        ++frames;
        // Without vsync, wait out the rest of the target frame's time.
        if (!impl->vsyncOn && Time::TargetFrameRate() > 0) {
            auto target = std::chrono::duration<double>(1.0 / Time::TargetFrameRate());
            auto spent = Clock::now() - now;
            if (spent < target) std::this_thread::sleep_for(target - spent);
        }
    }
}

}  // namespace velmora
