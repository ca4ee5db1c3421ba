#pragma once
// Runs the engine in an SDL window on real time: events become Input, each frame gets the real
// time since the last, the UI tree is drawn through SdlUiRenderer onto the reference canvas of
// 1920x1080 scaled to fit the window with letterboxing, and the frame is shown on vsync (or,
// without vsync, paced to the target frame rate).
//
// While the window is minimised or has lost focus the whole game stands still: no frame runs,
// so the game clock, the videos and the sound cues stop together; the pause hook lets the
// audio device stop too. When the window comes back the next frame counts no time for the
// pause, so every animation resumes from the very frame it was on.
//
// F11 or Alt+Enter toggles full screen.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/desktop/FrameEffects.h"

namespace velmora {

class Texture;

class Engine;

struct DesktopOptions {
    std::string title = "Velmora";
    int windowWidth = 1280;
    int windowHeight = 720;
    bool vsync = true;
    bool fullscreen = false;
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

    // Screen effects over the camera's picture, before overlay canvases are drawn (see
    // FrameEffects). An empty apply turns the effects off.
    void SetFrameEffects(std::function<int(Texture& frame)> apply,
                         std::function<bool()> anyEffect = {}) {
        frameEffects = {std::move(apply), std::move(anyEffect)};
    }

    // Runs until the window is closed or keepRunning returns false (tested before each frame,
    // and while paused about ten times a second).
    // maxFrames > 0 stops after that many frames (tests).
    void Run(const std::function<bool()>& keepRunning = {}, long maxFrames = 0);

    bool paused() const { return isPaused; }

private:
    struct Impl;
    void HandleEvents(bool& quit);
    void SetPaused(bool paused);
    void ToggleFullscreen();
    void DrawFrame();

    Engine& engine;
    DesktopOptions options;
    std::unique_ptr<Impl> impl;
    std::string openError;
    std::function<void(bool)> pauseHook;
    FrameEffects frameEffects;
    bool isPaused = false;
    bool focused = true;
    bool minimised = false;
};

}  // namespace velmora
