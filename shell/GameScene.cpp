#include "shell/GameScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/EpisodeData.h"
#include "gameplay/BodyPart.h"
#include "gameplay/GameAudioManager.h"
#include "gameplay/GameClicableScaler.h"
#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/Inventory.h"
#include "gameplay/ItemHandler.h"
#include "gameplay/PowerBar.h"
#include "gameplay/PowerHandler.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/BoxCollider2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioClipLibrary.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoPlayer.h"
#include "platform/services/SkeletonAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture.h"
#include "platform/ui/UiPointerDispatcher.h"
#include "presentation/BlackScreen.h"
#include "gameplay/GameRoulette.h"
#include "presentation/GameVideoPlayer.h"
#include "presentation/HatchedAreas.h"
#include "presentation/IndicatorPanel.h"
#include "presentation/ProgressBar.h"
#include "gameplay/Timer.h"
#include "shell/AdManager.h"
#include "shell/GamePlaceholderPictures.h"
#include "shell/SceneBuilding.h"
#include "shell/SceneManager.h"

namespace velmora {
namespace {

using Box = GameSceneData::Box;
using Label = GameSceneData::Label;
using Window = GameSceneData::Window;

// The zone mark's animation data and the names of the bones it moves.
constexpr const char* zoneMarkData = "animations/zone_mark.json";
constexpr const char* zoneNames[GameSceneData::zoneCount] = {"Soles", "Thighs", "Belly",
                                                             "Underarms", "Neck"};
constexpr const char* powerNames[3] = {"Easy", "Normal", "Hard"};
constexpr int toolCount = 4;
constexpr int extraTool = 3;
// The camera sits in front of the canvas plane, which the canvas places planeDistance ahead.
constexpr float cameraZ = -10;

using scene_building::Fill;
using scene_building::Flat;
using scene_building::IconPainter;
using scene_building::PadlockIcon;
using scene_building::ToolIcon;
using scene_building::WholePicture;
using scene_building::Place;
using scene_building::Shaped;
using scene_building::Stretch;

GameObject* Ui(const std::string& name, GameObject* parent) {
    return scene_building::UiObject(name, parent);
}

Image* BoxImage(const std::string& name, GameObject* parent, const Box& box,
                const std::string& spriteName = "") {
    GameObject* object = Ui(name, parent);
    Place(object, box.position, box.size);
    return Shaped(Fill(object, box.color, spriteName), box.style);
}

// A label stretched over its parent, centred.
Text* Caption(GameObject* parent, const std::string& name, Color color, int fontSize) {
    GameObject* object = Ui(name, parent);
    Stretch(object);
    Text* text = object->AddComponent<Text>();
    text->color = color;
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return text;
}

// Taps on this element never reach the zones behind it.
void BlockZones(GameObject* object) {
    object->layer = Layers::UI;
    object->AddComponent<BoxCollider2D>(RectTransform::Of(object)->size());
}

struct LabelledButton {
    Button* button = nullptr;
    Text* caption = nullptr;
};

LabelledButton MakeButton(const std::string& name, GameObject* parent, const Label& look) {
    GameObject* object = Ui(name, parent);
    Place(object, look.position, look.size);
    Image* face = Shaped(Fill(object, look.color, "button"), look.style);
    LabelledButton made;
    made.button = object->AddComponent<Button>();
    made.button->SetTargetGraphic(face);
    made.caption = Caption(object, "Caption", look.textColor, look.fontSize);
    BlockZones(object);
    return made;
}

Text* MakeLabel(const std::string& name, GameObject* parent, const Label& look) {
    GameObject* object = Ui(name, parent);
    Place(object, look.position, look.size);
    Image* back = Shaped(Fill(object, look.color), look.style);
    back->raycastTarget = false;
    return Caption(object, "Text", look.textColor, look.fontSize);
}

struct WindowParts {
    GameObject* root = nullptr;
    Text* title = nullptr;
    LabelledButton accept;
    LabelledButton decline;
};

WindowParts MakeWindow(const std::string& name, GameObject* parent, const Window& look) {
    WindowParts parts;
    parts.root = Ui(name, parent);
    Stretch(parts.root);
    Image* card = BoxImage("Card", parts.root, look.card, "panel");
    BlockZones(card->gameObject());
    GameObject* cardObject = card->gameObject();
    parts.title = MakeLabel("Title", cardObject, look.title);
    parts.accept = MakeButton("Accept", cardObject, look.accept);
    parts.decline = MakeButton("Decline", cardObject, look.decline);
    parts.root->SetActive(false);
    return parts;
}

template <class T>
Ref<T> RefOf(T* component) {
    return Ref<T>(component);
}

class ZoneMarkRings;

// Everything the builder wires across the branches of the tree.
struct Built {
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    GameManager* rules = nullptr;
    RawImage* screen = nullptr;
    std::array<GameObject*, 5> waves{};
    ProgressBar* indicators = nullptr;
    GameRoulette* roulette = nullptr;
    Inventory* inventory = nullptr;
    std::vector<Button*> toolButtons;
    Button* lockButton = nullptr;
    LabelledButton menuButton;
    RectTransform* powerPanel = nullptr;
    std::array<Text*, 3> powerCaptions{};
    std::array<Text*, 3> powerInfos{};
    Text* pointInfo = nullptr;
    LabelledButton skipButton;
    LabelledButton skipVideoButton;
    GameObject* lockOverlap = nullptr;
    Image* dimming = nullptr;
    WindowParts exitQuestion;
    WindowParts adsWindow;
    Image* adsPicture = nullptr;
    Image* blur = nullptr;
    WindowParts finalWindow;
    Image* finalPicture = nullptr;
    Text* finalText = nullptr;
    GameObject* zones = nullptr;
    ZoneMarkRings* markRings = nullptr;
    Image* blackOverlay = nullptr;
    Image* transitionOverlay = nullptr;
};

void BuildCamera(const GameSceneData& data, Built& b) {
    GameObject* object = GameObject::Create(std::string(Camera::MainCameraName));
    object->transform().localPosition = {0, 0, cameraZ};
    b.camera = object->AddComponent<Camera>();
    b.camera->orthographicSize = data.orthographicSize;
    b.camera->backgroundColor = data.background;
    b.rules = GameObject::Create("GameManager")->AddComponent<GameManager>();
    b.rules->cam = b.camera;
}

void BuildWave(GameObject* canvas, const GameSceneData& data, Built& b) {
    GameObject* wave = Ui("Wave", canvas);
    Place(wave, data.wave.position, data.wave.size);
    for (std::size_t i = 0; i < b.waves.size(); ++i) {
        GameObject* band = Ui("speed" + std::to_string(i + 1), wave);
        Stretch(band);
        Image* look = Fill(band, data.waveColors[i], "wave_" + std::to_string(i + 1));
        look->raycastTarget = false;
        look->cornerRadius = data.wave.size.y / 2;
        // The middle band is the multiplier 1 of a new game.
        band->SetActive(i == 2);
        b.waves[i] = band;
    }
}

void BuildRoulette(GameObject* canvas, const GameSceneData& data, Built& b) {
    GameObject* holder = Ui("Roulette", canvas);
    Place(holder, data.rouletteWindow.position, data.rouletteWindow.size);
    Shaped(Fill(holder, data.rouletteWindow.color, "panel"), data.rouletteWindow.style)
        ->raycastTarget = false;
    auto* scroll = holder->AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    // The roulette keeps its content between its first and last number itself.
    scroll->movementType = MovementType::Unrestricted;
    scroll->decelerationRate = data.rouletteDecelerationRate;
    // The numbers slide under the window's inside: the viewport, just within the rim, clips
    // them, so that only the ones in the window show.
    GameObject* viewport = Ui("Viewport", holder);
    Stretch(viewport);
    const float rim = data.rouletteWindow.style.rimWidth;
    RectTransform::Of(viewport)->SetOffsetMin({rim, rim});
    RectTransform::Of(viewport)->SetOffsetMax({-rim, -rim});
    viewport->AddComponent<RectMask2D>();
    GameObject* content = Ui("Content", viewport);
    Place(content, {0, 0}, data.rouletteElementSize);
    scroll->SetViewport(RectTransform::Of(viewport));
    scroll->SetContent(RectTransform::Of(content));
    b.roulette = content->AddComponent<GameRoulette>();
    const Vector2 elementSize = data.rouletteElementSize;
    const Color textColor = data.rouletteTextColor;
    const int fontSize = data.rouletteFontSize;
    b.roulette->numberPref = Prefab{"Number", [elementSize, textColor, fontSize](GameObject& e) {
                                        RectTransform::Of(&e)->SetSizeDelta(elementSize);
                                        Caption(&e, "Text", textColor, fontSize);
                                    }};
    GameObject* marker = Ui("Marker", holder);
    Place(marker, {0, 0}, {4, data.rouletteWindow.size.y});
    Fill(marker, data.rouletteMarkerColor)->raycastTarget = false;
}

void BuildTimer(GameObject* canvas, const GameSceneData& data) {
    GameObject* holder = Ui("Timer", canvas);
    Place(holder, data.timerRing.position, data.timerRing.size);
    // Frame and ring carry their looks in their pictures, painted whole, so that the timer's
    // colour (clear while it is hidden, white while it counts, fading while it blinks) shows
    // or hides all of it, rim included.
    GameObject* frameObject = Ui("Frame", holder);
    Stretch(frameObject);
    Image* frame = Fill(frameObject, Color::White().WithAlpha(0));
    frame->sprite = WholePicture(
        game_pictures::TimerFrame(data.timerFrameColor, data.timerRing.style.rimColor));
    GameObject* ringObject = Ui("Ring", holder);
    Stretch(ringObject);
    Image* ring = Fill(ringObject, Color::White().WithAlpha(0));
    ring->sprite = WholePicture(game_pictures::TimerRing(data.timerRing.color));
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    frame->raycastTarget = false;
    ring->raycastTarget = false;
    ringObject->SetActive(false);
    auto* timer = holder->AddComponent<Timer>();
    timer->imageToUpdate = RefOf(ring);
    timer->img = RefOf(frame);
}

// The zone marks as the player sees them: a ring over each zone whose mark is shown, on the
// canvas just over the video, following the mark's place and size and pulsing gently. The
// opened zone's ring takes the highlight colour.
class ZoneMarkRings : public Component {
public:
    struct Ring {
        Ref<GameObject> mark;
        Ref<Image> image;
        float radius = 0;  // world units
    };
    std::vector<Ring> rings;
    Ref<Camera> view;
    Color markColor;
    Color openColor;
    // One pulse a period, growing and shrinking by pulse of the ring's size.
    static constexpr float period = 1.2f;
    static constexpr float pulse = 0.06f;

protected:
    void OnFrame() override {
        const Camera* camera = view.get();
        const RectTransform* layer = RectTransform::Of(gameObject());
        if (camera == nullptr || layer == nullptr) return;
        const float phase = static_cast<float>(std::fmod(Time::TimeSinceStart(), period) / period);
        const float grow = 1 + pulse * std::sin(phase * 2 * 3.14159265f);
        const BodyPart* open = BodyPart::currBodyPart.get();
        for (Ring& ring : rings) {
            GameObject* mark = ring.mark.get();
            Image* image = ring.image.get();
            if (image == nullptr) continue;
            const bool shown = mark != nullptr && mark->activeInHierarchy();
            if (image->gameObject()->activeSelf() != shown) image->gameObject()->SetActive(shown);
            if (!shown) continue;
            const Vector3 centre = mark->transform().position();
            const Vector3 edge = mark->transform().TransformPoint({ring.radius, 0, 0});
            Vector2 at, rim;
            if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
                    *layer, camera->WorldToScreenPoint(centre).XY(), camera, at) ||
                !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                    *layer, camera->WorldToScreenPoint(edge).XY(), camera, rim)) {
                continue;
            }
            const float size = 2 * (rim - at).Magnitude() * grow;
            RectTransform* rect = RectTransform::Of(image->gameObject());
            rect->SetAnchoredPosition(at);
            rect->SetSizeDelta({size, size});
            const bool opened = open != nullptr && open->gameObject() == mark->parent();
            image->color = opened ? openColor : markColor;
        }
    }
};

