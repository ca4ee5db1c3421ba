#pragma once
// Runs the engine in an SDL window on real time: events become Input, each frame gets the real
// time since the last, the UI tree is drawn through SdlUiRenderer onto the reference canvas of
// 1920x1080 scaled to fit the window with letterboxing, and the frame is shown on vsync (or,
// without vsync, paced to the target frame rate). However high the game sets its target, the
// window never shows more frames a second than its cap: by default the display's refresh rate,
// since frames the display cannot show only cost the processor.
//
// The clock belongs to the runner, not to one call of Run: a host that runs a few frames at a
// time (a test, or a loop of its own) gives the game the real time that passed between the
// calls, so animations advance as they would in one long run.
//
// While the window is minimised or has lost focus the whole game stands still: no frame runs,
// so the game clock, the videos and the sound cues stop together; the pause hook lets the
// audio device stop too. When the window comes back the next frame counts no time for the
// pause, so every animation resumes from the very frame it was on. While it stands still the
// window shows its last picture dimmed under a "Paused" card (see PausedNote), drawn once
// when the pause starts and again whenever the window system asks for the picture.
//
// F11 or Alt+Enter toggles full screen: a borderless window over the whole display, and back to
// the size and place the window had before. The runner moves and sizes the window itself, so
// this works without a window manager's help too (an X server alone, or a manager that does
// not know full-screen requests), where SDL's own desktop full screen leaves the window as it
// was while drawing for the display's size.
//
// Besides the mouse and the keyboard: game controllers through SDL's game-controller API,
// opened as they are plugged in and closed as they go (the D-pad and the left stick press the
// arrow keys, A Return, B Escape; see SdlKeyMap), and a touch screen, whose first finger is
// the primary pointer button as a mouse's left button is (SDL's own mouse events made from
// touches are turned off, so a tap never counts twice).

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/desktop/FrameEffects.h"
#include "platform/ui/PausedNote.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace velmora {

class Texture;

class Engine;

struct DesktopOptions {
    std::string title = "Velmora";
    int windowWidth = 1280;
    int windowHeight = 720;
    bool vsync = true;
    bool fullscreen = false;
    // The most frames a second the window shows; 0 follows the display's refresh rate, a
    // negative cap leaves the target frame rate alone to pace the frames.
    int frameRateCap = 0;
    // Where the window opens (its top-left corner on the desktop); centred when not given.
    std::optional<int> windowX{};
    std::optional<int> windowY{};
};

// The window's place as a player leaves it, to open it there again: its size and place out of
// full screen, and whether it was in full screen.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

// Where the runner reads the time and how it waits out a frame's rest. The default is the
// steady clock and a real sleep; tests put in a clock of their own to see exactly which frame
// times the engine is given.
struct RunnerClock {
    using TimePoint = std::chrono::steady_clock::time_point;
    std::function<TimePoint()> now;
    std::function<void(TimePoint)> sleepUntil;

    static RunnerClock Steady();
};

class SdlDesktopRunner {
public:
    explicit SdlDesktopRunner(Engine& engine, DesktopOptions options = {});
    ~SdlDesktopRunner();
    SdlDesktopRunner(const SdlDesktopRunner&) = delete;
    SdlDesktopRunner& operator=(const SdlDesktopRunner&) = delete;

    // Empty when the window is open; otherwise why it could not open (no display, say).
    const std::string& error() const { return openError; }

    // Called with true when the game stops for focus or minimising, false when it goes on.
    void SetPauseHook(std::function<void(bool paused)> hook) { pauseHook = std::move(hook); }

    // The text of the note shown while paused, asked for each time a pause starts so that it
    // is in the language of the moment. Without one the note says "Paused".
    void SetPausedText(std::function<std::string()> text) { pausedText = std::move(text); }
    const PausedNote& pausedNote() const { return note; }

    // Screen effects over the camera's picture, before overlay canvases are drawn (see
    // FrameEffects). An empty apply turns the effects off.
    void SetFrameEffects(std::function<int(Texture& frame)> apply,
                         std::function<bool()> anyEffect = {}) {
        frameEffects = {std::move(apply), std::move(anyEffect)};
    }

    // Called on the main thread once per frame, after the whole frame is drawn and before it
    // is presented: the one moment the renderer's pixels are sure to hold the frame
    // (SDL_RenderReadPixels), whatever the renderer. An empty hook turns it off.
    void SetBeforePresent(std::function<void(SDL_Renderer* renderer)> hook) {
        beforePresent = std::move(hook);
    }

    // Replaces the clock (see RunnerClock); a clock without now or sleepUntil keeps the
    // steady clock's part. The next frame then starts counting afresh.
    void SetClock(RunnerClock clock);

    // Runs until the window is closed or keepRunning returns false (tested before each frame,
    // and while paused about ten times a second).
    // maxFrames > 0 stops after that many frames (tests).
    void Run(const std::function<bool()>& keepRunning = {}, long maxFrames = 0);

    bool paused() const { return isPaused; }

    // The game controllers open now.
    int ControllerCount() const;

    // Full screen on or off, as F11 does.
    void SetFullscreen(bool on);
    bool fullscreen() const { return isFullscreen; }
    // Where the window is now (see WindowPlace); all zero when it did not open.
    WindowPlace Place() const;

    // Changes the cap on the frames a second (see DesktopOptions::frameRateCap).
    void SetFrameRateCap(int framesPerSecond);
    int FrameRateCap() const { return options.frameRateCap; }
    // The frames a second the runner paces to now, or 0 when presenting waits for the display.
    int PacingRate() const;
    // The display's refresh rate as the runner knows it (60 when the display does not say).
    int DisplayRefreshRate() const;

    // The runner's window, or null when it did not open.
    SDL_Window* window() const;

private:
    struct Impl;
    void HandleEvents(bool& quit);
    void HandleController(const SDL_Event& e);
    void HandleFinger(const SDL_Event& e);
    void SetPaused(bool paused);
    void ToggleFullscreen();
    void DrawFrame();
    void WaitForNextFrame(RunnerClock::TimePoint frameStart);

    Engine& engine;
    DesktopOptions options;
    std::unique_ptr<Impl> impl;
    std::string openError;
    std::function<void(bool)> pauseHook;
    std::function<std::string()> pausedText;
    PausedNote note;
    std::function<void(SDL_Renderer*)> beforePresent;
    FrameEffects frameEffects;
    RunnerClock clock = RunnerClock::Steady();
    // When the last frame started; empty until the first frame, and after a pause or a new
    // clock, so that the next frame counts no time.
    std::optional<RunnerClock::TimePoint> lastFrame;
    // When the next paced frame is due; empty when pacing starts afresh.
    std::optional<RunnerClock::TimePoint> nextFrameDue;
    bool isPaused = false;
    bool focused = true;
    bool minimised = false;
    bool exposed = false;  // the window system asked for the picture again
    bool isFullscreen = false;
    // The window's place before full screen, to go back to.
    WindowPlace windowed;
};

}  // namespace velmora
