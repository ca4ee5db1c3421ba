#pragma once
// Game time. Scaled time stops while the time scale is 0 (a paused game); real time and frame
// counts go on. During a fixed step, DeltaTime() is the fixed step length.

#include <cstdint>

namespace velmora {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled seconds since the engine started.
    static double TimeSinceStart();
    // Real (unscaled) seconds since the engine started; simulated in headless runs.
    static double RealtimeSinceStartup();
    static std::uint64_t FrameCount();
    // The frame rate the platform aims for when it is not tied to the display; -1: platform default.
    static int TargetFrameRate();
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
    static State& Current();
};

}  // namespace velmora