// A ring with a faint inside, white, for the zone marks to tint.
std::shared_ptr<Texture> RingPicture() {
    IconPainter ring;
    const Vector2 centre{IconPainter::side / 2.0f, IconPainter::side / 2.0f};
    ring.Paint([centre](float x, float y) { return IconPainter::Disc(x, y, centre, 56); },
               Color(1, 1, 1, 0.12f));
    ring.Paint(
        [centre](float x, float y) { return std::fabs(IconPainter::Disc(x, y, centre, 54)) - 4; },
        Color::White());
    ring.Paint(
        [centre](float x, float y) { return std::fabs(IconPainter::Disc(x, y, centre, 40)) - 1.5f; },
        Color(1, 1, 1, 0.6f));
    return ring.Finish("zone_mark");
}

void BuildTools(GameObject* canvas, const GameSceneData& data, Built& b) {
    GameObject* panel = Ui("ToolPanel", canvas);
    Place(panel, data.toolPanelPosition, {data.toolButtonSize.x, data.toolButtonSize.y});
    GameObject* holder = Ui("Holder", panel);
    Stretch(holder);
    // Hidden through the opening video, like the zones; the screen shows it when the game
    // starts (a tool tapped during the opening would mark zones that are not there yet).
    holder->SetActive(false);
    // The button's face carries its look in its picture (the panels' colour, or the accent
    // once selected), so the face itself is untinted.
    auto normalLook = WholePicture(Flat("tool_normal", data.toolColor));
    auto selectedLook =
        WholePicture(Flat("tool_selected", data.toolStyle.rimColor.WithAlpha(data.toolColor.a)));
    
    // Painted once a run: the pictures never change, and a replay builds the scene again.
    static const std::array<std::shared_ptr<Texture>, toolCount> glyphs = {
        ToolIcon(0), ToolIcon(1), ToolIcon(2), ToolIcon(3)};
    static const std::shared_ptr<Texture> padlockPicture = PadlockIcon();
    // The glyph keeps clear of the round face's rim.
    constexpr float glyphShare = 0.7f;
    for (int id = 0; id < toolCount; ++id) {
        GameObject* button = Ui("Tool" + std::to_string(id), holder);
        Place(button, {0, -data.toolSpacing * static_cast<float>(id)}, data.toolButtonSize);
        Image* face = Shaped(Fill(button, Color::White()), data.toolStyle);
        face->sprite = normalLook;
        auto* tap = button->AddComponent<Button>();
        tap->SetTargetGraphic(face);
        auto* item = button->AddComponent<ItemHandler>();
        item->ID = id;
        Ref<ItemHandler> itemRef(item);
        tap->onClick.AddListener([itemRef] {
            if (ItemHandler* handler = itemRef.get()) handler->OnSelectionChanged();
        });
        BlockZones(button);
        GameObject* icon = Ui("Icon", button);
        Place(icon, {0, 0}, data.toolButtonSize * glyphShare);
        Image* iconImage = Fill(icon, Color::White());
        iconImage->sprite = WholePicture(glyphs[static_cast<std::size_t>(id)]);
        iconImage->raycastTarget = false;
        if (id == extraTool) {
            // The lock over the extra tool offers the advertisement that unlocks it.
            GameObject* lock = Ui("Lock", button);
            Stretch(lock);
            Image* shade = Fill(lock, data.lockColor);
            shade->cornerRadius = data.toolStyle.cornerRadius;
            b.lockButton = lock->AddComponent<Button>();
            b.lockButton->SetTargetGraphic(shade);
            GameObject* padlock = Ui("Padlock", lock);
            Place(padlock, {0, 0}, data.toolButtonSize * (glyphShare * 0.8f));
            Image* padlockImage = Fill(padlock, Color::White());
            padlockImage->sprite = WholePicture(padlockPicture);
            padlockImage->raycastTarget = false;
        }
        // Hidden until the episode's combination list shows the tools it uses.
        button->SetActive(false);
        b.toolButtons.push_back(tap);
    }
    b.inventory = panel->AddComponent<Inventory>();
    b.inventory->selectedSprite = selectedLook;
    b.inventory->normalSprite = normalLook;

    b.menuButton = MakeButton("MenuButton", canvas, data.menuButton);
    b.menuButton.caption->text = "||";
    b.menuButton.button->gameObject()->SetActive(false);
}

