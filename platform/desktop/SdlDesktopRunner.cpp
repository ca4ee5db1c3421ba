#include "platform/desktop/SdlDesktopRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

// The pace of a window that asked for vsync on a renderer that cannot give it, when the
// display does not say its own refresh rate.
constexpr int FallbackRefreshRate = 60;

// The software renderer takes a scratch picture the size of the window for every scaled copy
// and frees it at once. glibc hands blocks that large back to the system on every free, so
// each frame paid again for faulting in and zeroing fresh pages: about half of a frame's time
// in an idle menu. Keeping them in the heap lets the next frame reuse the same pages.
void KeepLargeBlocks() {
#ifdef __GLIBC__
    static const bool done = [] {
        constexpr int largest = 64 * 1024 * 1024;
        mallopt(M_MMAP_THRESHOLD, largest);
        mallopt(M_TRIM_THRESHOLD, 4 * largest);
        return true;
    }();
    (void)done;
#endif
}

}  // namespace

RunnerClock RunnerClock::Steady() {
    return {[] { return std::chrono::steady_clock::now(); },
            [](TimePoint until) { std::this_thread::sleep_until(until); }};
}

struct SdlDesktopRunner::Impl {
    SDL_Window* window = nullptr;
    bool controllersStarted = false;
    // Open controllers by their joystick instance id.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    // The arrow each stick axis holds down, per controller and axis.
    std::map<std::pair<SDL_JoystickID, int>, KeyCode> stickKeys;
    // The finger that is the pointer while it touches.
    std::optional<SDL_FingerID> finger;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlUiRenderer> ui;
    bool vsyncOn = false;
    int displayRate = FallbackRefreshRate;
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
    KeepLargeBlocks();
    // Touches reach the game as fingers only (HandleFinger), not also as SDL's mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Without controller support the game is still played with the mouse and the keyboard.
    impl->controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    impl->window = SDL_CreateWindow(this->options.title.c_str(),
                                    this->options.windowX.value_or(SDL_WINDOWPOS_CENTERED),
                                    this->options.windowY.value_or(SDL_WINDOWPOS_CENTERED),
                                    this->options.windowWidth, this->options.windowHeight, flags);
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
    // The software renderer says it waits for the display whether asked to or not, so only a
    // window that asked for vsync counts on it; without, the target frame rate paces it.
    impl->vsyncOn = this->options.vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(impl->window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        impl->displayRate = mode.refresh_rate;
    }
    // The game draws on the reference canvas; SDL scales it to the window, keeps its shape
    // with bars, and maps pointer events back onto it.
    SDL_RenderSetLogicalSize(impl->renderer, ReferenceWidth, ReferenceHeight);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Screen::SetSize(ReferenceWidth, ReferenceHeight);
    impl->ui = std::make_unique<SdlUiRenderer>(impl->renderer);
    engine.SetDrawHook([this] { DrawFrame(); });
    if (this->options.fullscreen) SetFullscreen(true);
}

