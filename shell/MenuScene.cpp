#include "shell/MenuScene.h"

#include <algorithm>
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
#include "content/localization/LocalizationManager.h"
#include "content/localization/LocalizationTableLoader.h"
#include "menu/LangToggle.h"
#include "menu/LevelElement.h"
#include "menu/MusicToggle.h"
#include "menu/PhotoCardFocus.h"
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
#include "menu/MenuAudioManager.h"
#include "menu/MenuVideoPlayer.h"
#include "menu/MobileBlurMask.h"
#include "shell/PlaceholderPictures.h"
#include "shell/RandomBackground.h"
#include "shell/SceneBuilding.h"
#include "shell/SceneDataReader.h"
#include "shell/StartupLoadingScreen.h"
#include "shell/menu/BuildGuide.h"
#include "shell/menu/BuildInfoWindows.h"
#include "shell/menu/BuildLevels.h"
#include "shell/menu/MenuBuilding.h"
#include "shell/menu/WindowBackdrop.h"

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

// A short text of the scene (a credit line, a reward): a string of at most 200 bytes.
bool TextAt(const Node& node, const Json& value, const std::string& field, std::string& out) {
    if (!value.is_string()) return node.Fail(field, "must be a text");
    out = value.get<std::string>();
    if (out.size() > 200) return node.Fail(field, "must be at most 200 bytes long");
    return true;
}

// The texts the windows show beside the localized ones: the rewards of the six ranks, the
// developers' contact and the music's credit.
bool ReadWindowTexts(const Node& windows, MenuSceneData& out) {
    const Json& raw = windows.Raw();
    const Json& rewards = raw.contains("rankRewards") ? raw["rankRewards"] : Json();
    if (!rewards.is_array() || rewards.size() != out.rankRewards.size()) {
        return windows.Fail("rankRewards", "must be an array of six texts");
    }
    for (std::size_t i = 0; i < out.rankRewards.size(); ++i) {
        if (!TextAt(windows, rewards[i], "rankRewards[" + std::to_string(i) + "]",
                    out.rankRewards[i])) {
            return false;
        }
    }
    return TextAt(windows, raw.contains("contacts") ? raw["contacts"] : Json(), "contacts",
                  out.contacts) &&
           TextAt(windows, raw.contains("musicCredit") ? raw["musicCredit"] : Json(), "musicCredit",
                  out.musicCredit);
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
        !profile.Only({"secondZoneOffset", "thirdZoneOffset", "sheetLineSpacing"}) ||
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
        !windows.Only({"settings", "statistic", "info", "lineSpacing", "rankRewards", "contacts",
                       "musicCredit"}) ||
        !ReadWindowPlaces(windows, "settings", out.settingsWindow) ||
        !ReadWindowPlaces(windows, "statistic", out.statisticWindow) ||
        !ReadWindowPlaces(windows, "info", out.infoWindow) ||
        !windows.Float("lineSpacing", out.windowLineSpacing, 1, 500) ||
        !ReadWindowTexts(windows, out)) {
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
        "lockMark",
        // Level window (buttons relative to the zone's upper-left corner).
        "levelsPanel", "levelButton", "levelTitle", "levelStart", "levelNotReached", "levelReward",
        "levelLock",
        // Profile and album.
        "tableZone", "sheet", "sheetLine", "personality", "photosHeading", "album", "photoCard",
        "coins", "overlap", "scrollShadow", "fullViewBack", "fullView",
        // User guide.
        "guideBackdrop", "guidePanel", "guideTitle", "guidePicture", "guideText1", "guideText2",
        "guideText3", "guideHighlight", "guideDot", "guideNext",
        // Windows (lines relative to the window's centre).
        "windowBackdrop", "settingsWindow", "statisticWindow", "infoWindow", "windowTitle",
        "windowLine",
        "windowClose", "musicToggle", "langToggle", "rankName", "rankReward", "rankNote",
        "statisticList", "statisticRow", "statisticAverage", "infoTitle", "infoAbout", "infoLine",
        "infoFeaturesTitle", "infoFeature",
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

constexpr int toolPictures = 5;
constexpr const char* featherData = "animations/feather.json";
constexpr float cameraZ = -10;

using namespace menu_building;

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

    Image* studio = Box("Studio", panel, data.Get("studio"));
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
    Shaped(Fill(card, cardLook.color), cardLook)->raycastTarget = false;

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
    Image* aboutImage = Shaped(Fill(aboutFace, aboutLook.color), aboutLook);
    aboutButton->SetTargetGraphic(aboutImage);
    Caption(about, "AboutText", aboutLook);
    ClickSound(aboutButton, false);
    BindMenu(aboutButton, [index](UIMenuManager& menu) { menu.OpenAboutMe(index); });

    // The table fills its holder: the profile moves it into its own zone with no offsets from
    // that zone's edges, and back into the holder the same way.
    GameObject* tableHolder = Ui("TableHolder", body);
    Place(tableHolder, data.Get("table"));
    GameObject* table = Ui("Table", tableHolder);
    Stretch(table);
    Text* tableText = table->AddComponent<Text>();
    tableText->color = data.Get("table").textColor;
    tableText->fontSize = data.Get("table").fontSize;
    tableText->alignment = TextAnchor::UpperLeft;
    tableText->raycastTarget = false;
    tableText->lineSpacing = 1.1f;

    // The profile fades the strip and gives it back its full opacity: its translucency is in
    // its picture, so that it comes back as it was rather than solid white.
    const Element& whiteLook = data.Get("whiteZone");
    GameObject* whiteObject = Ui("WhiteZone", card);
    Place(whiteObject, whiteLook);
    Image* white = Fill(whiteObject, Color::White());
    white->sprite =
        placeholder_pictures::CardUnlessDrawn("card_strip", whiteLook.size, whiteLook.color, 0);
    white->raycastTarget = false;
    const Element& chooseLook = data.Get("chooseButton");
    GameObject* choose = Ui("Choose", white->gameObject());
    Place(choose, chooseLook);
    Image* chooseFace = Shaped(Fill(choose, chooseLook.color), chooseLook);
    auto* chooseButton = choose->AddComponent<Button>();
    chooseButton->SetTargetGraphic(chooseFace);
    GameObject* chooseText = Ui("ChooseText", choose);
    Stretch(chooseText);
    Text* chooseLabel = chooseText->AddComponent<Text>();
    chooseLabel->color = chooseLook.textColor;
    chooseLabel->fontSize = chooseLook.fontSize;
    chooseLabel->alignment = TextAnchor::MiddleCenter;
    chooseLabel->raycastTarget = false;
    // The chosen mark takes the label's place while the card's level window is open: the
    // button's face in the mark's colour with a tick on it.
    const Element& markLook = data.Get("chosenMark");
    Image* mark = Box("ChosenMark", choose, markLook);
    mark->raycastTarget = false;
    GameObject* tick = Ui("Tick", mark->gameObject());
    const float tickSide = std::min(markLook.size.x, markLook.size.y) - 16;
    Place(tick, {0, 0}, {tickSide, tickSide});
    Image* tickImage = Fill(tick, Color::White());
    tickImage->sprite = placeholder_pictures::TickUnlessDrawn("chosen_tick", {tickSide, tickSide},
                                                              markLook.textColor);
    tickImage->raycastTarget = false;
    mark->gameObject()->transform().localScale = {0, 1, 1};
    ClickSound(chooseButton, false);

    // The last child: EpisodeData shows it over a locked episode.
    GameObject* lock = Ui("Lock", card);
    Stretch(lock);
    Shaped(Fill(lock, data.Get("lock").color), data.Get("lock"));
    // The question mark sits over the avatar's upper part, clear of its "About me" button.
    Label("LockText", lock, data.Get("lockMark"))->text = "?";
    lock->SetActive(false);
    return card;
}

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
    Image* chooseBack = Box("ChooseGirlTextBack", panel, data.Get("chooseBack"));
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

