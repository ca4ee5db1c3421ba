/*
 * Copies one chosen text of the current localization table into a caption, checking each frame.
 */
#include "shell/menu/TableCaption.h"

#include "content/localization/LocalizationManager.h"
#include "platform/ui/Text.h"

namespace velmora {

bool TableCaption::Refresh() {
    const LocalizationManager* localization = LocalizationManager::single.get();
    Text* target = label.get();
    if (localization == nullptr || target == nullptr || text == nullptr ||
        !localization->currentData) {
        return false;
    }
    if (localization->currentData != written) {
        // Holding the table keeps its address from being reused by a new one, which would then
        // look unchanged.
        written = localization->currentData;
        target->text = (*written).*text;
    }
    return true;
}

}  // namespace velmora
