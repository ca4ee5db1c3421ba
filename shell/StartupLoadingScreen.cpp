#include "shell/StartupLoadingScreen.h"

#include <cmath>
#include <vector>
#include <utility>

#include "content/packages/PackageLoadingScreen.h"
#include "menu/UIMenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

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
    static std::vector<PendingFailure> pending;
    return pending;
}

const Color panelColor{0.078f, 0.102f, 0.165f, 0.85f};  // #141A2A at 85 %
const Color accentColor{0.114f, 0.576f, 0.729f, 1.0f};  // #1D93BA

RectTransform* MakeRect(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
    RectTransform* rect = RectTransform::Of(GameObject::CreateWith<RectTransform>(name, parent));
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

Text* MakeLabel(const char* name, GameObject* parent, Vector2 position, Vector2 size,
                int fontSize) {
    Text* label = MakeRect(name, parent, position, size)->gameObject().AddComponent<Text>();
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::White();
    label->raycastTarget = false;
    return label;
}

}  // namespace

StartupLoadingScreen* StartupLoadingScreen::Create(GameObject* canvas) {
    GameObject* root = GameObject::CreateWith<RectTransform>("StartupLoadingScreen", canvas);
    RectTransform* rootRect = RectTransform::Of(root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});

    // The bar's own object is what ShowBar shows and hides, the percentage with it.
    Image* bar =
        MakeRect("LoadingProgress", root, {0, -420}, {800, 24})->gameObject().AddComponent<Image>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = FillOrigin::Left;
    bar->fillAmount = 0.0f;
    bar->color = accentColor;
    Text* percent = MakeLabel("ProgressPersent", bar->gameObject(), {0, 50}, {300, 50}, 32);
    percent->text = PercentText(0);

    RectTransform* card = MakeRect("LoadingFailure", root, {0, 0}, {900, 380});
    card->gameObject().AddComponent<Image>()->color = panelColor;
    Text* message = MakeLabel("Message", &card->gameObject(), {0, 60}, {820, 200}, 32);
    RectTransform* retryRect = MakeRect("RetryButton", &card->gameObject(), {0, -120}, {320, 100});
    Image* retryImage = retryRect->gameObject().AddComponent<Image>();
    retryImage->color = accentColor;
    Button* retry = retryRect->gameObject().AddComponent<Button>();
    retry->SetTargetGraphic(retryImage);
    MakeLabel("Caption", &retryRect->gameObject(), {0, 0}, {320, 100}, 32)->text = "Retry";
    card->gameObject().SetActive(false);

    StartupLoadingScreen* screen = root->AddComponent<StartupLoadingScreen>();
    screen->loadingProgressImage = bar;
    screen->progressPersent = percent;
    screen->failurePanel = &card->gameObject();
    screen->failureText = message;
    screen->retryButton = retry;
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
    GameObject* panel = failurePanel.get();
    Button* button = retryButton.get();
    if (panel == nullptr || button == nullptr) {
        Log::Error("The loading failure panel is not set up");
        return;
    }
    // The latest message; one tap starts every waiting package again.
    if (Text* text = failureText.get()) text->text = Pending().back().message;
    panel->SetActive(true);
    button->onClick.RemoveAllListeners();
    Ref<GameObject> panelRef(panel);
    button->onClick.AddListener([panelRef] {
        if (Pending().empty()) return;
        std::vector<PendingFailure> waiting = std::move(Pending());
        Pending().clear();
        if (GameObject* shown = panelRef.get()) shown->SetActive(false);
        for (PendingFailure& failure : waiting) {
            if (failure.retry) failure.retry();
        }
    });
}

}  // namespace velmora
