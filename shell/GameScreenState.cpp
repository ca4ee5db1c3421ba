/*
 * Answers what the player can do on the game screen right now, without changing anything.
 * ReadyForMove combines the rules, the screen's overlays and the tools, with Shown, Tappable and
 * FadesDone as its parts. The finders return the first fitting zone or button, or null.
 */
#include "shell/GameScreenState.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "gameplay/Inventory.h"
#include "gameplay/PowerBar.h"
#include "gameplay/UIGameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "presentation/BlackScreen.h"

namespace velmora::game_screen {

bool Shown(const GameObject* object) {
    return object != nullptr && object->activeInHierarchy();
}

bool Tappable(const GameObject* object) {
    if (!Shown(object)) return false;
    const Button* button = object->GetComponent<Button>();
    return button != nullptr && button->IsInteractable();
}

bool FadesDone() {
    const BlackScreen* fades = BlackScreen::single.get();
    // Without a fade component or an overlay there is nothing to wait for, so this counts as done.
    return fades == nullptr || !fades->blackOverlap || !Shown(fades->blackOverlap->gameObject());
}

bool ReadyForMove() {
    const GameManager* rules = GameManager::single.get();
    const UIGameManager* screen = UIGameManager::single.get();
    const Inventory* tools = Inventory::single.get();
    if (rules == nullptr || screen == nullptr || tools == nullptr) return false;
    if (!GameManager::isStarted() || GameManager::isPaused() || rules->gameResult) return false;
    if (Shown(screen->lockOverlap.get()) || !Shown(tools->holder) || !FadesDone()) return false;
    // One tappable tool is enough; an empty list gives false.
    return std::any_of(tools->itemsObjects.begin(), tools->itemsObjects.end(), Tappable);
}

BodyPart* FirstMarkedZone() {
    for (const auto& [id, zone] : BodyPart::bodyPartsRefs) {
        BodyPart* part = zone.get();
        if (part != nullptr && part->isEnabled && !part->isAnimating && Shown(part->gameObject())) {
            return part;
        }
    }
    return nullptr;
}

GameObject* FirstOfferedIntensity() {
    const PowerBar* panel = PowerBar::single.get();
    if (panel == nullptr) return nullptr;
    // Buttons are tried in the panel's order, and a null entry is passed over because Shown
    // rejects it.
    for (GameObject* button : panel->Buttons) {
        if (Tappable(button)) return button;
    }
    return nullptr;
}

}  // namespace velmora::game_screen
