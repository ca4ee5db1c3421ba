/*
 * Each Show makes a separate scene object whose coroutine settles the result, while the service
 * keeps a reference to the last one it accepted. Whether the attempt fails is decided before the
 * object is made: it then either builds its canvas and counts down, or builds nothing and reports
 * Failed a frame later. The countdown, the skip button and the failure path all end in Report,
 * which lets the first result through and drops later ones. IsReady reads that same flag through
 * the kept reference, so the next Show can be accepted once the previous result is out.
 */
#include "platform/headless/StandInAdService.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace velmora {
namespace {

// Over every canvas of the game, the developer overlay included.
constexpr int advertisementSortingOrder = 32000;

const Color backdropColor{0.078f, 0.102f, 0.165f, 0.97f};  // #141A2A
const Color accentColor{0.114f, 0.576f, 0.729f, 1.0f};     // #1D93BA

// The backdrop passes corner anchors with a zero size to fill its parent; the labels and the
// button pass one centre point and a size of their own.
RectTransform* MakeRect(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 position, Vector2 size) {
    GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

Text* MakeLabel(const char* name, GameObject* parent, Vector2 position, Vector2 size, int fontSize,
                std::string text) {
    RectTransform* rect = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    Text* label = rect->gameObject().AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::White();
    // The caption covers the whole skip button, so labels must leave taps to what lies beneath
    // them.
    label->raycastTarget = false;
    return label;
}

// Rounds up, so 4.2 shows as 5 and 0 appears only when the time is out. The lower bound matters
// after a long last frame: -1.5 would otherwise show as -1.
std::string SecondsLeftText(float seconds) {
    const int whole = static_cast<int>(std::ceil(std::max(seconds, 0.0f)));
    return "Reward in " + std::to_string(whole) + " s";
}

}  // namespace

StandInAdvertisement::StandInAdvertisement(bool fails, float seconds,
                                           AdService::ResultCallback onResult)
    : fails(fails), remaining(seconds), onResult(std::move(onResult)) {}

void StandInAdvertisement::OnCreate() {
    // A failing advertisement leaves countdownLabel and skip empty, which is why their users test
    // them for null.
    if (!fails) Build();
    StartCoroutine(Run());
}

void StandInAdvertisement::Build() {
    GameObject* root = gameObject();
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = advertisementSortingOrder;

    // The backdrop takes every tap, so nothing of the game behind it can be touched.
    RectTransform* backdrop = MakeRect("Backdrop", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* fill = backdrop->gameObject().AddComponent<Image>();
    fill->color = backdropColor;

    GameObject* card = &backdrop->gameObject();
    MakeLabel("Title", card, {0, 160}, {1200, 120}, 64, "<b>Advertisement</b>");
    MakeLabel("Message", card, {0, 40}, {1200, 80}, 32, "Watch to the end to receive the reward");
    countdownLabel =
        MakeLabel("Countdown", card, {0, -60}, {800, 80}, 36, SecondsLeftText(remaining));

    RectTransform* skipRect =
        MakeRect("SkipAdButton", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -220}, {320, 100});
    Image* skipImage = skipRect->gameObject().AddComponent<Image>();
    skipImage->color = accentColor;
    Button* button = skipRect->gameObject().AddComponent<Button>();
    button->SetTargetGraphic(skipImage);
    MakeLabel("Caption", &skipRect->gameObject(), {0, 0}, {320, 100}, 32, "Skip");
    // The listener looks the advertisement up through a Ref at each click, so a click after it is
    // gone does nothing.
    Ref<StandInAdvertisement> self(this);
    button->onClick.AddListener([self] {
        if (StandInAdvertisement* ad = self.get()) ad->Report(ShowResult::Skipped);
    });
    skip = button;
}

Task StandInAdvertisement::Run() {
    // The result never arrives inside the Show call: the caller's state is settled first.
    co_await NextFrame();
    if (fails) {
        Report(ShowResult::Failed);
        co_return;
    }
    // Real time: the game behind the advertisement is paused.
    while (!done && remaining > 0) {
        remaining -= Time::UnscaledDeltaTime();
        if (Text* label = countdownLabel.get()) label->text = SecondsLeftText(remaining);
        // Leaves at once, so Finished is reported in the frame the time runs out and not one frame
        // later.
        if (remaining <= 0) break;
        co_await NextFrame();
    }
    // After a skip has ended the loop, done is already set and this call has no effect.
    Report(ShowResult::Finished);
}

void StandInAdvertisement::Report(ShowResult result) {
    if (done) return;
    // Set before the callback runs: IsReady then no longer counts this advertisement as showing,
    // so a Show made inside the callback can be accepted.
    done = true;
    if (Button* button = skip.get()) button->interactable = false;
    GameObject::Destroy(gameObject());
    // Moved out first: the callback may show the next advertisement.
    AdService::ResultCallback callback = std::move(onResult);
    if (callback) callback(result);
}

bool StandInAdService::IsKnownPlacement(std::string_view placementId) {
    return placementId == "personalVideo" || placementId == "rewardedVideo" ||
           placementId == "skipVideo" || placementId == "banner";
}

// Zero, negative and NaN countdowns all become 0; such an advertisement finishes on the frame
// after Show.
StandInAdService::StandInAdService(AdStandInMode mode, float countdownSeconds)
    : standInMode(mode), countdown(countdownSeconds > 0 ? countdownSeconds : 0.0f) {}

void StandInAdService::Initialize(const std::string& gameId, bool testMode) {
    // Returns before any field changes, so an earlier successful call stays in force.
    if (gameId.empty()) {
        Log::Error("The advertisement game identifier is empty; advertisements stay off");
        return;
    }
    initializedGameId = gameId;
    initializedTestMode = testMode;
    initialized = true;
}

// Fails mode can still answer true here, so the caller goes on to Show and meets the failure
// there.
bool StandInAdService::IsReady(std::string_view placementId) const {
    StandInAdvertisement* current = showing.get();
    return initialized && standInMode != AdStandInMode::NotReady && IsKnownPlacement(placementId) &&
           (current == nullptr || current->reported());
}

void StandInAdService::Show(std::string_view placementId, ResultCallback onResult) {
    // Must be read before showing is replaced below. A Show that is not ready still makes an
    // object, so its caller receives Failed through the callback.
    const bool ready = IsReady(placementId);
    const bool fails = !ready || standInMode == AdStandInMode::Fails;
    GameObject* object = GameObject::CreateWith<RectTransform>("StandInAdvertisement");
    GameObject::DontDestroyOnLoad(object);
    StandInAdvertisement* ad =
        object->AddComponent<StandInAdvertisement>(fails, countdown, std::move(onResult));
    // A refused Show must not hide the advertisement already on screen from IsReady.
    if (ready) showing = ad;
}

bool StandInAdService::Skip() {
    StandInAdvertisement* ad = showing.get();
    if (ad == nullptr || ad->reported() || ad->skipButton() == nullptr) return false;
    // Goes through the button itself, so it takes the same path as a player's tap.
    return ad->skipButton()->Click();
}

}  // namespace velmora
