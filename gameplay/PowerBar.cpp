/*
 * Keeps which intensities each tool-zone pair offers and opens a panel with the matching buttons
 * beside the chosen zone. LoadPowers fills the map from the combination list, SetupPanel looks a
 * key up in it and switches the buttons, and ShowPanel places the panel through the camera. The
 * button index, the Power value and the panel's child index are the same number, so the order of
 * the children must not change. Creation has to run before the other calls, since it registers the
 * instance and collects the buttons.
 */
#include "gameplay/PowerBar.h"

#include <algorithm>

#include "gameplay/BodyPart.h"
#include "gameplay/CombinationList.h"
#include "gameplay/GameManager.h"
#include "gameplay/PanelPlacement.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace velmora {

namespace {

constexpr std::size_t buttonCount = 3;
// Three buttons and one child that is not a button.
constexpr std::size_t panelChildCount = 4;
// Where a hidden panel is parked, in anchored units.
constexpr Vector2 offScreen{-2000, -2000};

// A non-null result also proves that the bar is registered and has its rect, which ShowPanel
// relies on when it uses both unchecked.
GameObject* Panel() {
    PowerBar* bar = PowerBar::single.get();
    return bar != nullptr && bar->rect != nullptr ? &bar->rect->gameObject() : nullptr;
}

// The world rectangle the object and its shown children cover: the panel's buttons and its
// points card reach beyond the panel's own card.
void Cover(const GameObject& object, panel_placement::Box& box) {
    if (const RectTransform* rect = object.GetTransform<RectTransform>()) {
        for (const Vector3& corner : rect->GetWorldCorners()) {
            box.low = {std::min(box.low.x, corner.x), std::min(box.low.y, corner.y)};
            box.high = {std::max(box.high.x, corner.x), std::max(box.high.y, corner.y)};
        }
    }
    // Recurses through active children only, so the buttons that SetupPanel switched off do not
    // widen the box.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const GameObject* child = object.GetChild(i);
        if (child != nullptr && child->activeSelf()) Cover(*child, box);
    }
}

// The world move that brings the panel, placed at the zone, inside its area and off the zone's
// mark.
Vector3 PlacementShift(const PowerBar& bar, Vector3 zone) {
    // Without an area the panel stays exactly at the zone.
    if (bar.area == nullptr) return {};
    // An inverted box: the first corner measured replaces all four bounds, so no real position has
    // to serve as a start value.
    panel_placement::Box panel{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    Cover(bar.rect->gameObject(), panel);
    const auto corners = bar.area->GetWorldCorners();
    const panel_placement::Box area{corners[0].XY(), corners[2].XY()};
    // The area's world size over its own size: world units per unit of the panel's layout.
    const float unit =
        bar.area->size().x > 0 ? (corners[2].x - corners[0].x) / bar.area->size().x : 0;
    // Converts the clearance from layout units to world units. An area 800 units wide that spans 8
    // world units gives 0.01 per unit, so a clearance of 50 becomes 0.5. An area of zero width
    // gives a clearance of 0.
    const float clear = bar.zoneClearance * unit;
    const panel_placement::Box mark{{zone.x - clear, zone.y - clear},
                                    {zone.x + clear, zone.y + clear}};
    const Vector2 shift = panel_placement::Shift(panel, area, mark);
    return {shift.x, shift.y, 0};
}

}  // namespace

void PowerBar::OnCreate() {
    if (!RegisterSingle(single, this)) return;
    // Sized before the checks below, so that after a failed setup the list holds null entries,
    // which SetupPanel skips.
    Buttons.assign(buttonCount, nullptr);
    if (rect == nullptr) {
        Log::Error("PowerBar has no panel");
        return;
    }
    if (rect->gameObject().ChildCount() != panelChildCount) {
        Log::Error("Power buttons have 3 elements, but the childs are much more");
        return;
    }
    // The buttons are collected before the panel is hidden; the fourth child is left out.
    for (std::size_t i = 0; i < buttonCount; ++i) Buttons[i] = rect->gameObject().GetChild(i);
    rect->gameObject().SetActive(false);
}

