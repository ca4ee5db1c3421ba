/*
 * Copies the screen's intensity words into the captions every frame, less any trailing spaces and
 * colons, so "Chance :" shows as "Chance".
 */
#include "shell/game/IntensityCaptions.h"

#include <utility>

#include "gameplay/UIGameManager.h"

namespace velmora::game_building {

void IntensityCaptions::OnFrame() {
    const UIGameManager* screen = UIGameManager::single.get();
    // Until the table has exactly five entries, the captions keep their text.
    if (screen == nullptr || screen->powerBarTxt.size() != captions.size()) return;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        Text* caption = captions[i].get();
        if (caption == nullptr) continue;
        std::string words = WithoutColon(screen->powerBarTxt[i]);
        if (caption->text != words) caption->text = std::move(words);
    }
}

}  // namespace velmora::game_building
