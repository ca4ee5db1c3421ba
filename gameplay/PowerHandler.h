#pragma once
// One intensity button: its tap takes the move. The chosen intensity is PowerHandler::currPower.

#include "gameplay/Power.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class PowerHandler : public Component {
public:
    static inline ProcessWide<Ref<PowerHandler>, Lifetime::Scene> currPower;

    // The button's tap; a tap on the intensity already chosen does nothing.
    void SelectPower();
    static void ResetPower();

    // The intensity of this button (scene data).
    Power PW = Power::Easy;
};

}  // namespace velmora