SdlDesktopRunner::~SdlDesktopRunner() {
    engine.SetDrawHook({});
    impl->ui.reset();
    if (impl->renderer != nullptr) SDL_DestroyRenderer(impl->renderer);
    if (impl->window != nullptr) SDL_DestroyWindow(impl->window);
    for (auto& [id, controller] : impl->controllers) SDL_GameControllerClose(controller);
    if (impl->controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SDL_Window* SdlDesktopRunner::window() const {
    return impl->window;
}

int SdlDesktopRunner::ControllerCount() const {
    return static_cast<int>(impl->controllers.size());
}

void SdlDesktopRunner::HandleController(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // SDL reports the controllers present at start-up this way too.
            if (SDL_GameController* opened = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened));
                if (!impl->controllers.emplace(id, opened).second) SDL_GameControllerClose(opened);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = impl->controllers.find(e.cdevice.which); it != impl->controllers.end()) {
                SDL_GameControllerClose(it->second);
                impl->controllers.erase(it);
            }
            // A stick held while it was pulled out lets go of its arrows.
            for (auto it = impl->stickKeys.begin(); it != impl->stickKeys.end();) {
                if (it->first.first != e.cdevice.which) {
                    ++it;
                    continue;
                }
                Input::ReleaseKey(it->second);
                it = impl->stickKeys.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto key = KeyFromControllerButton(e.cbutton.button)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    Input::PressKey(*key);
                else
                    Input::ReleaseKey(*key);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const auto slot = std::make_pair(e.caxis.which, static_cast<int>(e.caxis.axis));
            const std::optional<KeyCode> now = KeyFromControllerAxis(e.caxis.axis, e.caxis.value);
            auto held = impl->stickKeys.find(slot);
            if (held != impl->stickKeys.end() && (!now || *now != held->second)) {
                Input::ReleaseKey(held->second);
                impl->stickKeys.erase(held);
                held = impl->stickKeys.end();
            }
            if (now && held == impl->stickKeys.end()) {
                Input::PressKey(*now);
                impl->stickKeys.emplace(slot, *now);
            }
            break;
        }
        default:
            break;
    }
}

void SdlDesktopRunner::HandleFinger(const SDL_Event& e) {
    // The renderer has already mapped the finger onto the canvas, as fractions of it (y down).
    const Vector2 at(e.tfinger.x * ReferenceWidth, (1 - e.tfinger.y) * ReferenceHeight);
    if (e.type == SDL_FINGERDOWN) {
        if (impl->finger) return;  // a second finger is not a second pointer
        impl->finger = e.tfinger.fingerId;
        Input::SetMousePosition(at);
        Input::PressMouseButton(0);
        return;
    }
    if (!impl->finger || *impl->finger != e.tfinger.fingerId) return;
    Input::SetMousePosition(at);
    if (e.type == SDL_FINGERUP) {
        Input::ReleaseMouseButton(0);
        impl->finger.reset();
    }
}

void SdlDesktopRunner::SetClock(RunnerClock replacement) {
    RunnerClock steady = RunnerClock::Steady();
    if (!replacement.now) replacement.now = std::move(steady.now);
    if (!replacement.sleepUntil) replacement.sleepUntil = std::move(steady.sleepUntil);
    clock = std::move(replacement);
    // Time points of one clock mean nothing on another.
    lastFrame.reset();
    nextFrameDue.reset();
}

void SdlDesktopRunner::SetPaused(bool paused) {
    if (paused == isPaused) return;
    isPaused = paused;
    if (paused) {
        // Keys and buttons released while away must not stay held; the pointer stays where
        // it was until the window system reports it again.
        const Vector2 pointer = Input::MousePosition();
        Input::Reset();
        Input::SetMousePosition(pointer);
        impl->stickKeys.clear();
        impl->finger.reset();
        note.Show(pausedText ? pausedText() : std::string("Paused"));
        exposed = true;
    } else {
        note.Hide();
        // The game goes on from the frame it stood on: the pause, however long and even
        // across calls of Run, counts no time.
        lastFrame = clock.now();
        nextFrameDue.reset();
    }
    if (pauseHook) pauseHook(paused);
}

void SdlDesktopRunner::ToggleFullscreen() {
    SetFullscreen(!isFullscreen);
}

void SdlDesktopRunner::SetFullscreen(bool on) {
    if (impl->window == nullptr || on == isFullscreen) return;
    SDL_Window* window = impl->window;
    if (on) {
        windowed = Place();
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        SDL_RaiseWindow(window);
    } else {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowed.width, windowed.height);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
    isFullscreen = on;
}

WindowPlace SdlDesktopRunner::Place() const {
    if (impl->window == nullptr) return {};
    if (isFullscreen) return {windowed.x, windowed.y, windowed.width, windowed.height, true};
    WindowPlace place;
    SDL_GetWindowPosition(impl->window, &place.x, &place.y);
    SDL_GetWindowSize(impl->window, &place.width, &place.height);
    return place;
}

