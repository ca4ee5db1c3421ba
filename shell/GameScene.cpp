#include "shell/GameScene.h"

#include <array>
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
#include "platform/media/AudioClip.h"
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
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPointerDispatcher.h"
#include "presentation/BlackScreen.h"
#include "gameplay/GameRoulette.h"
#include "presentation/GameVideoPlayer.h"
#include "presentation/HatchedAreas.h"
#include "presentation/IndicatorPanel.h"
#include "presentation/ProgressBar.h"
#include "gameplay/Timer.h"
#include "shell/AdManager.h"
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
        Fill(band, data.waveColors[i], "wave_" + std::to_string(i + 1))->raycastTarget = false;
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
    GameObject* viewport = Ui("Viewport", holder);
    Stretch(viewport);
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
    GameObject* frameObject = Ui("Frame", holder);
    Stretch(frameObject);
    Image* frame =
        Shaped(Fill(frameObject, data.timerFrameColor, "timer_frame"), data.timerRing.style);
    GameObject* ringObject = Ui("Ring", holder);
    Stretch(ringObject);
    Image* ring = Fill(ringObject, data.timerRing.color, "timer_ring");
    ring->cornerRadius = data.timerRing.style.cornerRadius;  // the frame alone carries the rim
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    frame->raycastTarget = false;
    ring->raycastTarget = false;
    ringObject->SetActive(false);
    auto* timer = holder->AddComponent<Timer>();
    timer->imageToUpdate = RefOf(ring);
    timer->img = RefOf(frame);
}

void BuildTools(GameObject* canvas, const GameSceneData& data, Built& b) {
    GameObject* panel = Ui("ToolPanel", canvas);
    Place(panel, data.toolPanelPosition, {data.toolButtonSize.x, data.toolButtonSize.y});
    GameObject* holder = Ui("Holder", panel);
    Stretch(holder);
    for (int id = 0; id < toolCount; ++id) {
        GameObject* button = Ui("Tool" + std::to_string(id), holder);
        Place(button, {0, -data.toolSpacing * static_cast<float>(id)}, data.toolButtonSize);
        Image* face = Shaped(Fill(button, data.toolColor, "tool_normal"), data.toolStyle);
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
        Stretch(icon);
        Image* iconImage = Fill(icon, Color::White(), "tool_" + std::to_string(id));
        iconImage->raycastTarget = false;
        iconImage->cornerRadius = data.toolStyle.cornerRadius;
        if (id == extraTool) {
            // The lock over the extra tool offers the advertisement that unlocks it.
            GameObject* lock = Ui("Lock", button);
            Stretch(lock);
            Image* shade = Fill(lock, data.lockColor, "tool_lock");
            shade->cornerRadius = data.toolStyle.cornerRadius;
            b.lockButton = lock->AddComponent<Button>();
            b.lockButton->SetTargetGraphic(shade);
        }
        // Hidden until the episode's combination list shows the tools it uses.
        button->SetActive(false);
        b.toolButtons.push_back(tap);
    }
    b.inventory = panel->AddComponent<Inventory>();
    b.inventory->selectedSprite = std::make_shared<Sprite>("tool_selected", data.toolButtonSize);
    b.inventory->normalSprite = std::make_shared<Sprite>("tool_normal", data.toolButtonSize);

    b.menuButton = MakeButton("MenuButton", canvas, data.menuButton);
    b.menuButton.caption->text = "||";
    b.menuButton.button->gameObject()->SetActive(false);
}

void BuildPowerPanel(GameObject* canvas, const GameSceneData& data, Built& b) {
    GameObject* panel = Ui("IntensityPanel", canvas);
    b.powerPanel = Place(panel, {0, 0}, {0, 0});
    for (int power = 0; power < 3; ++power) {
        Label look = data.powerButton;
        look.position = data.powerOffsets[static_cast<std::size_t>(power)];
        LabelledButton button = MakeButton(powerNames[power], panel, look);
        auto* handler = button.button->gameObject()->AddComponent<PowerHandler>();
        handler->PW = static_cast<Power>(power);
        Ref<PowerHandler> handlerRef(handler);
        button.button->onClick.AddListener([handlerRef] {
            if (PowerHandler* h = handlerRef.get()) h->SelectPower();
        });
        b.powerCaptions[static_cast<std::size_t>(power)] = button.caption;
        GameObject* info = Ui("Info", button.button->gameObject());
        Place(info, {0, data.powerInfoOffset}, data.powerInfoSize);
        Text* infoText = info->AddComponent<Text>();
        infoText->color = data.powerButton.textColor;
        infoText->fontSize = data.powerButton.fontSize * 3 / 4;
        infoText->alignment = TextAnchor::UpperCenter;
        infoText->raycastTarget = false;
        b.powerInfos[static_cast<std::size_t>(power)] = infoText;
    }
    // The fourth child: the zone's points and stamina cost.
    b.pointInfo = MakeLabel("Points", panel, data.powerPointInfo);
    // The controller sits at the root, right after the canvas; the panel is complete by the
    // time it is created, which is when it checks the panel's four children.
    GameObject::Create("PowerBar")->AddComponent<PowerBar>()->rect = b.powerPanel;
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
    auto clip = [seconds](const char* name) { return AudioClip::Create(name, seconds); };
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

void BuildScreen(GameVideoPlayer* video, const IndicatorLayout& indicators, Built& b) {
    GameObject* object = GameObject::Create("GameScreen");
    auto* ui = object->AddComponent<UIGameManager>();
    auto* areas = object->AddComponent<HatchedAreas>();
    IndicatorPanel::WireAreas(*areas, *b.indicators, indicators);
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
    static const char* const results[5] = {"result_defeat_lives", "result_defeat_timer",
                                           "result_defeat_sens", "result_win", "result_win_hard"};
    for (std::size_t i = 0; i < ui->finalResultSprts.size(); ++i) {
        ui->finalResultSprts[i] = std::make_shared<Sprite>(results[i], Vector2(420, 300));
    }
    ui->firstAdsSprite = std::make_shared<Sprite>("ads_first", Vector2(450, 220));
    ui->adsSprite = std::make_shared<Sprite>("ads", Vector2(450, 220));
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
