#pragma once
// What content asks of the menu, installed into content's callouts:
//   SaveManager::applyMusicSetting   the saved music setting at a menu start
//                                    (MenuAudioManager::CreateSoundData)
//   EpisodeData::openLevelPanel      a card's choose button opens its level panel
//                                    (UIMenuManager::ActionWithLevelPanel)
//
// The scene flow installs them when it starts (SceneRegistry::InstallCallouts), before any
// scene is loaded. Main thread only.

namespace velmora {

class MenuCallouts {
public:
    static void Install();
};

}  // namespace velmora
