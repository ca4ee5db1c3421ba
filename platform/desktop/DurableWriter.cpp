/*
 * Passes appended bytes through a bounded pool of chunks: the producer fills one without the
 * mutex, Queue() hands it to the writer and, if asked, the hash thread, and Release() makes it
 * free again after its last user. The queues, counters and flags that the threads share are
 * guarded by one mutex, and a single condition variable carries every wake-up, so each waiter
 * rechecks its own condition. A background failure is kept as text and reaches the producer at its
 * next Append() or Finish().
 */
#include "platform/desktop/DurableWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace velmora {

DurableWriter::DurableWriter(DurableWriterOptions options) : options(options) {
    assert(options.chunkBytes > 0 && options.chunkCount > 0 && "a writer needs room for a chunk");
}

DurableWriter::~DurableWriter() {
    Close();
}

std::string DurableWriter::Where(const char* what) const {
    return file.string() + ": " + what + ": ";
}

Status DurableWriter::Open(const std::filesystem::path& path, BodyHash hash) {
    assert(descriptor < 0 && !writer.joinable() && "a DurableWriter is opened only once");
    file = path;
    hashing = hash;
    // A link planted at the path is refused, never followed: emptying the file it points to
    // would destroy whatever that is.
    descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0 && errno == ELOOP) {
        return Status::Failure(Where("cannot create") +
                               "a symbolic link is in its place; it is not followed");
    }
    if (descriptor < 0) return Status::Failure(Where("cannot create") + std::strerror(errno));
    try {
        writer = std::thread([this] { WriteLoop(); });
        if (hashing == BodyHash::Sha256) hasher = std::thread([this] { HashLoop(); });
        if (options.syncEvery > 0) syncer = std::thread([this] { SyncLoop(); });
    } catch (const std::system_error& error) {
        // An earlier thread may already be running when a later one fails to start. Close() stops
        // and joins it; destroying a joinable std::thread would end the process.
        Close();
        return Status::Failure(Where("cannot start writing") + error.what());
    }
    return Status::Success();
}

void DurableWriter::Fail(std::string why) {
    if (failure.empty()) failure = std::move(why);
    changed.notify_all();
}

Status DurableWriter::Append(const void* data, std::size_t size) {
    if (descriptor < 0) return Status::Failure(file.string() + ": not open for writing");
    const char* bytes = static_cast<const char*>(data);
    {
        // Checked even when the current chunk still has room, so a failure shows at the next call
        // and not only once a chunk is full.
        std::lock_guard lock(mutex);
        if (aborted) return Status::Failure("cancelled");
        if (!failure.empty()) return Status::Failure(failure);
    }
    while (size > 0) {
        if (current == nullptr) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] {
                return aborted || !failure.empty() || !idle.empty() ||
                       chunks.size() < options.chunkCount;
            });
            if (aborted) return Status::Failure("cancelled");
            if (!failure.empty()) return Status::Failure(failure);
            if (!idle.empty()) {
                current = idle.back();
                idle.pop_back();
            } else {
                // The pool grows only when no chunk is idle. Chunks are held by pointer, so those
                // already in the queues stay valid when this vector reallocates.
                chunks.push_back(std::make_unique<Chunk>());
                chunks.back()->bytes = std::make_unique_for_overwrite<char[]>(options.chunkBytes);
                current = chunks.back().get();
            }
        }
        // With chunks of 1,048,576 bytes and 1,000,000 already in this one, an append of 100,000
        // takes 48,576 here, queues the full chunk and puts the other 51,424 into the next.
        const std::size_t take = std::min(size, options.chunkBytes - current->size);
        std::memcpy(current->bytes.get() + current->size, bytes, take);
        current->size += take;
        bytes += take;
        size -= take;
        appended += take;
        if (current->size == options.chunkBytes) {
            Chunk* full = current;
            // Let go before queueing: from then on the chunk belongs to the background threads,
            // which may empty it and return it to the pool at once.
            current = nullptr;
            if (Status queued = Queue(full); !queued) return queued;
        }
    }
    return Status::Success();
}

Status DurableWriter::Queue(Chunk* chunk) {
    std::lock_guard lock(mutex);
    if (aborted) return Status::Failure("cancelled");
    // Set before the chunk enters a queue, since each thread counts it down by one and the chunk
    // may be refilled only when both are done.
    chunk->users = hashing == BodyHash::Sha256 ? 2 : 1;
    filled.push_back(chunk);
    if (hashing == BodyHash::Sha256) unhashed.push_back(chunk);
    changed.notify_all();
    return Status::Success();
}

