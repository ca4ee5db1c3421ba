#pragma once
// Writing one file from a stream of pieces (a download's body) without holding up whoever
// produces them, and so that the file is already on disk when the stream ends.
//
// Append() only copies the bytes into a chunk; a writer thread writes full chunks in order, a
// hash thread feeds the same chunks to SHA-256 when asked (hashing is slower than writing into
// the page cache, so on one thread the two would hold up a fast stream), and a sync thread
// makes the written data durable every syncEvery bytes while the stream goes on. Finish() then
// writes the last piece and syncs the file once more, which takes little because nearly
// everything is on disk already. One sync of the whole file at the end would instead start the
// disk only once the stream is over, and on loopback that final wait is longer than the
// transfer itself.
//
// Memory: at most chunkCount chunks of chunkBytes, allocated as they are first needed. When
// every chunk is in flight (the disk is slower than the stream), Append() waits for one.
//
// The writer does not remove or rename its file: the caller decides what becomes of it
// (see DurableFile::Replace).
//
// Threads: Open, Append, Finish and Close from one thread (the producer). Abort() from any
// thread, at any time while the object lives.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Result.h"
#include "platform/desktop/Sha256.h"

namespace velmora {

enum class BodyHash { None, Sha256 };

struct DurableWriterOptions {
    std::size_t chunkBytes = std::size_t{1} << 20;
    std::size_t chunkCount = 8;
    std::uint64_t syncEvery = std::uint64_t{16} << 20;  // 0: sync only in Finish()
};

class DurableWriter {
public:
    explicit DurableWriter(DurableWriterOptions options = {});
    // Closes without syncing when still open.
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    // Creates the file (emptying one that exists) and starts the threads. Only once per object.
    // A symbolic link at the path is refused, never followed.
    Status Open(const std::filesystem::path& file, BodyHash hash);
    // Takes a copy of the bytes. Fails once a write or a sync has failed (with its text) or
    // Abort() has been called ("cancelled"); the bytes are not taken then.
    Status Append(const void* data, std::size_t size);
    // Writes everything appended, syncs the file and closes it. On success, Digest() holds the
    // SHA-256 of every byte appended when Open() asked for it.
    Status Finish();
    // Stops at once without syncing; chunks not yet written are dropped. The file stays as far
    // as it got. Harmless when not open.
    void Close();
    // Makes a waiting Append() and every later Append() or Finish() fail with "cancelled".
    void Abort();

    // 64 hex digits once Finish() has succeeded with BodyHash::Sha256, else empty.
    const std::string& Digest() const { return digest; }
    std::uint64_t Appended() const { return appended; }

private:
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        int users = 0;  // threads still to see it; idle again at 0
    };

    void WriteLoop();
    void HashLoop();
    void Release(Chunk* chunk);  // under mutex
    void SyncLoop();
    void Fail(std::string why);  // under mutex: keeps the first failure
    Status Queue(Chunk* chunk);
    void Stop(bool drain);
    std::string Where(const char* what) const;

    const DurableWriterOptions options;
    std::filesystem::path file;
    int descriptor = -1;
    BodyHash hashing = BodyHash::None;
    Sha256 hash;  // hash thread only, until the threads are joined
    std::string digest;
    std::uint64_t appended = 0;  // producer only
    Chunk* current = nullptr;    // producer only: the chunk being filled

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::unique_ptr<Chunk>> chunks;  // every chunk allocated so far
    std::vector<Chunk*> idle;                    // chunks free to fill
    std::deque<Chunk*> filled;                   // chunks waiting for the writer, in order
    std::deque<Chunk*> unhashed;                 // chunks waiting for the hash thread, in order
    std::uint64_t written = 0;                   // bytes the writer has written
    bool draining = false;                       // Finish(): write what is queued, then stop
    bool aborted = false;
    std::string failure;

    std::thread writer;
    std::thread hasher;
    std::thread syncer;
};

}  // namespace velmora
