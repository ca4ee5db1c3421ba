// Opening a large content package in place against reading the same file whole, as `cat` to
// /dev/null would. Opening maps the file and reads only its central directory and manifest
// (the hashes are not checked, as at every start after the first), so it should cost a tiny
// fraction of one pass over the bytes.
//
// The package (stored entries, written once by the package writer in a temporary folder under
// /tmp) is 1 GB, or 256 MB when the folder has less than 3 GB free; the package_MB counter
// says which. Everything is removed at the end. Both sides run with the file in the page
// cache (a first read warms it), so the ratio compares work, not the disk.
//
// Counters: open_ms, read_ms, read_MBps and ratio = open / read (aim: at most 0.01).
//
// BM_OpenPackageOfManyEntries opens packages of 10,000 to 65,000 tiny entries (one clip each,
// plus the manifest), the most a zip without zip64 holds: its time should grow in proportion
// to the entries (counter us_per_entry roughly flat), never with their square.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/desktop/PackageWriter.h"
#include "platform/desktop/Sha256.h"
#include "platform/desktop/ZipContentPackage.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int clipCount = 16;

class LargePackage {
public:
    LargePackage() {
        const fs::path tmp = "/tmp";
        struct statvfs space {};
        const std::uint64_t free = ::statvfs(tmp.c_str(), &space) == 0
                                       ? static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize
                                       : 0;
        // The clips and the package are both on disk while it is written: twice the size,
        // with room to spare.
        megabytes = free >= (3ull << 30) ? 1024 : 256;
        if (megabytes < 1024) {
            std::fprintf(stderr,
                         "PackageOpen_bench: only %llu MB free in /tmp, using a 256 MB "
                         "package instead of 1 GB\n",
                         static_cast<unsigned long long>(free >> 20));
        }
        std::string pattern = (tmp / "velmora-bench-package-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            problem = "cannot make a temporary folder in /tmp";
            return;
        }
        folder = pattern;
        const std::uint64_t clipBytes = (megabytes << 20) / clipCount;
        std::vector<PackageWriterClip> clips;
        std::vector<char> block(1 << 20);
        for (int c = 0; c < clipCount && problem.empty(); ++c) {
            const fs::path source = folder / ("clip_" + std::to_string(c) + ".mp4");
            std::ofstream out(source, std::ios::binary);
            for (std::uint64_t written = 0; written < clipBytes; written += block.size()) {
                block[0] = static_cast<char>(c);
                block[1] = static_cast<char>(written >> 20);
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
            }
            if (!out) problem = "cannot write a clip";
            clips.push_back({"clip_" + std::to_string(c), source, 300, 30.0, 10.0});
        }
        if (!problem.empty()) return;
        file = folder / "package";
        Result<PackageManifest> written = PackageWriter::Write(file, clips);
        if (!written) problem = written.Error();
        // Only the package is needed from here on.
        std::error_code ignored;
        for (const PackageWriterClip& clip : clips) fs::remove(clip.source, ignored);
    }
    ~LargePackage() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }

    std::string problem;
    std::uint64_t megabytes = 0;
    fs::path folder;
    fs::path file;
};

std::unique_ptr<LargePackage>& PackageHolder() {
    static std::unique_ptr<LargePackage> package;
    return package;
}

LargePackage& Package() {
    if (!PackageHolder()) PackageHolder() = std::make_unique<LargePackage>();
    return *PackageHolder();
}

// What `cat file > /dev/null` does: read() in 128 KiB blocks to the end.
bool ReadWhole(const fs::path& file, std::uint64_t& bytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::vector<char> buffer(128 << 10);
    bytes = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        bytes += static_cast<std::uint64_t>(got);
    }
    ::close(fd);
    return true;
}

