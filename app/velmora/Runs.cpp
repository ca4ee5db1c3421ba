#include "app/velmora/Runs.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/velmora/GameServices.h"
#include "app/velmora/UserFolders.h"
#include "autoplay/AutoplayRuns.h"
#include "autoplay/ScreenTour.h"
#include "content/SaveManager.h"
#include "content/localization/LocalizationManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LaunchSeed.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/desktop/FfmpegVideoBackend.h"
#include "platform/desktop/PngScreenshot.h"
#include "platform/desktop/RenderedLayoutCheck.h"
#include "platform/desktop/SdlAudioMixer.h"
#include "platform/desktop/SdlDesktopRunner.h"
#include "platform/desktop/WavClipLoader.h"
#include "platform/desktop/WindowScreenDriver.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/media/AudioClipLibrary.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Texture.h"
#include "platform/ui/WindowControls.h"
#include "shell/CpuEffectRenderer.h"
#include "shell/GameScene.h"
#include "shell/MenuScene.h"
#include "shell/MobileBlur.h"
#include "shell/PlayerMessageWindow.h"
#include "shell/SceneRegistry.h"

namespace velmora {
namespace {

// The camera's screen effects (the menu's background blur) over every picture a window or a
// screenshot draws, run on the processor while this lives. The renderer's question whether
// any effect is on is answered from the enabled effects alone, so a frame without one costs
// neither a readback nor a walk over the scene.
class CpuScreenEffects {
public:
    CpuScreenEffects() : previous(EffectRenderer::Install(std::make_unique<CpuEffectRenderer>())) {}
    ~CpuScreenEffects() { EffectRenderer::Install(std::move(previous)); }
    CpuScreenEffects(const CpuScreenEffects&) = delete;
    CpuScreenEffects& operator=(const CpuScreenEffects&) = delete;

    template <class Drawer>
    static void AttachTo(Drawer& drawer) {
        drawer.SetFrameEffects([](Texture& frame) { return ScreenEffect::ApplyAll(frame); },
                               [] { return ScreenEffect::AnyActive(); });
    }

private:
    std::unique_ptr<EffectRenderer> previous;
};

// The pictures of --screenshots: the screen effects and a software-rendered PNG camera, kept
// while a run takes pictures into one folder.
class ScreenshotCamera {
public:
    ScreenshotCamera() { CpuScreenEffects::AttachTo(camera); }

