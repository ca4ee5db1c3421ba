#pragma once
// A value between minValue and maxValue, shown by a fill rectangle (and optionally a handle)
// whose anchors follow the value along the slider's direction.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace velmora {

class Camera;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
public:
    UiEvent<float> onValueChanged;
    bool interactable = true;

    float minValue() const { return low; }
    float maxValue() const { return high; }
    float value() const { return current; }
    bool wholeNumbers() const { return whole; }
    SliderDirection direction() const { return axis; }
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float normalizedValue() const;

    // Each re-clamps the value; a change of value invokes onValueChanged. NaN bounds are ignored.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);
    // Clamped to [minValue, maxValue] and rounded when wholeNumbers; NaN is ignored.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    void SetNormalizedValue(float fraction);
    void SetDirection(SliderDirection value);

    // The rectangles that show the value: the fill stretches from the start to the value, the
    // handle sits at the value. Both optional, both under the slider.
    void SetFillRect(RectTransform* rect);
    void SetHandleRect(RectTransform* rect);
    RectTransform* fillRect() const { return RectTransform::Of(fillObject.get()); }
    RectTransform* handleRect() const { return RectTransform::Of(handleObject.get()); }

    // Pointer input: sets the value from where screenPoint falls along the slider's own
    // rectangle (nothing when not interactable).
    void SetValueFromScreenPoint(Vector2 screenPoint, const Camera* camera);

private:
    void Apply(float value, bool notify);
    float Constrained(float value) const;
    void UpdateVisuals();

    float low = 0;
    float high = 1;
    float current = 0;
    bool whole = false;
    SliderDirection axis = SliderDirection::LeftToRight;
    Ref<GameObject> fillObject;
    Ref<GameObject> handleObject;
};

}  // namespace velmora
