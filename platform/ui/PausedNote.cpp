/*
 * Builds a small overlay tree on demand: a full-size dimming image, a centred card over it and a
 * caption inside the card. Show builds the tree when a reference is empty, then sets the text and
 * activates it; Hide only deactivates it, so the next Show can reuse the same objects. The two
 * references are the only link to the tree, and the destructor destroys it through the root.
 */
#include "platform/ui/PausedNote.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace velmora {
namespace {

const Color panelColor{0.078f, 0.102f, 0.165f, 0.85f};  // #141A2A at 85 %
const Color accentColor{0.114f, 0.576f, 0.729f, 1.0f};  // #1D93BA
constexpr float cardWidth = 480;
constexpr float cardHeight = 160;
constexpr float cornerRadius = 24;
constexpr float rimWidth = 2;
constexpr int titleSize = 56;

// With both anchors at one point, size is the rectangle's own size; with anchors (0, 0) to (1, 1)
// it is added to the parent's, so a size of zero fills the parent.
RectTransform* MakeRect(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 size) {
    GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta(size);
    return rect;
}

}  // namespace

void PausedNote::Build() {
    GameObject* object = GameObject::CreateWith<RectTransform>("PausedNote");
    auto* canvas = object->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = sortingOrder;

    // Black at 40 % over the whole picture leaves 60 % of its brightness; it also covers every
    // button, so a click that arrives with the focus cannot tap what lies under the note.
    RectTransform* dim = MakeRect("Dim", object, {0, 0}, {1, 1}, {0, 0});
    dim->gameObject().AddComponent<Image>()->color = Color(0, 0, 0, 1 - pictureBrightness);

    // Made after Dim under the same parent, so the card is drawn over the dimming and keeps its
    // own colours.
    RectTransform* card =
        MakeRect("Card", object, {0.5f, 0.5f}, {0.5f, 0.5f}, {cardWidth, cardHeight});
    Image* panel = card->gameObject().AddComponent<Image>();
    panel->color = panelColor;
    panel->cornerRadius = cornerRadius;
    panel->rimWidth = rimWidth;
    panel->rimColor = accentColor;

    RectTransform* caption = MakeRect("Caption", &card->gameObject(), {0, 0}, {1, 1}, {0, 0});
    Text* text = caption->gameObject().AddComponent<Text>();
    text->fontSize = titleSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::White();
    text->raycastTarget = false;

    GameObject::DontDestroyOnLoad(object);
    root = Ref<GameObject>(object);
    label = Ref<Text>(text);
}

PausedNote::~PausedNote() {
    if (GameObject* object = root.get()) GameObject::Destroy(object);
}

void PausedNote::Show(const std::string& text) {
    // Must come first: both references are used below without a further check, and Build fills
    // them. The text is set before activation, so a reused note does not come up with its previous
    // word.
    if (root.get() == nullptr || label.get() == nullptr) Build();
    label.get()->text = text;
    root.get()->SetActive(true);
}

void PausedNote::Hide() {
    if (GameObject* object = root.get()) object->SetActive(false);
}

bool PausedNote::Shown() const {
    const GameObject* object = root.get();
    // The root is created without a parent, so its own active flag is enough to tell whether the
    // note shows.
    return object != nullptr && object->activeSelf();
}

}  // namespace velmora