void PowerBar::LoadPowers(const std::vector<std::string>& combinations) {
    PowerBar* self = single.get();
    if (self == nullptr) {
        Log::Error("PowerBar is not in the scene");
        return;
    }
    // Emptied first, so nothing of an earlier episode remains offered.
    self->powers = {};
    for (const std::string& entry : combinations) {
        if (!CombinationList::IsWellFormed(entry)) continue;
        const int intensity = CombinationList::Intensity(entry);
        // The digit is checked before the cast, because a value above 2 has no Power and no
        // button.
        if (intensity > static_cast<int>(Power::Hard)) {
            Log::Error("Combination has an unknown intensity");
            continue;
        }
        std::vector<Power>& list = self->powers[CombinationList::ToolZoneKey(entry)];
        const Power power = static_cast<Power>(intensity);
        // A repeated intensity is logged and dropped, which keeps GetPowerCount a count of
        // distinct intensities.
        if (std::find(list.begin(), list.end(), power) != list.end()) {
            Log::Error("POWER IS ALREDY SET!");
            continue;
        }
        list.push_back(power);
    }
}

void PowerBar::SetupPanel(const std::string& key) {
    PowerBar* self = single.get();
    if (self == nullptr) return;
    auto offered = self->powers.find(key);
    if (offered == self->powers.end()) return;
    // For a key offering Easy and Hard, buttons 0 and 2 are shown and button 1 is hidden. Every
    // button is set either way, so nothing carries over from the previous key.
    for (std::size_t i = 0; i < self->Buttons.size(); ++i) {
        GameObject* button = self->Buttons[i];
        if (button == nullptr) continue;
        const Power power = static_cast<Power>(i);
        button->SetActive(std::find(offered->second.begin(), offered->second.end(), power) !=
                          offered->second.end());
    }
    ShowPanel();
}

void PowerBar::ShowPanel() {
    GameObject* panel = Panel();
    if (panel == nullptr) return;
    // Activated before the placement, so a missing camera or parent leaves the panel open at its
    // old position.
    panel->SetActive(true);
    Camera* cam = GameManager::GetCamera();
    if (cam == nullptr) {
        Log::Error("No camera to place the intensity panel with");
        return;
    }
    // The zone's position goes from viewport to screen to a world point on the parent's plane,
    // because SetPosition takes world coordinates.
    const Vector2 viewport = BodyPart::GetCurrPosition(cam);
    const Vector3 screen = cam->ViewportToScreenPoint(Vector3(viewport.x, viewport.y, 0));
    RectTransform* parent = single->rect->parentRect();
    if (parent == nullptr) {
        Log::Error("The intensity panel must lie in a UI rectangle");
        return;
    }
    Vector3 world;
    if (RectTransformUtility::ScreenPointToWorldPointInRectangle(*parent, screen.XY(), cam,
                                                                 world)) {
        // The panel is first put at the zone because PlacementShift measures its corners where it
        // stands; the second call then adds the correction.
        single->rect->SetPosition(world);
        single->rect->SetPosition(world + PlacementShift(*single, world));
    }
}

void PowerBar::HidePanel() {
    PowerBar* self = single.get();
    if (self != nullptr && self->rect != nullptr) self->rect->SetAnchoredPosition(offScreen);
    BodyPart::HidePower();
    if (GameObject* panel = Panel()) panel->SetActive(false);
}

const std::vector<Power>& PowerBar::GetPowerList(const std::string& key) const {
    // A shared empty list lets a reference be returned for an unknown key without inserting it. A
    // reference to a found list lasts only until LoadPowers rebuilds the map.
    static const std::vector<Power> none;
    auto found = powers.find(key);
    return found != powers.end() ? found->second : none;
}

int PowerBar::GetPowerCount(const std::string& key) const {
    return static_cast<int>(GetPowerList(key).size());
}

}  // namespace velmora
