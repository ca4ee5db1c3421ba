#pragma once
// Play without a pointer: a focus that walks the tappable things of the shown screen, moved by
// the arrow keys (to the nearest one that way) or Tab (in reading order; Shift+Tab back), drawn
// as a ring, with Return tapping what it rests on and Escape tapping the screen's way back (the
// back or close button, or what opens the exit question). A game controller and its D-pad or
// stick reach it as the same keys (the desktop runner maps them).
//
// "Tappable" is what a tap at the thing's centre would reach: every active, interactable
// button (and slider) that the pointer's hit test finds on top there, so nothing hidden under a
// window is visited; and any further targets the game names (its zones). On a slider, left and
// right change its value by a tenth of its range instead of moving the focus. A tap is a press and
// a release of the primary pointer at the centre, fed through Input like a real one, so buttons,
// zones and anything else that listens to the pointer take it alike.
//
// The ring (4 px of #FFEB04 with 6 px of space outside the target's edge) appears with the
// first key, eases to a new target in 0.1 s, stays inside the screen, and hides again when the
// pointer is used. It starts on the screen's main button and goes back there whenever the
// thing it rested on leaves the screen.
//
// One per run, on a kept object; main thread only.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class GameObject;
class Image;

class KeyboardFocus : public Component {
public:
    struct Roles {
        // The screen's main button, where the focus starts (Start Game, Choose, Play, Next).
        std::function<bool(const GameObject&)> isMain;
        // What Escape taps: back, close, or the button that opens the exit question.
        std::function<bool(const GameObject&)> isBack;
        // Targets that are not buttons (the game's zones), when they are shown.
        std::function<std::vector<GameObject*>()> extraTargets;
    };
    Roles roles;

    static constexpr float easeSeconds = 0.1f;
    static constexpr float ringWidth = 4;
    static constexpr float ringGap = 6;
    // Over the game's canvases and its developer overlay, under the pause note.
    static constexpr int sortingOrder = 32400;

    // What the focus rests on, or null while it is hidden or has nothing to rest on.
    GameObject* Focused() const { return focused.get(); }
    bool RingShown() const;
    // The ring's rectangle on the screen now (pixels from the lower-left corner).
    Rect RingRect() const { return shownRect; }
    // The screen rectangle of a target (pixels from the lower-left corner, y up).
    static Rect ScreenRectOf(const GameObject& object);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    struct Target {
        GameObject* object;
        Rect rect;
    };
    std::vector<Target> Targets() const;
    void Move(const std::vector<Target>& targets, Vector2 direction);
    void Step(const std::vector<Target>& targets, int by);
    void FocusStart(const std::vector<Target>& targets);
    void Tap(const Rect& rect);
    void PlaceRing(const Target* target);
    void BuildRing();

    Ref<GameObject> focused;
    Ref<GameObject> ringRoot;
    Ref<Image> ring;
    bool active = false;  // the player is using keys: the ring shows
    Rect shownRect;
    Rect fromRect;
    Rect toRect;
    float easeLeft = 0;
    Vector2 lastPointer;
    bool tappedLastFrame = false;
};

}  // namespace velmora
