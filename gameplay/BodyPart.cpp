/*
 * Runs the tappable zones of the picture, of which at most one is open at a time. Zones register
 * themselves by id on their first frame, and LoadParts separately builds the table of zones each
 * tool can use; ActiveMarks joins the two to decide which marks are shown and tappable. A tap
 * closes the open zone, opens the tapped one unless it was the one just closed, and hands over to
 * GameManager. The mark's animation locks its zone until a frame event arrives.
 */
#include "gameplay/BodyPart.h"

#include <algorithm>

#include "gameplay/CombinationList.h"
#include "gameplay/GameAudioManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/PowerBar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/SkeletonAnimation.h"
#include "platform/ui/Camera.h"

namespace velmora {

namespace {

constexpr const char* showAnimation = "Show";
constexpr const char* hideAnimation = "Hide";

}  // namespace

void BodyPart::OnFirstFrame() {
    auto registered = bodyPartsRefs.find(ID);
    if (registered != bodyPartsRefs.end() && registered->second) {
        Log::Error("Two body parts have the same ID");
        return;
    }
    // An id is refused only while its earlier holder is still alive; an entry whose reference has
    // gone empty is simply taken over.
    bodyPartsRefs[ID] = this;
    GameObject* mark = gameObject()->GetChild(0);
    pointArm = mark != nullptr ? mark->GetComponent<SkeletonAnimation>() : nullptr;
    if (pointArm == nullptr) {
        Log::Error("Body part has no animated mark");
        return;
    }
    // The "Show" and "Hide" of every mark carry an event at their end, which unlocks the zone.
    pointArm->AddEventListener(
        AnimationEventType::FrameEvent,
        [this](AnimationEventType, const AnimationEvent&) { isAnimating = false; }, this);
}

void BodyPart::LoadParts(const std::vector<std::string>& combinations) {
    bodyParts.clear();
    for (const std::string& entry : combinations) {
        if (!CombinationList::IsWellFormed(entry)) continue;
        std::vector<std::string>& zones = bodyParts[CombinationList::ToolId(entry)];
        const std::string zone = CombinationList::ZoneText(entry);
        // A tool's entries differ in intensity as well as zone, so "130", "131" and "132" must
        // leave the single zone "3" under tool 1.
        if (std::find(zones.begin(), zones.end(), zone) == zones.end()) zones.push_back(zone);
    }
}

void BodyPart::ActiveMarks(bool state, int itemID) {
    // Everything is hidden first, so marks shown for the previous tool cannot stay tappable under
    // the new one.
    for (auto& [id, part] : bodyPartsRefs) {
        if (part) part->ActiveMark(false);
    }
    if (!state) return;
    auto zones = bodyParts.find(itemID);
    if (zones == bodyParts.end()) return;
    for (const std::string& zone : zones->second) {
        // The stoi cannot throw here, because LoadParts stores only zone texts that passed the
        // digit check.
        auto part = bodyPartsRefs.find(std::stoi(zone));
        if (part == bodyPartsRefs.end() || !part->second) {
            Log::Error("A zone of the episode is not in the scene");
            continue;
        }
        part->second->ActiveMark(true);
    }
}

void BodyPart::ActiveMark(bool state) {
    isEnabled = state;
    if (pointArm != nullptr) pointArm->gameObject()->SetActive(state);
}

void BodyPart::OnClick() {
    if (!isEnabled || isAnimating) return;
    // Taken before ResetMark, which empties currBodyPart; without it a second tap on the open zone
    // could not be told from a first and would reopen it.
    BodyPart* previous = currBodyPart.get();
    ResetMark();
    if (previous == this) {
        PowerBar::HidePanel();
        return;
    }
    // Must be set before PickBodyPart, which reads the open zone from here rather than from its
    // argument.
    currBodyPart = this;
    StartShowPowerBar();
    GameManager::PickBodyPart(ID);
}

void BodyPart::ResetMark() {
    if (BodyPart* open = currBodyPart.get()) open->StartHidePowerBar();
    currBodyPart.reset();
}

void BodyPart::HidePower() {
    if (BodyPart* open = currBodyPart.get()) open->StartHidePowerBar();
}

void BodyPart::StartShowPowerBar() {
    GameAudioManager::OpenBodyPartSound();
    PlayMark(showAnimation);
}

void BodyPart::StartHidePowerBar() {
    GameAudioManager::CloseBodyPartSound();
    PlayMark(hideAnimation);
}

void BodyPart::PlayMark(const char* animation) {
    // A hidden mark plays nothing, so no end event would come to unlock the zone: closing a
    // zone whose marks were just hidden (a new choice) must not leave it locked.
    if (pointArm == nullptr || !pointArm->gameObject()->activeInHierarchy()) {
        isAnimating = false;
        return;
    }
    // Locked until the animation's end event; a mark without that event keeps the zone locked.
    isAnimating = true;
    pointArm->FadeIn(animation, SkeletonAnimation::AnimationFadeIn, 1);
}

Vector2 BodyPart::GetCurrPosition(Camera* cam) {
    BodyPart* open = currBodyPart.get();
    GameObject* mark = open != nullptr ? open->gameObject()->GetChild(0) : nullptr;
    if (mark == nullptr || cam == nullptr) {
        Log::Error("No open zone to place the intensity panel at");
        return {};
    }
    return cam->WorldToViewportPoint(mark->transform().position()).XY();
}

void BodyPart::StaticClear() {
    bodyPartsRefs = {};
    currBodyPart.reset();
}

}  // namespace velmora
