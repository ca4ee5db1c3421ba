#include "app/velmora/Runs.h"

#include <filesystem>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/desktop/FfmpegVideoBackend.h"
#include "platform/desktop/PngScreenshot.h"
#include "platform/desktop/SdlAudioMixer.h"
#include "platform/desktop/SdlDesktopRunner.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoPlayer.h"
#include "shell/AutoPlayer.h"
#include "shell/SceneRegistry.h"

namespace velmora {

int RunHeadless(const CommandLine& options, std::ostream& out) {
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
        if (options.games > 1) run.games = options.games;
        std::unique_ptr<PngScreenshot> camera;
        if (options.screenshots) {
            camera = std::make_unique<PngScreenshot>();
            const std::filesystem::path folder(*options.screenshots);
            run.screenshot = [&camera, folder](const std::string& name) {
                if (!camera->Capture(folder / (name + ".png")).empty()) {
                    Log::Error("A screenshot could not be written");
                }
            };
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
        std::unique_ptr<PngScreenshot> camera;
        if (options.screenshots) {
            camera = std::make_unique<PngScreenshot>();
            const std::filesystem::path folder =
                std::filesystem::path(*options.screenshots) /
                (options.games > 1 ? "game-" + std::to_string(game + 1) : std::string());
            run.screenshot = [&camera, folder](const std::string& name) {
                std::string problem = camera->Capture(folder / (name + ".png"));
                if (!problem.empty()) Log::Error("A screenshot could not be written");
            };
        }
        int one = RunAutoplay(run, out);
        if (one != 0) status = one;
    }
    return status;
}

int RunInWindow(const CommandLine& options, const GameSettings& settings, std::string& windowError) {
    Random::Seed(options.seed);
    auto mixer = SdlAudioMixer::Open();
    std::unique_ptr<SdlAudioMixer> audio;
    AudioSource::BackendFactory previousAudio;
    if (mixer) {
        audio = std::move(mixer.Value());
        previousAudio = AudioSource::SetBackendFactory(audio->Factory());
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
    {
        Engine engine;
        SdlDesktopRunner window(engine);
        if (!window.error().empty()) {
            windowError = window.error();
        } else {
            Time::SetTargetFrameRate(settings.targetFrameRate);
            SceneRegistry::RegisterScenes(engine);
            if (options.gameChosen) {
                // Started past the menu, no package has been loaded: placeholder pictures
                // stand in for the clips (the menu's start-up loads the real ones).
                SceneRegistry::StartGame({SceneRegistry::SignatureOf(options.episode),
                                          options.level - 1, true});
            }
            engine.LoadScene(SceneRegistry::menuScene);
            window.Run({}, options.frames.value_or(0));
        }
    }
    VideoPlayer::SetBackendFactory(previousVideo);
    if (audio) AudioSource::SetBackendFactory(previousAudio);
    return status;
}

}  // namespace velmora
