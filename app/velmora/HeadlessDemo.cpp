/*
 * Plays a small scripted scene without a window, then tries the store of saved values, printing
 * each step. The scene holds two overlays; a coroutine fades them and then waits for a group of
 * three countdowns. It reports its end by writing a frame number through a pointer, which the
 * frame loop watches. The store is tried once the engine is gone, and the exit status covers both
 * parts.
 */
#include "app/velmora/HeadlessDemo.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/desktop/SqlitePreferenceStore.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "presentation/BlackScreen.h"
#include "presentation/MultipleCoroutine.h"

namespace velmora {
namespace {

class DemoHost : public Component {};

// Counts down for `frames` frames, then says so: the group below waits for three of these.
Task CountDown(std::ostream* out, const char* name, int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    *out << "  task " << name << " ended on frame " << Time::FrameCount() << "\n";
}

// The coroutine resumes over many frames, so what its pointers lead to has to outlive it: the
// stream and the frame number both live outside the engine's block in RunHeadlessDemo.
// finishedFrame is written last, as the sign that every step is through.
Task Demonstration(Component* host, std::ostream* out, int* finishedFrame) {
    *out << "fade in of the black overlay (0.03 alpha a frame)\n";
    co_await BlackScreen::ActionBlackScreen(true);
    *out << "  black overlay shown on frame " << Time::FrameCount() << "\n";
    co_await BlackScreen::ActionBlackScreen(false);
    *out << "  black overlay hidden on frame " << Time::FrameCount() << "\n";

    *out << "fade in of the transition overlay (0.2 s of game time)\n";
    co_await BlackScreen::ActionTransitionScreen(true);
    *out << "  transition shown at " << Time::TimeSinceStart() << " s\n";

    *out << "a joinable group of three tasks\n";
    MultipleCoroutine group(host);
    // With lengths of 5, 12 and 8 frames the tasks end in the order a, c, b, not the order they
    // were started in, and the join lasts until b is done.
    group.StartSubtask(CountDown(out, "a", 5));
    group.StartSubtask(CountDown(out, "b", 12));
    group.StartSubtask(CountDown(out, "c", 8));
    co_await group.WaitForAll();
    *out << "  the group ended on frame " << Time::FrameCount() << "\n";
    *finishedFrame = Time::FrameCount();
}

// Both overlays start fully transparent and inactive, so nothing covers the screen before the
// first fade.
void BuildDemoScene() {
    GameObject* overlays = GameObject::Create("Overlays");
    auto* screen = overlays->AddComponent<BlackScreen>();
    GameObject* black = GameObject::Create("BlackOverlap", overlays);
    screen->blackOverlap = black->AddComponent<Image>();
    screen->blackOverlap->color = Color(0, 0, 0, 0);
    black->SetActive(false);
    GameObject* transition = GameObject::Create("TransitionOverlap", overlays);
    screen->transitionOverlap = transition->AddComponent<Image>();
    screen->transitionOverlap->color = Color(0, 0, 0, 0);
    transition->SetActive(false);
}

// Returns 0 only when the new count was recorded. A damaged store that was moved aside is reported
// without failing the run; one that cannot be opened ends this step with 1.
int DemonstrateStore(const UserFolders& folders, std::ostream& out) {
    auto file = folders.data / "store.sqlite";
    auto opened = SqlitePreferenceStore::Open(file);
    if (!opened.store) {
        out << "velmora: the saved values could not be opened: " << opened.error << "\n";
        return 1;
    }
    if (!opened.movedAside.empty()) {
        out << "  a damaged store was moved to " << opened.movedAside.string() << "\n";
    }
    Preferences::Install(std::move(opened.store));
    int runs = Preferences::GetInt("DemoRuns") + 1;
    bool saved = Preferences::SetInt("DemoRuns", runs);
    out << "saved values in " << file.string() << ": demo run " << runs
        << (saved ? " recorded\n" : " could not be recorded\n");
    Preferences::Install(nullptr);
    return saved ? 0 : 1;
}

}  // namespace

int RunHeadlessDemo(const CommandLine& options, const UserFolders& folders, std::ostream& out) {
    Log::SetEcho(false);
    // Holds a reference to out, so it is removed before the function returns, but only after the
    // store step, whose log lines are printed this way too.
    Log::ListenerId listener = Log::AddListener([&out](LogLevel level, std::string_view text) {
        out << (level == LogLevel::Error ? "  log error: " : "  log: ") << text << "\n";
    });
    out << "velmora " << VELMORA_VERSION << " headless, seed " << options.seed << "\n";
    Random::Seed(options.seed);

    // Stays negative until the demonstration ends; both the loop's condition and the final check
    // rely on that.
    int finishedFrame = -1;
    {
        Engine engine;
        HeadlessRunner runner(engine, 60.0);
        engine.RegisterScene(0, BuildDemoScene);
        engine.LoadScene(0);
        runner.RunFrame();
        auto* host = GameObject::Create("Demo")->AddComponent<DemoHost>();
        host->StartCoroutine(Demonstration(host, &out, &finishedFrame));
        int limit = options.frames.value_or(1000);
        runner.RunUntil([&] { return finishedFrame >= 0; }, limit);
        out << "ran " << Time::FrameCount() << " frames, " << Time::TimeSinceStart()
            << " s of game time\n";
    }
    int status = DemonstrateStore(folders, out);
    Log::RemoveListener(listener);
    // A run cut off by the frame limit fails even when the store step succeeded: a status of 0
    // becomes 1, and a nonzero one is kept.
    if (finishedFrame < 0) {
        out << "velmora: the demonstration did not finish within the frame limit\n";
        return status ? status : 1;
    }
    return status;
}

}  // namespace velmora
