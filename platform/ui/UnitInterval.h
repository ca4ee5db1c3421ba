#pragma once
// A float that stays within 0..1 whatever is assigned to it, and reads as a plain float, so
// animation code can write `image->fillAmount = MoveTowards(image->fillAmount, target, step)`.

#include <cmath>

#include "platform/core/Math.h"

namespace velmora {

class UnitInterval {
public:
    constexpr UnitInterval() = default;
    UnitInterval(float v) : value(Clamped(v)) {}
    UnitInterval& operator=(float v) {
        value = Clamped(v);
        return *this;
    }
    UnitInterval& operator+=(float v) { return *this = value + v; }
    UnitInterval& operator-=(float v) { return *this = value - v; }
    constexpr operator float() const { return value; }

private:
    // NaN would defeat the clamp and poison every later comparison; it reads as empty.
    static float Clamped(float v) { return std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }
    float value = 0;
};

}  // namespace velmora
