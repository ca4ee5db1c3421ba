/*
 * Downloads one URL to a file on a worker thread that the constructor starts. The body goes to a
 * ".part" file beside the destination, is checked for size, digest and by the request's own check,
 * and replaces the destination only when all of that passes. Run drives Fetch, which drives
 * Transfer, and libcurl hands the data to TakeBody on the same worker thread. Other threads see
 * progress through atomics and may call Cancel. The mutex guards the multi handle, so that Cancel
 * wakes it only while it exists.
 */
#include "platform/desktop/CurlDownload.h"

#include <curl/curl.h>
#include <unistd.h>

#include "platform/desktop/DurableFile.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// How long the worker's poll sleeps when nothing happens; Cancel() wakes it sooner.
constexpr int PollMilliseconds = 50;

// libcurl's receive buffer (16 KiB by default): larger reads mean fewer system calls and
// callbacks per megabyte, which on a fast line is most of the worker's time.
constexpr long ReceiveBufferBytes = 512L * 1024;

// Appends to the whole name instead of replacing the extension: clip.mp4 becomes clip.mp4.part, in
// the same directory.
fs::path PartPath(const fs::path& destination) {
    return fs::path(destination.string() + ".part");
}

struct BodySink {
    CurlDownload* download;
    CURL* easy;
};

// The easy handle with the options every transfer shares.
CURL* MakeEasy(const std::string& url, const CurlDownloaderOptions& options, char* errorBuffer) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for its timeouts, which does not suit a transfer on a
    // worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl writes here during the transfer, so the buffer must outlive the handle; Fetch keeps
    // it on its stack until after the cleanup.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the list above: a request may name a local file, but a redirect may not lead
    // to one.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedLimit);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedTime.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Velmora/" VELMORA_VERSION);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
    return easy;
}

}  // namespace

// The thread can enter Run before the constructor returns, so the fields Run uses have to be
// initialised ahead of worker.
CurlDownload::CurlDownload(DownloadRequest request, CurlDownloaderOptions options)
    : request(std::move(request)),
      options(options),
      body(options.writing),
      worker([this] { Run(); }) {}

// Cancelling first keeps the join short; without it the destructor would wait for the whole
// transfer.
CurlDownload::~CurlDownload() {
    Cancel();
    if (worker.joinable()) worker.join();
}

// The server's announced length wins over the request's expected size. A negative value means
// nothing has been announced yet, or that the server gave no length.
std::optional<std::uint64_t> CurlDownload::TotalBytes() const {
    std::int64_t total = announced.load(std::memory_order_relaxed);
    if (total >= 0) return static_cast<std::uint64_t>(total);
    return request.expectedSize;
}

// The flag is set before the wake-up, so a worker roused from its poll finds it on the next round.
// The lock keeps Transfer from cleaning up the multi handle while it is being woken.
void CurlDownload::Cancel() {
    cancelRequested.store(true, std::memory_order_relaxed);
    body.Abort();
    std::lock_guard lock(multiMutex);
    if (multi != nullptr) curl_multi_wakeup(multi);
}

void CurlDownload::Run() {
    Status outcome = Status::Success();
    if (request.url.empty()) {
        outcome = Status::Failure("no address to download from");
    } else if (!request.destination.has_filename()) {
        outcome = Status::FailureAt(request.url, "no destination file");
    } else {
        outcome = Fetch(PartPath(request.destination));
    }
    // The error is written before the release store of state, so a thread that reads Failed with
    // acquire order also sees the text.
    if (!outcome) error = outcome.Error();
    state.store(outcome ? DownloadState::Succeeded : DownloadState::Failed,
                std::memory_order_release);
}

Status CurlDownload::Fetch(const fs::path& part) {
    const BodyHash hashing = request.expectedSha256.empty() ? BodyHash::None : BodyHash::Sha256;
    // A failed open returns here, before the unlink at the end, which covers every later failure.
    if (Status opened = body.Open(part, hashing); !opened) return opened;

    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* easy = MakeEasy(request.url, options, errorBuffer);
    Status outcome =
        easy == nullptr ? Status::Failure("cannot start a transfer") : Transfer(easy, errorBuffer);
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (outcome) {
        // Writes the rest and syncs: the checks below and the request's own check then read
        // exactly what a later start would find on disk.
        if (Status finished = body.Finish(); !finished) {
            outcome = finished.Problem().Within(request.url);
        }
    } else {
        body.Close();
    }
    if (outcome) outcome = CheckBody();
    if (outcome && request.verify) {
        Status verified = request.verify(part);
        if (!verified) outcome = verified.Problem().Within(request.url);
    }
    if (outcome) outcome = DurableFile::Replace(part, request.destination);
    if (!outcome) ::unlink(part.c_str());
    return outcome;
}

