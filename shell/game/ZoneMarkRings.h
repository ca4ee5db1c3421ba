#pragma once
// The zone marks as the player sees them: a ring over each zone whose mark is shown, on the
// canvas just over the video, following the mark's place and size and pulsing gently. The
// opened zone's ring takes the highlight colour.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"

namespace velmora::game_building {

class ZoneMarkRings : public Component {
public:
    struct Ring {
        Ref<GameObject> mark;
        Ref<Image> image;
        float radius = 0;  // world units
    };
    std::vector<Ring> rings;
    Ref<Camera> view;
    Color markColor;
    Color openColor;
    // One pulse a period, growing and shrinking by pulse of the ring's size.
    static constexpr float period = 1.2f;
    static constexpr float pulse = 0.06f;

protected:
    void OnFrame() override;
};

}  // namespace velmora::game_building
