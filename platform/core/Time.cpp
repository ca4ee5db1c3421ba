#include "platform/core/Time.h"

namespace velmora {

Time::State& Time::Current() {
    static State state;
    return state;
}

float Time::DeltaTime() {
    const State& s = Current();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() { return Current().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Current().fixedDeltaTime; }
float Time::TimeScale() { return Current().timeScale; }
void Time::SetTimeScale(float scale) { Current().timeScale = scale < 0 ? 0 : scale; }
double Time::TimeSinceStart() { return Current().time; }
double Time::RealtimeSinceStartup() { return Current().realtime; }
std::uint64_t Time::FrameCount() { return Current().frameCount; }
int Time::TargetFrameRate() { return Current().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { Current().targetFrameRate = framesPerSecond; }

}  // namespace velmora
