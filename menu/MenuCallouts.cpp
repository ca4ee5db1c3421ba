/*
 * Points content's callouts at the menu's functions; OpenLevelPanel adapts one of them, since that
 * callout passes only a card index and the open flag is always true.
 */
#include "menu/MenuCallouts.h"

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "menu/MenuAudioManager.h"
#include "menu/UIMenuManager.h"

namespace velmora {
namespace {

void OpenLevelPanel(int cardIndex) {
    UIMenuManager::ActionWithLevelPanel(true, cardIndex);
}

}  // namespace

void MenuCallouts::Install() {
    SaveManager::applyMusicSetting = &MenuAudioManager::CreateSoundData;
    EpisodeData::openLevelPanel = &OpenLevelPanel;
}

}  // namespace velmora
