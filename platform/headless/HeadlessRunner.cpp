/*
 * Drives the engine by whole frames: the other runs all go through RunFrame, which passes it the
 * same fixed step.
 */
#include "platform/headless/HeadlessRunner.h"

#include <cmath>

namespace velmora {

HeadlessRunner::HeadlessRunner(Engine& e, double framesPerSecond)
    : engine(e), frameSeconds(1.0 / framesPerSecond) {}

void HeadlessRunner::SetFramesPerSecond(double framesPerSecond) {
    frameSeconds = 1.0 / framesPerSecond;
}

void HeadlessRunner::RunFrame() {
    engine.Frame(frameSeconds);
}

void HeadlessRunner::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        RunFrame();
    }
    return condition();
}

void HeadlessRunner::RunSeconds(double seconds) {
    // The small allowance absorbs rounding: a quotient of 60.0000000001 gives 60 frames, not 61.
    // Zero or negative seconds run none.
    auto frames = static_cast<int>(std::ceil(seconds / frameSeconds - 1e-9));
    RunFrames(frames);
}

}  // namespace velmora
