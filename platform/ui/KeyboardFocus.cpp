/*
 * Turns key presses into a focus ring and into taps fed through Input. OnFrame first looks for
 * pointer use, which hides the ring, then reads the keys, gathers the targets afresh, carries out
 * what the key asks and last eases the ring towards its goal. A change of focus goes through
 * PlaceRing, which alone sets the focused object and starts the ease. The target list lasts one
 * frame, so the focus is kept as a reference to its object and looked up again in the next list.
 */
#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiPointerDispatcher.h"

namespace velmora {
namespace {

const Color ringColor{1, 0xEB / 255.0f, 0x04 / 255.0f, 1};  // #FFEB04
// A target that is a point in the world (a zone) gets a ring of this size around it.
constexpr float pointTargetSide = 120;
// Arrows prefer targets straight ahead: sideways distance counts this many times over.
constexpr float sidewaysWeight = 3;

// Doesn't stop at the first canvas found: the walk goes on to the top, so the outermost one wins
// and a nested canvas is measured with its root's camera. Null when there is no canvas above.
const Canvas* RootCanvasOf(const GameObject& object) {
    const Canvas* found = nullptr;
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>()) found = canvas;
    }
    return found;
}

// Without a camera, world x and y are taken as screen pixels as they stand.
Vector2 ToScreen(const Camera* camera, Vector3 world) {
    return camera != nullptr ? camera->WorldToScreenPoint(world).XY() : world.XY();
}

// Depth first, a parent before its children, adding to what out already holds. An inactive object
// ends its branch, so nothing beneath it is gathered.
template <class Widget>
void Collect(GameObject& object, std::vector<Widget*>& out) {
    if (!object.activeSelf()) return;
    if (Widget* widget = object.GetComponent<Widget>()) out.push_back(widget);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.GetChild(i), out);
}

// The graphic under the pointer may be a part below the slider, so the search climbs from it, its
// own object included, to the nearest slider.
const Slider* SliderAbove(const Graphic& graphic) {
    for (const GameObject* o = graphic.gameObject(); o != nullptr; o = o->parent()) {
        if (const Slider* slider = o->GetComponent<Slider>()) return slider;
    }
    return nullptr;
}

// The button a tap on this graphic reaches: the nearest one at or above it.
const Button* ButtonAbove(const Graphic& graphic) {
    for (const GameObject* o = graphic.gameObject(); o != nullptr; o = o->parent()) {
        if (const Button* button = o->GetComponent<Button>()) return button;
    }
    return nullptr;
}

// The centre stays put: 100 x 40 at (10, 10) grown by 10 becomes 120 x 60 at (0, 0).
Rect Grown(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

Rect Lerp(const Rect& a, const Rect& b, float t) {
    return {Mathf::Lerp(a.x, b.x, t), Mathf::Lerp(a.y, b.y, t), Mathf::Lerp(a.width, b.width, t),
            Mathf::Lerp(a.height, b.height, t)};
}

// Moved (and, if it must, shrunk) to lie wholly on the screen.
Rect OnScreen(Rect r) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The size is cut before the position is clamped: once it is no larger than the screen, the
    // upper bounds w - r.width and h - r.height cannot fall below zero.
    r.width = std::min(r.width, w);
    r.height = std::min(r.height, h);
    r.x = Mathf::Clamp(r.x, 0.0f, w - r.width);
    r.y = Mathf::Clamp(r.y, 0.0f, h - r.height);
    return r;
}

}  // namespace

