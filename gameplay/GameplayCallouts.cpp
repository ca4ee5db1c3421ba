/*
 * Connects content's callouts to the rules and the game screen, so that content can call them
 * without including gameplay. Two callouts take the target function directly, while the other two
 * go through small adapters here.
 */
#include "gameplay/GameplayCallouts.h"

#include <string>
#include <vector>

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/localization/LocalizationManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/Inventory.h"
#include "gameplay/LevelRulesSetup.h"
#include "gameplay/UIGameManager.h"

namespace velmora {
namespace {

template <class Texts>
std::vector<std::string> List(const Texts& texts) {
    return std::vector<std::string>(texts.begin(), texts.end());
}

// The game screen takes vectors of strings, so each list of texts is copied into one first.
void SetupFinalWindowText(const LocalizationManager::FinalWindowTexts& texts) {
    UIGameManager::SetupFinalWindowText(List(texts.results), List(texts.replayTexts),
                                        List(texts.adsTexts), List(texts.intensityCaptions));
}

void UnlockExtraToolInARunningGame() {
    // Outside a running game the reward changes nothing here.
    if (GameManager::isStarted()) Inventory::OpenCloseItem();
}

}  // namespace

void GameplayCallouts::Install() {
    EpisodeData::handTablesToRules = &LevelRulesSetup::HandOver;
    LocalizationManager::callouts.SetupGameLocalization = &UIGameManager::SetupGameLocalization;
    LocalizationManager::callouts.SetupFinalWindowText = &SetupFinalWindowText;
    SaveManager::rewardGranted = &UnlockExtraToolInARunningGame;
}

}  // namespace velmora