void DurableWriter::WriteLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        // Draining alone does not end the loop: while chunks are queued they are still written,
        // and the thread returns once the queue is empty.
        changed.wait(lock, [this] { return aborted || draining || !filled.empty(); });
        // After a failure nothing more is written: the file is refused whatever comes.
        if (aborted || !failure.empty() || filled.empty()) return;
        Chunk* chunk = filled.front();
        filled.pop_front();
        lock.unlock();

        std::string problem;
        const char* bytes = chunk->bytes.get();
        // write() may take only part of the bytes, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        for (std::size_t left = chunk->size; left > 0;) {
            ssize_t count = ::write(descriptor, bytes, left);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                problem =
                    Where("cannot write") + (count < 0 ? std::strerror(errno) : "no progress");
                break;
            }
            bytes += count;
            left -= static_cast<std::size_t>(count);
        }

        lock.lock();
        if (problem.empty()) {
            written += chunk->size;
        } else {
            Fail(std::move(problem));
        }
        Release(chunk);
    }
}

void DurableWriter::HashLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return aborted || draining || !unhashed.empty(); });
        // After a failure the digest is never asked for.
        if (aborted || !failure.empty() || unhashed.empty()) return;
        Chunk* chunk = unhashed.front();
        unhashed.pop_front();
        lock.unlock();
        // Runs without the mutex, so hashing blocks neither the producer nor the writer. One
        // thread taking chunks from the front keeps the digest in stream order.
        hash.Update(chunk->bytes.get(), chunk->size);
        lock.lock();
        Release(chunk);
    }
}

void DurableWriter::Release(Chunk* chunk) {
    if (--chunk->users > 0) return;
    chunk->size = 0;
    idle.push_back(chunk);
    changed.notify_all();
}

void DurableWriter::SyncLoop() {
    std::unique_lock lock(mutex);
    std::uint64_t synced = 0;
    for (;;) {
        changed.wait(lock, [&] {
            return aborted || draining || !failure.empty() || written - synced >= options.syncEvery;
        });
        // Finish() makes the last sync itself, so the thread ends as soon as draining starts.
        if (aborted || draining || !failure.empty()) return;
        // Read before the sync, because bytes written while it runs may not be covered. With
        // syncEvery at 16 MiB, a sync started at 16 that ends when 20 are written counts as 16, so
        // the next is due at 32.
        const std::uint64_t target = written;
        lock.unlock();
        const int result = ::fdatasync(descriptor);
        const int error = errno;
        lock.lock();
        if (result != 0) {
            // A write-back error is reported once per open file: if this sync sees it, the
            // final one may not, so it must fail the file here.
            Fail(Where("cannot sync") + std::strerror(error));
            return;
        }
        synced = target;
    }
}

void DurableWriter::Stop(bool drain) {
    {
        std::lock_guard lock(mutex);
        if (drain) {
            draining = true;
        } else {
            aborted = true;
        }
        changed.notify_all();
    }
    // Joined without holding the mutex, which the threads need in order to see the flag and
    // return.
    if (writer.joinable()) writer.join();
    if (hasher.joinable()) hasher.join();
    if (syncer.joinable()) syncer.join();
}

Status DurableWriter::Finish() {
    if (descriptor < 0) return Status::Failure(file.string() + ": not open for writing");
    if (current != nullptr) {
        // The partly filled chunk has to be queued before draining is set, or the writer could
        // find its queue empty and end without it.
        Chunk* last = current;
        current = nullptr;
        if (last->size > 0) {
            (void)Queue(last);  // when cancelled, the outcome below says so
        } else {
            std::lock_guard lock(mutex);
            idle.push_back(last);
        }
    }
    Stop(true);

    Status outcome = Status::Success();
    {
        std::lock_guard lock(mutex);
        if (aborted) {
            outcome = Status::Failure("cancelled");
        } else if (!failure.empty()) {
            outcome = Status::Failure(failure);
        }
    }
    // The threads are joined by now, so this sync covers every write.
    if (outcome && ::fsync(descriptor) != 0) {
        outcome = Status::Failure(Where("cannot sync") + std::strerror(errno));
    }
    // Closed after a failure too, but a close error is reported only when nothing failed earlier.
    if (::close(descriptor) != 0 && outcome) {
        outcome = Status::Failure(Where("cannot close") + std::strerror(errno));
    }
    descriptor = -1;
    if (outcome && hashing == BodyHash::Sha256) digest = hash.FinishHex();
    return outcome;
}

void DurableWriter::Close() {
    if (descriptor < 0) return;
    current = nullptr;
    // Joining comes before close(), so no thread can still use a descriptor number that the system
    // may hand out again.
    Stop(false);
    ::close(descriptor);
    descriptor = -1;
}

void DurableWriter::Abort() {
    // Sets the flag without joining anything; the threads are joined later by Finish() or Close().
    std::lock_guard lock(mutex);
    aborted = true;
    changed.notify_all();
}

}  // namespace velmora