// The captions before the info texts' colons, in the player's language: the words come from
// the text tables the localization hands the game screen when the scene has loaded
// (UIGameManager::powerBarTxt: irritation increase, chance, point characteristics, score
// range, stamina cost). Each is shown without its own closing colon, since the info text
// after it begins with one. Kept up to date every frame, so a language set later shows too.
class IntensityCaptions : public Component {
public:
    std::array<Ref<Text>, 5> captions;

protected:
    void OnFrame() override {
        const UIGameManager* screen = UIGameManager::single.get();
        if (screen == nullptr || screen->powerBarTxt.size() != captions.size()) return;
        for (std::size_t i = 0; i < captions.size(); ++i) {
            Text* caption = captions[i].get();
            if (caption == nullptr) continue;
            std::string words = WithoutColon(screen->powerBarTxt[i]);
            if (caption->text != words) caption->text = std::move(words);
        }
    }

private:
    static std::string WithoutColon(std::string words) {
        while (!words.empty() && (words.back() == ' ' || words.back() == ':')) words.pop_back();
        return words;
    }
};

// The info texts read as a table: a caption column at the left, then for each offered
// intensity a column of values under its button, one row per caption. A caption that needs
// two lines gets them: each row is two caption lines tall, and the values' line spacing is
// that row height, so every value stands level with its caption.
constexpr int captionRowLines = 2;
// The caption column's width, in button widths.
constexpr float captionColumnWidth = 2.2f;
// A line of the text face is some 1.16 times its size tall, a little more once its ascent and
// descent are rounded up to whole pixels; boxes of this many sizes a line hold every line.
constexpr float lineHeight = 1.25f;
// The gap between a caption and its value, and the card's margin around the rows.
constexpr float tableGap = 10;

