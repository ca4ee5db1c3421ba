// velmora-pack FOLDER OUT: packs every *.mp4 clip of FOLDER into the content package OUT.
// velmora-pack --check FILE...: checks clips without packing them.
// Each clip is checked as the game will play it (ClipPlayCheck): a clip the game would refuse,
// mute or stop in is refused with the reason, and nothing is packed; content that plays but
// shows badly is warned on. Each clip's asset name is its file name without ".mp4"; its frame
// count and duration are measured by decoding it, its size and SHA-256 read from its bytes.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/desktop/ClipPlayCheck.h"
#include "platform/desktop/ClipProbe.h"
#include "platform/desktop/PackageWriter.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

constexpr std::string_view Usage =
    "Usage: velmora-pack FOLDER OUT\n"
    "       velmora-pack --check FILE...\n"
    "\n"
    "Packs every clip (*.mp4) in FOLDER, not its subfolders, into the content package OUT: a\n"
    "zip archive of stored entries with manifest.json listing each clip's name (the file name\n"
    "without .mp4), entry, frames, fps, duration, size and SHA-256. OUT is written to OUT.tmp,\n"
    "checked and renamed into place, so it is never left half written.\n"
    "\n"
    "Every clip is first checked as the game plays it: an MP4 container, H.264 video (Baseline,\n"
    "Main or High profile, yuv420p, sides of 16 to 4096 pixels), AAC sound or none, a complete\n"
    "index, and every frame decoding; frames and duration are measured, never read from the\n"
    "file's header. A clip that fails is refused with the reason and nothing is packed.\n"
    "Warnings (the clip is still packed): a first frame that is not a key frame, black frames\n"
    "at the end, odd sizes, sound at a rate other than 48000 Hz, timestamps that do not follow\n"
    "the frame rate, and for a loop clip (its name holds \"loop\" or \"menu\": the idle loops\n"
    "and the menu's background) a last picture that differs strongly from the first.\n"
    "\n"
    "Options:\n"
    "  --check   check the clips FILE... without packing: one line per clip, exit status 0\n"
    "            only when every clip will play\n"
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

// Idle loops and the menu's background are played as loops.
bool PlayedAsLoop(const fs::path& file) {
    const std::string name = file.stem().string();
    return name.find("loop") != std::string::npos || name.find("menu") != std::string::npos;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

// One line: "FILE: ok (...)", "FILE: ok (...), warning: ..." or "FILE: refused: ...".
std::string Verdict(const fs::path& file, const ClipPlayVerdict& verdict) {
    if (!verdict.Playable()) return file.string() + ": refused: " + verdict.refusal;
    char facts[96];
    std::snprintf(facts, sizeof facts, "%lld frames, %g fps, %.3f s",
                  static_cast<long long>(verdict.facts.frames), verdict.facts.fps,
                  verdict.facts.duration);
    std::string line = file.string() + ": ok (" + facts + ")";
    if (!verdict.warnings.empty()) line += ", warning: " + Joined(verdict.warnings);
    return line;
}

int Check(const std::vector<std::string_view>& files) {
    if (files.empty()) {
        std::fputs(Usage.data(), stderr);
        return ExitUsage;
    }
    bool allPlay = true;
    for (std::string_view name : files) {
        const fs::path file(name);
        const ClipPlayVerdict verdict = ClipPlayCheck::Check(file, PlayedAsLoop(file));
        allPlay = allPlay && verdict.Playable();
        std::printf("%s\n", Verdict(file, verdict).c_str());
    }
    return allPlay ? 0 : ExitFailure;
}

int Pack(const fs::path& folder, const fs::path& out) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) return Fail(folder.string() + ": not a folder");
    std::vector<fs::path> files = ClipFiles(folder, error);
    if (error) return Fail(folder.string() + ": " + error.message());
    if (files.empty()) return Fail(folder.string() + ": no *.mp4 clips to pack");

    std::vector<PackageWriterClip> clips;
    bool refused = false;
    for (const fs::path& file : files) {
        const ClipPlayVerdict verdict = ClipPlayCheck::Check(file, PlayedAsLoop(file));
        if (!verdict.Playable()) {
            refused = true;
            std::fprintf(stderr, "velmora-pack: %s: refused: %s\n", file.c_str(),
                         verdict.refusal.c_str());
            continue;
        }
        for (const std::string& warning : verdict.warnings) {
            std::fprintf(stderr, "velmora-pack: %s: warning: %s\n", file.c_str(), warning.c_str());
        }
        clips.push_back({file.stem().string(), file, verdict.facts.frames, verdict.facts.fps,
                         verdict.facts.duration});
    }
    if (refused) return Fail("nothing packed: the game would not play every clip");

    Result<PackageManifest> written = PackageWriter::Write(out, clips);
    if (!written) return Fail(written.Error());

    std::uintmax_t size = fs::file_size(out, error);
    std::printf("velmora-pack: %zu clips, %ju bytes, in %s\n", written.Value().Clips().size(),
                error ? std::uintmax_t{0} : size, out.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
        std::fputs(Usage.data(), stdout);
        return 0;
    }
    ClipProbe::QuietLibraryLog();
    if (!arguments.empty() && arguments[0] == "--check") {
        return Check({arguments.begin() + 1, arguments.end()});
    }
    if (arguments.size() != 2 || arguments[0].starts_with("-") || arguments[1].starts_with("-")) {
        std::fputs(Usage.data(), stderr);
        return ExitUsage;
    }
    return Pack(arguments[0], arguments[1]);
}
