/*
 * Assembles the game screen from two loaded data sets. Each step creates its objects and leaves
 * pointers to them in a shared Built, which later steps read, so the order is fixed: the camera,
 * the canvas with its panels, then the components that refer to them. BuildScreen joins the parts:
 * it hands UIGameManager its references and pictures and binds buttons to the registered
 * instances. The overload without arguments checks both data files before anything is created.
 */
#include "shell/GameScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "gameplay/GameAudioManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameRoulette.h"
#include "gameplay/InputManager.h"
#include "gameplay/Inventory.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioClipLibrary.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPointerDispatcher.h"
#include "presentation/BlackScreen.h"
#include "presentation/GameVideoPlayer.h"
#include "presentation/HatchedAreas.h"
#include "presentation/IndicatorPanel.h"
#include "presentation/ProgressBar.h"
#include "shell/AdManager.h"
#include "shell/GamePlaceholderPictures.h"
#include "shell/SceneBuilding.h"
#include "shell/SceneManager.h"
#include "shell/game/BuildCanvasTop.h"
#include "shell/game/BuildGauges.h"
#include "shell/game/BuildPowerPanel.h"
#include "shell/game/BuildTools.h"
#include "shell/game/BuildZones.h"
#include "shell/game/GameBuilding.h"
#include "shell/game/ZoneMarkRings.h"

namespace velmora {
namespace {

using namespace game_building;

void BuildCamera(const GameSceneData& data, Built& b) {
    b.camera = scene_building::BuildCamera(data.orthographicSize, data.background);
    b.rules = GameObject::Create("GameManager")->AddComponent<GameManager>();
    b.rules->cam = b.camera;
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
    // The picture is stretched over the whole canvas, so as a raycast target it would take taps
    // meant for what lies behind it.
    b.screen->raycastTarget = false;

    // Siblings are drawn in the order they are created, so the rings lie over the video and under
    // the panels built below. The order of the calls that follow sets the stacking in the same
    // way.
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

// Needs the canvas to be finished, since both overlays belong to it; BlackScreen itself sits on an
// object outside the canvas and refers to them.
void BuildOverlays(Built& b) {
    auto* fades = GameObject::Create("BlackScreen")->AddComponent<BlackScreen>();
    fades->blackOverlap = RefOf(b.blackOverlay);
    fades->transitionOverlap = RefOf(b.transitionOverlay);
}

void BuildGameAudio(const GameSceneData& data) {
    const scene_building::SceneAudio holder = scene_building::BuildAudio(
        "GameAudio", {{"Sounds", data.soundsVolume}, {"Sounds2", data.soundsVolume}});
    auto* audio = holder.holder->AddComponent<GameAudioManager>();
    // The sources are taken in the order of the list above, index 0 for Sounds and 1 for Sounds2;
    // reordering that list would swap them.
    audio->soundsSource = holder.sources[0];
    audio->soundsSource2 = holder.sources[1];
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

// Pairs each video player with a sound source of its own. Both players show on the one canvas
// picture in b.screen, so the canvas has to exist first. The component is returned for BuildScreen
// to hand to the screen.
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
    // Rounds the strip to whole pixels, at least 1 each way: 612.4 x 0.3 gives 612 x 1. The
    // texture is made once here and shared by every area the prefab builds; it is white so that a
    // tint shows as the colour it is.
    const auto texture = game_pictures::Hatching(
        name, std::max(1, static_cast<int>(std::lround(stripSize.x))),
        std::max(1, static_cast<int>(std::lround(stripSize.y))), Color::White());
    // The earlier build function is copied before area.build is replaced. The new one holds the
    // copy and the texture, so both live as long as the prefab keeps it.
    auto build = area.build;
    area.build = [build, texture](GameObject& root) {
        // Calling an empty std::function throws, hence the test. The earlier build goes first
        // because it may add the image or set its sprite, and the hatching has to be set last.
        if (build) build(root);
        if (Image* image = root.GetComponent<Image>()) image->sprite = WholePicture(texture);
    };
    return area;
}

// Wraps whatever prefabs the component holds at that moment, so it has to run after WireAreas; a
// second call would wrap them again.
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
    // The indicator panel is built before the roulette, so it gets this link here, once both
    // exist.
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
    // The tools go in first and the menu button last, so in a list that starts empty a tool keeps
    // its index from b.toolButtons.
    for (Button* tool : b.toolButtons) ui->gameButtons.push_back(RefOf(tool));
    ui->gameButtons.push_back(RefOf(b.menuButton.button));
    ui->replayButton = RefOf(b.finalWindow.accept.button);
    ui->finalResultWindowImage = RefOf(b.finalPicture);
    ui->adsImage = RefOf(b.adsPicture);
    ui->shaderBlur = RefOf(b.blur);
    ui->transitionOverlap = RefOf(b.dimming);
    // Captions and infos are picked by place: 0 easy, 1 normal, 2 hard. The code that fills both
    // arrays has to keep that order.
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
    // The pictures are painted for the size of the image that shows them, read from the built
    // window; a side over 480 pixels is scaled down on the way.
    const Vector2 resultSize = RectTransform::Of(b.finalPicture->gameObject())->size();
    // The slot number is cast to the enum, so slot i holds the picture for the result numbered i.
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
    // Accepting the question means staying: its caption is continueGameText and it undoes the menu
    // button's ShowExit(true), while declining goes back to the menu.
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

// Loads and checks both files before the first object is created, so a failure in the second
// leaves no half-built scene either. Value is taken only once Ok has held for both.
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
    // Lives only for this call, so whatever has to outlast it must be stored in a component, as
    // BuildScreen does.
    Built b;
    BuildCamera(data, b);
    BuildCanvas(data, indicators, b);
    BuildZones(data, b);
    BuildOverlays(b);
    BuildGameAudio(data);
    GameVideoPlayer* video = BuildVideo(data, b);
    // Comes after the canvas, the zones and the video, because it reads what each of them has
    // built.
    BuildScreen(video, indicators, b);
    GameObject::Create("SceneManager")->AddComponent<SceneManager>();
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    GameObject::Create("Input")->AddComponent<InputManager>();
    GameObject::Create("EventSystem")->AddComponent<UiPointerDispatcher>();
}

}  // namespace velmora
