#pragma once
// The score roulette: a horizontal strip of numbers inside a scroll view. Before a move's video
// starts the game screen fills it with the zone's range of points; while the video plays the
// indicators throw it, wait until it has stopped and read the number it stopped on.
//
// The draw is physical: a random throw speed, driven down at a constant deceleration in the
// fixed step, then the scroll view's own coasting, and at last a smooth approach to the nearest
// number. The component sits on the scroll view's content; its parent is the viewport and its
// grandparent carries the scroll view.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace velmora {

class RectTransform;
class ScrollRect;
class Transform;

class GameRoulette : public Component {
public:
    // How many times the range of points is repeated along the strip.
    static constexpr int rangeRepetitions = 15;
    // The throw speed is drawn from this range (negative: the content moves towards -x).
    static constexpr float throwSpeedMin = -3000.0f;
    static constexpr float throwSpeedMax = -2000.0f;
    static constexpr float throwDeceleration = 1000.0f;
    // The strip has settled once it lies this close to the nearest number.
    static constexpr float settleDistance = 1.0f;

    // Fills the strip with rangeRepetitions copies of min..max (both included).
    void CreateNums(int min, int max);
    // Keeps the elements, moves the content to (0, 0) and records every element's position.
    void SetElements(std::vector<RectTransform*> rElements);
    // Throws the strip. An empty strip (a range whose lowest number is above its highest)
    // does not spin.
    void Roll();
    // True while the strip spins.
    bool GetState() const { return isSetuped; }
    // The number the strip settled on; 0 (and an error) before the first settle.
    int GetCurrNumber() const;
    // Destroys the elements of the current fill.
    void RemoveElements();

    // Scene data: one number element. The element is made as a UI rectangle under `handler`
    // and handed to the template's build, which gives it its size and a text label.
    Prefab numberPref;
    // Found on creation: own transform, own rectangle and the grandparent's scroll view.
    Transform* handler = nullptr;
    RectTransform* contentRect = nullptr;
    ScrollRect* scrollView = nullptr;

    std::vector<RectTransform*> rectElements;
    std::vector<Vector2> coord;
    bool isSetuped = false;
    std::string currNumber;
    float scrollSpeed = 8;
    float speedDegradation = 0;
    float velocitySpeed = 0;
    float velocityStopping = 40;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnFixedStep() override;

private:
    // The element whose position lies nearest to the content's (lower index on a tie).
    std::size_t NearestElement() const;
    // Keeps the content between the first and the last element.
    void ClampContent();
};

}  // namespace velmora
