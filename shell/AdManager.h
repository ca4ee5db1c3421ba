#pragma once
// The rewarded advertisement: AdManager starts the ad service on its first frame, shows a
// placement when the game screen asks, and turns the service's result into the reward and the
// game's next step. It is the only part of the game that logs analytics events, one for each
// advertisement outcome or failure:
//
//   "ADS is not initialized!"   the service has not initialised (no callback follows)
//   "ADS is not Ready!"         with "ID" = the placement; nothing ready (no callback follows)
//   "ADS FAIL!", "ADS SKIPPED!", "ADS Rewarded!"   the service's three results
//
// Whatever the result, a running game closes the advertisement window and resumes; outside a
// game (the offer on the final window after a win) the next level is loaded. The game screen
// asks for the rewarded video through its callout (UIGameManager::showRewardedAd; installed by
// SceneRegistry::InstallCallouts).
//
// Main thread only; the service's callback arrives on the main thread too.

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/services/AdService.h"

namespace velmora {

// Advertisement kinds; the game only ever asks for RewardedVideo.
enum class AdType { PersonalizedVideo = 0, RewardedVideo = 1, InterstitialVideo = 2, Banner = 3 };

class AdManager : public Component {
public:
    static inline ProcessWide<Ref<AdManager>> single;

    // The ad network's identifier of this game, written into gameID on the first frame. app/
    // sets it from the settings before the first scene loads.
    static inline ProcessWide<std::string, Lifetime::Process> configuredGameID;
    std::string gameID;

    // The placement identifier of a kind; any value outside 0 to 2 is "banner".
    static std::string_view PlacementId(AdType adType);

    static void ShowAd(AdType adType);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    friend struct AdManagerAccess;  // tests deliver results as the service would
    void AdCallbackHandler(ShowResult result);
    // The handler's work; it needs nothing of the instance, so a result that arrives after the
    // asking scene's AdManager has gone still grants the reward.
    static void Resolve(ShowResult result);
};

}  // namespace velmora