Rect KeyboardFocus::ScreenRectOf(const GameObject& object) {
    const Canvas* canvas = RootCanvasOf(object);
    const Camera* camera = canvas != nullptr ? canvas->worldCamera() : Camera::main();
    if (const RectTransform* rect = object.GetTransform<RectTransform>()) {
        // Corners 0 and 2 are opposite ones. Taking the minimum and the absolute difference keeps
        // the size from going negative when a mirrored element swaps them.
        const auto corners = rect->GetWorldCorners();
        const Vector2 a = ToScreen(camera, corners[0]), b = ToScreen(camera, corners[2]);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // A plain transform has no extent, so the main camera's view of its position becomes the
    // middle of a square: a point at (500, 300) gives x from 440 to 560 and y from 240 to 360.
    const Vector2 at = ToScreen(Camera::main(), object.transform().position());
    return {at.x - pointTargetSide / 2, at.y - pointTargetSide / 2, pointTargetSide,
            pointTargetSide};
}

void KeyboardFocus::OnCreate() {
    // Starts from where the pointer already is, so that the first frame does not mistake its
    // position for a movement.
    lastPointer = Input::MousePosition();
}

bool KeyboardFocus::RingShown() const {
    const GameObject* root = ringRoot.get();
    return root != nullptr && root->activeSelf();
}

std::vector<KeyboardFocus::Target> KeyboardFocus::Targets() const {
    std::vector<Button*> buttons;
    std::vector<Slider*> sliders;
    if (Engine::HasCurrent()) {
        for (const auto& root : Engine::Current().Roots()) {
            Collect(*root, buttons);
            Collect(*root, sliders);
        }
    }
    std::vector<Target> targets;
    for (Button* button : buttons) {
        GameObject* object = button->gameObject();
        if (!object->activeInHierarchy() || !button->IsInteractable()) continue;
        const Rect rect = ScreenRectOf(*object);
        if (rect.width <= 0 || rect.height <= 0) continue;
        // Only what a tap at its centre would reach: nothing under a window or off the screen.
        const Graphic* hit = UiPointerDispatcher::HitTest(rect.Center());
        // A hit on a label inside the button still counts, as the nearest button above the hit is
        // compared. Another button lying over this one's centre rules it out.
        if (hit == nullptr || ButtonAbove(*hit) != button) continue;
        targets.push_back({object, rect});
    }
    for (Slider* slider : sliders) {
        GameObject* object = slider->gameObject();
        if (!object->activeInHierarchy() || !slider->interactable) continue;
        const Rect rect = ScreenRectOf(*object);
        const Graphic* hit = UiPointerDispatcher::HitTest(rect.Center());
        if (hit == nullptr || SliderAbove(*hit) != slider) continue;
        targets.push_back({object, rect});
    }
    if (roles.extraTargets) {
        for (GameObject* object : roles.extraTargets()) {
            if (object == nullptr || !object->activeInHierarchy()) continue;
            const Rect rect = ScreenRectOf(*object);
            // A window over the zone takes the tap; the zone is not there for the player.
            if (UiPointerDispatcher::HitTest(rect.Center()) != nullptr) continue;
            targets.push_back({object, rect});
        }
    }
    // Reading order: top to bottom (y up), then left to right.
    std::stable_sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        const Vector2 ca = a.rect.Center(), cb = b.rect.Center();
        if (std::abs(ca.y - cb.y) > 1) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return targets;
}

// The first target the game calls main wins, otherwise the first in reading order. With no targets
// PlaceRing gets null, which clears the focus and hides the ring.
void KeyboardFocus::FocusStart(const std::vector<Target>& targets) {
    const Target* start = nullptr;
    for (const Target& t : targets) {
        if (roles.isMain && roles.isMain(*t.object)) {
            start = &t;
            break;
        }
    }
    if (start == nullptr && !targets.empty()) start = &targets.front();
    PlaceRing(start);
}

void KeyboardFocus::Step(const std::vector<Target>& targets, int by) {
    if (targets.empty()) return PlaceRing(nullptr);
    const auto at = std::find_if(targets.begin(), targets.end(),
                                 [this](const Target& t) { return t.object == focused.get(); });
    if (at == targets.end()) return FocusStart(targets);
    const auto count = static_cast<long>(targets.size());
    // Adding count before the remainder keeps a step back from going negative: with 5 targets,
    // Shift+Tab on the first gives (0 - 1 + 5) % 5 = 4, the last.
    const long next = ((at - targets.begin()) + by + count) % count;
    PlaceRing(&targets[static_cast<std::size_t>(next)]);
}

void KeyboardFocus::Move(const std::vector<Target>& targets, Vector2 direction) {
    const auto at = std::find_if(targets.begin(), targets.end(),
                                 [this](const Target& t) { return t.object == focused.get(); });
    if (at == targets.end()) return FocusStart(targets);
    const Vector2 from = at->rect.Center();
    const Target* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Target& t : targets) {
        if (t.object == at->object) continue;
        const Vector2 c = t.rect.Center();
        // direction is one unit along a single axis, so this is the distance ahead, and the cross
        // product below is the distance to the side.
        const float ahead = (c.x - from.x) * direction.x + (c.y - from.y) * direction.y;
        // Drops what lies behind or level with the focus; a pixel of tolerance keeps neighbours in
        // a row from counting as above or below.
        if (ahead <= 1) continue;
        const float sideways =
            std::abs((c.x - from.x) * direction.y - (c.y - from.y) * direction.x);
        // Lowest score wins. Going right, a target 100 ahead and 50 aside scores 100 + 3 * 50 =
        // 250 and loses to one 200 straight ahead, which scores 200. On a tie the earlier in
        // reading order stays.
        const float score = ahead + sidewaysWeight * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = &t;
        }
    }
    if (best != nullptr) PlaceRing(best);  // at the edge the focus stays where it is
}

