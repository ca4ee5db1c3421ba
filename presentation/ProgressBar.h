#pragma once
// The indicators of the game screen: the laughter and irritation bars, their counters and the
// stamina circle.
//
// Only the set-up of the two bars' maxima exists so far; the move animation, the roulette
// reading and the bar evaluation are built with the indicators.

#include "platform/core/Component.h"

namespace velmora {

class ProgressBar : public Component {
public:
    void SetupScoreSlider(float maxValue) { scoreMaximum = maxValue; }
    void SetupAngerSlider(float maxValue) { angerMaximum = maxValue; }

    float scoreMaximum = 0;
    float angerMaximum = 0;
};

}  // namespace velmora