Text* MakeText(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
               Color color, int fontSize, TextAnchor alignment) {
    GameObject* object = Ui(name, parent);
    Place(object, position, size);
    Text* text = object->AddComponent<Text>();
    text->color = color;
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->raycastTarget = false;
    return text;
}

void BuildPowerPanel(GameObject* canvas, const GameSceneData& data, Built& b) {
    GameObject* panel = Ui("IntensityPanel", canvas);
    b.powerPanel = Place(panel, {0, 0}, {0, 0});
    const Label& look = data.powerButton;
    const int valueSize = look.fontSize * 3 / 4;
    const int captionSize = std::max(1, valueSize - 2);
    const float rowHeight = static_cast<float>(captionRowLines * captionSize) * lineHeight;
    const float valueLine = static_cast<float>(valueSize) * lineHeight;
    const Vector2 infoSize = data.powerInfoSize;
    // The first value of the first column sits level with the middle of the first row.
    const Vector2 first = data.powerOffsets[0];
    const float valuesTop = first.y + data.powerInfoOffset + infoSize.y / 2;
    const float rowsTop = valuesTop + (rowHeight - valueLine) / 2;
    const float columnWidth = look.size.x * captionColumnWidth;
    const float captionsRight = first.x - infoSize.x / 2 - tableGap;
    // The rows lie on a card, the panel's own picture, so that nothing under the panel shows
    // through the words. The panel's rectangle is that card; its pivot stays the point the
    // panel is placed at (the zone), and its children are anchored there.
    {
        const Vector2 last = data.powerOffsets[2];
        const float left = captionsRight - columnWidth - tableGap;
        const float right = last.x + look.size.x / 2 + tableGap;
        const float top = rowsTop + tableGap;
        const float bottom = rowsTop - rowHeight * 2 - tableGap;
        const Vector2 size{right - left, top - bottom};
        b.powerPanel->SetSizeDelta(size);
        b.powerPanel->SetPivot({-left / size.x, -bottom / size.y});
        Shaped(Fill(panel, data.powerPointInfo.color), data.powerPointInfo.style)->raycastTarget =
            false;
    }
    const Vector2 panelPivot = b.powerPanel->pivot();
    for (int power = 0; power < 3; ++power) {
        Label button = look;
        button.position = data.powerOffsets[static_cast<std::size_t>(power)];
        LabelledButton made = MakeButton(powerNames[power], panel, button);
        RectTransform::Of(made.button->gameObject())->SetAnchors(panelPivot, panelPivot);
        auto* handler = made.button->gameObject()->AddComponent<PowerHandler>();
        handler->PW = static_cast<Power>(power);
        Ref<PowerHandler> handlerRef(handler);
        made.button->onClick.AddListener([handlerRef] {
            if (PowerHandler* h = handlerRef.get()) h->SelectPower();
        });
        b.powerCaptions[static_cast<std::size_t>(power)] = made.caption;
        Text* values = MakeText("Info", made.button->gameObject(), {0, data.powerInfoOffset},
                                infoSize, look.textColor, valueSize, TextAnchor::UpperLeft);
        values->lineSpacing = rowHeight / valueLine;
        values->horizontalOverflow = HorizontalWrapMode::Overflow;
        b.powerInfos[static_cast<std::size_t>(power)] = values;
    }

    // The fourth child holds the captions of the table and the zone's points card, so they
    // show whichever intensities are offered.
    GameObject* info = Ui("Info", panel);
    Place(info, {0, 0}, {0, 0});
    RectTransform::Of(info)->SetAnchors(panelPivot, panelPivot);
    std::array<Text*, 5> made{};
    for (int row = 0; row < 2; ++row) {
        const float middle = rowsTop - rowHeight * (static_cast<float>(row) + 0.5f);
        Text* caption = MakeText(row == 0 ? "IrritationCaption" : "ChanceCaption", info,
                                 {captionsRight - columnWidth / 2, middle},
                                 {columnWidth, rowHeight}, look.textColor, captionSize,
                                 TextAnchor::MiddleRight);
        caption->verticalOverflow = VerticalWrapMode::Overflow;
        made[static_cast<std::size_t>(row)] = caption;
    }

    // The points card: its heading, then the score range and the stamina cost, three lines
    // centred in the card; the captions end where the values (the right third) begin.
    const Label& card = data.powerPointInfo;
    GameObject* points = Ui("Points", info);
    Place(points, card.position, card.size);
    Shaped(Fill(points, card.color), card.style)->raycastTarget = false;
    const float line = static_cast<float>(card.fontSize) * lineHeight;
    const float inner = card.size.x - 2 * card.style.cornerRadius;
    Text* heading = MakeText("Heading", points, {0, line}, {inner, line}, card.style.rimColor,
                             card.fontSize, TextAnchor::MiddleCenter);
    heading->horizontalOverflow = HorizontalWrapMode::Overflow;
    made[2] = heading;
    const float split = card.size.x / 2 - card.size.x / 3;
    const float captionsWidth = split + card.size.x / 2 - card.style.cornerRadius / 2;
    for (int row = 0; row < 2; ++row) {
        Text* caption = MakeText(row == 0 ? "RangeCaption" : "CostCaption", points,
                                 {split - tableGap - captionsWidth / 2, -line * row},
                                 {captionsWidth, line}, card.textColor, card.fontSize,
                                 TextAnchor::MiddleRight);
        caption->horizontalOverflow = HorizontalWrapMode::Overflow;
        made[static_cast<std::size_t>(3 + row)] = caption;
    }
    const float valuesWidth = card.size.x / 2 - split;
    b.pointInfo = MakeText("Text", points, {split - tableGap + valuesWidth / 2, -line / 2},
                           {valuesWidth, line * 2}, card.textColor, card.fontSize,
                           TextAnchor::MiddleLeft);
    b.pointInfo->horizontalOverflow = HorizontalWrapMode::Overflow;
    GameObject* area = Ui("IntensityArea", canvas);
    Place(area, data.powerAreaPosition, data.powerAreaSize);
    // The controller sits at the root, right after the canvas; the panel is complete by the
    // time it is created, which is when it checks the panel's four children.
    auto* bar = GameObject::Create("PowerBar")->AddComponent<PowerBar>();
    bar->rect = b.powerPanel;
    bar->area = RectTransform::Of(area);
    bar->zoneClearance = data.powerZoneClearance;
    auto* captions = GameObject::Create("IntensityCaptions")->AddComponent<IntensityCaptions>();
    for (std::size_t i = 0; i < made.size(); ++i) captions->captions[i] = RefOf(made[i]);
}

