#pragma once
// Game time. Scaled time stops while the time scale is 0 (a paused game); real time and frame
// counts go on. During a fixed step, DeltaTime() is the fixed step length.

#include <cstdint>

namespace velmora {

class Time {
public:
    // The getters are inline: frame tasks and the frame loop read them many times a frame.
    static float DeltaTime() { return state.inFixedStep ? state.fixedDeltaTime : state.deltaTime; }
    static float UnscaledDeltaTime() { return state.unscaledDeltaTime; }
    static float FixedDeltaTime() { return state.fixedDeltaTime; }
    static float TimeScale() { return state.timeScale; }
    static void SetTimeScale(float scale);
    // Scaled seconds since the engine started.
    static double TimeSinceStart() { return state.time; }
    // Real (unscaled) seconds since the engine started; simulated in headless runs.
    static double RealtimeSinceStartup() { return state.realtime; }
    static std::uint64_t FrameCount() { return state.frameCount; }
    // The frame rate the platform aims for when it is not tied to the display; -1: platform
    // default.
    static int TargetFrameRate() { return state.targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond);

private:
    friend class Engine;
    struct State {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1;
        double time = 0;
        double realtime = 0;
        std::uint64_t frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
    };
    static State& Current() { return state; }
    // Constant-initialised, so it is ready before any other static starts using it.
    static constinit State state;
};

}  // namespace velmora
