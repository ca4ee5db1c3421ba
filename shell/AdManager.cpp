/*
 * Shows an ad for a requested type and turns its result into the next step of the game. ShowAd
 * checks the service and the placement, then hands over a callback; the result ends in Resolve,
 * which logs it, grants the reward and moves the game on.
 */
#include "shell/AdManager.h"

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/Engine.h"
#include "platform/services/AnalyticsService.h"
#include "shell/SceneManager.h"

namespace velmora {

void AdManager::OnCreate() {
    RegisterSingle(single, this);
}

void AdManager::OnFirstFrame() {
    AdService& service = AdService::Current();
    service.SetDebugMode(false);
    gameID = configuredGameID;
    service.Initialize(gameID, false);
}

// The returned views point at string literals, so they stay valid for the whole run. Any type not
// listed falls back to the banner placement.
std::string_view AdManager::PlacementId(AdType adType) {
    switch (adType) {
        case AdType::PersonalizedVideo:
            return "personalVideo";
        case AdType::RewardedVideo:
            return "rewardedVideo";
        case AdType::InterstitialVideo:
            return "skipVideo";
        default:
            return "banner";
    }
}

void AdManager::ShowAd(AdType adType) {
    AdService& service = AdService::Current();
    // Both early returns only log: no callback is registered, so Resolve does not run for that
    // request.
    if (!service.IsInitialized()) {
        AnalyticsService::Current().LogEvent("ADS is not initialized!");
        return;
    }
    const std::string_view placement = PlacementId(adType);
    if (!service.IsReady(placement)) {
        AnalyticsService::Current().LogEvent("ADS is not Ready!", "ID", placement);
        return;
    }
    // The handler is reached through single when the result arrives, not bound to the
    // instance that asked: the scene (and its AdManager) may have changed meanwhile.
    service.Show(placement, [](ShowResult result) {
        // With no manager alive the result still goes to Resolve, which needs no instance, so the
        // reward and the next step are not lost.
        if (AdManager* self = single.get())
            self->AdCallbackHandler(result);
        else
            Resolve(result);
    });
}

void AdManager::AdCallbackHandler(ShowResult result) {
    Resolve(result);
}

void AdManager::Resolve(ShowResult result) {
    AnalyticsService& analytics = AnalyticsService::Current();
    switch (result) {
        case ShowResult::Failed:
            analytics.LogEvent("ADS FAIL!");
            break;
        case ShowResult::Skipped:
            analytics.LogEvent("ADS SKIPPED!");
            break;
        case ShowResult::Finished:
            analytics.LogEvent("ADS Rewarded!");
            // Only a finished ad is rewarded; the result carries no ad type, so this holds for
            // each placement.
            SaveManager::GiveReward();
            break;
    }
    // Runs after all three results, so a failed or skipped ad also moves the game on. Outside a
    // started game, the level advances before the scene is replayed.
    if (GameManager::isStarted()) {
        UIGameManager::HideAdsWindow();
    } else {
        EpisodeData::NextLevel();
        SceneManager::Replay();
    }
}

}  // namespace velmora
