/*
 * Keeps a number within a range and mirrors it in the anchors of an optional fill and handle.
 * Changes to the value, a bound or the rounding end in Apply, which constrains, stores, redraws
 * and only then notifies. A pointer position becomes a fraction of the slider's own rectangle,
 * then a value, and takes that same path.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransformUtility.h"

namespace velmora {

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero below.
    if (high <= low) return 0;
    return Mathf::Clamp01((current - low) / (high - low));
}

float Slider::Constrained(float value) const {
    // An inverted range (max below min) clamps to the min, as an empty range does.
    float v = Mathf::Clamp(value, low, std::max(low, high));
    // Halves round away from zero: 2.5 becomes 3, -2.5 becomes -3.
    return whole ? std::round(v) : v;
}

void Slider::Apply(float value, bool notify) {
    if (std::isnan(value)) return;
    float next = Constrained(value);
    // Compared after constraining, so setting 12 on a 0..10 slider that already stands at 10
    // counts as no change and stays silent.
    bool changed = next != current;
    current = next;
    UpdateVisuals();
    // Invoked last, so a listener that reads the slider finds the new value and the moved visuals.
    // A listener that sets the same value again does not recurse, since nothing changes.
    if (changed && notify) onValueChanged.Invoke(current);
}

// A NaN bound would make every later comparison false and the fill's anchors NaN; it is ignored
// like a NaN value.
void Slider::SetMinValue(float value) {
    if (std::isnan(value)) return;
    low = value;
    // Pushes the old value into the new range: in 0..10 at 2, a minimum of 5 makes it 5 and
    // notifies.
    Apply(current, true);
}

void Slider::SetMaxValue(float value) {
    if (std::isnan(value)) return;
    high = value;
    Apply(current, true);
}

void Slider::SetWholeNumbers(bool value) {
    whole = value;
    Apply(current, true);
}

void Slider::SetValue(float value) {
    Apply(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Apply(value, false);
}

void Slider::SetNormalizedValue(float fraction) {
    if (std::isnan(fraction)) return;
    // In a range of 10..20, a fraction of 0.25 gives 12.5, or 13 with whole numbers.
    SetValue(low + (high - low) * Mathf::Clamp01(fraction));
}

void Slider::SetDirection(SliderDirection value) {
    axis = value;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillObject = Ref<GameObject>(rect != nullptr ? &rect->gameObject() : nullptr);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleObject = Ref<GameObject>(rect != nullptr ? &rect->gameObject() : nullptr);
    UpdateVisuals();
}

namespace {

bool IsHorizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}

bool IsReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

void SetAxis(Vector2& v, bool horizontal, float value) {
    (horizontal ? v.x : v.y) = value;
}

}  // namespace

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool horizontal = IsHorizontal(axis);
    bool reversed = IsReversed(axis);
    if (RectTransform* fill = fillRect()) {
        Vector2 min = fill->anchorMin(), max = fill->anchorMax();
        // A reversed fill grows from the far end: at t = 0.3 it spans 0.7..1 instead of 0..0.3.
        // The cross-axis anchors go back as they were read.
        SetAxis(min, horizontal, reversed ? 1 - t : 0);
        SetAxis(max, horizontal, reversed ? 1 : t);
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect()) {
        Vector2 min = handle->anchorMin(), max = handle->anchorMax();
        float at = reversed ? 1 - t : t;
        SetAxis(min, horizontal, at);
        SetAxis(max, horizontal, at);
        handle->SetAnchors(min, max);
    }
}

void Slider::SetValueFromScreenPoint(Vector2 screenPoint, const Camera* camera) {
    RectTransform* own = RectTransform::Of(gameObject());
    if (!interactable || own == nullptr) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*own, screenPoint, camera,
                                                                  local)) {
        return;
    }
    Rect r = own->rect();
    bool horizontal = IsHorizontal(axis);
    float extent = horizontal ? r.width : r.height;
    if (extent <= 0) return;
    // Subtracting the rectangle's origin matters because it need not be 0: with r.x = -50 and a
    // width of 200, local.x = 0 gives 0.25, or 0.75 when reversed. Points beyond the ends are
    // clamped by SetNormalizedValue.
    float t = horizontal ? (local.x - r.x) / extent : (local.y - r.y) / extent;
    SetNormalizedValue(IsReversed(axis) ? 1 - t : t);
}

}  // namespace velmora