void BuildCanvasTop(GameObject* canvas, const GameSceneData& data, Built& b) {
    b.skipButton = MakeButton("SkipButton", canvas, data.skipButton);
    b.skipButton.caption->text = ">>";
    b.skipVideoButton = MakeButton("SkipVideoButton", canvas, data.skipVideoButton);
    b.skipVideoButton.caption->text = ">>";
    b.skipVideoButton.button->gameObject()->SetActive(false);

    b.lockOverlap = Ui("LockOverlap", canvas);
    Stretch(b.lockOverlap);
    Fill(b.lockOverlap, data.lockOverlapColor);
    BlockZones(b.lockOverlap);
    b.lockOverlap->SetActive(false);

    GameObject* dimming = Ui("Dimming", canvas);
    Stretch(dimming);
    b.dimming = Fill(dimming, data.dimmingColor.WithAlpha(0));
    BlockZones(dimming);
    dimming->SetActive(false);

    b.exitQuestion = MakeWindow("ExitQuestion", canvas, data.exitQuestion);

    GameObject* blur = Ui("Blur", canvas);
    Stretch(blur);
    b.blur = Fill(blur, data.blurColor);
    b.blur->material = std::make_shared<Material>("Blur", std::vector<std::string>{
                                                              UIGameManager::blurParameter});
    BlockZones(blur);
    blur->SetActive(false);

    b.finalWindow = MakeWindow("FinalWindow", canvas, data.finalWindow);
    GameObject* finalCard = b.finalWindow.root->GetChild(0);
    b.finalPicture = BoxImage("Picture", finalCard, data.finalPicture);
    b.finalPicture->raycastTarget = false;
    b.finalText = MakeLabel("Text", finalCard, data.finalText);
    const float start = data.finalWindowStartScale;
    b.finalWindow.root->transform().localScale = Vector3(start, start, start);

    // Over the final window: after a win its replay button offers the advertisement.
    b.adsWindow = MakeWindow("AdsWindow", canvas, data.adsWindow);
    // It opens over the running game and over the final window: a backing of the dimming's
    // colour keeps what lies under it from showing through its card, and takes the taps
    // beside the card.
    Fill(b.adsWindow.root, data.dimmingColor);
    BlockZones(b.adsWindow.root);
    {
        Box picture = data.adsWindow.card;
        picture.position = {0, data.adsWindow.card.size.y * 0.25f};
        picture.size = {data.adsWindow.card.size.x * 0.5f, data.adsWindow.card.size.y * 0.35f};
        picture.color = Color::White();
        GameObject* card = b.adsWindow.root->GetChild(0);
        b.adsPicture = BoxImage("Picture", card, picture);
        b.adsPicture->raycastTarget = false;
    }

    GameObject* black = Ui("BlackOverlay", canvas);
    Stretch(black);
    b.blackOverlay = Fill(black, data.blackOverlay.WithAlpha(0));
    // The fades only hide the screen: a tap during one (the idle loop restarting behind the
    // transition overlay, the black fading out over the first choice) still counts.
    b.blackOverlay->raycastTarget = false;
    black->SetActive(false);
    GameObject* transition = Ui("TransitionOverlay", canvas);
    Stretch(transition);
    b.transitionOverlay = Fill(transition, data.transitionOverlay.WithAlpha(0));
    b.transitionOverlay->raycastTarget = false;
    transition->SetActive(false);
}

