/*
 * Defines the shared clock state and its two setters; a negative time scale becomes 0.
 */
#include "platform/core/Time.h"

namespace velmora {

constinit Time::State Time::state{};

void Time::SetTimeScale(float scale) {
    state.timeScale = scale < 0 ? 0 : scale;
}
void Time::SetTargetFrameRate(int framesPerSecond) {
    state.targetFrameRate = framesPerSecond;
}

}  // namespace velmora
