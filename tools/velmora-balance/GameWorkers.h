#pragma once
// Plays a list of balance games on several processes at once. The engine keeps process-wide
// state (the scene singletons, the rules' statics, the preference store, the sound journal),
// so two games cannot share a process's threads; each worker is a forked process that takes
// the next game from a counter in shared memory and writes each result back through one pipe
// (a record is far below the size the system writes in one piece, so the workers' records
// never interleave).

#include <functional>
#include <string>
#include <vector>

#include "autoplay/balance/BalanceGame.h"

namespace velmora {

struct WorkerRun {
    // The results that came back, in the order they finished.
    std::vector<BalanceGame> games;
    // Empty, or why some games did not come back (a worker that failed).
    std::string problem;
};

// Plays every request on `workers` processes (at least one). onGame is called in this process
// with each result as it arrives.
WorkerRun PlayOnWorkers(const std::vector<BalanceGameRequest>& requests, int workers,
                        const std::function<void(const BalanceGame&)>& onGame);

}  // namespace velmora
