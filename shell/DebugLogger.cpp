#include "shell/DebugLogger.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "shell/AntiDeleteAll.h"
#include "shell/MonitorFPS.h"

namespace velmora {
namespace {

// The length of the longest prefix of text no longer than limit bytes that ends on a whole
// character, so that the cut never leaves half of a multi-byte character behind.
std::size_t WholeCharacterPrefix(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

RectTransform* MakeRect(const char* name, GameObject* parent) {
    return RectTransform::Of(GameObject::CreateWith<RectTransform>(name, parent));
}

}  // namespace

GameObject* DeveloperTools::AddTo(GameObject* parent) {
    if (!enabled) return nullptr;
    GameObject* tools = GameObject::CreateWith<RectTransform>("DeveloperTools", parent);
    tools->AddComponent<DebugLogger>();
    tools->AddComponent<AntiDeleteAll>();

    // The frame counter is a label of its own canvas at the top right of the screen.
    GameObject* counterCanvas = GameObject::CreateWith<RectTransform>("FrameCounter", tools);
    // Overlay canvases: the screen effects (the menu's blur) never touch the developer's tools.
    auto* counter = counterCanvas->AddComponent<Canvas>();
    counter->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    counter->sortingOrder = DebugLogger::overlaySortingOrder;
    RectTransform* label = MakeRect("FPS", counterCanvas);
    label->SetAnchors({1, 1}, {1, 1});
    label->SetPivot({1, 1});
    label->SetAnchoredPosition({-20, -10});
    label->SetSizeDelta({200, 60});
    Text* text = label->gameObject().AddComponent<Text>();
    text->fontSize = 32;
    text->alignment = TextAnchor::UpperRight;
    text->color = Color::White();
    text->raycastTarget = false;
    text->richText = false;
    label->gameObject().AddComponent<MonitorFPS>();
    return tools;
}

void DebugLogger::OnCreate() {
    // Unlike the managers, a second logger stays alive; it only is not the registered one.
    if (!single) single = Ref<DebugLogger>(this);
}

void DebugLogger::OnFirstFrame() {
    log.clear();
    rect = Rect{10, 10, 400, 1080};
    texture = std::make_shared<Texture>("DebugLoggerBackground", 1, 1);
    texture->SetPixels(1, 1, {0, 0, 0, 128});
    myStyle.fontSize = 25;
    myStyle.textColor = Color::White();
    BuildOverlay();
    Draw();
}

void DebugLogger::OnFrame() {
    Draw();
}

void DebugLogger::OnEnable() {
    Subscribe();
}

void DebugLogger::OnDisable() {
    Unsubscribe();
}

void DebugLogger::OnDestroy() {
    Unsubscribe();
}

void DebugLogger::Subscribe() {
    if (subscribed) return;
    Ref<DebugLogger> self(this);
    listener = Log::AddListener([self](LogLevel level, std::string_view text) {
        if (DebugLogger* logger = self.get()) logger->LogMessage(text, {}, level);
    });
    subscribed = true;
}

void DebugLogger::Unsubscribe() {
    if (!subscribed) return;
    Log::RemoveListener(listener);
    subscribed = false;
}

void DebugLogger::LogMessage(std::string_view message, std::string_view stackTrace, LogLevel type) {
    (void)stackTrace;
    (void)type;
    std::string updated;
    updated.reserve(message.size() + 1 + log.size());
    updated.append(message);
    updated.push_back('\n');
    updated.append(log);
    if (updated.size() > maxLogLength) updated.resize(WholeCharacterPrefix(updated, maxLogLength));
    log = std::move(updated);
}

void DebugLogger::BuildOverlay() {
    GameObject* overlay = GameObject::CreateWith<RectTransform>("DebugLoggerOverlay", gameObject());
    auto* canvas = overlay->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = overlaySortingOrder;

    RectTransform* box = MakeRect("LogBox", overlay);
    box->SetAnchors({0, 1}, {0, 1});
    box->SetPivot({0, 1});
    Image* image = box->gameObject().AddComponent<Image>();
    image->raycastTarget = false;  // the overlay must never swallow a tap meant for the game
    backgroundImage = image;

    RectTransform* fieldRect = MakeRect("LogText", &box->gameObject());
    fieldRect->SetAnchors({0, 0}, {1, 1});
    fieldRect->SetSizeDelta({0, 0});
    Text* text = fieldRect->gameObject().AddComponent<Text>();
    text->raycastTarget = false;
    text->richText = false;  // a log line is shown as written, tags and all
    text->alignment = TextAnchor::UpperLeft;
    text->horizontalOverflow = HorizontalWrapMode::Wrap;
    text->verticalOverflow = VerticalWrapMode::Truncate;
    fieldText = text;
}

void DebugLogger::Draw() {
    Image* image = backgroundImage.get();
    Text* text = fieldText.get();
    if (image == nullptr || text == nullptr) return;
    // One reference pixel per screen pixel: rect is in screen pixels from the top left.
    if (Canvas* canvas = image->gameObject()->parent()->GetComponent<Canvas>()) {
        canvas->referenceResolution = {static_cast<float>(Screen::width()),
                                       static_cast<float>(Screen::height())};
    }
    if (RectTransform* box = image->rectTransform()) {
        box->SetAnchoredPosition({rect.x, -rect.y});
        box->SetSizeDelta({rect.width, rect.height});
    }
    if (texture != drawnTexture) {
        drawnTexture = texture;
        image->sprite = texture ? std::make_shared<Sprite>(texture) : nullptr;
    }
    image->color = Color::White();
    text->fontSize = myStyle.fontSize;
    text->color = myStyle.textColor;
    if (text->text != log) text->text = log;
}

}  // namespace velmora