Status CurlDownload::Transfer(void* easyHandle, const char* errorBuffer) {
    CURL* easy = easyHandle;
    BodySink sink{this, easy};
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(
        easy, CURLOPT_WRITEFUNCTION,
        +[](char* data, std::size_t size, std::size_t count, void* user) {
            auto* body = static_cast<BodySink*>(user);
            return body->download->TakeBody(data, size * count, body->easy);
        });

    CURLM* transfers = curl_multi_init();
    if (transfers == nullptr) return Status::Failure("cannot start a transfer");
    curl_multi_add_handle(transfers, easy);
    {
        std::lock_guard lock(multiMutex);
        multi = transfers;
    }

    std::string abandoned;
    // The stall clock starts here, so time spent connecting before the first byte counts towards
    // it too.
    lastBody = Clock::now();
    for (int running = 1; running > 0;) {
        if (curl_multi_perform(transfers, &running) != CURLM_OK) {
            abandoned = "the transfer failed";
            break;
        }
        // Tested before the cancel flag, so a transfer that finished in this round is judged by
        // its result and not reported as cancelled.
        if (running == 0) break;
        if (cancelRequested.load(std::memory_order_relaxed)) {
            abandoned = "cancelled";
            break;
        }
        if (Clock::now() - lastBody > options.stallTimeout) {
            abandoned =
                "stalled: no data for " + std::to_string(options.stallTimeout.count()) + " ms";
            break;
        }
        curl_multi_poll(transfers, nullptr, 0, PollMilliseconds, nullptr);
    }

    CURLcode result = CURLE_OK;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(transfers, &queued)) {
        if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
    {
        std::lock_guard lock(multiMutex);
        // Cleared under the lock before the cleanup below, so a Cancel from now on finds null and
        // leaves the handle alone.
        multi = nullptr;
    }
    curl_multi_remove_handle(transfers, easy);
    curl_multi_cleanup(transfers);

    const std::string& place = request.url;
    if (!abandoned.empty()) return Status::FailureAt(place, abandoned);
    // Comes before libcurl's own result: when TakeBody returns 0, libcurl reports only a write
    // error, while bodyError tells the reason.
    if (!bodyError.empty()) return Status::FailureAt(place, bodyError);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // FAILONERROR covers statuses from 400 up, and the second test catches the rest outside 200 to
    // 299, such as 304. A status of 0 means there was no HTTP response, as with a file URL, and
    // passes.
    if (result == CURLE_HTTP_RETURNED_ERROR ||
        (result == CURLE_OK && status != 0 && (status < 200 || status > 299))) {
        return Status::FailureAt(place, "HTTP status " + std::to_string(status));
    }
    if (result != CURLE_OK) {
        return Status::FailureAt(place,
                                 errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result));
    }
    return Status::Success();
}

// Returns size when the chunk is taken. Returning 0 for a chunk with data makes libcurl end the
// transfer, and bodyError is set first each time to say why.
std::size_t CurlDownload::TakeBody(const char* data, std::size_t size, void* easy) {
    if (cancelRequested.load(std::memory_order_relaxed)) {
        bodyError = "cancelled";
        return 0;
    }
    if (!bodyStarted) {
        bodyStarted = true;
        curl_off_t length = -1;
        curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // libcurl gives -1 when the length is unknown; announced then stays as it was. A known
        // wrong length ends the transfer before any byte is stored.
        if (length >= 0) {
            announced.store(length, std::memory_order_relaxed);
            if (request.expectedSize &&
                static_cast<std::uint64_t>(length) != *request.expectedSize) {
                bodyError = "the server announced " + std::to_string(length) + " bytes, expected " +
                            std::to_string(*request.expectedSize);
                return 0;
            }
        }
    }
    std::uint64_t total = received.load(std::memory_order_relaxed) + size;
    // Checked before the append, so bytes past the expected size never reach the body file: with
    // 1000 expected and 900 received, a chunk of 200 is refused whole.
    if (request.expectedSize && total > *request.expectedSize) {
        bodyError = "the body is longer than the expected " +
                    std::to_string(*request.expectedSize) + " bytes";
        return 0;
    }
    if (Status taken = body.Append(data, size); !taken) {
        bodyError = cancelRequested.load(std::memory_order_relaxed) ? "cancelled" : taken.Error();
        return 0;
    }
    // Raised only after the append succeeded, so received never counts a refused chunk.
    received.store(total, std::memory_order_relaxed);
    lastBody = Clock::now();
    return size;
}

Status CurlDownload::CheckBody() {
    const std::string& place = request.url;
    std::uint64_t size = received.load(std::memory_order_relaxed);
    // Catches a body that ended early or never came, 900 bytes of 1000 for example; one too long
    // has already failed in TakeBody.
    if (request.expectedSize && size != *request.expectedSize) {
        return Status::FailureAt(place, "received " + std::to_string(size) + " bytes, expected " +
                                            std::to_string(*request.expectedSize));
    }
    if (request.expectedSha256.empty()) return Status::Success();
    // The digest exists because Fetch opened the body with SHA-256 under the same condition, and
    // it must be read after Finish.
    const std::string& digest = body.Digest();
    if (!Sha256::SameDigest(digest, request.expectedSha256)) {
        return Status::FailureAt(place, "the body's SHA-256 " + digest + " is not the expected " +
                                            request.expectedSha256);
    }
    return Status::Success();
}

}  // namespace velmora