void KeyboardFocus::Tap(const Rect& rect) {
    // Press and release before the next frame: that frame reads them as one tap.
    Input::SetMousePosition(rect.Center());
    Input::PressMouseButton(0);
    Input::ReleaseMouseButton(0);
    tappedLastFrame = true;
}

void KeyboardFocus::BuildRing() {
    GameObject* root = GameObject::CreateWith<RectTransform>("KeyboardFocusRing", gameObject());
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = sortingOrder;
    GameObject* object = GameObject::CreateWith<RectTransform>("Ring", root);
    RectTransform* rect = RectTransform::Of(object);
    // With anchors and pivot at the lower-left corner, the anchored position is the ring's own
    // lower-left corner, which is how OnFrame writes shownRect into it.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    Image* image = object->AddComponent<Image>();
    // A graphic of no alpha at all draws nothing, its rim included; this fill shows nothing.
    image->color = ringColor.WithAlpha(0.001f);
    image->rimColor = ringColor;
    image->rimWidth = ringWidth;
    image->raycastTarget = false;  // the ring never takes a tap meant for what it circles
    ringRoot = Ref<GameObject>(root);
    ring = Ref<Image>(image);
}

// Null clears the focus and hides the ring but keeps it built for the next use. The target is read
// here and not stored, so it may point into the caller's short-lived list.
void KeyboardFocus::PlaceRing(const Target* target) {
    if (target == nullptr) {
        focused = nullptr;
        if (GameObject* root = ringRoot.get()) root->SetActive(false);
        return;
    }
    if (ring.get() == nullptr) BuildRing();
    // Must be read before focused is overwritten. A ring that was hidden, or whose target is gone,
    // appears at the new place at once instead of gliding there.
    const bool wasShown = RingShown() && focused.get() != nullptr;
    focused = Ref<GameObject>(target->object);
    toRect = OnScreen(Grown(target->rect, ringGap + ringWidth));
    // Starts from where the ring is drawn now, so a change of target halfway through an ease makes
    // no jump.
    fromRect = wasShown ? shownRect : toRect;
    easeLeft = wasShown ? easeSeconds : 0;
    if (const Image* face = target->object->GetComponent<Image>()) {
        // The radius grows by as much as the rectangle does on each side: a face of 12 gives 12 +
        // 6 + 4 = 22. A sharp face gets a sharp ring.
        ring.get()->cornerRadius =
            face->cornerRadius > 0 ? face->cornerRadius + ringGap + ringWidth : 0;
    }
    ringRoot.get()->SetActive(true);
}

