#pragma once
// The rewarded-video advertisement service the game reaches the ad network through. The game
// asks for it by placement identifier ("rewardedVideo", ...) and hears back one of three
// results. Until a service is installed the facade answers with one that never initialises, so
// every request is reported as "not initialised" and nothing is shown.
//
// Contract: every call, and the result callback, happen on the main thread. Show reports its
// result exactly once, at some later frame (never inside the Show call), and only when
// IsReady(placementId) held at the call; a Show of a placement that is not ready reports Failed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

// The service's result, by the numbers the game's callback expects.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class AdService {
public:
    using ResultCallback = std::function<void(ShowResult)>;

    virtual ~AdService() = default;

    virtual void SetDebugMode(bool debug) = 0;
    // Starts the service for the network's identifier of this game; testMode asks the network
    // for test advertisements.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(std::string_view placementId) const = 0;
    virtual void Show(std::string_view placementId, ResultCallback onResult) = 0;

    // Makes service the one every later Current() returns and gives back the one it replaces;
    // null restores the service that never initialises.
    static std::unique_ptr<AdService> Install(std::unique_ptr<AdService> service);
    // The installed service; valid until the next Install.
    static AdService& Current();
};

}  // namespace velmora
