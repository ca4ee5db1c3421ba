#include "shell/MonitorFPS.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace velmora {

void MonitorFPS::OnFirstFrame() {
    txt = gameObject()->GetComponent<Text>();
}

void MonitorFPS::OnFrame() {
    ++frameCount;
    dt += Time::UnscaledDeltaTime();
    if (updateRate <= 0 || dt <= 1.0 / updateRate) return;
    fps = frameCount / dt;
    frameCount = 0;
    // The whole period starts afresh: carrying the excess over while the frames that made it
    // are no longer counted would show a steady 60 as 56 from the second refresh on.
    dt = 0;
    if (Text* label = txt.get())
        label->text = std::to_string(static_cast<long long>(std::lround(fps)));
}

}  // namespace velmora
