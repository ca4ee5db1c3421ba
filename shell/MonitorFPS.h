#pragma once
// The measured frame rate in the text label on the same object, refreshed updateRate times a
// second. It counts real time, so the rate stays true while the game is paused.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class Text;

class MonitorFPS : public Component {
public:
    int frameCount = 0;
    double dt = 0;
    double fps = 0;
    double updateRate = 4;
    Ref<Text> txt;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace velmora
