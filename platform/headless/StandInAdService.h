#pragma once
// An advertisement service of our own, in place of an ad network: Show puts a full-screen
// stand-in advertisement over the game, a short countdown of real time (the game is usually
// paused behind it) that the player watches to the end (Finished) or skips (Skipped). The
// settings' AdStandInMode makes it misbehave on purpose, so that every result can be seen:
// NotReady never has an advertisement ready; Fails accepts a Show and then reports Failed
// without showing anything.
//
// The service is initialised by Initialize with a non-empty game identifier; an empty one
// leaves it uninitialised, as a network would refuse it.
//
// The advertisement is an object of its own ("StandInAdvertisement"), kept across scene loads
// so that a scene change cannot drop its result; it destroys itself once it has reported.
// Main thread only; the result callback runs from the advertisement's frame task.

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"
#include "platform/services/AdService.h"
#include "platform/services/Settings.h"

namespace velmora {

class Button;
class Text;

// The advertisement on screen: a full-screen card with a title, the seconds left and a skip
// button. It reports its result once and then destroys its object.
class StandInAdvertisement : public Component {
public:
    StandInAdvertisement(bool fails, float seconds, AdService::ResultCallback onResult);

    float remainingSeconds() const { return remaining; }
    Text* countdownText() const { return countdownLabel.get(); }
    Button* skipButton() const { return skip.get(); }
    bool reported() const { return done; }

protected:
    void OnCreate() override;

private:
    void Build();
    Task Run();
    void Report(ShowResult result);

    bool fails;
    float remaining;
    AdService::ResultCallback onResult;
    bool done = false;
    Ref<Text> countdownLabel;
    Ref<Button> skip;
};

class StandInAdService final : public AdService {
public:
    // The placements the stand-in knows, as the game's placement identifiers.
    static bool IsKnownPlacement(std::string_view placementId);

    explicit StandInAdService(AdStandInMode mode, float countdownSeconds = 5.0f);

    void SetDebugMode(bool debug) override { debugMode = debug; }
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized; }
    // Initialised, a known placement, not in NotReady mode, and no advertisement on screen.
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId, ResultCallback onResult) override;

    AdStandInMode mode() const { return standInMode; }
    bool debug() const { return debugMode; }
    const std::string& gameId() const { return initializedGameId; }
    bool testMode() const { return initializedTestMode; }
    float countdownSeconds() const { return countdown; }

    // The advertisement on screen, or null.
    StandInAdvertisement* Showing() const { return showing.get(); }
    // Taps the advertisement's skip button; false when none is on screen.
    bool Skip();

private:
    AdStandInMode standInMode;
    float countdown;
    bool debugMode = false;
    bool initialized = false;
    bool initializedTestMode = false;
    std::string initializedGameId;
    Ref<StandInAdvertisement> showing;
};

}  // namespace velmora
