#include "shell/MenuScene.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/StatisticManager.h"
#include "content/localization/LocalizationManager.h"
#include "content/localization/LocalizationTableLoader.h"
#include "menu/LangToggle.h"
#include "menu/LevelElement.h"
#include "menu/MusicToggle.h"
#include "menu/SnapScrolling.h"
#include "menu/UIMenuManager.h"
#include "platform/core/Component.h"
#include "platform/core/DataPath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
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
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPointerDispatcher.h"
#include "shell/SettingsWindowRows.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "shell/DontDestroy.h"
#include "shell/MenuAudioManager.h"
#include "shell/MenuVideoPlayer.h"
#include "shell/MobileBlurMask.h"
#include "shell/PlaceholderPictures.h"
#include "shell/RandomBackground.h"
#include "shell/SceneBuilding.h"
#include "shell/SceneDataReader.h"
#include "shell/StartupLoadingScreen.h"

namespace velmora {

// ---------------------------------------------------------------------------------------------
// The data file.

namespace {

using Json = nlohmann::json;

// The reader of the document's fields, shared with the game scene's data file. Pairs of the
// menu stay within 1e5, and a fault of the root names it "(document)".
using Node = SceneDataReader;

Node Root(const Json& root, std::string* error) {
    return Node(root, "", error, {.pairLimit = 1e5, .documentName = "(document)", .styles = nullptr});
}

bool ReadElementStyle(const Node& node, MenuSceneData::Element& element) {
    SceneDataStyle shape;
    if (!node.StyleOf(shape)) return false;
    element.cornerRadius = shape.cornerRadius;
    element.rimWidth = shape.rimWidth;
    element.rimColor = shape.rimColor;
    return true;
}

bool ReadElements(const Node& root, MenuSceneData& out) {
    SceneDataStyles styles;
    if (!ReadSceneDataStyles(root, styles)) return false;
    Node elements(root);
    if (!root.Child("elements", elements)) return false;
    elements = elements.WithStyles(&styles);
    const auto& names = MenuSceneData::ElementNames();
    for (auto it = elements.Raw().begin(); it != elements.Raw().end(); ++it) {
        bool known = false;
        for (std::string_view name : names) known = known || it.key() == name;
        if (!known) return elements.Fail(it.key(), "is not an element of the menu");
    }
    for (std::string_view name : names) {
        const std::string key(name);
        Node node(elements);
        MenuSceneData::Element element;
        if (!elements.Child(key.c_str(), node) ||
            !node.Only({"position", "size", "color", "textColor", "fontSize", "style"}) ||
            !node.Pair("position", element.position, false) ||
            !node.Pair("size", element.size, true) || !node.Colour("color", element.color) ||
            !node.Colour("textColor", element.textColor) ||
            !node.Whole("fontSize", element.fontSize, 1, 400) ||
            !ReadElementStyle(node, element)) {
            return false;
        }
        out.elements[key] = element;
    }
    return true;
}

bool ReadWindowPlaces(const Node& parent, const char* name, MenuSceneData::WindowPlaces& out) {
    Node node(parent);
    return parent.Child(name, node) && node.Only({"openCoord", "closeCoord", "firstScale"}) &&
           node.Pair("openCoord", out.openCoord, false) &&
           node.Pair("closeCoord", out.closeCoord, false) &&
           node.Float("firstScale", out.firstScale, 0.01, 1);
}

bool ReadScene(const Node& root, MenuSceneData& out) {
    if (!root.Only({"camera", "blur", "canvas", "elements", "cards", "levels", "profile", "guide",
                    "windows", "feather", "audio", "styles"})) {
        return false;
    }
    Node camera(root), blur(root), canvas(root), cards(root), levels(root), profile(root),
        guide(root), windows(root), feather(root), audio(root);
    if (!root.Child("camera", camera) || !camera.Only({"orthographicSize", "background"}) ||
        !camera.Float("orthographicSize", out.orthographicSize, 0.01, 1000) ||
        !camera.Colour("background", out.background)) {
        return false;
    }
    if (!root.Child("blur", blur) ||
        !blur.Only({"kernelSize", "blurAmount", "filterHeight", "filterWidth"}) ||
        !blur.Whole("kernelSize", out.blurKernelSize, 2, 4) ||
        !blur.Float("blurAmount", out.blurAmount, 0, 100) ||
        !blur.Whole("filterHeight", out.blurFilterHeight, 1, 64) ||
        !blur.Whole("filterWidth", out.blurFilterWidth, 1, 64)) {
        return false;
    }
    if (!root.Child("canvas", canvas) ||
        !canvas.Only({"referenceResolution", "matchWidthOrHeight"}) ||
        !canvas.Pair("referenceResolution", out.referenceResolution, true) ||
        !canvas.Float("matchWidthOrHeight", out.matchWidthOrHeight, 0, 1)) {
        return false;
    }
    if (!ReadElements(root, out)) return false;
    if (!root.Child("cards", cards) || !cards.Only({"positions"})) return false;
    const Json& positions = cards.Raw().contains("positions") ? cards.Raw()["positions"] : Json();
    if (!positions.is_array() || positions.size() != out.cardPositions.size()) {
        return cards.Fail("positions", "must be an array of three positions");
    }
    for (std::size_t i = 0; i < out.cardPositions.size(); ++i) {
        if (!cards.PairAt(positions[i], "positions[" + std::to_string(i) + "]",
                          out.cardPositions[i], false)) {
            return false;
        }
    }
    if (!root.Child("levels", levels) ||
        !levels.Only({"origin", "step", "columns", "pickColor", "hideOffset"}) ||
        !levels.Pair("origin", out.levelOrigin, false) ||
        !levels.Pair("step", out.levelStep, true) ||
        !levels.Whole("columns", out.levelColumns, 1, 10) ||
        !levels.Colour("pickColor", out.levelPickColor) ||
        !levels.Pair("hideOffset", out.levelHideOffset, false)) {
        return false;
    }
    if (!root.Child("profile", profile) ||
        !profile.Only(
            {"firstZoneOffset", "secondZoneOffset", "thirdZoneOffset", "sheetLineSpacing"}) ||
        !profile.Pair("firstZoneOffset", out.firstZoneOffset, false) ||
        !profile.Pair("secondZoneOffset", out.secondZoneOffset, false) ||
        !profile.Pair("thirdZoneOffset", out.thirdZoneOffset, false) ||
        !profile.Float("sheetLineSpacing", out.sheetLineSpacing, 1, 500)) {
        return false;
    }
    if (!root.Child("guide", guide) || !guide.Only({"dotSpacing"}) ||
        !guide.Float("dotSpacing", out.dotSpacing, 1, 1000)) {
        return false;
    }
    if (!root.Child("windows", windows) ||
        !windows.Only({"settings", "statistic", "info", "lineSpacing"}) ||
        !ReadWindowPlaces(windows, "settings", out.settingsWindow) ||
        !ReadWindowPlaces(windows, "statistic", out.statisticWindow) ||
        !ReadWindowPlaces(windows, "info", out.infoWindow) ||
        !windows.Float("lineSpacing", out.windowLineSpacing, 1, 500)) {
        return false;
    }
    if (!root.Child("feather", feather) || !feather.Only({"position", "scale"}) ||
        !feather.Pair("position", out.featherPosition, false) ||
        !feather.Float("scale", out.featherScale, 0.01, 100)) {
        return false;
    }
    return root.Child("audio", audio) &&
           audio.Only({"musicVolume", "soundsVolume", "clipSeconds", "musicSeconds"}) &&
           audio.Float("musicVolume", out.musicVolume, 0, 1) &&
           audio.Float("soundsVolume", out.soundsVolume, 0, 1) &&
           audio.Double("clipSeconds", out.clipSeconds, 0.01, 60) &&
           audio.Double("musicSeconds", out.musicSeconds, 0.01, 36000);
}

}  // namespace

const std::vector<std::string_view>& MenuSceneData::ElementNames() {
    static const std::vector<std::string_view> names = {
        // Main menu.
        "title", "startButton", "ratingButton", "settingsButton", "infoButton", "studio", "version",
        // Episode selection and its cards (card parts relative to the card's centre).
        "iconMini", "charTitle", "chooseBack", "backButton", "card", "cardTitle", "cardEpisode",
        "avatar", "aboutButton", "table", "whiteZone", "chooseButton", "chosenMark", "lock",
        // Level window (buttons relative to the zone's upper-left corner).
        "levelsPanel", "levelButton", "levelTitle", "levelDiscription", "levelStart",
        "levelNotReached", "levelLock",
        // Profile and album.
        "sheet", "sheetLine", "personality", "photosHeading", "album", "photoCard", "coins",
        "overlap", "scrollShadow", "fullViewBack", "fullView",
        // User guide.
        "guidePanel", "guideTitle", "guidePicture", "guideText1", "guideText2", "guideText3",
        "guideHighlight", "guideDot", "guideNext",
        // Windows (lines relative to the window's centre).
        "settingsWindow", "statisticWindow", "infoWindow", "windowTitle", "windowLine",
        "windowClose", "musicToggle", "langToggle", "statisticList", "statisticRow",
        "statisticAverage",
        // Start-up and overlay.
        "loadingInfo", "blackOverlap"};
    return names;
}

const MenuSceneData::Element& MenuSceneData::Get(std::string_view name) const {
    static const Element none;
    auto found = elements.find(name);
    return found != elements.end() ? found->second : none;
}

MenuSceneData::Result MenuSceneData::Parse(std::string_view text, std::string_view sourceName) {
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return Result::Failure(std::string(sourceName) + ": is not valid JSON");
    }
    if (!root.is_object()) {
        return Result::Failure(std::string(sourceName) + ": (document): must be an object");
    }
    std::string error;
    const Node node = Root(root, &error);
    MenuSceneData data;
    if (!ReadScene(node, data)) return Result::Failure(std::string(sourceName) + ": " + error);
    return Result::Success(std::move(data));
}