void BM_OpenPackageAgainstReadingIt(benchmark::State& state) {
    Log::SetEcho(false);
    LargePackage& package = Package();
    if (!package.problem.empty()) {
        state.SkipWithError(package.problem.c_str());
        return;
    }
    std::uint64_t bytes = 0;
    if (!ReadWhole(package.file, bytes)) {  // into the page cache
        state.SkipWithError("cannot read the package");
        return;
    }
    double open = 0, read = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Clock::time_point openedAt;
        {
            auto opened = ZipContentPackage::Open(package.file, HashCheck::Skip);
            openedAt = Clock::now();
            if (!opened || opened.Value()->Clips().size() != clipCount) {
                state.SkipWithError("the package does not open");
                return;
            }
        }  // closed (unmapped) before the read
        const Clock::time_point readStart = Clock::now();
        if (!ReadWhole(package.file, bytes) || bytes != fs::file_size(package.file)) {
            state.SkipWithError("cannot read the package");
            return;
        }
        const Clock::time_point readEnd = Clock::now();
        const double openSeconds = std::chrono::duration<double>(openedAt - start).count();
        state.SetIterationTime(openSeconds);
        open += openSeconds;
        read += std::chrono::duration<double>(readEnd - readStart).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["package_MB"] = static_cast<double>(package.megabytes);
    state.counters["open_ms"] = open / n * 1e3;
    state.counters["read_ms"] = read / n * 1e3;
    state.counters["read_MBps"] = static_cast<double>(bytes >> 20) * n / read;
    state.counters["ratio"] = open / read;
}

BENCHMARK(BM_OpenPackageAgainstReadingIt)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A package of count one-clip entries of 16 bytes each, written once per count.
class ManyEntryPackage {
public:
    explicit ManyEntryPackage(int count) {
        std::string pattern = (fs::path("/tmp") / "velmora-bench-entries-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            problem = "cannot make a temporary folder in /tmp";
            return;
        }
        folder = pattern;
        file = folder / "package";
        std::vector<ArchiveEntry> entries;
        std::vector<ManifestClip> clips;
        entries.reserve(static_cast<std::size_t>(count) + 1);
        for (int i = 0; i < count; ++i) {
            std::string bytes = "clip bytes " + std::to_string(100000 + i);
            bytes.resize(16, '.');
            const std::string name = "c" + std::to_string(i);
            clips.push_back(
                {name, name + ".mp4", 30, 30.0, 1.0, bytes.size(), Sha256::HexOf(bytes)});
            entries.push_back({name + ".mp4", std::move(bytes)});
        }
        entries.insert(entries.begin(), ArchiveEntry{std::string(PackageManifest::EntryName),
                                                     PackageManifest(std::move(clips)).ToJson()});
        if (Status written = PackageWriter::WriteArchive(file, entries); !written) {
            problem = written.Error();
        }
    }
    ~ManyEntryPackage() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }

    std::string problem;
    fs::path folder;
    fs::path file;
};

std::map<int, std::unique_ptr<ManyEntryPackage>>& ManyEntryPackages() {
    static std::map<int, std::unique_ptr<ManyEntryPackage>> packages;
    return packages;
}

void BM_OpenPackageOfManyEntries(benchmark::State& state) {
    Log::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    auto& slot = ManyEntryPackages()[count];
    if (!slot) slot = std::make_unique<ManyEntryPackage>(count);
    if (!slot->problem.empty()) {
        state.SkipWithError(slot->problem.c_str());
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto opened = ZipContentPackage::Open(slot->file, HashCheck::Skip);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!opened || opened.Value()->Clips().size() != static_cast<std::size_t>(count)) {
            state.SkipWithError(opened ? "wrong clip count" : opened.Error().c_str());
            return;
        }
    }
    state.counters["entries"] = count;
    state.counters["us_per_entry"] =
        seconds * 1e6 / static_cast<double>(state.iterations()) / count;
}

BENCHMARK(BM_OpenPackageOfManyEntries)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(65000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The package goes here, not at exit, so nothing is left in /tmp.
    velmora::PackageHolder().reset();
    velmora::ManyEntryPackages().clear();
    return 0;
}
