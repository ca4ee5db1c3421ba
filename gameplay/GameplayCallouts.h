#pragma once
// What content asks of the rules and the game screen, installed into content's callouts:
//   EpisodeData::handTablesToRules   the chosen level's tables (LevelRulesSetup)
//   LocalizationManager::callouts    SetupGameLocalization and SetupFinalWindowText: the game
//                                    screen's texts after each load of the game scene
//                                    (UIGameManager)
//   SaveManager::rewardGranted       the extra tool, unlocked at once in a running game
//
// The scene flow installs them when it starts (SceneRegistry::InstallCallouts), before any
// scene is loaded. Main thread only.

namespace velmora {

class GameplayCallouts {
public:
    static void Install();
};

}  // namespace velmora