MenuSceneData::Result MenuSceneData::Load(std::string_view relativePath) {
    std::ifstream file(DataPath(relativePath), std::ios::binary);
    if (!file) return Result::Failure(std::string(relativePath) + ": cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), relativePath);
}

// ---------------------------------------------------------------------------------------------
// The builder.

namespace {

using Element = MenuSceneData::Element;

constexpr int levelCount = 10;
constexpr int guidePages = 4;
constexpr int toolPictures = 5;
constexpr const char* featherData = "animations/feather.json";
constexpr float cameraZ = -10;

// Every menu object is on "UI": the main menu's fade changes only what is on that layer.
GameObject* Ui(const std::string& name, GameObject* parent) {
    GameObject* object = scene_building::UiObject(name, parent);
    object->layer = Layers::UI;
    return object;
}

using scene_building::Fill;
using scene_building::Place;
using scene_building::Shaped;
using scene_building::Stretch;

RectTransform* Place(GameObject* object, const Element& look) {
    return Place(object, look.position, look.size);
}

std::shared_ptr<Sprite> Picture(const std::string& name, Vector2 size) {
    return std::make_shared<Sprite>(name, size);
}

Image* Box(const std::string& name, GameObject* parent, const Element& look,
           const std::string& spriteName = "") {
    GameObject* object = Ui(name, parent);
    Place(object, look);
    return Shaped(Fill(object, look.color, spriteName), look);
}

Text* Caption(GameObject* parent, const std::string& name, const Element& look,
              TextAnchor alignment = TextAnchor::MiddleCenter) {
    GameObject* object = Ui(name, parent);
    Stretch(object);
    Text* text = object->AddComponent<Text>();
    text->color = look.textColor;
    text->fontSize = look.fontSize;
    text->alignment = alignment;
    text->raycastTarget = false;
    return text;
}

// A text placed by itself, without a fill.
Text* Label(const std::string& name, GameObject* parent, const Element& look,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    GameObject* object = Ui(name, parent);
    Place(object, look);
    Text* text = object->AddComponent<Text>();
    text->color = look.textColor;
    text->fontSize = look.fontSize;
    text->alignment = alignment;
    text->raycastTarget = false;
    return text;
}

struct LabelledButton {
    Button* button = nullptr;
    Text* caption = nullptr;
    GameObject* object() const { return button->gameObject(); }
};

LabelledButton MakeButton(const std::string& name, GameObject* parent, const Element& look) {
    Image* face = Box(name, parent, look, "button");
    LabelledButton made;
    made.button = face->gameObject()->AddComponent<Button>();
    made.button->SetTargetGraphic(face);
    made.caption = Caption(face->gameObject(), "Caption", look);
    return made;
}

template <class T>
Ref<T> RefOf(T* component) {
    return Ref<T>(component);
}

// A button whose tap goes to the live menu controller, so that a tap while the scene is torn
// down does nothing.
void BindMenu(Button* button, std::function<void(UIMenuManager&)> action) {
    button->onClick.AddListener([action = std::move(action)] {
        if (UIMenuManager* menu = UIMenuManager::single.get()) action(*menu);
    });
}

void ClickSound(Button* button, bool mainButton) {
    button->onClick.AddListener([mainButton] {
        if (MenuAudioManager* audio = MenuAudioManager::single.get()) {
            mainButton ? audio->MainButtonSound() : audio->AnotherButtonSound();
        }
    });
}

// The menu labels by their localization names, collected while the tree is built.
class Labels {
public:
    Text* Add(std::string_view name, Text* label) {
        bound.emplace_back(name, label);
        return label;
    }
    // localization: the persistent object's component (its creation, and with it its
    // registration, comes after the scene is built).
    void BindAll(LocalizationManager* localization) const {
        if (localization == nullptr) {
            Log::Error("Menu labels cannot be bound without the localization");
            return;
        }
        for (const auto& [name, label] : bound) localization->SetLabel(name, label);
        for (std::string_view name : LocalizationManager::LabelNames()) {
            if (localization->Label(name) == nullptr) {
                Log::Error("A menu label is not placed in the menu scene");
            }
        }
    }

private:
    std::vector<std::pair<std::string, Text*>> bound;
};

// The back button lies flat (x scale 0) while the episode selection is away, but a text is
// drawn at its full size even in a box of no width: the caption shows only while the button
// has fully grown. Judged each frame before the selection's own step, a caption seen at
// full size is drawn at most one step smaller, never flat.
class CaptionWhileGrown : public Component {
public:
    Ref<Text> caption;

protected:
    void OnFrame() override {
        if (Text* text = caption.get()) {
            const bool grown = gameObject()->transform().localScale.x >= 1.0f;
            if (text->enabled() != grown) text->SetEnabled(grown);
        }
    }
};

// What the builder wires across the branches of the tree.
struct Built {
    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
    VideoPlayer* video = nullptr;
    GameObject* feather = nullptr;
    SkeletonAnimation* featherArmature = nullptr;
    MobileBlurMask* menuBackBlur = nullptr;
    Labels labels;
};

void BuildCamera(const MenuSceneData& data, Built& b) {
    GameObject* object = GameObject::Create(std::string(Camera::MainCameraName));
    object->transform().localPosition = {0, 0, cameraZ};
    b.camera = object->AddComponent<Camera>();
    b.camera->orthographicSize = data.orthographicSize;
    b.camera->backgroundColor = data.background;
    // The blur of the background behind the episode selection; the controller turns it on
    // and off with the selection panel.
    auto* blur = object->AddComponent<MobileBlurMask>();
    blur->material = std::make_shared<Material>("MobileBlur");
    blur->KernelSize = data.blurKernelSize;
    blur->BlurAmount = data.blurAmount;
    blur->FilterHeight = data.blurFilterHeight;
    blur->FilterWidth = data.blurFilterWidth;
    blur->SetEnabled(false);
    b.menuBackBlur = blur;
}

void AddCanvas(const MenuSceneData& data, const Built& b, GameObject& object,
               Canvas::RenderMode mode) {
    auto* canvas = object.AddComponent<Canvas>();
    canvas->renderMode = mode;
    canvas->referenceResolution = data.referenceResolution;
    canvas->matchWidthOrHeight = data.matchWidthOrHeight;
    canvas->SetWorldCamera(b.camera);
}

void BuildBackground(Built& b) {
    GameObject* object = GameObject::Create("Background");
    b.video = object->AddComponent<VideoPlayer>();
    b.video->SetLooping(true);
    AudioSource* sound = GameObject::Create("BackgroundSound", object)->AddComponent<AudioSource>();
    // The background is silent under the menu music.
    sound->SetVolume(0);
    b.video->SetTargetAudioSource(sound);
    object->AddComponent<MenuVideoPlayer>();
}

void BuildFeather(const MenuSceneData& data, Built& b) {
    b.feather = GameObject::Create("Feather");
    b.feather->transform().localPosition = {data.featherPosition.x, data.featherPosition.y, 0};
    b.feather->transform().localScale = Vector3(data.featherScale, data.featherScale, 1);
    // The bones of the animation data, by name: the feather itself and its trail.
    GameObject::Create("Feather", b.feather);
    GameObject::Create("Sparkles", b.feather);
    b.featherArmature = b.feather->AddComponent<SkeletonAnimation>(featherData);
}

void BuildMainMenu(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    GameObject* panel = Ui("MenuPanel", b.canvas);
    Stretch(panel);
    m.menuPanel = panel;

    // The title leads the fade of the texts; the start control's face that of the images.
    Text* title = Label("Title", panel, data.Get("title"), TextAnchor::MiddleLeft);
    title->text = "Velmora";
    title->fontStyle = FontStyle::Bold;

    LabelledButton start = MakeButton("StartGame", panel, data.Get("startButton"));
    b.labels.Add("startButtonText", start.caption);
    ClickSound(start.button, true);
    BindMenu(start.button, [](UIMenuManager& menu) { menu.ChangePanel(1); });
    m.startGame = start.object();

    GameObject* buttons = Ui("MenuButtons", panel);
    Stretch(buttons);
    m.menuButtons = buttons;
    struct WindowButton {
        const char* name;
        const char* look;
        const char* label;
        int window;
    };
    for (const WindowButton& entry :
         {WindowButton{"Rating", "ratingButton", "rankedButtonText", 1},
          WindowButton{"Settings", "settingsButton", "settingsButtonText", 0},
          WindowButton{"Info", "infoButton", "infoButtonText", 2}}) {
        LabelledButton button = MakeButton(entry.name, buttons, data.Get(entry.look));
        b.labels.Add(entry.label, button.caption);
        ClickSound(button.button, false);
        const int window = entry.window;
        BindMenu(button.button, [window](UIMenuManager& menu) { menu.ActionWithWindow(window); });
    }

    Image* studio = Box("Studio", panel, data.Get("studio"), "studio_mark");
    studio->raycastTarget = false;
    Caption(studio->gameObject(), "Mark", data.Get("studio"))->text = "Velmora";
    m.studioObject = studio->gameObject();

    Text* version = Label("Version", panel, data.Get("version"), TextAnchor::MiddleRight);
    version->text = "v.";
    m.versionText = version;
}

// An episode card in the child layout EpisodeData finds its elements by.
GameObject* BuildCard(const MenuSceneData& data, GameObject* list, int index) {
    const Element& cardLook = data.Get("card");
    GameObject* card = Ui("Card" + std::to_string(index + 1), list);
    // As tall as the list: the profile folds a card by moving only its right edge.
    RectTransform* rect = RectTransform::Of(card);
    rect->SetAnchors({0.5f, 0}, {0.5f, 1});
    rect->SetSizeDelta({cardLook.size.x, 0});
    rect->SetAnchoredPosition(data.cardPositions[static_cast<std::size_t>(index)]);
    Shaped(Fill(card, cardLook.color, "panel"), cardLook)->raycastTarget = false;

    GameObject* title = Ui("Title", card);
    Stretch(title);
    Label("GirlName", title, data.Get("cardTitle"))->fontStyle = FontStyle::Bold;
    Label("EpisodeName", title, data.Get("cardEpisode"));

    GameObject* body = Ui("Body", card);
    Stretch(body);
    const std::string signature = index == 0 ? "mirel" : index == 1 ? "zanne" : "sorel";
    Image* avatar = Box("Avatar", body, data.Get("avatar"), "avatar_" + signature);
    avatar->raycastTarget = false;
    GameObject* blur = Ui("Blur", avatar->gameObject());
    Stretch(blur);
    Fill(blur, data.Get("lock").color)->raycastTarget = false;
    blur->SetActive(false);
    const Element& aboutLook = data.Get("aboutButton");
    GameObject* about = Ui("About", avatar->gameObject());
    Place(about, aboutLook);
    auto* aboutButton = about->AddComponent<Button>();
    GameObject* aboutFace = Ui("AboutImage", about);
    Stretch(aboutFace);
    Image* aboutImage = Shaped(Fill(aboutFace, aboutLook.color, "button"), aboutLook);
    aboutButton->SetTargetGraphic(aboutImage);
    Caption(about, "AboutText", aboutLook);
    ClickSound(aboutButton, false);
    BindMenu(aboutButton, [index](UIMenuManager& menu) { menu.OpenAboutMe(index); });

    GameObject* tableHolder = Ui("TableHolder", body);
    Stretch(tableHolder);
    Label("Table", tableHolder, data.Get("table"), TextAnchor::UpperLeft)->lineSpacing = 1.1f;

    Image* white = Box("WhiteZone", card, data.Get("whiteZone"));
    white->raycastTarget = false;
    const Element& chooseLook = data.Get("chooseButton");
    GameObject* choose = Ui("Choose", white->gameObject());
    Place(choose, chooseLook);
    Image* chooseFace = Shaped(Fill(choose, chooseLook.color, "button"), chooseLook);
    auto* chooseButton = choose->AddComponent<Button>();
    chooseButton->SetTargetGraphic(chooseFace);
    GameObject* chooseText = Ui("ChooseText", choose);
    Stretch(chooseText);
    Text* chooseLabel = chooseText->AddComponent<Text>();
    chooseLabel->color = chooseLook.textColor;
    chooseLabel->fontSize = chooseLook.fontSize;
    chooseLabel->alignment = TextAnchor::MiddleCenter;
    chooseLabel->raycastTarget = false;
    Image* mark = Box("ChosenMark", choose, data.Get("chosenMark"), "chosen_mark");
    mark->raycastTarget = false;
    mark->gameObject()->transform().localScale = {0, 1, 1};
    ClickSound(chooseButton, false);

    // The last child: EpisodeData shows it over a locked episode.
    GameObject* lock = Ui("Lock", card);
    Stretch(lock);
    Shaped(Fill(lock, data.Get("lock").color, "lock"), data.Get("lock"));
    Caption(lock, "LockText", data.Get("lock"))->text = "?";
    lock->SetActive(false);
    return card;
}

// The hue of the accent colour, for the menu's own painted pictures.
constexpr float accentHue = 195;

// Until drawn pictures exist, an episode's avatar and album photos are painted in the girl's
// own hue, the photos numbered and each with the figure a little elsewhere; drawn ones win.
// The avatar's label is the name the card shows in English (the painted letters are Latin
// only), or the episode's own name when the table has none.
void DressEpisode(const MenuSceneData& data, EpisodeData& episode, int card,
                  const LocalizationData* english) {
    static constexpr float girlHues[] = {335, 165, 35};
    const float hue = girlHues[static_cast<std::size_t>(card) % std::size(girlHues)];
    std::string name = episode.girlName;
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    key += "Name";
    if (const LocalizationField* field = english ? LocalizationData::FindField(key) : nullptr) {
        if (!(english->*(field->text)).empty()) name = english->*(field->text);
    }
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    const std::shared_ptr<Sprite> old = episode.avatarSprite;
    episode.avatarSprite = placeholder_pictures::PortraitUnlessDrawn(
        old, data.Get("avatar").size, {.hue = hue, .label = name, .figureShift = 0});
    // The episode has shown its avatar on creation already.
    if (RectTransform* avatarRect = episode.avatarRect()) {
        if (Image* avatar = avatarRect->gameObject().GetComponent<Image>()) {
            if (avatar->sprite == old) avatar->sprite = episode.avatarSprite;
        }
    }
    for (std::size_t i = 0; i < episode.photos.size(); ++i) {
        const float shift = static_cast<float>(static_cast<int>(i % 3) - 1) * 0.35f;
        episode.photos[i] = placeholder_pictures::PortraitUnlessDrawn(
            episode.photos[i], data.Get("photoCard").size,
            {.hue = hue + static_cast<float>(i % 4) * 6, .label = "PHOTO " + std::to_string(i + 1),
             .figureShift = shift});
    }
}

void BuildSelection(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    GameObject* panel = Ui("CharPanel", b.canvas);
    Stretch(panel);
    m.charPanel = panel;

    // The heading's backing lies under the heading.
    Image* chooseBack = Box("ChooseGirlTextBack", panel, data.Get("chooseBack"), "panel");
    chooseBack->raycastTarget = false;
    chooseBack->gameObject()->SetActive(false);
    m.chooseGirlTextBackObj = chooseBack->gameObject();

    Image* icon = Box("IconMini", panel, data.Get("iconMini"), "icon_mini");
    icon->sprite = placeholder_pictures::PortraitUnlessDrawn(
        icon->sprite, data.Get("iconMini").size, {.hue = accentHue, .label = "", .figureShift = 0});
    icon->color = icon->color.WithAlpha(0);
    icon->raycastTarget = false;
    m.iconMini = icon;
    Text* charTitle = Label("CharTitle", panel, data.Get("charTitle"));
    charTitle->color = charTitle->color.WithAlpha(0);
    b.labels.Add("chooseText", charTitle);
    m.charTitleText = charTitle;

    // The cards' row: the card element's place and height, the canvas' width.
    GameObject* list = Ui("GirlsList", panel);
    Place(list, data.Get("card").position, {data.referenceResolution.x, data.Get("card").size.y});
    list->transform().localScale = {0, 0, 1};
    m.girlsList = list;
    static const char* const order[] = {"MirelEp1", "ZanneEp2", "SorelEp3"};
    const LocalizationResult<LocalizationData> english =
        LocalizationTableLoader::LoadLanguage(Language::English);
    for (int i = 0; i < 3; ++i) {
        GameObject* card = BuildCard(data, list, i);
        // The card's episode requests its girl's content package on creation.
        EpisodeData* episode = EpisodeData::CreateOn(card, order[i]);
        if (episode == nullptr) {
            Log::Error("An episode card has no episode");
        } else {
            DressEpisode(data, *episode, i, english.Ok() ? &english.Value() : nullptr);
        }
    }

    LabelledButton back = MakeButton(MenuScene::backButtonName, panel, data.Get("backButton"));
    back.caption->text = "<";
    back.caption->SetEnabled(false);
    back.object()->AddComponent<CaptionWhileGrown>()->caption = back.caption;
    ClickSound(back.button, false);
    m.backButton = back.button;
}

void BuildLevels(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    Image* panelFace = Box("LevelsPanel", b.canvas, data.Get("levelsPanel"), "panel");
    GameObject* panel = panelFace->gameObject();
    m.levelsPanel = panel;

    // The zone slides open from its closed offset; the buttons lie in its first child, held
    // at the zone's moving upper-right corner so that they slide out with it.
    GameObject* zone = Ui("LevelZone", panel);
    Stretch(zone, data.levelHideOffset);
    m.levelZoneRect = zone;
    GameObject* holder = Ui("Levels", zone);
    RectTransform* holderRect = RectTransform::Of(holder);
    holderRect->SetAnchors({1, 1}, {1, 1});
    holderRect->SetSizeDelta({0, 0});
    holderRect->SetAnchoredPosition({0, 0});
    const Element& look = data.Get("levelButton");
    for (int i = 0; i < levelCount; ++i) {
        GameObject* button = Ui(MenuScene::LevelButtonName(i + 1), holder);
        const float column = static_cast<float>(i % data.levelColumns);
        const float row = static_cast<float>(i / data.levelColumns);
        Place(button,
              {data.levelOrigin.x + column * data.levelStep.x,
               data.levelOrigin.y - row * data.levelStep.y},
              look.size);
        Image* face = Fill(button, look.color);
        face->sprite = placeholder_pictures::TileUnlessDrawn("level_locked", look.size,
                                                             placeholder_pictures::TileLook::Locked);
        auto* tap = button->AddComponent<Button>();
        tap->SetTargetGraphic(face);
        ClickSound(tap, false);
        Caption(button, "Number", look);
        auto* element = button->AddComponent<LevelElement>();
        element->pickColor = data.levelPickColor;
    }
    b.labels.Add("levelTitleText", Label("Title", panel, data.Get("levelTitle")));
    b.labels.Add("levelDiscriptionText",
                 Label("Discription", panel, data.Get("levelDiscription"), TextAnchor::UpperLeft));

    LabelledButton start = MakeButton(MenuScene::levelStartName, panel, data.Get("levelStart"));
    b.labels.Add("levelPlay", start.caption);
    ClickSound(start.button, true);
    BindMenu(start.button, [](UIMenuManager& menu) { menu.ShowUserGuide(); });
    start.object()->SetActive(false);
    m.startButton = start.object();

    GameObject* notReached = Ui("NotReached", panel);
    Place(notReached, data.Get("levelNotReached"));
    b.labels.Add("levelNotReached", Caption(notReached, "Text", data.Get("levelNotReached")));
    notReached->SetActive(false);
    m.notReachLevelObj = notReached;

    Image* lockNote = Box("LockNote", panel, data.Get("levelLock"), "lock");
    lockNote->raycastTarget = false;
    Caption(lockNote->gameObject(), "Text", data.Get("levelLock"))->text = "?";
    lockNote->gameObject()->SetActive(false);
    m.lockLevelObj = lockNote->gameObject();

    using placeholder_pictures::TileLook;
    using placeholder_pictures::TileUnlessDrawn;
    m.choosenLevelSprite = TileUnlessDrawn("level_chosen", look.size, TileLook::Chosen);
    m.unlockLevelSprite = TileUnlessDrawn("level_open", look.size, TileLook::Open);
    m.lockLevelSprite = TileUnlessDrawn("level_locked", look.size, TileLook::Locked);
}

// The album's card template, in the child order the album relies on.
Prefab PhotoCard(const MenuSceneData& data) {
    const Element look = data.Get("photoCard");
    return Prefab{"Photo", [look](GameObject& root) {
                      root.layer = Layers::UI;
                      // The album's content is mirrored (see the album below); the card
                      // mirrors itself back so that its picture and texts read the right way.
                      root.transform().localScale.x = -1;
                      RectTransform::Of(&root)->SetSizeDelta(look.size);
                      Image* face = Fill(&root, Color::White(), "photo_locked");
                      root.AddComponent<Button>()->SetTargetGraphic(face);
                      GameObject* frame = Ui("Frame", &root);
                      Stretch(frame);
                      Fill(frame, look.color)->raycastTarget = false;
                      Element line = look;
                      line.size = {look.size.x - 20, 40};
                      line.position = {0, look.size.y * 0.5f - 30};
                      Label("Status", &root, line);
                      line.position.y -= 44;
                      Label("Heading", &root, line);
                      GameObject* combination = Ui("Combination", &root);
                      Place(combination, {0, 0}, {look.size.x, 90});
                      for (int k = 0; k < 3; ++k) {
                          GameObject* slot = Ui("Slot", combination);
                          Place(slot, {(static_cast<float>(k) - 1) * 90, 0}, {80, 80});
                          GameObject* tool = Ui("Tool", slot);
                          Stretch(tool);
                          Fill(tool, Color::White())->raycastTarget = false;
                      }
                      combination->SetActive(false);
                      GameObject* price = Ui("Price", &root);
                      Place(price, {0, -20}, {look.size.x, 150});
                      GameObject* costBack = Ui("CostBack", price);
                      Place(costBack, {0, 40}, {look.size.x - 40, 50});
                      Caption(costBack, "Cost", look);
                      Element buyLook = look;
                      buyLook.position = {0, -40};
                      buyLook.size = {look.size.x * 0.6f, 56};
                      MakeButton("Buy", price, buyLook);
                      price->SetActive(false);
                      GameObject* level = Ui("Level", &root);
                      Place(level, {0, -20}, {look.size.x, 80});
                      Caption(level, "LevelText", look);
                      level->SetActive(false);
                      GameObject* corner = Ui("Corner", &root);
                      Place(corner, {look.size.x * 0.5f - 24, -look.size.y * 0.5f + 24}, {32, 32});
                      Fill(corner, look.textColor, "photo_corner")->raycastTarget = false;
                  }};
}

void BuildProfile(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    GameObject* info = Ui("InfoPanel", b.canvas);
    Stretch(info);
    m.infoPanel = info;

    // The album's dark backing: it fades in as the overlay over the album fades out, so it
    // lies beneath the album's cards (made before the zones) and the overlay above them.
    Image* shadow = Box("Shadow", info, data.Get("scrollShadow"));
    shadow->color = shadow->color.WithAlpha(0);
    shadow->raycastTarget = false;
    m.scrollShadowImage = shadow;

    GameObject* first = Ui("FirstZone", info);
    Stretch(first, data.firstZoneOffset);
    m.firstZoneRect = first;
    GameObject* second = Ui("SecondZone", info);
    Stretch(second, data.secondZoneOffset);
    Fill(second, data.Get("sheet").color, "panel")->raycastTarget = false;
    m.secondZoneRect = second;
    GameObject* third = Ui("ThirdZone", info);
    Stretch(third, data.thirdZoneOffset);
    m.thirdZoneRect = third;

    // The girl's sheet: the localization writes these captions (the first girl's values are
    // part of her captions).
    Image* sheet = Box("GirlsInfo", info, data.Get("sheet"));
    sheet->color = Color(0, 0, 0, 0);
    sheet->raycastTarget = false;
    static const char* const sheetLabels[] = {"ageText",
                                              "zodiacText",
                                              "nationalityText",
                                              "proffesionText",
                                              "hobbiesText",
                                              "heightText",
                                              "weightText",
                                              "eyeColourText",
                                              "typeOfLaughterText",
                                              "temperamentText",
                                              "levelOfJealousyText",
                                              "levelOfArroganceText",
                                              "levelOfHonestyText",
                                              "levelOfEnvyText",
                                              "physicalStrenghtText",
                                              "staminaText",
                                              "actingSkillsText",
                                              "attitudeTicklingText",
                                              "hereditarySensitivityText",
                                              "phobiasText"};
    Element line = data.Get("sheetLine");
    for (const char* name : sheetLabels) {
        b.labels.Add(name, Label(name, sheet->gameObject(), line, TextAnchor::MiddleLeft));
        line.position.y -= data.sheetLineSpacing;
    }
    sheet->gameObject()->SetActive(false);
    m.girlsInfo = sheet->gameObject();

    Text* personality = Label("Personality", info, data.Get("personality"), TextAnchor::MiddleLeft);
    personality->color = personality->color.WithAlpha(0);
    b.labels.Add("personalityText", personality);
    m.personalityText = personality;
    Text* photos = Label("PhotosHeading", info, data.Get("photosHeading"));
    photos->color = photos->color.WithAlpha(0);
    b.labels.Add("photosText", photos);
    m.photosText = photos;

    // The album: scroll view -> viewport -> content, which carries the carousel.
    // The third zone opens by moving its right edge out to the screen's; the album is held at
    // that edge (its place is relative to it), so it slides in with the zone and comes to rest
    // under the "Photos" heading.
    GameObject* album = Ui("Album", third);
    RectTransform* albumRect = Place(album, data.Get("album"));
    albumRect->SetAnchors({1, 0.5f}, {1, 0.5f});
    auto* scroll = album->AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    // The carousel keeps the row between its first and last card itself.
    scroll->movementType = MovementType::Unrestricted;
    Fill(album, data.Get("album").color);
    GameObject* viewport = Ui("Viewport", album);
    Stretch(viewport);
    // Only the focused card and its neighbours show, and the window cuts off what slides
    // beyond its edges.
    viewport->AddComponent<RectMask2D>();
    GameObject* content = Ui("Content", viewport);
    RectTransform* contentRect = Place(content, {0, 0}, data.Get("photoCard").size);
    scroll->SetViewport(RectTransform::Of(viewport));
    scroll->SetContent(contentRect);
    m.snapScroll = content->AddComponent<SnapScrolling>();
    // The carousel's scroll position is the content's anchored x, and it settles that x on the
    // focused card's own anchored x. For that card to land in the window's middle, the cards
    // must sit at (content x - card x): the content is mirrored, so a card further along the
    // row lies further left, and a drag to the right (which raises the content's x) brings
    // the later cards in, following the finger. The focused card then slides aside to the
    // right by the carousel's rolling distance; the content's reference point sits that far
    // left of the window's middle so that the card comes to rest centred.
    content->transform().localScale.x = -1;
    const float windowWidth = data.Get("album").size.x;
    if (windowWidth > 0) {
        const float anchorX = 0.5f - m.snapScroll->rollingScale / windowWidth;
        contentRect->SetAnchors({anchorX, 0.5f}, {anchorX, 0.5f});
    }
    m.photosHolder = content;
    m.photoPref = PhotoCard(data);

    Image* overlap = Box("Overlap", info, data.Get("overlap"));
    overlap->raycastTarget = false;
    m.overlapImage = overlap;

    // The album's combination cards show the tools as the game screen draws them.
    for (int tool = 0; tool < toolPictures; ++tool) {
        const std::string name = "tool_" + std::to_string(tool);
        m.itemSprites.push_back(placeholder_pictures::HasPictureFile(name)
                                    ? Picture(name, {80, 80})
                                    : scene_building::WholePicture(scene_building::ToolIcon(tool)));
    }
    info->SetActive(false);
}

void BuildCoinsAndFullView(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    // The balance is part of the profile: it shows while the profile panel does (the panel
    // covers the canvas, so the element's place reads the same).
    Image* coins = Box("Coins", m.infoPanel.get(), data.Get("coins"), "coin");
    coins->raycastTarget = false;
    m.coinsCountText = Caption(coins->gameObject(), "Count", data.Get("coins"));

    Image* back = Box("FullViewBack", b.canvas, data.Get("fullViewBack"));
    back->color = back->color.WithAlpha(0);
    auto* backButton = back->gameObject()->AddComponent<Button>();
    backButton->SetTargetGraphic(back);
    BindMenu(backButton, [](UIMenuManager& menu) { menu.HidePhotoFullView(); });
    Image* full = Box("FullView", back->gameObject(), data.Get("fullView"));
    full->color = full->color.WithAlpha(0);
    full->raycastTarget = false;
    back->gameObject()->SetActive(false);
    m.fullViewBackImage = back;
    m.fullViewImage = full;
}

void BuildGuide(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    Image* panelFace = Box("UserGuidePanel", b.canvas, data.Get("guidePanel"), "panel");
    GameObject* panel = panelFace->gameObject();
    m.userGuidePanel = panel;
    std::vector<Ref<Image>>* parts[guidePages] = {&m.firstGuidePart, &m.secondGuidePart,
                                                  &m.thirdGuidePart, &m.fourGuidePart};
    for (int page = 1; page <= guidePages; ++page) {
        const std::string n = std::to_string(page);
        GameObject* holder = Ui("Page" + n, panel);
        Stretch(holder);
        std::vector<Ref<Image>>& list = *parts[page - 1];
        // Each faded image carries its text; the picture fades with the title.
        Image* title = Box("Title", holder, data.Get("guideTitle"));
        b.labels.Add("instructionTitle" + n + "Text",
                     Caption(title->gameObject(), "Text", data.Get("guideTitle")));
        list.emplace_back(title);
        Image* picture = Box("Picture", holder, data.Get("guidePicture"), "guide_" + n);
        picture->sprite = placeholder_pictures::PortraitUnlessDrawn(
            picture->sprite, data.Get("guidePicture").size,
            {.hue = accentHue, .label = "GUIDE " + n, .figureShift = 0});
        // Every page image fades with a label of its own; the picture's stays empty.
        Caption(picture->gameObject(), "Caption", data.Get("guidePicture"));
        list.emplace_back(picture);
        for (int k = 1; k <= 3; ++k) {
            const std::string look = "guideText" + std::to_string(k);
            Image* text = Box("Text" + std::to_string(k), holder, data.Get(look));
            b.labels.Add(
                "instruction" + n + "Text" + std::to_string(k) + "Text",
                Caption(text->gameObject(), "Text", data.Get(look), TextAnchor::MiddleLeft));
            list.emplace_back(text);
        }
        for (const Ref<Image>& image : list) {
            image->raycastTarget = false;
            image->color = image->color.WithAlpha(0);
            if (Text* label = image->gameObject()->GetComponentInChildren<Text>(true)) {
                label->color = label->color.WithAlpha(0);
            }
        }
    }

    GameObject* highlights = Ui("Highlights", panel);
    Stretch(highlights);
    GameObject* dots = Ui("Dots", panel);
    Stretch(dots);
    const Element& highlightLook = data.Get("guideHighlight");
    const Element& dotLook = data.Get("guideDot");
    const float firstDot = -data.dotSpacing * (guidePages - 1) * 0.5f;
    for (int page = 0; page < guidePages; ++page) {
        const float offset = firstDot + data.dotSpacing * static_cast<float>(page);
        Image* highlight =
            Box("Highlight" + std::to_string(page + 1), highlights,
                Element{{highlightLook.position.x + offset, highlightLook.position.y},
                        highlightLook.size,
                        highlightLook.color,
                        highlightLook.textColor,
                        highlightLook.fontSize});
        highlight->raycastTarget = false;
        highlight->gameObject()->transform().localScale = {0, 1, 1};
        m.highlights.emplace_back(highlight->gameObject());
        Image* dot = Box("Dot" + std::to_string(page + 1), dots,
                         Element{{dotLook.position.x + offset, dotLook.position.y},
                                 dotLook.size,
                                 dotLook.color,
                                 dotLook.textColor,
                                 dotLook.fontSize},
                         "dot");
        auto* tap = dot->gameObject()->AddComponent<Button>();
        tap->SetTargetGraphic(dot);
        BindMenu(tap, [page](UIMenuManager& menu) { menu.ChangeGuideWindow(page); });
        // The dot's filled centre is what grows for the current page.
        GameObject* fill = Ui("Fill", dot->gameObject());
        Stretch(fill);
        Fill(fill, dotLook.textColor)->raycastTarget = false;
        fill->transform().localScale = {0, 1, 1};
        m.radioCircles.emplace_back(dot->gameObject());
    }

    const Element& nextLook = data.Get("guideNext");
    Image* nextFace = Box(MenuScene::guideNextName, panel, nextLook, "button");
    auto* next = nextFace->gameObject()->AddComponent<Button>();
    next->SetTargetGraphic(nextFace);
    ClickSound(next, true);
    b.labels.Add("nextText", Caption(nextFace->gameObject(), "Next", nextLook));
    Text* play = Caption(nextFace->gameObject(), "Play", nextLook);
    b.labels.Add("playText", play);
    play->gameObject()->SetActive(false);
    m.guideNextButton = next;
    panel->SetActive(false);
}

// A window at its closed place, at scale 0, with its title and a column of lines.
GameObject* BuildWindow(const MenuSceneData& data, Built& b, const char* name, const char* look,
                        int number, const MenuSceneData::WindowPlaces& places,
                        const char* titleLabel, std::initializer_list<const char*> lineLabels) {
    Image* face = Box(name, b.canvas, data.Get(look), "panel");
    GameObject* window = face->gameObject();
    RectTransform::Of(window)->SetAnchoredPosition(places.closeCoord);
    window->transform().localScale = Vector3();
    // The open window covers the main menu's button that opened it; this one closes it.
    LabelledButton close = MakeButton("Close", window, data.Get("windowClose"));
    close.caption->text = "X";
    ClickSound(close.button, false);
    BindMenu(close.button, [number](UIMenuManager& menu) { menu.ActionWithWindow(number); });
    b.labels.Add(titleLabel, Label("Title", window, data.Get("windowTitle")))->fontStyle =
        FontStyle::Bold;
    Element line = data.Get("windowLine");
    for (const char* label : lineLabels) {
        b.labels.Add(label, Label(label, window, line, TextAnchor::MiddleLeft));
        line.position.y -= data.windowLineSpacing;
    }
    return window;
}

// A toggle: the button on the object, child 0 the picture with the on and off captions.
template <class T>
T* BuildToggle(const MenuSceneData& data, Built& b, GameObject* window, const char* name,
               const char* look, const char* onLabel, const char* offLabel) {
    const Element& toggleLook = data.Get(look);
    GameObject* object = Ui(name, window);
    Place(object, toggleLook);
    GameObject* picture = Ui("Picture", object);
    Stretch(picture);
    Image* image = Fill(picture, toggleLook.color, "toggle_on");
    object->AddComponent<Button>()->SetTargetGraphic(image);
    GameObject* on = Ui("On", picture);
    RectTransform* onRect = RectTransform::Of(on);
    onRect->SetAnchors({0, 0}, {0.5f, 1});
    onRect->SetOffsetMin({0, 0});
    onRect->SetOffsetMax({0, 0});
    GameObject* off = Ui("Off", picture);
    RectTransform* offRect = RectTransform::Of(off);
    offRect->SetAnchors({0.5f, 0}, {1, 1});
    offRect->SetOffsetMin({0, 0});
    offRect->SetOffsetMax({0, 0});
    for (GameObject* side : {on, off}) {
        Text* text = side->AddComponent<Text>();
        text->fontSize = toggleLook.fontSize;
        text->alignment = TextAnchor::MiddleCenter;
        text->raycastTarget = false;
        b.labels.Add(side == on ? onLabel : offLabel, text);
    }
    T* toggle = object->AddComponent<T>();
    toggle->onSprite = Picture("toggle_on", toggleLook.size);
    toggle->offSprite = Picture("toggle_off", toggleLook.size);
    toggle->OnTxtColor = toggleLook.textColor;
    return toggle;
}

void BuildWindows(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    GameObject* settings =
        BuildWindow(data, b, "SettingsWindow", "settingsWindow", 0, data.settingsWindow,
                    "settingsText", {"musicText", "languageText"});
    BuildToggle<MusicToggle>(data, b, settings, "MusicToggle", "musicToggle", "musicOnText",
                             "musicOffText");
    BuildToggle<LangToggle>(data, b, settings, "LangToggle", "langToggle", "languageEngText",
                            "languageRusText");
    AddPlayerSettingsRows(data, settings, 2);  // under the music and language lines

    GameObject* statistic = BuildWindow(
        data, b, "StatisticWindow", "statisticWindow", 1, data.statisticWindow, "rankedText",
        {"ranksText", "rankLegendText", "rankMasterText", "rankProText", "rankAmateurText",
         "rankStudentText", "rankUnderdogText", "rankComingSoon", "rewardsText"});
    GameObject* list = Ui("List", statistic);
    Place(list, data.Get("statisticList"));
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 4;
    auto* stats = statistic->AddComponent<StatisticManager>();
    stats->holder = list;
    const Element row = data.Get("statisticRow");
    stats->statElementPrefab = Prefab{"Row", [row](GameObject& e) {
                                          e.layer = Layers::UI;
                                          RectTransform::Of(&e)->SetSizeDelta(row.size);
                                          Element half = row;
                                          half.size = {row.size.x * 0.5f, row.size.y};
                                          half.position = {-row.size.x * 0.25f, 0};
                                          Label("Name", &e, half, TextAnchor::MiddleLeft);
                                          half.position.x = row.size.x * 0.25f;
                                          Label("Score", &e, half, TextAnchor::MiddleRight);
                                          e.AddComponent<StatisticElement>();
                                      },
                                      &GameObject::CreateWith<RectTransform>};
    stats->avgText = Label("Average", statistic, data.Get("statisticAverage"));

    GameObject* info = BuildWindow(
        data, b, "InfoWindow", "infoWindow", 2, data.infoWindow, "aboutGameTitleText",
        {"aboutGameText", "contactUsText", "MusicText", "comingSoonTitleText", "comingSoon1Text",
         "comingSoon2Text", "comingSoon3Text", "comingSoon4Text", "comingSoon5Text"});

    m.settingsWindow = settings;
    m.statisticWindow = statistic;
    m.infoWindow = info;
    m.settingsOpenCoord = data.settingsWindow.openCoord;
    m.statisticOpenCoord = data.statisticWindow.openCoord;
    m.infoOpenCoord = data.infoWindow.openCoord;
    m.settingsCloseCoord = data.settingsWindow.closeCoord;
    m.statisticCloseCoord = data.statisticWindow.closeCoord;
    m.infoCloseCoord = data.infoWindow.closeCoord;
    const auto scale = [](float s) { return Vector3(s, s, s); };
    m.settingsFirstScale = scale(data.settingsWindow.firstScale);
    m.statisticFirstScale = scale(data.statisticWindow.firstScale);
    m.infoFirstScale = scale(data.infoWindow.firstScale);
}

void BuildOverlayAndStartup(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    Image* overlay = Box("BlackOverlap", b.canvas, data.Get("blackOverlap"));
    Stretch(overlay->gameObject());
    // The first frame makes it opaque and the reveal clears and hides it. It takes taps, so
    // that nothing under it can be tapped until the reveal has ended: a game started while
    // the overlay still clears would fade it back in against the reveal, and the two fades
    // would hold it just short of black for good (the game scene would never load).
    overlay->color = overlay->color.WithAlpha(0);
    overlay->raycastTarget = true;
    m.blackOverlapImage = overlay;

    // The start-up bar lies over the opaque overlay. The loading note belongs to the bar, so
    // that it goes with the bar once the start-up has loaded; its place in the data is on the
    // canvas, the bar's own place is taken off.
    StartupLoadingScreen* startup = StartupLoadingScreen::Create(b.canvas);
    GameObject* bar = startup->loadingProgressImage->gameObject();
    Element note = data.Get("loadingInfo");
    const Vector3 barPlace = bar->transform().localPosition;
    note.position = {note.position.x - barPlace.x, note.position.y - barPlace.y};
    b.labels.Add("loadingInfoText", Label("LoadingInfo", bar, note));
}

void BuildAudio(const MenuSceneData& data) {
    GameObject* object = GameObject::Create("MenuAudio");
    auto* sounds = GameObject::Create("Sounds", object)->AddComponent<AudioSource>();
    auto* sounds2 = GameObject::Create("Sounds2", object)->AddComponent<AudioSource>();
    auto* music = GameObject::Create("Music", object)->AddComponent<AudioSource>();
    sounds->SetVolume(data.soundsVolume);
    sounds2->SetVolume(data.soundsVolume);
    music->SetVolume(data.musicVolume);
    music->SetLoop(true);
    music->SetGroup(AudioGroup::Music);  // under the player's music volume
    auto* audio = object->AddComponent<MenuAudioManager>();
    audio->soundsSource = sounds;
    audio->sounds2Source = sounds2;
    audio->musicSource = music;
    const double seconds = data.clipSeconds;
    auto clip = [seconds](const char* name) { return AudioClipLibrary::Get(name, seconds); };
    audio->mainButtonSound = clip("main_button");
    audio->anotherButtonSound = clip("another_button");
    audio->toggleSound = clip("toggle");
    audio->openAboutSound = clip("open_about");
    audio->closeAboutSound = clip("close_about");
    audio->photoClick1Sound = clip("photo_click_1");
    audio->photoClick2Sound = clip("photo_click_2");
    audio->photoClick3Sound = clip("photo_click_3");
    audio->alboumSound = clip("alboum");
    audio->mainMenuMusic = AudioClipLibrary::Get("main_menu_music", data.musicSeconds);
}

}  // namespace

std::string MenuScene::LevelButtonName(int levelNumber) {
    // 17 characters for levels 1 to 9, 18 for level 10: the level button reads its number
    // from just before the closing bracket.
    return "LevelsElement (" + std::to_string(levelNumber) + ")";
}

bool MenuScene::Build() {
    MenuSceneData::Result data = MenuSceneData::Load();
    if (!data.Ok()) {
        Log::Error(data.Error());
        return false;
    }
    Build(data.Value());
    return true;
}

void MenuScene::Build(const MenuSceneData& data) {
    // Every visit of the menu makes the persistent object afresh (the way back discards it);
    // the localization and the saved state ride on it into the game.
    LocalizationManager* localization = LocalizationManager::single.get();
    if (!DontDestroy::single) {
        GameObject* persistent = DontDestroy::Create();
        persistent->AddComponent<SaveManager>();
        localization = persistent->GetComponent<LocalizationManager>();
    }

    // The cards read the first episode's unlock key when they are created, which is before
    // the controller's first frame writes the default saved values: written only there, the
    // first episode would show locked on a first start. Writing them twice changes nothing.
    SaveManager::CreateDefaultDatas();

    Built b;
    BuildCamera(data, b);
    BuildBackground(b);
    BuildFeather(data, b);

    // The background video has a canvas of its own that makes up the camera's picture, the
    // one the camera's blur works on; the menu's own canvas is laid over the finished picture,
    // so the blur behind the episode selection leaves the cards and every window sharp.
    GameObject* backgroundCanvas = Ui(backgroundCanvasName, nullptr);
    AddCanvas(data, b, *backgroundCanvas, Canvas::RenderMode::ScreenSpaceCamera);
    b.canvas = Ui(canvasName, nullptr);
    AddCanvas(data, b, *b.canvas, Canvas::RenderMode::ScreenSpaceOverlay);

    // The background's chooser mirrors its child 0, the picture, for the clip filmed from the
    // other side.
    GameObject* background = Ui("BackgroundVideo", backgroundCanvas);
    Stretch(background);
    auto* random = background->AddComponent<RandomBackground>();
    random->backGirlName = "Mirel";
    random->clipsPaths = {"mirel_menu_0", "mirel_menu_1", "mirel_menu_2"};
    GameObject* screen = Ui("Picture", background);
    Stretch(screen);
    auto* picture = screen->AddComponent<RawImage>();
    picture->videoSource = b.video->targetTexture();
    picture->raycastTarget = false;

    // The controller registers itself on creation; its first frame, which reads these
    // references, runs once the whole tree exists.
    GameObject* controller = GameObject::Create("MenuManager");
    UIMenuManager& m = *controller->AddComponent<UIMenuManager>();
    m.featherObject = b.feather;
    m.featherArmature = b.featherArmature;
    m.menuBackBlur = b.menuBackBlur;

    BuildMainMenu(data, b, m);
    BuildSelection(data, b, m);
    BuildLevels(data, b, m);
    BuildProfile(data, b, m);
    BuildCoinsAndFullView(data, b, m);
    BuildGuide(data, b, m);
    BuildWindows(data, b, m);
    BuildOverlayAndStartup(data, b, m);
    BuildAudio(data);

    // The level buttons ask the controller for their pictures and notes.
    LevelElement::callouts = {
        .GetChoosenLevelSprite = [] { return UIMenuManager::GetChoosenLevelSprite(); },
        .GetUnlockLevelSprite = [] { return UIMenuManager::GetUnlockLevelSprite(); },
        .GetLockLevelSprite = [] { return UIMenuManager::GetLockLevelSprite(); },
        .ShowStartButton = [](bool state) { UIMenuManager::ShowStartButton(state); },
        .LevelReachedState = [](bool state) { UIMenuManager::LevelReachedState(state); },
        .LevelLockState = [](bool state) { UIMenuManager::LevelLockState(state); },
    };

    b.labels.BindAll(localization);
    GameObject::Create("EventSystem")->AddComponent<UiPointerDispatcher>();
}

}  // namespace velmora