    // A picture taker for AutoplayRun::screenshot writing folder/<name>.png.
    std::function<void(const std::string&)> Into(std::filesystem::path folder) {
        return [this, folder = std::move(folder)](const std::string& name) {
            if (!camera.Capture(folder / (name + ".png")).empty()) {
                Log::Error("A screenshot could not be written");
            }
        };
    }

private:
    CpuScreenEffects effects;
    PngScreenshot camera;
};

// Every screen of the game, each written as folder/<screen>.png.
int TakeEveryScreen(const CommandLine& options, const std::filesystem::path& folder,
                    std::ostream& out) {
    ScreenshotCamera camera;
    ScreenTourOptions tour;
    tour.seed = options.seed;
    tour.atScreen = camera.Into(folder);
    const ScreenTourResult result = RunScreenTour(tour);
    if (!result.finished) {
        out << "screens stopped: " << result.problem << "\n";
        return 1;
    }
    return 0;
}

// --check-layout: the layout check on every screen, one line per fault that no exception
// covers; 1 when there is any.
int CheckEveryScreen(const CommandLine& options, std::ostream& out) {
    const Result<LayoutExceptions> loaded = LayoutExceptions::Load(LayoutExceptions::DefaultFile());
    if (!loaded) {
        out << "velmora: " << loaded.Error() << "\n";
        return 2;
    }
    const LayoutExceptions& exceptions = loaded.Value();
    RenderedLayoutCheck check;
    if (!check.Ready()) {
        out << "velmora: the layout check cannot measure texts without the DejaVu fonts\n";
        return 2;
    }
    // Screens are named as the layout test names them: "<screen>-<language>-<W>x<H>".
    const std::string shape =
        std::string(SaveManager::LoadLang() == Language::Russian ? "-ru-" : "-en-") +
        std::to_string(Screen::width()) + "x" + std::to_string(Screen::height());
    int faults = 0;
    ScreenTourOptions tour;
    tour.seed = options.seed;
    tour.atScreen = [&](const std::string& screen) {
        for (const LayoutFault& fault : check.Faults(screen + shape, exceptions)) {
            out << screen << shape << ": " << Describe(fault) << "\n";
            ++faults;
        }
    };
    const ScreenTourResult result = RunScreenTour(tour);
    out << result.screens.size() << " screens at " << shape.substr(1) << ", " << faults
        << " layout faults\n";
    if (!result.finished) {
        out << "screens stopped: " << result.problem << "\n";
        return 1;
    }
    return faults == 0 ? 0 : 1;
}

// The window's pause note in the player's language, once a text table has been applied.
std::string PausedText() {
    const LocalizationManager* texts = LocalizationManager::single.get();
    if (texts == nullptr || !texts->currentData || texts->currentData->paused.empty())
        return "Paused";
    return texts->currentData->paused;
}

// Keys and controllers reach every screen of both scenes through one focus on a kept object;
// the screens' main and back buttons by the names their builders give them.
void AddKeyboardFocus() {
    GameObject* holder = GameObject::Create("KeyboardFocus");
    GameObject::DontDestroyOnLoad(holder);
    KeyboardFocus* focus = holder->AddComponent<KeyboardFocus>();
    auto named = [](std::initializer_list<std::string_view> names) {
        std::vector<std::string> list(names.begin(), names.end());
        return [list](const GameObject& object) {
            return std::find(list.begin(), list.end(), object.name()) != list.end();
        };
    };
    focus->roles.isMain = named(
        {MenuScene::startGameName, "Choose", MenuScene::levelStartName, MenuScene::guideNextName});
    focus->roles.isBack = named({MenuScene::backButtonName, "Close", "FullViewBack", "MenuButton"});
    focus->roles.extraTargets = [] {
        std::vector<GameObject*> zones;
        if (GameObject* holder = GameObject::Find(GameScene::zonesName)) {
            for (std::size_t i = 0; i < holder->ChildCount(); ++i)
                zones.push_back(holder->GetChild(i));
        }
        return zones;
    };
}

// The window as the settings say the player left it.
DesktopOptions WindowOptions(const GameSettings& settings) {
    DesktopOptions window;
    window.windowWidth = settings.windowWidth;
    window.windowHeight = settings.windowHeight;
    window.windowX = settings.windowX;
    window.windowY = settings.windowY;
    window.fullscreen = settings.fullscreen;
    window.frameRateCap = settings.frameRateCap;
    return window;
}

// Writes the window's size, place and full screen, the frame-rate cap and the two volumes into
// the settings file, keeping everything else the file holds as it is now (the player may have
// edited it while the game ran) and adding no default.
void RememberSettings(const CommandLine& options, const WindowPlace& place, int frameRateCap) {
    if (place.width <= 0 || place.height <= 0) return;
    const std::filesystem::path file =
        ResolveUserFolders(options.dataDir, options.configDir).config / "settings.json";
    SettingsResult current = LoadSettings(file, GameServices::DefaultSettings());
    if (!current.errors.empty()) return;  // a file with mistakes is the player's to mend
    GameSettings& s = current.settings;
    s.windowWidth = place.width;
    s.windowHeight = place.height;
    s.windowX = place.x;
    s.windowY = place.y;
    s.fullscreen = place.fullscreen;
    s.frameRateCap = frameRateCap;
    s.musicVolume =
        static_cast<int>(std::lround(AudioSource::GroupVolume(AudioGroup::Music) * 100));
    s.effectsVolume =
        static_cast<int>(std::lround(AudioSource::GroupVolume(AudioGroup::Effects) * 100));
    if (const Status saved = SavePlayerChoices(file, s); !saved.Ok()) Log::Error(saved.Error());
}

}  // namespace

int RunHeadless(const CommandLine& options, std::ostream& out) {
    if (options.size) Screen::SetSize(options.size->first, options.size->second);
    if (options.checkLayout) return CheckEveryScreen(options, out);
    if (!options.autoplay) {
        Random::Seed(options.seed);
        Engine engine;
        HeadlessRunner runner(engine);
        SceneRegistry::RegisterScenes(engine);
        engine.LoadScene(SceneRegistry::menuScene);
        runner.RunFrames(options.frames.value_or(600));
        out << "ran " << Time::FrameCount() << " frames headless, " << Time::TimeSinceStart()
            << " s of game time, scene " << engine.ActiveSceneIndex() << "\n";
        return 0;
    }
    if (!options.gameChosen) {
        // Without --episode or --level the bot plays the whole flow through the menu.
        AutoplayRun run;
        run.fromMenu = true;
        run.seed = options.seed;
        run.json = options.json;
        // --games counts every game through the menu: the first visit's games (next level,
        // retry), then further visits, back in the menu each time, until that many.
        if (options.gamesChosen) {
            run.games = std::min(run.games, options.games);
            run.totalGames = options.games;
        }
        std::unique_ptr<ScreenshotCamera> camera;
        if (options.screenshots) {
            const int screens = TakeEveryScreen(
                options, std::filesystem::path(*options.screenshots) / "screens", out);
            if (screens != 0) return screens;
            camera = std::make_unique<ScreenshotCamera>();
            run.screenshot = camera->Into(*options.screenshots);
        }
        return RunAutoplay(run, out);
    }
    int status = 0;
    for (int game = 0; game < options.games; ++game) {
        AutoplayRun run;
        run.episode = options.episode;
        run.level = options.level;
        run.seed = options.seed + static_cast<std::uint64_t>(game);
        run.json = options.json;
        std::unique_ptr<ScreenshotCamera> camera;
        if (options.screenshots) {
            camera = std::make_unique<ScreenshotCamera>();
            run.screenshot = camera->Into(
                std::filesystem::path(*options.screenshots) /
                (options.games > 1 ? "game-" + std::to_string(game + 1) : std::string()));
        }
        int one = RunAutoplay(run, out);
        if (one != 0) status = one;
    }
    return status;
}

namespace {

// --autoplay in a window: the walk through every screen on real time, its taps as mouse
// events, each screen written from the window's own frame into DIR/screens when asked for.
int PlayEveryScreenInWindow(const CommandLine& options, const GameSettings& settings,
                            std::string& windowError) {
    const auto size = options.size.value_or(std::make_pair(1920, 1080));
    WindowScreenDriver* window = nullptr;
    int status = 0;
    ScreenTourOptions tour;
    tour.seed = options.seed;
    // The window's decoder plays the packages' clips, not the headless placeholders.
    tour.realPackages = true;
    tour.makeDriver = [&](Engine& engine) {
        auto driver = std::make_unique<WindowScreenDriver>(
            engine, DesktopOptions{"Velmora", size.first, size.second, false, false});
        window = driver.get();
        windowError = driver->error();
        if (driver->error().empty()) {
            CpuScreenEffects::AttachTo(driver->desktop());
            Time::SetTargetFrameRate(settings.targetFrameRate);
        }
        return std::unique_ptr<ScreenDriver>(std::move(driver));
    };
    tour.atScreen = [&](const std::string& screen) {
        std::cout << "screen " << screen << "\n";
        if (!options.screenshots || window == nullptr || !windowError.empty()) return;
        const std::string problem = window->Capture(std::filesystem::path(*options.screenshots) /
                                                    "screens" / (screen + ".png"));
        if (!problem.empty()) {
            Log::Error("A screenshot could not be written: " + problem);
            status = 1;
        }
    };
    // The driver, and with it the window, goes with the walk.
    windowError = "the window did not open";
    const ScreenTourResult result = RunScreenTour(tour);
    if (!windowError.empty()) return 1;
    if (!result.finished) {
        std::cout << "screens stopped: " << result.problem << "\n";
        return 1;
    }
    return status;
}

}  // namespace

int RunInWindow(const CommandLine& options, const GameSettings& settings,
                std::string& windowError) {
    const std::uint64_t seed =
        LaunchSeed(options.seedChosen ? std::optional(options.seed) : std::nullopt);
    Random::Seed(seed);
    Log::Info("Seed " + std::to_string(seed) + " (the same game again: --seed " +
              std::to_string(seed) + ")");
    auto mixer = SdlAudioMixer::Open();
    std::unique_ptr<SdlAudioMixer> audio;
    AudioSource::BackendFactory previousAudio;
    AudioClipLibrary::Loader previousClips;
    if (mixer) {
        audio = std::move(mixer.Value());
        previousAudio = AudioSource::SetBackendFactory(audio->Factory());
        // The placeholder cues and music made at setup; a missing one plays silent.
        previousClips = AudioClipLibrary::SetLoader(
            WavClipLoader::LibraryLoader(WavClipLoader::DemoSoundsFolder()));
    } else {
        Log::Error("No sound device: the game plays silent");
    }
    // The window draws the decoder's planes straight from a streaming texture: no picture is
    // converted on the processor.
    auto previousVideo = VideoPlayer::SetBackendFactory([](VideoPlayer&) {
        auto backend = std::make_unique<FfmpegVideoBackend>();
        backend->SetPictureKinds({.yuvPlanes = true, .rgba = false});
        return std::unique_ptr<VideoPlaybackBackend>(std::move(backend));
    });
    int status = 0;
    if (options.autoplay) {
        CpuScreenEffects effects;
        status = PlayEveryScreenInWindow(options, settings, windowError);
    } else {
        CpuScreenEffects effects;
        Engine engine;
        SdlDesktopRunner window(engine, WindowOptions(settings));
        if (!window.error().empty()) {
            windowError = window.error();
        } else {
            CpuScreenEffects::AttachTo(window);
            // Sounds already playing stand still with the rest of the game while it is away.
            if (audio) window.SetPauseHook([&audio](bool paused) { audio->SetPaused(paused); });
            window.SetPausedText(PausedText);
            Time::SetTargetFrameRate(settings.targetFrameRate);
            AddKeyboardFocus();
            WindowControls::Install({[&window] { return window.fullscreen(); },
                                     [&window](bool on) { window.SetFullscreen(on); },
                                     [&window] { return window.FrameRateCap(); },
                                     [&window](int cap) { window.SetFrameRateCap(cap); }});
            SceneRegistry::RegisterScenes(engine);
            if (options.gameChosen) {
                // Started past the menu: the game waits for the episode's package, which the
                // menu's start-up would have loaded; placeholders stand in only when it cannot
                // be had.
                SceneRegistry::StartGame({SceneRegistry::SignatureOf(options.episode),
                                          options.level - 1, true,
                                          SceneRegistry::PackageTasksRun()});
            }
            engine.LoadScene(SceneRegistry::menuScene);
            // "Quit" in a message to the player ends the run.
            window.Run([] { return !PlayerMessageWindow::QuitRequested(); },
                       options.frames.value_or(0));
            WindowControls::Install({});
            RememberSettings(options, window.Place(), window.FrameRateCap());
        }
    }
    VideoPlayer::SetBackendFactory(previousVideo);
    if (audio) {
        AudioSource::SetBackendFactory(previousAudio);
        AudioClipLibrary::SetLoader(std::move(previousClips));
    }
    return status;
}

}  // namespace velmora