void BuildCanvas(const GameSceneData& data, const IndicatorLayout& indicators, Built& b) {
    b.canvas = Ui(GameScene::canvasName, nullptr);
    auto* canvas = b.canvas->AddComponent<Canvas>();
    canvas->referenceResolution = data.referenceResolution;
    canvas->matchWidthOrHeight = data.matchWidthOrHeight;
    canvas->SetWorldCamera(b.camera);

    GameObject* screen = Ui("VideoScreen", b.canvas);
    Stretch(screen);
    b.screen = screen->AddComponent<RawImage>();
    b.screen->color = data.videoColor;
    b.screen->raycastTarget = false;

    GameObject* marks = Ui("ZoneMarks", b.canvas);
    Stretch(marks);
    b.markRings = marks->AddComponent<ZoneMarkRings>();
    b.markRings->view = RefOf(b.camera);
    b.markRings->markColor = data.toolStyle.rimColor;
    b.markRings->openColor = data.rouletteMarkerColor;

    BuildWave(b.canvas, data, b);
    b.indicators = IndicatorPanel::Build(b.canvas, indicators);
    BuildRoulette(b.canvas, data, b);
    BuildTimer(b.canvas, data);
    BuildTools(b.canvas, data, b);
    BuildPowerPanel(b.canvas, data, b);
    BuildCanvasTop(b.canvas, data, b);
}

void BuildZones(const GameSceneData& data, Built& b) {
    b.zones = GameObject::Create(GameScene::zonesName);
    auto* scaler = b.zones->AddComponent<GameClicableScaler>();
    scaler->rectCanvas = RectTransform::Of(b.canvas);
    const std::string signature =
        EpisodeData::selectedData ? EpisodeData::selectedData->GetSignature() : std::string();
    const GameSceneData::ZonePositions& places = data.ZonesOf(signature);
    static const std::shared_ptr<Texture> ringPicture = RingPicture();
    for (int id = 0; id < GameSceneData::zoneCount; ++id) {
        GameObject* zone = GameObject::Create(zoneNames[id], b.zones);
        const Vector2 place = places[static_cast<std::size_t>(id)];
        zone->transform().localPosition = {place.x, place.y, 0};
        zone->layer = Layers::Default;
        zone->AddComponent<BoxCollider2D>(data.zoneSize);
        GameObject* mark = GameObject::Create("Mark", zone);
        mark->transform().localScale = Vector3(data.markScale, data.markScale, 1);
        GameObject::Create("Ring", mark);
        GameObject::Create("Hand", mark);
        mark->AddComponent<SkeletonAnimation>(zoneMarkData);
        mark->SetActive(false);
        GameObject* ringObject = Ui(std::string(zoneNames[id]) + "Mark", b.markRings->gameObject());
        Place(ringObject, {0, 0}, {0, 0});
        Image* ring = Fill(ringObject, data.toolStyle.rimColor);
        ring->sprite = WholePicture(ringPicture);
        ring->raycastTarget = false;
        ringObject->SetActive(false);
        b.markRings->rings.push_back(
            {Ref<GameObject>(mark), RefOf(ring), std::min(data.zoneSize.x, data.zoneSize.y) / 2});
        zone->AddComponent<BodyPart>()->ID = id;
    }
    // Hidden through the opening video.
    b.zones->SetActive(false);
}

