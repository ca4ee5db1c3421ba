#pragma once
// The progress bar the menu shows while the first content package loads, and the message with
// a Retry button when a package cannot be had: one sentence of what kind of failure it was
// (no connection, no space left, content damaged) in the player's message window, the failure's
// own text in the log. The package tasks reach it through PackageLoadingScreen, which the
// registered instance installs on creation.
//
//   ShowBar(status)        shows or hides the bar's object
//   SetProgress(progress)  fills the bar and writes the percentage ("50%"; 0.999 shows "100%")
//   Complete()             100 %, then 0.5 s of game time later the bar goes and the menu is
//                          revealed (UIMenuManager::DiscoverMenuPanel)
//
// A failure reported while no screen exists (the game scene is up) is kept and shown by the
// next screen, so the waiting package task always gets its Retry.
//
// Main thread only.

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace velmora {

class Button;
class GameObject;
class Image;
class Text;

class StartupLoadingScreen : public Component {
public:
    static inline ProcessWide<Ref<StartupLoadingScreen>> single;

    // Scene data.
    Ref<Image> loadingProgressImage;
    Ref<Text> progressPersent;
    Ref<GameObject> loadingTrack;  // under the bar, shown and hidden with it
    // The failure message, in the message window: its card (hidden until a failure), the
    // sentence and the Retry button.
    Ref<GameObject> failurePanel;
    Ref<Text> failureText;
    Ref<Button> retryButton;

    // Builds the screen with its default look under a canvas object: the bar at the bottom
    // centre with the percentage above it, and the hidden failure card.
    static StartupLoadingScreen* Create(GameObject* canvas);

    static void ShowBar(bool status);
    static void SetProgress(float progress);
    static void Complete();
    // Shows the sentence of message's kind with the Retry button (message goes to the log); a
    // tap hides it and calls retry once. Failures
    // still waiting (one per girl, a newer one replacing an older) are all retried by the tap.
    static void ShowFailure(const std::string& girlName, const std::string& message,
                            std::function<void()> retry);

    // The percentage text of a fraction: "0%", "50%", "100%".
    static std::string PercentText(float progress);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    Task LateComplete();
    void ShowPendingFailure();
};

}  // namespace velmora
