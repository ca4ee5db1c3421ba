/*
 * Runs one level headless with the requested player model and reduces the outcome to a BalanceGame
 * that BalanceTable::Add can file. The preference store is replaced before the run and handed back
 * after it, while the sound journal is simply emptied. Level, seed and frame limit travel in an
 * AutoplayRun, and the figures come back through its result pointer.
 */
#include "autoplay/balance/BalanceGame.h"

#include <memory>
#include <sstream>

#include "autoplay/AutoplayRuns.h"
#include "autoplay/players/PlayerModels.h"
#include "content/packages/CachedVideos.h"
#include "platform/headless/SimulatedAudioJournal.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"

namespace velmora {

BalanceGame PlayBalanceGame(const BalanceGameRequest& request) {
    // Every game starts as a first start would: nothing saved, nothing unlocked.
    auto previous = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
    // The shared journal of simulated sound plays would otherwise grow with every game.
    SimulatedAudioJournal::Shared().Clear();
    AutoplayRun run;
    run.episode = request.episode;
    run.level = request.level;
    run.seed = request.seed;
    run.maxFrames = request.frameLimit;
    run.player = MakePlayerModel(request.modelName, request.seed);
    AutoplayResult result;
    run.resultOut = &result;
    std::ostringstream transcript;
    BalanceGame game;
    game.episode = request.episode;
    game.level = request.level;
    game.model = request.model;
    // An unknown model name gives a null player, and then no game is run.
    if (run.player) RunAutoplay(run, transcript);
    Preferences::Install(std::move(previous));
    // The optional is dereferenced below only once finished has shown that it holds a value.
    game.finished = result.finished && result.result.has_value();
    game.won = game.finished &&
               (*result.result == GameResultType::Win || *result.result == GameResultType::WinHard);
    game.moves = result.moves;
    game.score = result.score;
    game.goal = result.goal;
    return game;
}

}  // namespace velmora
