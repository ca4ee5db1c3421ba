#pragma once
// Drives the engine on a simulated clock, as fast as the CPU allows: every frame takes exactly
// 1 / framesPerSecond of simulated real time. Tests and autoplay use it.

#include <cstdint>
#include <functional>

#include "platform/core/Engine.h"

namespace velmora {

class HeadlessRunner {
public:
    explicit HeadlessRunner(Engine& engine, double framesPerSecond = 60.0);

    double FrameSeconds() const { return frameSeconds; }
    void SetFramesPerSecond(double framesPerSecond);

    void RunFrame();
    void RunFrames(int count);
    // Runs frames until condition holds (tested before each frame) or maxFrames have run.
    // Returns whether the condition held.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    // Runs frames until at least `seconds` of simulated real time have passed.
    void RunSeconds(double seconds);

private:
    Engine& engine;
    double frameSeconds;
};

}  // namespace velmora
