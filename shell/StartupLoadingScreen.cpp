#include "shell/StartupLoadingScreen.h"

#include <cmath>
#include <utility>
#include <vector>

#include "content/packages/PackageFailure.h"
#include "content/packages/PackageLoadingScreen.h"
#include "menu/UIMenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/PlayerMessageWindow.h"
#include "shell/PlayerMessageWindowBuilder.h"
#include "shell/SceneBuilding.h"

namespace velmora {
namespace {

struct PendingFailure {
    std::string girlName;
    std::string message;
    std::function<void()> retry;
};

// Every failure still waiting for its Retry, oldest first, at most one per girl: the menu asks
// for every package at once, so a start without a connection fails them all, and each task
// waits for its own Retry. Keeping only the latest would leave the others waiting for ever.
std::vector<PendingFailure>& Pending() {
    static ProcessWide<std::vector<PendingFailure>, Lifetime::Process> pending;
    return pending;
}

const Color trackColor{0.0f, 0.0f, 0.0f, 0.4f};
const Color accentColor{0.114f, 0.576f, 0.729f, 1.0f};  // #1D93BA

using scene_building::PlainLabel;

RectTransform* MakeRect(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
    return scene_building::Place(scene_building::UiObject(name, parent), position, size);
}

}  // namespace

StartupLoadingScreen* StartupLoadingScreen::Create(GameObject* canvas) {
    GameObject* root = GameObject::CreateWith<RectTransform>("StartupLoadingScreen", canvas);
    RectTransform* rootRect = RectTransform::Of(root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});

    // The bar's track lies under it, so that a bar stopped short (a failure) still shows how
    // far it got.
    Image* track =
        MakeRect("LoadingTrack", root, {0, -420}, {800, 24})->gameObject().AddComponent<Image>();
    track->color = trackColor;
    track->cornerRadius = 12;
    track->raycastTarget = false;
    // The bar's own object is what ShowBar shows and hides, the percentage with it.
    Image* bar =
        MakeRect("LoadingProgress", root, {0, -420}, {800, 24})->gameObject().AddComponent<Image>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = FillOrigin::Left;
    bar->fillAmount = 0.0f;
    bar->color = accentColor;
    Text* percent = PlainLabel("ProgressPersent", bar->gameObject(), {0, 50}, {300, 50}, 32);
    percent->text = PercentText(0);

    // A failure is told in the player's message window; the menu's one is used when it is
    // already there, so that the screen never shows two cards.
    PlayerMessageWindow* window = PlayerMessageWindow::single.get();
    if (window == nullptr) window = PlayerMessageWindowBuilder::Build(root);

    StartupLoadingScreen* screen = root->AddComponent<StartupLoadingScreen>();
    screen->loadingProgressImage = bar;
    screen->loadingTrack = track->gameObject();
    screen->progressPersent = percent;
    screen->failurePanel = window->card;
    screen->failureText = window->sentence;
    screen->retryButton = window->buttons[static_cast<std::size_t>(MessageButton::Retry)];
    return screen;
}

void StartupLoadingScreen::OnCreate() {
    if (!RegisterSingle(single, this)) return;
    // The package tasks may outlive the screen (a download goes on under the game scene):
    // without a screen there is nothing to show, and a failure waits for the next screen.
    PackageLoadingScreen screen;
    screen.ShowBar = [](bool visible) {
        if (single) ShowBar(visible);
    };
    screen.SetProgress = [](float progress) {
        if (single) SetProgress(progress);
    };
    screen.Complete = [] {
        if (single) Complete();
    };
    screen.ShowFailure = [](const std::string& girlName, const std::string& message,
                            std::function<void()> retry) {
        ShowFailure(girlName, message, std::move(retry));
    };
    PackageLoadingScreen::Install(std::move(screen));
}

void StartupLoadingScreen::OnFirstFrame() {
    if (single.get() == this) ShowPendingFailure();
}

std::string StartupLoadingScreen::PercentText(float progress) {
    if (std::isnan(progress)) progress = 0;
    const long value = std::lround(static_cast<double>(progress) * 100.0);
    return std::to_string(value) + "%";
}

void StartupLoadingScreen::ShowBar(bool status) {
    StartupLoadingScreen* self = single.get();
    if (self == nullptr || !self->loadingProgressImage) {
        Log::Error("StartupLoadingScreen not present in scene");
        return;
    }
    self->loadingProgressImage->gameObject()->SetActive(status);
    if (GameObject* track = self->loadingTrack.get()) track->SetActive(status);
}

void StartupLoadingScreen::SetProgress(float progress) {
    StartupLoadingScreen* self = single.get();
    if (self == nullptr || !self->loadingProgressImage) {
        Log::Error("StartupLoadingScreen not present in scene");
        return;
    }
    self->loadingProgressImage->fillAmount = progress;
    if (Text* text = self->progressPersent.get()) text->text = PercentText(progress);
}

void StartupLoadingScreen::Complete() {
    ShowBar(true);
    SetProgress(1);
    if (StartupLoadingScreen* self = single.get()) self->StartCoroutine(self->LateComplete());
}

Task StartupLoadingScreen::LateComplete() {
    co_await WaitSeconds(0.5f);
    ShowBar(false);
    UIMenuManager::DiscoverMenuPanel();
}

void StartupLoadingScreen::ShowFailure(const std::string& girlName, const std::string& message,
                                       std::function<void()> retry) {
    std::vector<PendingFailure>& pending = Pending();
    std::erase_if(pending, [&](const PendingFailure& f) { return f.girlName == girlName; });
    pending.push_back(PendingFailure{girlName, message, std::move(retry)});
    if (StartupLoadingScreen* self = single.get()) self->ShowPendingFailure();
}

void StartupLoadingScreen::ShowPendingFailure() {
    if (Pending().empty()) return;
    // The player reads one sentence of what kind of failure it was; the text, with its
    // addresses and paths, is for the log.
    const PendingFailure& latest = Pending().back();
    Log::Error("Content package of " + latest.girlName + " failed: " + latest.message);
    PlayerMessageRequest request;
    switch (ClassifyPackageFailure(latest.message)) {
        case PackageFailureKind::NoConnection:
            request.message = PlayerMessage::NoConnection;
            break;
        case PackageFailureKind::NoSpaceLeft:
            request.message = PlayerMessage::NoSpaceLeft;
            break;
        case PackageFailureKind::CannotStore:
            request.message = PlayerMessage::ContentNotStorable;
            break;
        case PackageFailureKind::ContentDamaged:
            request.message = PlayerMessage::ContentDamaged;
            break;
    }
    request.buttons = {MessageButton::Retry};
    request.key = "content package";
    // One tap starts every waiting package again.
    request.chosen = [](MessageButton) {
        std::vector<PendingFailure> waiting = std::move(Pending());
        Pending().clear();
        for (PendingFailure& failure : waiting) {
            if (failure.retry) failure.retry();
        }
    };
    PlayerMessageWindow::Show(std::move(request));
}

}  // namespace velmora
