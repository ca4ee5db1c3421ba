/*
 * Keeps one tool button's look in step with the shared selection in currItem, and passes a newly
 * picked tool on to GameManager.
 */
#include "gameplay/ItemHandler.h"

#include "gameplay/GameAudioManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/Inventory.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace velmora {

void ItemHandler::OnFirstFrame() {
    img = gameObject()->GetComponent<Image>();
    selectedSprite = Inventory::GetSelectedSprite();
    normalSprite = Inventory::GetNormalSprite();
}

void ItemHandler::OnSelectionChanged() {
    GameAudioManager::ItemSound();
    // Read before ResetItem empties currItem; otherwise a second tap on the same tool would select
    // it again instead of clearing the choice.
    ItemHandler* previous = currItem.get();
    ResetItem();
    if (previous != nullptr && previous->ID == ID) {
        UIGameManager::ResetChoice();
        return;
    }
    ChangeSprite();
    GameManager::PickItem(ID);
    currItem = this;
}

void ItemHandler::ResetItem() {
    if (ItemHandler* selected = currItem.get()) selected->ChangeSprite();
    currItem.reset();
}

void ItemHandler::ChangeSprite() {
    // A pure toggle, so each selection must be paired with exactly one reset.
    isNormal = !isNormal;
    if (img != nullptr) img->sprite = isNormal ? normalSprite : selectedSprite;
}

}  // namespace velmora
