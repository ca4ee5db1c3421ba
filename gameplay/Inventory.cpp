/*
 * Turns the tools named in an episode's combination list into visible buttons and takes the lock
 * overlay off the extra tool. Creation caches the holder's children in order, so a tool id doubles
 * as an index into itemsObjects. The static calls reach that cache through the registered
 * instance, so loading has to come after creation; without an instance they log an error or return
 * a null sprite.
 */
#include "gameplay/Inventory.h"

#include <set>

#include "content/SaveManager.h"
#include "gameplay/CombinationList.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace velmora {

namespace {

constexpr int extraTool = 3;
constexpr std::size_t lockOverlayChild = 1;

}  // namespace

void Inventory::OnCreate() {
    if (!RegisterSingle(single, this)) return;
    holder = gameObject()->GetChild(0);
    if (holder == nullptr) {
        Log::Error("Inventory has no holder of the tool buttons");
        return;
    }
    itemsObjects.clear();
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) {
        itemsObjects.push_back(holder->GetChild(i));
    }
}

void Inventory::LoadItems(const std::vector<std::string>& itemsArr) {
    Inventory* self = single.get();
    if (self == nullptr) {
        Log::Error("Inventory is not in the scene");
        return;
    }
    std::set<std::string> tools;
    // Malformed entries are skipped here, and the set folds the many combinations of one tool into
    // a single id.
    for (const std::string& entry : itemsArr) {
        if (CombinationList::IsWellFormed(entry)) tools.insert(CombinationList::ToolText(entry));
    }
    auto show = [self](int tool) {
        if (static_cast<std::size_t>(tool) >= self->itemsObjects.size()) {
            Log::Error("Inventory has no button for a tool of the episode");
            return false;
        }
        self->itemsObjects[static_cast<std::size_t>(tool)]->SetActive(true);
        return true;
    };
    // Ids are matched as decimal text. A listed id above extraTool gets no button and is not
    // reported.
    for (int tool = 0; tool < extraTool; ++tool) {
        if (tools.contains(std::to_string(tool))) show(tool);
    }
    // The order of the conditions matters: the overlay is only touched once the button exists and
    // is shown, and the reward is asked for last.
    if (tools.contains(std::to_string(extraTool)) && show(extraTool) &&
        SaveManager::CheckReward()) {
        OpenCloseItem();
    }
}

void Inventory::OpenCloseItem() {
    Inventory* self = single.get();
    // Index 3 needs at least four cached buttons.
    if (self == nullptr || self->itemsObjects.size() <= static_cast<std::size_t>(extraTool)) {
        Log::Error("Inventory has no extra tool");
        return;
    }
    GameObject* lockOverlay =
        self->itemsObjects[static_cast<std::size_t>(extraTool)]->GetChild(lockOverlayChild);
    if (lockOverlay == nullptr) {
        Log::Error("The extra tool has no lock overlay");
        return;
    }
    lockOverlay->SetActive(false);
}

std::shared_ptr<Sprite> Inventory::GetSelectedSprite() {
    Inventory* self = single.get();
    return self != nullptr ? self->selectedSprite : nullptr;
}

std::shared_ptr<Sprite> Inventory::GetNormalSprite() {
    Inventory* self = single.get();
    return self != nullptr ? self->normalSprite : nullptr;
}

void Inventory::ShowPanel() {
    if (holder != nullptr) holder->SetActive(true);
}

void Inventory::HidePanel() {
    if (holder != nullptr) holder->SetActive(false);
}

}  // namespace velmora