void KeyboardFocus::OnFrame() {
    // The pointer in use hides the ring; a tap of our own moved it, which does not count.
    const Vector2 pointer = Input::MousePosition();
    const bool pointerUsed =
        !tappedLastFrame &&
        (Input::GetMouseButtonDown(0) || pointer.x != lastPointer.x || pointer.y != lastPointer.y);
    // Updated on every frame, our own taps included, so the position a tap left behind is the base
    // of the next comparison and the flag need excuse one frame only.
    lastPointer = pointer;
    tappedLastFrame = false;
    // Done before the keys are acted on, so a key pressed in the same frame starts the focus anew.
    if (pointerUsed && active) {
        active = false;
        PlaceRing(nullptr);
    }

    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    const bool tab = Input::GetKeyDown(KeyCode::Tab);
    Vector2 direction{0, 0};
    // Each test overwrites the one before, so two arrows pressed in one frame give the later one
    // tested and never a diagonal.
    if (Input::GetKeyDown(KeyCode::UpArrow)) direction = {0, 1};
    if (Input::GetKeyDown(KeyCode::DownArrow)) direction = {0, -1};
    if (Input::GetKeyDown(KeyCode::LeftArrow)) direction = {-1, 0};
    if (Input::GetKeyDown(KeyCode::RightArrow)) direction = {1, 0};
    const bool moved = tab || direction.x != 0 || direction.y != 0;
    const bool enter = Input::GetKeyDown(KeyCode::Return);
    const bool escape = Input::GetKeyDown(KeyCode::Escape);
    // Idle frames leave here, before the tree walk and its hit tests. While the ring is in use the
    // targets are gathered every frame, to notice when one moves or goes.
    if (!active && !moved && !enter && !escape) return;

    const std::vector<Target> targets = Targets();
    // Escape works whether or not the ring is in use, and by itself does not bring it up. Without
    // an isBack role it taps nothing.
    if (escape) {
        for (const Target& t : targets) {
            if (roles.isBack && roles.isBack(*t.object)) {
                Tap(t.rect);
                break;
            }
        }
    }
    // Taken before active is set: the key that brings up the ring does nothing more, so a first
    // Return does not tap a button the player has not yet seen marked.
    const bool starting = !active;
    if (moved || enter) active = true;
    if (!active) return;

    const auto current = std::find_if(targets.begin(), targets.end(), [this](const Target& t) {
        return t.object == focused.get();
    });
    if (starting || current == targets.end()) {
        // The first key shows the ring on the main button; so does a screen that took the
        // focused thing away.
        FocusStart(targets);
    } else if (tab) {
        Step(targets, shift ? -1 : 1);
    } else if (Slider* slider = current->object->GetComponent<Slider>();
               slider != nullptr && direction.x != 0) {
        // Left and right on a slider change its value by a tenth of its range.
        slider->SetValue(slider->value() +
                         direction.x * (slider->maxValue() - slider->minValue()) / 10);
    } else if (moved) {
        // Up and down come here on a slider too, so the arrows can still leave it.
        Move(targets, direction);
    } else if (enter) {
        Tap(current->rect);
    } else {
        // Only the goal changes, not the time left, so a settled ring follows its target without
        // easing again.
        toRect = OnScreen(Grown(current->rect, ringGap + ringWidth));  // the target itself moved
    }

    if (RectTransform* rect = ring.get() != nullptr ? ring.get()->rectTransform() : nullptr) {
        // Counts down from 0.1 s: with 0.025 s left the ring is 1 - 0.025 / 0.1 = 0.75 of the way,
        // and at 0 it sits on toRect. Unscaled time keeps it moving when the game's time is slowed
        // or stopped.
        easeLeft = std::max(0.0f, easeLeft - Time::UnscaledDeltaTime());
        shownRect = Lerp(fromRect, toRect, 1 - easeLeft / easeSeconds);
        // The overlay canvas has one unit per screen pixel.
        if (Canvas* canvas = ringRoot.get()->GetComponent<Canvas>()) {
            // Written anew each time, so the match holds after the window changes size.
            canvas->referenceResolution = {static_cast<float>(Screen::width()),
                                           static_cast<float>(Screen::height())};
        }
        rect->SetAnchoredPosition({shownRect.x, shownRect.y});
        rect->SetSizeDelta({shownRect.width, shownRect.height});
    }
}

}  // namespace velmora
