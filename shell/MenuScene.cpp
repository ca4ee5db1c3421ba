#include "shell/MenuScene.h"

#include <memory>
#include <string>

#include "content/SaveManager.h"
#include "content/localization/LocalizationManager.h"
#include "menu/LevelElement.h"
#include "menu/MenuAudioManager.h"
#include "menu/MenuVideoPlayer.h"
#include "menu/MobileBlurMask.h"
#include "menu/UIMenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioClipLibrary.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoPlayer.h"
#include "platform/services/SkeletonAnimation.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPointerDispatcher.h"
#include "shell/DontDestroy.h"
#include "shell/PlaceholderPictures.h"
#include "shell/RandomBackground.h"
#include "shell/SceneBuilding.h"
#include "shell/StartupLoadingScreen.h"
#include "shell/menu/BuildGuide.h"
#include "shell/menu/BuildLevels.h"
#include "shell/menu/BuildMainMenu.h"
#include "shell/menu/BuildProfile.h"
#include "shell/menu/BuildSelection.h"
#include "shell/menu/BuildWindows.h"
#include "shell/menu/MenuBuilding.h"

namespace velmora {
namespace {

using Element = MenuSceneData::Element;

constexpr const char* featherData = "animations/feather.json";

using namespace menu_building;

void BuildCamera(const MenuSceneData& data, Built& b) {
    b.camera = scene_building::BuildCamera(data.orthographicSize, data.background);
    GameObject* object = b.camera->gameObject();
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

void BuildMenuAudio(const MenuSceneData& data) {
    const scene_building::SceneAudio holder =
        scene_building::BuildAudio("MenuAudio", {{"Sounds", data.soundsVolume},
                                                 {"Sounds2", data.soundsVolume},
                                                 {"Music", data.musicVolume}});
    AudioSource* music = holder.sources[2];
    music->SetLoop(true);
    music->SetGroup(AudioGroup::Music);  // under the player's music volume
    auto* audio = holder.holder->AddComponent<MenuAudioManager>();
    audio->soundsSource = holder.sources[0];
    audio->sounds2Source = holder.sources[1];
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
    BuildMenuAudio(data);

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
