/*
 * Plays either one chosen game or the whole menu flow headless and turns what the bot reports into
 * transcript lines and pictures. RunAutoplay hands runs that start in the menu to RunMenuFlow and
 * plays the others itself. Both paths refuse a bad range before building an engine, then register
 * the scenes, settle whether a game is pending, clear the scene statics and load the menu scene,
 * in that order, before the bot takes over. The exit code comes from whether the bot or the driver
 * finished.
 */
#include "autoplay/AutoplayRuns.h"

#include <cstdio>
#include <ostream>

#include "autoplay/AutoplayTranscript.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessRunner.h"
#include "shell/SceneRegistry.h"

namespace velmora {
namespace {

using autoplay_transcript::MoveJson;
using autoplay_transcript::MoveLine;
using autoplay_transcript::ResultJson;
using autoplay_transcript::ResultLine;
using autoplay_transcript::StepJson;
constexpr int menuLevels = MenuFlowDriver::menuLevels;

// Says what is wrong with the run's episode or level on out; false when both are in range.
// levelPlace names where the level is chosen ("" or "from the menu ").
bool RefuseRange(const AutoplayRun& run, int highestLevel, const char* levelPlace,
                 std::ostream& out) {
    // The registry decides which episodes exist: a number without a signature is refused.
    if (SceneRegistry::SignatureOf(run.episode).empty()) {
        out << "velmora: --episode must be 1, 2 or 3\n";
        return true;
    }
    if (run.level < 1 || run.level > highestLevel) {
        out << "velmora: " << levelPlace << "--level must be within 1 and " << highestLevel << "\n";
        return true;
    }
    return false;
}

// The bot a run asks for.
AutoPlayer::Options BotOptions(const AutoplayRun& run) {
    AutoPlayer::Options options;
    options.seed = run.seed;
    options.skipOpening = run.skipOpening;
    options.skipMoveVideos = run.skipMoveVideos;
    options.maxFrames = run.maxFrames;
    options.player = run.player;
    return options;
}

int RunMenuFlow(const AutoplayRun& run, std::ostream& out) {
    if (RefuseRange(run, menuLevels, "from the menu ", out)) return 2;
    EngineOptions engineOptions;
    engineOptions.seed = run.seed;
    Engine engine(engineOptions);
    HeadlessRunner runner(engine, run.framesPerSecond);
    SceneRegistry::RegisterScenes(engine);
    SceneRegistry::CancelPendingGame();
    if (run.placeholderClips) SceneRegistry::GivePlaceholderClips();
    SceneRegistry::ClearSceneStatics();
    engine.LoadScene(SceneRegistry::menuScene);

    AutoPlayer bot(runner, BotOptions(run));
    MenuFlowOptions flow;
    flow.episode = run.episode;
    flow.level = run.level;
    flow.games = run.games;
    flow.totalGames = run.totalGames;
    flow.watchAd = run.watchAd;
    flow.switchLanguage = run.switchLanguage;
    flow.switchMusic = run.switchMusic;
    // The driver ends the loading screen itself when no package tasks run; otherwise their
    // completion does it.
    flow.revealMenu = !SceneRegistry::PackageTasksRun();
    int steps = 0;
    // Counts over the whole flow, across visits, so picture names do not repeat when the menu is
    // entered again.
    int game = 1;
    auto shoot = [&run](const std::string& name) {
        if (run.screenshot) run.screenshot(name);
    };
    MenuFlowDriver driver(bot);
    const MenuFlowResult result = driver.PlayFlow(
        flow,
        [&](const std::string& step) {
            out << (run.json ? StepJson(step) : step) << "\n";
            char name[32];
            std::snprintf(name, sizeof name, "step-%02d", ++steps);
            shoot(name);
        },
        [&](const AutoplayMove& move) {
            out << (run.json ? MoveJson(move) : MoveLine(move)) << "\n";
            char name[48];
            // The second move of the third game gives "game-3-move-02".
            std::snprintf(name, sizeof name, "game-%d-move-%02d", game, move.move);
            shoot(name);
        },
        [&](const AutoplayResult& one) {
            out << (run.json ? ResultJson(one) : ResultLine(one)) << "\n";
            // Taken before the counter moves on, so the final picture carries the same game number
            // as its moves.
            if (one.finished) shoot("game-" + std::to_string(game) + "-final");
            ++game;
        });
    if (!result.finished) {
        const std::string line = "stopped: " + result.problem;
        out << (run.json ? StepJson(line) : line) << "\n";
    }
    // A flow that stopped before its first game has no last result, and resultOut then keeps what
    // it held.
    if (run.resultOut != nullptr && !result.games.empty()) *run.resultOut = result.games.back();
    // Handed over after a failure too, with the games played up to that point.
    if (run.flowOut != nullptr) *run.flowOut = result;
    return result.finished ? 0 : 1;
}

}  // namespace

int RunAutoplay(const AutoplayRun& run, std::ostream& out) {
    if (run.fromMenu) return RunMenuFlow(run, out);
    constexpr int highestLevel = 11;
    if (RefuseRange(run, highestLevel, "", out)) return 2;
    const std::string signature = SceneRegistry::SignatureOf(run.episode);
    EngineOptions engineOptions;
    engineOptions.seed = run.seed;
    Engine engine(engineOptions);
    HeadlessRunner runner(engine, run.framesPerSecond);
    SceneRegistry::RegisterScenes(engine);
    // The menu numbers levels from 1 and the game from 0, so level 11 starts as 10. This must
    // precede LoadScene, because the menu scene acts on the pending game.
    SceneRegistry::StartGame({.signature = signature, .level = run.level - 1});
    SceneRegistry::ClearSceneStatics();
    engine.LoadScene(SceneRegistry::menuScene);

    AutoPlayer bot(runner, BotOptions(run));
    const AutoplayResult result = bot.Play([&](const AutoplayMove& move) {
        out << (run.json ? MoveJson(move) : MoveLine(move)) << "\n";
        if (run.screenshot) {
            char name[32];
            std::snprintf(name, sizeof name, "move-%02d", move.move);
            run.screenshot(name);
        }
    });
    // Written for a stuck game as well; the final picture below needs a finished one.
    out << (run.json ? ResultJson(result) : ResultLine(result)) << "\n";
    if (run.screenshot && result.finished) run.screenshot("final");
    if (run.resultOut != nullptr) *run.resultOut = result;
    return result.finished ? 0 : 1;
}

}  // namespace velmora