void BuildOverlays(Built& b) {
    auto* fades = GameObject::Create("BlackScreen")->AddComponent<BlackScreen>();
    fades->blackOverlap = RefOf(b.blackOverlay);
    fades->transitionOverlap = RefOf(b.transitionOverlay);
}

void BuildAudio(const GameSceneData& data) {
    GameObject* object = GameObject::Create("GameAudio");
    auto* first = GameObject::Create("Sounds", object)->AddComponent<AudioSource>();
    auto* second = GameObject::Create("Sounds2", object)->AddComponent<AudioSource>();
    first->SetVolume(data.soundsVolume);
    second->SetVolume(data.soundsVolume);
    auto* audio = object->AddComponent<GameAudioManager>();
    audio->soundsSource = first;
    audio->soundsSource2 = second;
    const double seconds = data.cueSeconds;
    auto clip = [seconds](const char* name) { return AudioClipLibrary::Get(name, seconds); };
    audio->itemSound = clip("item");
    audio->openBodyPartSound = clip("open_zone");
    audio->closeBodyPartSound = clip("close_zone");
    audio->powerSound = clip("power");
    audio->minusLiveSound = clip("minus_live");
    audio->multiplySound = clip("multiply");
    audio->changeBarSound = clip("change_bar");
    audio->rouletteSound = clip("roulette");
    audio->stopRouletteSound = clip("stop_roulette");
}

GameVideoPlayer* BuildVideo(const GameSceneData& data, Built& b) {
    GameObject* object = GameObject::Create("Video");
    auto* gamePlayer = GameObject::Create("GamePlayer", object)->AddComponent<VideoPlayer>();
    auto* loopPlayer = GameObject::Create("LoopPlayer", object)->AddComponent<VideoPlayer>();
    auto* gameSound = GameObject::Create("GameSound", object)->AddComponent<AudioSource>();
    auto* loopSound = GameObject::Create("LoopSound", object)->AddComponent<AudioSource>();
    gameSound->SetVolume(data.videoVolume);
    loopSound->SetVolume(data.videoVolume);
    // The opening and the final videos must end on their own; the watcher restarts idle loops.
    gamePlayer->SetLooping(false);
    loopPlayer->SetLooping(false);
    auto* video = object->AddComponent<GameVideoPlayer>();
    video->vSource = RefOf(gamePlayer);
    video->vLoopSource = RefOf(loopPlayer);
    video->aSource = RefOf(gameSound);
    video->aLoopSource = RefOf(loopSound);
    video->renderTexture = RefOf(b.screen);
    return video;
}

// The hatched areas show hatching: each area's picture is stripes over the whole strip, which
// its fill crops to the area's length, so the stripes keep their spacing on every area. The
// area's colour (the layout's, or the highlight once used) tints them.
Prefab Hatched(Prefab area, const std::string& name, Vector2 stripSize) {
    const auto texture = game_pictures::Hatching(
        name, std::max(1, static_cast<int>(std::lround(stripSize.x))),
        std::max(1, static_cast<int>(std::lround(stripSize.y))), Color::White());
    auto build = area.build;
    area.build = [build, texture](GameObject& root) {
        if (build) build(root);
        if (Image* image = root.GetComponent<Image>()) image->sprite = WholePicture(texture);
    };
    return area;
}

void HatchAreas(HatchedAreas& areas, const IndicatorLayout& indicators) {
    areas.scoreAreaPref =
        Hatched(areas.scoreAreaPref, "hatching_score", indicators.scoreBar.StripSize());
    areas.angerAreaPref =
        Hatched(areas.angerAreaPref, "hatching_anger", indicators.angerBar.StripSize());
}

