// Download throughput from a web server on loopback: the game's downloader against the curl
// command-line tool fetching the same address from the same server into a file in the same
// folder (so on the same disk). Both run in every iteration, taking turns at going first, so
// the ratio compares them under the same conditions.
//
// The two do not do the same work. Ours also does what a package download must, which the
// tool does not: it checks the body's size and SHA-256 (the request gives both, as the episode
// data may), syncs the part file so it survives a power cut, renames it into place and syncs
// the folder. The tool only writes into the page cache, which the disk empties later. The
// tool's time includes starting its process (a few milliseconds of the few hundred).
//
// nginx (started privately on 127.0.0.1, see tests/integration/NginxServer.h) serves one file
// of bodyMegabytes from a temporary folder, which is removed at the end.
//
// Counters: ours_MBps, curl_MBps and ratio = ours / curl (1 means as fast as the tool);
// ratio_synced charges the tool with an fsync of its file after it ends, the durability our
// downloader pays for inside its own time.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/desktop/CurlDownloader.h"
#include "platform/desktop/Sha256.h"
#include "tests/integration/NginxServer.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t bodyMegabytes = 256;
constexpr std::uint64_t bodyBytes = bodyMegabytes << 20;

class ServedFile {
public:
    ServedFile() {
        std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            problem = "cannot make a temporary folder";
            return;
        }
        folder = pattern;
        fs::create_directories(folder / "served");
        {
            Sha256 hash;
            std::ofstream out(folder / "served" / "body", std::ios::binary);
            std::vector<char> block(1 << 20);
            for (std::size_t i = 0; i < block.size(); ++i) {
                block[i] = static_cast<char>((i * 2654435761u) >> 13);
            }
            for (std::uint64_t written = 0; written < bodyBytes; written += block.size()) {
                block[0] = static_cast<char>(written >> 20);  // no two megabytes alike
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
                hash.Update(block.data(), block.size());
            }
            sha256 = hash.FinishHex();
            if (!out) problem = "cannot write the served file";
        }
        server = std::make_unique<NginxServer>(folder / "served");
        if (problem.empty()) problem = server->Start();
    }
    ~ServedFile() {
        server.reset();
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }

    std::string problem;
    std::string sha256;  // of the served body
    fs::path folder;
    std::unique_ptr<NginxServer> server;
};

std::unique_ptr<ServedFile>& ServedHolder() {
    static std::unique_ptr<ServedFile> served;
    return served;
}

ServedFile& Served() {
    if (!ServedHolder()) ServedHolder() = std::make_unique<ServedFile>();
    return *ServedHolder();
}

// Seconds our downloader takes to store the body, or a negative value on failure.
double OursOnce(CurlDownloader& downloader, const std::string& url, const std::string& sha256,
                const fs::path& out) {
    std::error_code ignored;
    fs::remove(out, ignored);
    const Clock::time_point start = Clock::now();
    DownloadRequest request;
    request.url = url;
    request.destination = out;
    request.expectedSize = bodyBytes;
    request.expectedSha256 = sha256;
    std::unique_ptr<Download> download = downloader.Start(std::move(request));
    // Bounded: a loopback transfer of this size takes well under a minute.
    const Clock::time_point until = start + std::chrono::seconds(60);
    while (download->State() == DownloadState::Running && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return download->State() == DownloadState::Succeeded ? seconds : -1;
}

// Seconds the curl tool takes to store the body in a file, or a negative value on failure.
double CurlOnce(const std::string& url, const fs::path& out) {
    std::error_code ignored;
    fs::remove(out, ignored);
    const std::string command =
        "curl --silent --fail --max-time 60 -o '" + out.string() + "' '" + url + "'";
    const Clock::time_point start = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return status == 0 && fs::file_size(out, ignored) == bodyBytes ? seconds : -1;
}

// Seconds an fsync of the file takes: what our downloader adds so that a stored package
// survives a power cut, which the tool does not do.
double SyncOnce(const fs::path& file) {
    const Clock::time_point start = Clock::now();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced ? std::chrono::duration<double>(Clock::now() - start).count() : -1;
}

void BM_DownloadAgainstCurlCli(benchmark::State& state) {
    Log::SetEcho(false);
    ServedFile& served = Served();
    if (!served.problem.empty()) {
        state.SkipWithError(served.problem.c_str());
        return;
    }
    CurlDownloader downloader;
    const std::string url = served.server->Url("body");
    double ours = 0, curl = 0, sync = 0;
    int round = 0;
    for (auto _ : state) {
        double oursSeconds = 0, curlSeconds = 0;
        if (round++ % 2 == 0) {
            oursSeconds = OursOnce(downloader, url, served.sha256, served.folder / "ours");
            curlSeconds = CurlOnce(url, served.folder / "curl");
        } else {
            curlSeconds = CurlOnce(url, served.folder / "curl");
            oursSeconds = OursOnce(downloader, url, served.sha256, served.folder / "ours");
        }
        const double syncSeconds = SyncOnce(served.folder / "curl");
        if (oursSeconds < 0 || curlSeconds < 0 || syncSeconds < 0) {
            state.SkipWithError(oursSeconds < 0 ? "our download failed" : "curl failed");
            return;
        }
        state.SetIterationTime(oursSeconds);
        ours += oursSeconds;
        curl += curlSeconds;
        sync += syncSeconds;
    }
    const double megabytes = static_cast<double>(bodyMegabytes) * state.iterations();
    state.SetBytesProcessed(static_cast<std::int64_t>(bodyBytes) * state.iterations());
    state.counters["body_MB"] = static_cast<double>(bodyMegabytes);
    state.counters["ours_MBps"] = megabytes / ours;
    state.counters["curl_MBps"] = megabytes / curl;
    state.counters["ratio"] = curl / ours;
    // The tool's time with the same fsync added, for a like-for-like view of the transfer.
    state.counters["ratio_synced"] = (curl + sync) / ours;
}

BENCHMARK(BM_DownloadAgainstCurlCli)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The served file and nginx go here, not at exit, so nothing is left in /tmp.
    velmora::ServedHolder().reset();
    return 0;
}