// The album's card template, in the child order the album relies on.
Prefab PhotoCard(const MenuSceneData& data) {
    const Element look = data.Get("photoCard");
    return Prefab{"Photo", [look](GameObject& root) {
                      root.layer = Layers::UI;
                      // The album's content is mirrored (see the album below); the card
                      // mirrors itself back so that its picture and texts read the right way.
                      root.transform().localScale.x = -1;
                      RectTransform::Of(&root)->SetSizeDelta(look.size);
                      // A locked card shows a plain card until its photo is unlocked.
                      Image* face = Fill(&root, Color::White());
                      face->sprite = placeholder_pictures::CardUnlessDrawn(
                          "photo_locked", look.size, Color(0.15f, 0.19f, 0.29f, 1), 0);
                      root.AddComponent<Button>()->SetTargetGraphic(face);
                      GameObject* frame = Ui("Frame", &root);
                      Stretch(frame);
                      Fill(frame, look.color)->raycastTarget = false;
                      // The status line, then a heading of up to two lines.
                      Element line = look;
                      line.size = {look.size.x - 40, 40};
                      line.position = {0, look.size.y * 0.5f - 40};
                      Label("Status", &root, line);
                      line.size.y = 76;
                      line.position.y -= 64;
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
                      // The mark of a photo that opens full size once it is unlocked.
                      GameObject* corner = Ui("Corner", &root);
                      Place(corner, {look.size.x * 0.5f - 32, -look.size.y * 0.5f + 32}, {40, 40});
                      Image* mark = Fill(corner, Color::White());
                      mark->sprite =
                          placeholder_pictures::ExpandUnlessDrawn("photo_corner", {40, 40});
                      mark->raycastTarget = false;
                      root.AddComponent<PhotoCardFocus>();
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

    // The sheet's zone dims the screen behind the sheet; the left column, where the folded
    // card and its table stay readable, is left out. The card stands where it stands on the
    // reference canvas, measured from the canvas's centre, so on a screen wider than that the
    // dimming's left edge is kept at the same distance from the centre, not from the left
    // edge: once the profile is open (the zone's right edge where the album's zone has its
    // own), the zone's middle lies half the album zone's offset left of the canvas's centre.
    GameObject* second = Ui("SecondZone", info);
    Stretch(second, data.secondZoneOffset);
    m.secondZoneRect = second;
    GameObject* dim = Ui("Dim", second);
    Stretch(dim);
    RectTransform* dimRect = RectTransform::Of(dim);
    dimRect->SetAnchors({0.5f, 0}, {1, 1});
    dimRect->SetOffsetMin({data.Get("tableZone").position.x + data.Get("card").size.x * 0.5f -
                               data.thirdZoneOffset.x * 0.5f,
                           0});
    dimRect->SetOffsetMax({0, 0});
    Fill(dim, data.Get("sheet").color)->raycastTarget = false;
    GameObject* third = Ui("ThirdZone", info);
    Stretch(third, data.thirdZoneOffset);
    m.thirdZoneRect = third;
    // The album's column dims what lies behind the right of the profile (the level window of
    // the chosen card) as the sheet's zone does on the left; it rides the zone's right edge.
    GameObject* column = Ui("AlbumColumn", third);
    RectTransform* columnRect = RectTransform::Of(column);
    columnRect->SetAnchors({1, 0}, {1, 1});
    columnRect->SetSizeDelta({-data.thirdZoneOffset.x, 0});
    columnRect->SetAnchoredPosition({data.thirdZoneOffset.x * 0.5f, 0});
    Fill(column, data.Get("sheet").color)->raycastTarget = false;
    // The sensitivity table's place in the profile, under the folded card's avatar: the table
    // fills it, drawn over the zones.
    GameObject* first = Ui("FirstZone", info);
    Place(first, data.Get("tableZone"));
    m.firstZoneRect = first;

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
    Image* coins = Box("Coins", m.infoPanel.get(), data.Get("coins"));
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

// A toggle: the button on the object, child 0 the picture with the on and off captions.
template <class T>
T* BuildToggle(const MenuSceneData& data, Built& b, GameObject* window, const char* name,
               const char* look, const char* onLabel, const char* offLabel) {
    const Element& toggleLook = data.Get(look);
    GameObject* object = Ui(name, window);
    Place(object, toggleLook);
    GameObject* picture = Ui("Picture", object);
    Stretch(picture);
    // One switch: a tap anywhere on it flips it, and its picture shows the lit side.
    std::shared_ptr<Sprite> onPicture =
        placeholder_pictures::SwitchUnlessDrawn("toggle_on", toggleLook.size, true);
    std::shared_ptr<Sprite> offPicture =
        placeholder_pictures::SwitchUnlessDrawn("toggle_off", toggleLook.size, false);
    Image* image = Fill(picture, Color::White());
    image->sprite = onPicture;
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
    toggle->onSprite = onPicture;
    toggle->offSprite = offPicture;
    toggle->OnTxtColor = toggleLook.textColor;
    // Both toggles start on: from the first frame the captions show it, as a flip would.
    toggle->OnTxt()->color = toggle->isOn ? toggle->OnTxtColor : toggle->OffTxtColor;
    toggle->OffTxt()->color = toggle->isOn ? toggle->OffTxtColor : toggle->OnTxtColor;
    return toggle;
}

void BuildWindows(const MenuSceneData& data, Built& b, UIMenuManager& m) {
    // Under the windows and over the rest of the menu: an open window hides the whole menu.
    Image* backing = Box("WindowBackdrop", b.canvas, data.Get("windowBackdrop"));
    Stretch(backing->gameObject());
    auto* backdrop = backing->gameObject()->AddComponent<WindowBackdrop>();
    backdrop->backing = backing;
    backdrop->fullAlpha = backing->color.a;
    backing->color = backing->color.WithAlpha(0);
    backing->SetEnabled(false);

    GameObject* settings =
        BuildWindow(data, b, "SettingsWindow", "settingsWindow", 0, data.settingsWindow,
                    "settingsText", {"musicText", "languageText"});
    BuildToggle<MusicToggle>(data, b, settings, "MusicToggle", "musicToggle", "musicOnText",
                             "musicOffText");
    BuildToggle<LangToggle>(data, b, settings, "LangToggle", "langToggle", "languageEngText",
                            "languageRusText");
    AddPlayerSettingsRows(data, settings, 2);  // under the music and language lines

    GameObject* statistic = BuildStatisticWindow(data, b);
    GameObject* info = BuildInfoWindow(data, b);

    backdrop->windows = {settings, statistic, info};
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
