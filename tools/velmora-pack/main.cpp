// velmora-pack FOLDER OUT: packs every *.mp4 clip of FOLDER into the content package OUT.
// Each clip's asset name is its file name without ".mp4"; frames, frame rate and duration are
// read from the file with libavformat, size and SHA-256 from its bytes.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/desktop/ClipProbe.h"
#include "platform/desktop/PackageWriter.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

constexpr std::string_view Usage =
    "Usage: velmora-pack FOLDER OUT\n"
    "\n"
    "Packs every clip (*.mp4) in FOLDER, not its subfolders, into the content package OUT: a\n"
    "zip archive of stored entries with manifest.json listing each clip's name (the file name\n"
    "without .mp4), entry, frames, fps, duration, size and SHA-256. OUT is written to OUT.tmp,\n"
    "checked and renamed into place, so it is never left half written.\n"
    "\n"
    "Options:\n"
    "  --help    show this text\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "velmora-pack: %s\n", message.c_str());
    return ExitFailure;
}

// The clip files of folder in name order, so the same folder always gives the same package.
std::vector<fs::path> ClipFiles(const fs::path& folder, std::error_code& error) {
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".mp4" && it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
        std::fputs(Usage.data(), stdout);
        return 0;
    }
    if (arguments.size() != 2 || arguments[0].starts_with("-") || arguments[1].starts_with("-")) {
        std::fputs(Usage.data(), stderr);
        return ExitUsage;
    }
    const fs::path folder(arguments[0]);
    const fs::path out(arguments[1]);

    std::error_code error;
    if (!fs::is_directory(folder, error)) return Fail(folder.string() + ": not a folder");
    std::vector<fs::path> files = ClipFiles(folder, error);
    if (error) return Fail(folder.string() + ": " + error.message());
    if (files.empty()) return Fail(folder.string() + ": no *.mp4 clips to pack");

    ClipProbe::QuietLibraryLog();
    std::vector<PackageWriterClip> clips;
    for (const fs::path& file : files) {
        IoResult<ClipFacts> facts = ClipProbe::Probe(file);
        if (!facts) return Fail(facts.Error());
        clips.push_back({file.stem().string(), file, facts.Value().frames, facts.Value().fps,
                         facts.Value().duration});
    }

    IoResult<PackageManifest> written = PackageWriter::Write(out, clips);
    if (!written) return Fail(written.Error());

    std::uintmax_t size = fs::file_size(out, error);
    std::printf("velmora-pack: %zu clips, %ju bytes, in %s\n", written.Value().Clips().size(),
                error ? std::uintmax_t{0} : size, out.c_str());
    return 0;
}