void SdlDesktopRunner::HandleEvents(bool& quit) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                // Another window's news (one closed before this one opened, its events still
                // queued) says nothing about this window's focus.
                if (e.window.windowID != SDL_GetWindowID(impl->window)) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused = true;
                        break;
                    // A hidden window (unmapped, on another desktop) is as gone as a minimised one.
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimised = false;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        exposed = true;
                        break;
                    default:
                        break;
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
                int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                             : e.button.button == SDL_BUTTON_RIGHT  ? 1
                             : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
                if (button < 0) break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    Input::PressMouseButton(button);
                else
                    Input::ReleaseMouseButton(button);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION:
                HandleController(e);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                HandleFinger(e);
                break;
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
                    if (e.type == SDL_KEYDOWN)
                        Input::PressKey(*mapped);
                    else
                        Input::ReleaseKey(*mapped);
                }
                break;
            }
            default:
                break;
        }
    }
    SetPaused(!focused || minimised);
    // A paused game draws no frames of its own; its note goes over the last picture, which
    // the window system may have lost (another window over it, a restore).
    if (isPaused && exposed && !minimised) DrawFrame();
    exposed = false;
}

void SdlDesktopRunner::DrawFrame() {
    Camera* camera = Camera::main();
    impl->ui->Draw(BuildDrawList(), ReferenceHeight,
                   camera != nullptr ? camera->backgroundColor : Color::Black(), frameEffects);
    // After present the back buffer's content is undefined on accelerated renderers, so a
    // reader of the frame gets it here.
    if (beforePresent) beforePresent(impl->renderer);
    SDL_RenderPresent(impl->renderer);
}

void SdlDesktopRunner::SetFrameRateCap(int framesPerSecond) {
    options.frameRateCap = framesPerSecond;
    nextFrameDue.reset();
}

int SdlDesktopRunner::DisplayRefreshRate() const {
    return impl->displayRate;
}

int SdlDesktopRunner::PacingRate() const {
    const int asked = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 0;
    if (options.frameRateCap < 0) return impl->vsyncOn ? 0 : asked;
    const int cap = options.frameRateCap > 0 ? options.frameRateCap : impl->displayRate;
    const int target = asked > 0 ? std::min(asked, cap) : cap;
    // Presenting on vsync already keeps to the display's pace; only a lower rate needs the
    // runner's own waits.
    if (impl->vsyncOn && target >= impl->displayRate) return 0;
    return target;
}

void SdlDesktopRunner::WaitForNextFrame(RunnerClock::TimePoint frameStart) {
    const int rate = PacingRate();
    if (rate <= 0) {
        nextFrameDue.reset();
        return;
    }
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    // Frames are due at even steps from one another, so the time spent outside the frame
    // (events, the host) and the sleep's own lateness do not slow the rate down. When the
    // game falls more than a step behind, the steps start afresh from now instead of
    // rushing the next frames to catch up.
    if (!nextFrameDue) nextFrameDue = frameStart;
    *nextFrameDue += period;
    const RunnerClock::TimePoint now = clock.now();
    if (now - *nextFrameDue > period) nextFrameDue = now;
    if (now < *nextFrameDue) clock.sleepUntil(*nextFrameDue);
}

void SdlDesktopRunner::Run(const std::function<bool()>& keepRunning, long maxFrames) {
    if (!openError.empty()) return;
    bool quit = false;
    long frames = 0;
    if (!lastFrame) lastFrame = clock.now();
    while (!quit && (maxFrames <= 0 || frames < maxFrames)) {
        HandleEvents(quit);
        if (quit || (keepRunning && !keepRunning())) break;
        if (isPaused) {
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        const RunnerClock::TimePoint now = clock.now();
        const double seconds =
            lastFrame ? std::max(0.0, std::chrono::duration<double>(now - *lastFrame).count())
                      : 0.0;
        lastFrame = now;
        engine.Frame(seconds);
        ++frames;
        WaitForNextFrame(now);
    }
}

}  // namespace velmora
