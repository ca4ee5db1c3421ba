/*
 * Forks the workers and gathers their results in the calling process. The counter and the pipe are
 * made before the first fork, so every child inherits both: RunWorker claims request indices from
 * the counter and sends finished games down the pipe, while PlayOnWorkers reads records until the
 * last writer has gone, then reaps the children and checks the count.
 */
#include "GameWorkers.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <type_traits>

#include "content/packages/CachedVideos.h"

namespace velmora {

namespace {

// Results cross the pipe as raw bytes, writes up to PIPE_BUF are not mixed with other writers'
// data, and an atomic that needed a lock would not work between processes.
static_assert(std::is_trivially_copyable_v<BalanceGame>);
static_assert(sizeof(BalanceGame) < PIPE_BUF);
static_assert(std::atomic<long>::is_always_lock_free);

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, at, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        at += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

[[noreturn]] void RunWorker(const std::vector<BalanceGameRequest>& requests,
                            std::atomic<long>& next, int out) {
    int status = 0;
    for (;;) {
        // Each index is handed out once. Every worker that runs out of work steps past the end
        // once, so 100 requests and 4 workers can leave the counter at 104.
        const long index = next.fetch_add(1);
        if (index < 0 || static_cast<std::size_t>(index) >= requests.size()) break;
        const BalanceGame game = PlayBalanceGame(requests[static_cast<std::size_t>(index)]);
        if (!WriteAll(out, &game, sizeof game)) {
            status = 1;
            break;
        }
    }
    // Called by hand, because _exit runs no destructors.
    CachedVideos::Clear();
    ::close(out);
    // The parent's buffers and static objects are the parent's to flush and destroy.
    ::_exit(status);
}

}  // namespace

WorkerRun PlayOnWorkers(const std::vector<BalanceGameRequest>& requests, int workers,
                        const std::function<void(const BalanceGame&)>& onGame) {
    WorkerRun run;
    workers = std::max(workers, 1);
    // The mapping must be shared: with a private one each child would count for itself and play
    // the whole list.
    void* shared = ::mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        run.problem = std::string("cannot share the game counter: ") + std::strerror(errno);
        return run;
    }
    auto* next = new (shared) std::atomic<long>(0);
    int pipe[2];
    if (::pipe(pipe) != 0) {
        run.problem = std::string("cannot make the result pipe: ") + std::strerror(errno);
        ::munmap(shared, sizeof(std::atomic<long>));
        return run;
    }
    std::vector<pid_t> children;
    for (int i = 0; i < workers; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            RunWorker(requests, *next, pipe[1]);
        }
        // Workers already started still play the list, and this problem is kept over the summary
        // at the end.
        if (child < 0) {
            run.problem = std::string("cannot start a worker: ") + std::strerror(errno);
            break;
        }
        children.push_back(child);
    }
    ::close(pipe[1]);

    BalanceGame game;
    std::size_t filled = 0;
    // The pipe is a byte stream, so a record may arrive in pieces and is passed on only once
    // complete. The read reports the end only when no write end is open, which is why the parent
    // closed its own first.
    for (;;) {
        const ssize_t got =
            ::read(pipe[0], reinterpret_cast<char*>(&game) + filled, sizeof game - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
        if (filled < sizeof game) continue;
        filled = 0;
        run.games.push_back(game);
        if (onGame) onGame(game);
    }
    ::close(pipe[0]);
    int failed = 0;
    // Waiting comes after draining: a worker blocked on a full pipe would never exit.
    for (pid_t child : children) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    next->~atomic();
    ::munmap(shared, sizeof(std::atomic<long>));
    // With 1980 requests and 1977 results the text begins "3 of 1980 games did not come back".
    if (run.problem.empty() && (failed > 0 || run.games.size() != requests.size())) {
        run.problem = std::to_string(requests.size() - run.games.size()) + " of " +
                      std::to_string(requests.size()) + " games did not come back (" +
                      std::to_string(failed) + " workers failed)";
    }
    return run;
}

}  // namespace velmora