void BuildScreen(GameVideoPlayer* video, const IndicatorLayout& indicators, Built& b) {
    GameObject* object = GameObject::Create("GameScreen");
    auto* ui = object->AddComponent<UIGameManager>();
    auto* areas = object->AddComponent<HatchedAreas>();
    IndicatorPanel::WireAreas(*areas, *b.indicators, indicators);
    HatchAreas(*areas, indicators);
    b.indicators->roulette = ProgressBar::RouletteLink::To(b.roulette);

    ui->exitQuestionLabel = RefOf(b.exitQuestion.root);
    ui->skipButton = RefOf(b.skipButton.button->gameObject());
    ui->menuButton = RefOf(b.menuButton.button->gameObject());
    ui->scorePanel = RefOf(b.indicators->gameObject());
    ui->clickableZone = RefOf(b.zones);
    ui->adsScreen = RefOf(b.adsWindow.root);
    ui->lockOverlap = RefOf(b.lockOverlap);
    ui->skipVideoButton = RefOf(b.skipVideoButton.button->gameObject());
    ui->finalWindowTr = &b.finalWindow.root->transform();
    for (Button* tool : b.toolButtons) ui->gameButtons.push_back(RefOf(tool));
    ui->gameButtons.push_back(RefOf(b.menuButton.button));
    ui->replayButton = RefOf(b.finalWindow.accept.button);
    ui->finalResultWindowImage = RefOf(b.finalPicture);
    ui->adsImage = RefOf(b.adsPicture);
    ui->shaderBlur = RefOf(b.blur);
    ui->transitionOverlap = RefOf(b.dimming);
    ui->easyText = RefOf(b.powerCaptions[0]);
    ui->normalText = RefOf(b.powerCaptions[1]);
    ui->hardText = RefOf(b.powerCaptions[2]);
    ui->quitQuestText = RefOf(b.exitQuestion.title);
    ui->continueGameText = RefOf(b.exitQuestion.accept.caption);
    ui->exitGameText = RefOf(b.exitQuestion.decline.caption);
    ui->finalMenuText = RefOf(b.finalWindow.decline.caption);
    ui->finalText = RefOf(b.finalText);
    ui->replayText = RefOf(b.finalWindow.accept.caption);
    ui->adsText = RefOf(b.adsWindow.title);
    ui->adsAcceptText = RefOf(b.adsWindow.accept.caption);
    ui->adsDeclineText = RefOf(b.adsWindow.decline.caption);
    ui->angerEasyText = RefOf(b.powerInfos[0]);
    ui->angerNormalText = RefOf(b.powerInfos[1]);
    ui->angerHardText = RefOf(b.powerInfos[2]);
    ui->pointCharactersText = RefOf(b.pointInfo);
    ui->skipAdButton = RefOf(b.adsWindow.decline.button);
    const Vector2 resultSize = RectTransform::Of(b.finalPicture->gameObject())->size();
    for (std::size_t i = 0; i < ui->finalResultSprts.size(); ++i) {
        ui->finalResultSprts[i] =
            game_pictures::ResultPicture(static_cast<GameResultType>(i), resultSize);
    }
    const Vector2 adsSize = RectTransform::Of(b.adsPicture->gameObject())->size();
    ui->firstAdsSprite = game_pictures::AdsPicture(true, adsSize);
    ui->adsSprite = game_pictures::AdsPicture(false, adsSize);
    ui->roulette = RefOf(b.roulette);
    ui->videoPlayer = RefOf(video);
    ui->progressBar = RefOf(b.indicators);
    ui->hatchedAreas = RefOf(areas);
    ui->speed1 = RefOf(b.waves[0]);
    ui->speed2 = RefOf(b.waves[1]);
    ui->speed3 = RefOf(b.waves[2]);
    ui->speed4 = RefOf(b.waves[3]);
    ui->speed5 = RefOf(b.waves[4]);
    ui->inventory = RefOf(b.inventory);

    // The button bindings of the screen. Each goes through the registered instances, so a
    // button pressed while its scene is being torn down does nothing.
    b.skipButton.button->onClick.AddListener([] {
        if (UIGameManager* screen = UIGameManager::single.get()) screen->SkipFirstVideo();
    });
    b.skipVideoButton.button->onClick.AddListener([] {
        if (GameManager* rules = GameManager::single.get()) rules->SkipGameVideo();
    });
    b.menuButton.button->onClick.AddListener([] {
        if (UIGameManager* screen = UIGameManager::single.get()) screen->ShowExit(true);
    });
    b.exitQuestion.accept.button->onClick.AddListener([] {
        if (UIGameManager* screen = UIGameManager::single.get()) screen->ShowExit(false);
    });
    b.exitQuestion.decline.button->onClick.AddListener([] {
        if (GameManager* rules = GameManager::single.get()) rules->BackToMenu();
    });
    b.adsWindow.accept.button->onClick.AddListener([] {
        if (UIGameManager* screen = UIGameManager::single.get()) screen->InvokeAds();
    });
    b.lockButton->onClick.AddListener([] {
        if (UIGameManager* screen = UIGameManager::single.get()) screen->ShowAdsWindow(false);
    });
    b.finalWindow.decline.button->onClick.AddListener([] {
        if (GameManager* rules = GameManager::single.get()) rules->BackToMenu();
    });
}

}  // namespace

bool GameScene::Build() {
    GameSceneData::Result data = GameSceneData::Load();
    if (!data.Ok()) {
        Log::Error(data.Error());
        return false;
    }
    IndicatorLayout::Result indicators = IndicatorLayout::Load();
    if (!indicators.Ok()) {
        Log::Error(indicators.Error());
        return false;
    }
    Build(data.Value(), indicators.Value());
    return true;
}

void GameScene::Build(const GameSceneData& data, const IndicatorLayout& indicators) {
    Built b;
    BuildCamera(data, b);
    BuildCanvas(data, indicators, b);
    BuildZones(data, b);
    BuildOverlays(b);
    BuildAudio(data);
    GameVideoPlayer* video = BuildVideo(data, b);
    BuildScreen(video, indicators, b);
    GameObject::Create("SceneManager")->AddComponent<SceneManager>();
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    GameObject::Create("Input")->AddComponent<InputManager>();
    GameObject::Create("EventSystem")->AddComponent<UiPointerDispatcher>();
}

}  // namespace velmora
