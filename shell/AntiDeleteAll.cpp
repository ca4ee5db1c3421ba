/*
 * Polls held keys each frame; the two chords are tested independently, so Left Alt with both Q and
 * W deletes first, then grants the reward.
 */
#include "shell/AntiDeleteAll.h"

#include "content/SaveManager.h"
#include "platform/core/Input.h"
#include "platform/services/Preferences.h"
#include "shell/DebugLogger.h"

namespace velmora {

void AntiDeleteAll::OnFrame() {
    if (!DeveloperTools::enabled) return;
    if (Input::GetKey(KeyCode::LeftAlt) && Input::GetKey(KeyCode::Q)) Preferences::DeleteAll();
    if (Input::GetKey(KeyCode::LeftAlt) && Input::GetKey(KeyCode::W)) SaveManager::GiveReward();
}

}  // namespace velmora
